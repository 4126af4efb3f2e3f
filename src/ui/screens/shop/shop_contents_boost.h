#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "ui/screens/shop/shop_contents.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
}

// One boost offer: a money pack worth a span of offline earnings, or a timed boost token.
class ItemShopBoost : public engine::Component {
 public:
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> Name;
  engine::Handle<engine::Text> Time;
  engine::Handle<engine::Text> Price;
  engine::Handle<engine::Button> Btn;
  std::function<void(int idx)> clickAction;
  int Idx = -1;

  void Init(int idx);
  void DrawInfo();
  void OnClickItem();

 protected:
  void OnCreate() override;
};

// The boost section: ShopBoost rows bought with gems.
class ShopContentsBoost : public IShopContents {
 public:
  static constexpr int kRows = 6;

  std::vector<engine::Handle<ItemShopBoost>> items;

  void Init() override { InitList(); }
  void InitList();
  void OnClickItem(int itemIdx);

  static ShopContentsBoost& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);
};
