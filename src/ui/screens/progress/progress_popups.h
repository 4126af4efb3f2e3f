#pragma once

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The progress popups the HUD opens. Their screens are not built yet: each class names only its
// address, so an open finds no template, logs it and changes nothing else.
class PopupOption : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupOption"};
};

// Opened once the popup that sold the upgrade opening the review has closed.
class PopupReview : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupReview"};
};

class PopupRenovate : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupRenovate"};
};

class PopupHitMenu : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHitMenu"};
};

class PopupHitMenuStop : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHitMenuStop"};
};

class PopupHelper : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelper"};
};

class PopupHelperInfo : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelperInfo"};
};
