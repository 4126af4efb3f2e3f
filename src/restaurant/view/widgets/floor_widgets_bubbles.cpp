/*
 * Keeps the order bubbles of walk-in guests and cars in step with what they are still owed.
 * UpdateGuests walks the active customers, passes cars on to UpdateCar and gives any other guest
 * one bubble with the sum of its open portions, while a car gets one bubble for each order line.
 * An entry's shown field holds the count last pushed, with -1 for an entry not yet set up, so item
 * and count are pushed only on a change. Both lists draw on freeOrders_ and are swept at the end
 * of UpdateGuests, so UpdateCar has to run inside that pass.
 */
#include "restaurant/view/widgets/floor_widgets.h"

#include <algorithm>
#include <cmath>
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

namespace {

// A walk-in's one bubble is drawn unturned.
constexpr int kWalkInBubbleDir = 3;

// The cashier serving the seated walk-in stands over its head.
bool ServedFromAbove(const ICustomer& guest) {
  const auto* walkIn = dynamic_cast<const Customer*>(&guest);
  // A guest that is not a Customer gets a null desk here, which the next test turns into false.
  const InGameRestaurantDesk* desk = walkIn == nullptr ? nullptr : walkIn->CurDesk();
  if (desk == nullptr ||
      !(guest.IsState(ICustomer::State::WaitOrder) || guest.IsState(ICustomer::State::WaitFood))) {
    return false;
  }
  // The seat number indexes DeskTrans, so a negative or too large one has to be caught before the
  // lookup.
  const int seat = walkIn->DeskSeatNum;
  if (seat < 0 || seat >= static_cast<int>(desk->DeskTrans.size())) {
    return false;
  }
  const engine::Vec3 toSpot = desk->DeskTrans[static_cast<std::size_t>(seat)] - guest.position;
  // The spot must lie above the guest and more upwards than sideways: an offset of (0.3, 0.8)
  // passes, (0.8, 0.3) and (0.5, 0.5) do not.
  return toSpot.y > 0.0f && std::abs(toSpot.x) < toSpot.y;
}

// Portions ordered and not yet delivered: what the bubble counts down.
int OpenPortions(const ICustomer& customer) {
  // A guest on the way out counts as owed nothing, even with portions still open in its order.
  if (customer.state == ICustomer::State::Out || customer.state == ICustomer::State::WaitOut) {
    return 0;
  }
  int count = 0;
  for (const ICustomer::OrderInfo& line : customer.OrderFoodList) {
    count += line.RemainCount();
  }
  return count;
}

}  // namespace

// ---------------------------------------------------------------- order bubbles

void FloorWidgets::UpdateGuests() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 head{0.0f, kGuestHead, 0.0f};
  for (std::size_t i = 0; i < restaurant->activecustomer.size(); ++i) {
    const ICustomer& guest = *restaurant->activecustomer[i];
    // Cars are sorted out before Track, so they take no entry in orders_.
    if (const auto* car = dynamic_cast<const CarCustomer*>(&guest)) {
      UpdateCar(*car, i);
      continue;
    }
    const engine::Vec3 over = ServedFromAbove(guest) ? kGuestBeside : head;
    auto& entry = Track(orders_, i, &guest, guest.position + over, freeOrders_);
    InGameOrderUI* bubble = entry.widget.Get();
    if (bubble == nullptr) {
      continue;
    }
    const int count = OpenPortions(guest);
    // The pool is shared with the cars, so a bubble may arrive with another direction on it; a
    // fresh entry sets its own once.
    if (entry.shown == -1) {
      bubble->SetDir(kWalkInBubbleDir);
    }
    // A fresh entry holds -1 and so gets its first count even when that is 0. The bubble pictures
    // the first order line but counts them all: 2 of one dish and 1 of another show the first dish
    // with 3.
    if (count != entry.shown) {
      if (!guest.OrderFoodList.empty() &&
          bubble->ItemSlotIdx.Value() != guest.OrderFoodList.front().MenuIdx) {
        bubble->SetOrderItem(guest.OrderFoodList.front().MenuIdx);
      }
      bubble->SetCount(count);
      entry.shown = count;
    } else if (count > 0 && bubble->isHide) {
      // Closed while portions were still due (a fade that ran out): shown again.
      bubble->Show();
    }
    bubble->UpdatePos();
  }
  // Swept after the loop, when walk-ins and cars have all been tracked.
  Sweep(orders_, freeOrders_);
  Sweep(carBubbles_, freeOrders_);
}

void FloorWidgets::UpdateCar(const CarCustomer& car, std::size_t hint) {
  // Lower left, lower right, upper right, upper left: the places the bubble's mirrorings fit.
  const engine::Vec3 places[CarCustomer::kMaxOrderLines] = {
      {-kCarBubbleSide, kCarBubbleBelow, 0.0f},
      {kCarBubbleSide, kCarBubbleBelow, 0.0f},
      {kCarBubbleSide, kCarBubbleAbove, 0.0f},
      {-kCarBubbleSide, kCarBubbleAbove, 0.0f},
  };
  // A car that is leaving tracks nothing, so its bubbles are left to the Sweep in UpdateGuests.
  if (car.state == ICustomer::State::Out) {
    return;
  }
  // places has room for kMaxOrderLines entries, so lines beyond that get no bubble.
  const std::size_t lines =
      std::min<std::size_t>(car.OrderFoodList.size(), CarCustomer::kMaxOrderLines);
  for (std::size_t i = 0; i < lines; ++i) {
    const CarCustomer::OrderBubble& line = car.OrderUI[i];
    auto& entry = Track(carBubbles_, hint * CarCustomer::kMaxOrderLines + i, &line,
                        car.position + places[i], freeOrders_);
    InGameOrderUI* bubble = entry.widget.Get();
    if (bubble == nullptr) {
      continue;
    }
    if (entry.shown == -1) {
      // The line's index is also its mirroring, so the order of places must match what SetDir
      // expects.
      bubble->SetDir(static_cast<int>(i));
    }
    // A line not marked as shown is pushed as 0, whatever its count says.
    const int count = line.shown ? line.count : 0;
    if (count != entry.shown) {
      // An item index of zero or less is not passed on, and the bubble keeps the item it had.
      if (bubble->ItemSlotIdx.Value() != line.ItemSlotIdx && line.ItemSlotIdx > 0) {
        bubble->SetOrderItem(line.ItemSlotIdx);
      }
      bubble->SetCount(count);
      entry.shown = count;
    }
    bubble->UpdatePos();
  }
}
