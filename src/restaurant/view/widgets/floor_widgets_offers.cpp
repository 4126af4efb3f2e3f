/*
 * Keeps one notice widget over each offer cat among the restaurant's active waiters. Each pass
 * walks the waiters, has Track pair a cat with an entry in offers_, and brings that entry's widget
 * in line with the cat's flags. The entry remembers the state last applied, so Show and Hide run
 * on a change and not on every pass. Sweep closes the pass, after every offer cat has been
 * tracked.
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

// ---------------------------------------------------------------- offer notices

void FloorWidgets::UpdateOfferNotices() {
  // Without a restaurant the method returns before Sweep, so the existing entries stay as they
  // are.
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 head{0.0f, kCatHead, 0.0f};
  for (std::size_t i = 0; i < restaurant->activeWaiter.size(); ++i) {
    const IStaff& cat = *restaurant->activeWaiter[i];
    if (!cat.IsOfferCat()) {
      continue;
    }
    // Each cat hands over the address of its own RapidUIShown member, which no two live cats
    // share.
    auto& entry = Track(offers_, 0, &cat.RapidUIShown, cat.position + head, freeOffers_);
    InGameRapidCatUI* notice = entry.widget.Get();
    if (notice == nullptr) {
      continue;
    }
    // Both flags must hold: a cat with RapidUIShown set but Visible false gives 0, and a notice
    // already up is hidden.
    const int shown = cat.RapidUIShown && cat.Visible ? 1 : 0;
    if (shown != entry.shown) {
      if (shown == 1) {
        notice->Show();
      } else if (notice->Owner().ActiveSelf()) {
        notice->Hide();
      }
      // Recorded even when the widget was already off and Hide was skipped, so the next pass finds
      // nothing to change.
      entry.shown = shown;
    }
    // Called on every pass because the widget's own Update follows the anchor only while
    // TrackingPos is set, and that is false by default.
    notice->UpdatePos();
  }
  Sweep(offers_, freeOffers_);
}
