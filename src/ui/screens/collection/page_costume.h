#pragma once

#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The costume page the HUD opens. Not built yet: the class names only its address, so an open
// finds no template, logs it and changes nothing else.
class PageCostume : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageCostume"};
};
