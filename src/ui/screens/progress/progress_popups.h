#pragma once

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The progress popups the HUD opens. Their screens are not built yet: each class names only its
// address, so an open finds no template, logs it and changes nothing else.
class PopupHelper : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelper"};
};

class PopupHelperInfo : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelperInfo"};
};

// The save-data screen the settings lead to.
class PopupDataSave : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupDataSave"};
};
