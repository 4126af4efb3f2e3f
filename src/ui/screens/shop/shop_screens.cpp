/*
 * Passes one asset registry to the template registrations of the shop's pages, popups and package
 * views, so that a single call at setup covers them all.
 */
#include "ui/screens/shop/shop_screens.h"

#include "ui/screens/collection/page_package.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/collection/popup_piggy_bank.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/popup_purchase_done.h"

void RegisterShopScreens(engine::Assets& assets) {
  PageShop::RegisterTemplate(assets);
  PagePackage::RegisterTemplate(assets);
  PopupPiggyBank::RegisterTemplate(assets);
  PopupPurchaseDone::RegisterTemplate(assets);
  PackageComponent::RegisterTemplates(assets);
}
