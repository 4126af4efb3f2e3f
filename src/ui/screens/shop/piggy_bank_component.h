#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "ui/screens/shop/shop_contents.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
}
class PiggyView;

// The piggy bank as the shop section and its popup show it: the gems held against the
// capacity, and the store purchase that breaks it once it holds the minimum.
class PiggyBankComponent : public engine::Component {
 public:
  engine::Handle<PiggyView> Piggy;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::Text> Desc;
  engine::Handle<engine::Slider> Progress;
  engine::Handle<engine::Image> ProgressFill;
  engine::Handle<engine::Text> EnablePurchaseText;
  engine::Handle<engine::Text> MaxText;
  engine::Handle<engine::Button> PurchaseBtn;
  engine::Handle<engine::Text> PriceText;
  std::vector<engine::Handle<engine::SceneObject>> FullObjs;
  std::vector<engine::Handle<engine::SceneObject>> NotFullObjs;
  engine::Handle<engine::SceneObject> NotEnoughObj;

  int piggybank_full_count = 0;
  int piggybank_purchase_min_count = 0;
  bool bShop = false;

  void Init(bool isShop);
  void OnClickBuyPiggyBank();

  // The gauge's share: content over capacity, full for a capacity of 0 or less.
  static float FillShare(int content, int capacity);

  // The view's parts under parent, sized to fill it.
  static PiggyBankComponent& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);

 protected:
  void OnCreate() override;
};

// The piggy bank section of the shop page.
class ShopContentsPiggybank : public IShopContents {
 public:
  engine::Handle<PiggyBankComponent> PiggyComponent;

  void Init() override;

  static ShopContentsPiggybank& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);
};
