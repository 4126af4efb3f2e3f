#pragma once

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The piggy bank the upgrades popup's panel opens. Not built yet: the class names only its
// address, so an open finds no template, logs it and changes nothing else.
class PopupPiggyBank : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupPiggyBank"};
};
