/*
 * Declares a gem pack card and the section that owns the list of them: the section fills a card
 * through Init and hears its taps through clickAction.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "ui/screens/shop/shop_contents.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Varnholt {
class ScreenBuilder;
}

// One gem pack; its first purchase brings twice the gems.
class ItemShopCash : public engine::Component {
 public:
  static constexpr float kBoughtCountFont = 34.0f;
  static constexpr float kPromotionCountFont = 28.0f;

  engine::Handle<engine::Text> Name;
  engine::Handle<engine::Text> Count;
  engine::Handle<engine::Text> Price;
  engine::Handle<engine::Text> PromotionCount;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Button> Btn;
  // Shown only while the pack has not been bought; DrawInfo switches them together.
  std::vector<engine::Handle<engine::SceneObject>> PromotionObjs;
  // Assigned by the section's InitList; a tap does nothing while it is empty.
  std::function<void(int idx)> clickAction;
  // Key of the ShopCurrency row, not the position in items; -1 until Init.
  int Idx = -1;

  void Init(int idx);
  void DrawInfo();
  void OnClickItem();

 protected:
  void OnCreate() override;
};

// The gem section: gem packs bought in the store.
class ShopContentsCash : public IShopContents {
 public:
  static constexpr int kRows = 6;

  std::vector<engine::Handle<ItemShopCash>> items;

  void Init() override { InitList(); }
  void InitList();
  void OnclickItem(int itemIdx);

  static ShopContentsCash& Build(Varnholt::ScreenBuilder& b, engine::SceneObject& parent);
};
