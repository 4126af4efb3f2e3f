/*
 * Opens the single install panel over a machine line, filled with that line's price and callback,
 * or closes it when the tap comes from the line it already stands over. All lookups are done
 * before the panel is touched, so a missing part leaves it as it was. openSlotGroup_ remembers the
 * line last opened and, read with the panel's visible state, tells a repeated tap from a move to
 * another line.
 */
#include "restaurant/view/widgets/floor_widgets.h"

#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/world.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor/tip.h"
#include "restaurant/view/widgets/floor_widget_pools.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/buff_system.h"
#include "tutorial/tutorial_register.h"

using floor_widget_parts::kPanelSound;
using floor_widget_parts::SiblingIndexOf;
using floor_widget_parts::Ui;

// ---------------------------------------------------------------- the install panel

void FloorWidgets::OpenSlotUI(int slotGroup, std::function<void()> callback) {
  Varnholt::UISystem* ui = Ui();
  InGameOpenSlot* panel = openSlot_.Get();
  InGameRestaurantStage* stage = stage_.Get();
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  if (ui == nullptr || panel == nullptr || stage == nullptr || machines == nullptr) {
    return;
  }
  const auto price =
      Varnholt::StageMachineExtention::GetInstallPrice(*machines, stage->StageIdx, slotGroup);
  // Groups count from 1 while this lookup counts from 0, so group 3 is found at index 2.
  InGameRestaurantSlotGroup* line = stage->GetSlotGroup(slotGroup - 1);
  if (!price || line == nullptr) {
    engine::Log().error("Stage {} has no machine {} to install", stage->StageIdx, slotGroup);
    return;
  }
  // shownHere is read after this call, so closing by a second tap relies on the call leaving the
  // panel with this sibling index as it was.
  ui->SetFloatingUITargetAniHide<InGameOpenSlot>(SiblingIndexOf(panel));
  // openSlotGroup_ is not reset when the panel closes, so the group alone proves nothing. An
  // active panel with isHide set counts as closed and is opened again.
  const bool shownHere =
      panel->Owner().ActiveSelf() && !panel->isHide && openSlotGroup_ == slotGroup;
  if (shownHere) {
    panel->Hide();
    return;
  }
  // A tap on another closed line moves the panel there.
  WidgetSupport::PlaySound(kPanelSound);
  panel->SetPrice(*price);
  panel->SetCallback(std::move(callback));
  panel->SetDir(line->XPos);
  // Without an anchor Init gets an empty handle, so the panel still opens.
  panel->Init(LineAnchor(slotGroup) != nullptr ? LineAnchor(slotGroup)->GetHandle()
                                               : engine::Handle<engine::SceneObject>());
  panel->Show();
  openSlotGroup_ = slotGroup;
}
