#pragma once

#include "systems/shop_system.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

// The package page the once-a-day offer opens. Not built yet: the class names only its address
// and the call its openers make, so an open finds no template, logs it and changes nothing else.
class PagePackage : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PagePackage"};

  using FullScreenUI::Show;

  void Show(ShopSystem::InAppPurchaseLocation location, int packageIdx) {
    shownFrom = location;
    shownPackage = packageIdx;
  }
  ShopSystem::InAppPurchaseLocation shownFrom = ShopSystem::InAppPurchaseLocation::none;
  int shownPackage = -1;
};
