#pragma once

#include "engine/core/handle.h"
#include "engine/reactive/reactive_property.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The bubble over a guest (or one of the four around a car): the dish ordered and how many
// portions are still to come. It shows itself while the count is above 0.
class InGameOrderUI : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/OrderUI"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{1};

  void SetOrderItem(int slotIdx);
  void SetCount(int count);
  // Mirrors the bubble for the position around its owner: 0 to 2 turned, anything else not.
  void SetDir(int index);

  engine::Handle<engine::Image> OrderItem;
  engine::Handle<engine::Image> Bg;
  engine::Handle<engine::Image> CountBg;
  engine::Handle<engine::Text> OrderCount;
  engine::Handle<engine::SceneObject> BGTrans;
  engine::ReactiveProperty<int> ItemSlotIdx{0};
  // The bubble's turn as (x, y) degrees: a flip of the vertical and the horizontal.
  engine::Vec2 BGRotation;
};
