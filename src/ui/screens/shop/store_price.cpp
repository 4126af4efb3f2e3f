/*
 * Looks up a product and its price text through the purchase manager, without requiring that the
 * game root or the manager exists.
 */
#include "ui/screens/shop/store_price.h"

#include "core/root/game_root.h"
#include "platform/in_app_purchase_manager.h"

std::optional<services::StoreProduct> StoreProductOf(const std::string& productId) {
  GameRoot* root = GameRoot::Existing();
  Varnholt::InAppPurchaseManager* manager =
      root != nullptr ? root->InAppPurchaseManager.Get() : nullptr;
  // An empty id stops here, so callers can pass on the result of a failed table lookup.
  if (productId.empty() || manager == nullptr) {
    return std::nullopt;
  }
  return manager->GetProduct(productId);
}

std::string StorePriceText(const std::string& productId) {
  const std::optional<services::StoreProduct> product = StoreProductOf(productId);
  return product ? product->localizedPriceString : std::string();
}
