#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "systems/shop_system.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

class PackageComponent;
namespace engine {
class Assets;
}

// The full-screen page of one sale package: its large offer view, loaded from the row's
// template under Root, and the purchase. A purchase records the package, grants its three
// contents and shows them in the purchase result.
class PagePackage : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PagePackage"};

  static void RegisterTemplate(engine::Assets& assets);

  engine::Handle<engine::SceneObject> Root;
  engine::Handle<PackageComponent> Package;
  int PackageIdx = -1;
  ShopSystem::InAppPurchaseLocation Location = ShopSystem::InAppPurchaseLocation::none;

  // Above the HUD, which shares the page layer, and above the shop page it opens from.
  void CustomSortingOrder() override;

  using FullScreenUI::Show;
  void Show(ShopSystem::InAppPurchaseLocation location, int Idx);
  void BuyPackage(int idx);
  // One package content: a costume as a new record at level 1, anything else as a reward.
  static void SetReward(int type, int idx, int grade, const engine::BigInteger& count);

  // What a paid package brings, in order: the result popup, the shop record (daily time, the
  // bought list, the last purchase), then its contents.
  static void GrantPurchase(int idx);

 private:
  // The view being loaded, and the load's tag: a completion for an older tag was overtaken by
  // a release and is dropped.
  engine::Handle<engine::SceneObject> loaded_;
  std::uint64_t loadTag_ = 0;
  bool loading_ = false;
};
