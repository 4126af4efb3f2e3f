/*
 * Drives three kinds of bar on the floor: the job bar over staff, the countdown bar over hired
 * event staff and the growth bar over slots in the Grow state. A pass walks the live actors, takes
 * an entry for each from Track, pushes the current figure into its bar and ends with Sweep on the
 * same list and pool. Bars are reached through handles, and an actor whose handle gives null is
 * passed over. Job and growth bars keep separate lists but draw on one pool, freeProgress_.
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

// ---------------------------------------------------------------- progress bars

void FloorWidgets::UpdateCats() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 head{0.0f, kCatHead, 0.0f};
  for (std::size_t i = 0; i < restaurant->activeWaiter.size(); ++i) {
    const IStaff& cat = *restaurant->activeWaiter[i];
    // Tracked whether or not the cat is working; its state only decides if the bar is up.
    auto& entry = Track(progress_, i, &cat, cat.position + head, freeProgress_);
    if (InGameProgress* bar = entry.widget.Get()) {
      const bool working = cat.state == IStaff::State::Process;
      if (working) {
        // A process_time of zero or less reads as a full bar and avoids the division; otherwise
        // 1.5 of 6 gives 0.25.
        bar->UpdateValue(cat.process_time > 0.0f ? cat.deltaTime / cat.process_time : 1.0f);
        // Show is called only on an inactive object, so a bar already up is not shown again on
        // every pass.
        if (!bar->Owner().ActiveSelf()) {
          bar->Show();
        }
        bar->UpdatePos();
      } else if (bar->Owner().ActiveSelf()) {
        bar->Hide();
      }
    }
    // Zero ticks in EndTime means there is no end to count down to. Nothing here hides this bar
    // later: once the test fails the cat is no longer tracked in rapid_, and the rest is left to
    // Sweep.
    if (cat.isEventStaff && cat.EndTime.Ticks() != 0) {
      // The bar's own art stands it over the job's bar, so both read while it works.
      auto& hired = Track(rapid_, i, &cat, cat.position + head, freeRapid_);
      if (InGameRapidProgress* bar = hired.widget.Get()) {
        bar->SetEndTime(cat.EndTime);
        if (!bar->Owner().ActiveSelf()) {
          bar->Show();
        }
        bar->UpdatePos();
      }
    }
  }
  Sweep(progress_, freeProgress_);
  Sweep(rapid_, freeRapid_);
}

void FloorWidgets::UpdateCopies() {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  std::size_t hint = 0;
  for (const auto& line : stage->SlotList) {
    for (const auto& slot : line->Slots) {
      if (slot->state != InGameRestaurantSlot::State::Grow) {
        continue;
      }
      // The hint counts growing slots only, so it shifts when an earlier one finishes: the slot at
      // 1 comes in at 0 next pass. The slot's address is what stays the same.
      auto& entry = Track(copies_, hint++, slot.get(), slot->Position, freeProgress_);
      if (InGameProgress* bar = entry.widget.Get()) {
        bar->UpdateValue(slot->GrowProgress());
        if (!bar->Owner().ActiveSelf()) {
          bar->Show();
        }
        bar->UpdatePos();
      }
    }
  }
  Sweep(copies_, freeProgress_);
}
