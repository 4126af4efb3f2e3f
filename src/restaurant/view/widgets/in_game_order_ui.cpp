/*
 * Draws an order bubble: SetOrderItem looks up the dish's icon from the stage's machine, SetCount
 * writes the number of portions and shows or hides the bubble, and SetDir mirrors its background.
 * The three are independent of each other, and each skips any image, text or object that is not
 * bound.
 */
#include "restaurant/view/widgets/in_game_order_ui.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/view/widgets/widget_support.h"

namespace {
constexpr float kTurned = 180.0f;
}  // namespace

void InGameOrderUI::SetOrderItem(int slotIdx) {
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  const auto* menus = tables == nullptr ? nullptr : tables->GetTable<Varnholt::Menu>();
  // The lookup goes from stage and slot to the machine row, then from its menu_idx to the menu
  // row. If any link is missing the old icon stays, while the frames and ItemSlotIdx are still
  // set.
  const auto* machine =
      machines == nullptr ? nullptr : machines->GetData(WidgetSupport::StageIdx(), slotIdx);
  const auto* menu =
      machine == nullptr || menus == nullptr ? nullptr : menus->GetData(machine->menu_idx());
  if (engine::Image* item = OrderItem.Get(); item != nullptr && menu != nullptr) {
    WidgetSupport::SetStageSprite(*item, menu->icon());
  }
  if (engine::Image* count = CountBg.Get()) {
    WidgetSupport::SetStageSprite(*count, "Food_Frame_S0_R23");
  }
  if (engine::Image* bg = Bg.Get()) {
    WidgetSupport::SetStageSprite(*bg, "Food_Frame_Order");
  }
  ItemSlotIdx.Set(slotIdx);
}

void InGameOrderUI::SetCount(int count) {
  if (engine::Text* text = OrderCount.Get()) {
    text->SetText(std::to_string(count));
  }
  const bool active = Owner().ActiveSelf();
  // Only crossing zero animates: going from 3 to 2 on a visible bubble changes the text alone.
  if (count > 0 && !active) {
    InGameFloatingUI::Show();
  } else if (count <= 0 && active) {
    InGameFloatingUI::Hide();
  }
}

void InGameOrderUI::SetDir(int index) {
  switch (index) {
    case 0:
      BGRotation = {kTurned, 0.0f};
      break;
    case 1:
      BGRotation = {kTurned, kTurned};
      break;
    case 2:
      BGRotation = {0.0f, kTurned};
      break;
    default:
      BGRotation = {0.0f, 0.0f};
      break;
  }
  // The engine turns objects in the plane only; a half turn about x or y is a mirror.
  if (engine::SceneObject* bg = BGTrans.Get()) {
    const engine::Vec3 scale = bg->LocalScale();
    // Starting from the absolute value keeps repeated calls from flipping the bubble back. Index 0
    // stores (180, 0), which leaves x positive and makes y negative; index 2 does the reverse.
    const float sx = std::abs(scale.x) * (BGRotation.y == kTurned ? -1.0f : 1.0f);
    const float sy = std::abs(scale.y) * (BGRotation.x == kTurned ? -1.0f : 1.0f);
    bg->SetLocalScale({sx, sy, scale.z});
  }
}
