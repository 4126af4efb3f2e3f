#pragma once

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The boost popup of a HUD panel the game does not use: nothing opens it, and it has no
// behaviour of its own.
class PopupBoost : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupBoost"};
};
