#pragma once

#include "engine/core/handle.h"
#include "ui/screens/shop/shop_contents.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
}

// The one-time purchase of double revenue forever; hidden once owned or when the store does
// not sell it.
class ShopContentsRevenue : public IShopContents {
 public:
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Button> buyBtn;

  void Init() override;
  void OnClickBuy();

  static ShopContentsRevenue& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);

 protected:
  void OnCreate() override;
};
