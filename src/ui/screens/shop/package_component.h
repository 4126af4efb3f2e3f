#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"

namespace engine {
class Assets;
class Button;
class Image;
class Text;
}  // namespace engine
namespace Varnholt {
struct ShopPackageData;
}
class ItemArticle;

// The offer view of one sale package: name, description, price with its discount and the
// price before it, up to three reward cells, the time limit and the buy button, whose meaning
// the host gives through ClickCb.
class PackageComponent : public engine::Component {
 public:
  static constexpr int kElements = 3;

  engine::Handle<engine::Text> PackageName;
  engine::Handle<engine::Text> PackageDesc;
  engine::Handle<engine::Text> SaleText;
  engine::Handle<engine::Text> BeforePriceText;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Button> BuyBtn;
  std::array<engine::Handle<ItemArticle>, kElements> Items;
  engine::Handle<engine::SceneObject> limitTimeObj;
  engine::Handle<engine::Text> limitTimeText;

  std::function<void(int packageIdx)> ClickCb;
  const Varnholt::ShopPackageData* Info = nullptr;
  float deltaTime = 0.0f;

  void Set(int packageIdx);
  int PackageIdx() const { return packageIdx_; }
  void OnClickBuy();
  void UpdateLimitTime();

  // "{code}{price before the discount, one decimal}". An off value that leaves nothing to pay
  // (100 % or more) or a negative one would divide by zero or grow the price: the price itself
  // is shown.
  static std::string BeforePrice(const std::string& currencyCode, float price, int offPercent);

  // The offer view templates of every package row, the shop's small one at shop_prefab and the
  // page's large one at prefab.
  static void RegisterTemplates(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  int packageIdx_ = -1;
  engine::SubscriptionGroup eventDisposables;
};
