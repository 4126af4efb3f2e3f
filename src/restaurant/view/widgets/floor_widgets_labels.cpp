/*
 * Shows money on the floor as labels over carried dishes, counters and tip jars, and as pop-ups
 * for sales and collected tips. The update passes track an entry for each source and give it to
 * ShowLabel, where a null value means there is nothing to show, then sweep their list into
 * freeLabels_, which all three share. Pop-ups go through PopUp with their anchor and text copied,
 * so they do not lean on the desk or jar that caused them. UpdateTipJars also empties paidJars_,
 * the list of amounts just collected, on each pass that has a stage.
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

// ---------------------------------------------------------------- money labels and value pop-ups

void FloorWidgets::ShowLabel(ActorEntry<InGameItemValue>& entry, const engine::BigInteger* value,
                             bool critical, bool shortText) {
  InGameItemValue* label = entry.widget.Get();
  if (label == nullptr) {
    return;
  }
  if (value == nullptr) {
    // Zero or less means the label is not up, so Hide runs once when the value goes and not on
    // later empty passes, nor on a fresh entry.
    if (entry.shown > 0) {
      // The value has gone (delivered, fetched, collected): the label rises and fades.
      label->Hide();
      entry.shown = 0;
    }
    return;
  }
  // The entry's shown field stores the look as well as the visibility: 1 is plain, 2 is critical.
  const int look = critical ? 2 : 1;
  // The text is formatted again only on a change. A plain 500 that stays 500 is skipped, while 500
  // turning critical moves the look from 1 to 2 and is written anew.
  if (entry.shown <= 0 || entry.value != *value || entry.shown != look) {
    label->UpdateValue(shortText ? Varnholt::Utility::CalculateMoneyToShortString(*value)
                                 : Varnholt::Utility::CalculateMoneyToString(*value),
                       critical);
    entry.value = *value;
  }
  // Comes after the text is set, so a reused label does not appear with its former figure.
  if (entry.shown <= 0) {
    label->Show();
  }
  entry.shown = look;
  label->UpdatePos();
}

void FloorWidgets::UpdateCarried() {
  InGameRestaurant* restaurant = Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  const engine::Vec3 overDish{0.0f, kCarriedLabel, 0.0f};
  for (std::size_t i = 0; i < restaurant->activeWaiter.size(); ++i) {
    const IStaff& cat = *restaurant->activeWaiter[i];
    // Keyed on the address of the cat's FoodInfo member, which stays the same from dish to dish,
    // so one entry serves the cat even while its paws are empty.
    auto& entry = Track(carried_, i, &cat.FoodInfo, cat.position + overDish, freeLabels_);
    // A cat out of sight counts as carrying nothing. The flag also guards both reads of FoodInfo
    // below, which must not be made while it is empty.
    const bool carrying = cat.FoodInfo.has_value() && cat.Visible;
    ShowLabel(entry, carrying ? &cat.FoodInfo->itemValue : nullptr,
              carrying && cat.FoodInfo->isCritical, false);
  }
  Sweep(carried_, freeLabels_);
}

void FloorWidgets::UpdateCounters() {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  const engine::Vec3 top{0.0f, kCounterLabel, 0.0f};
  for (std::size_t i = 0; i < stage->PassSections.size(); ++i) {
    const InGameRestaurantPassSection& section = *stage->PassSections[i];
    auto& entry = Track(counters_, i, &section, section.Position + top, freeLabels_);
    // Null when the section has no food to show, which takes the label down. Counters and tip jars
    // use the short money text, carried dishes the long one.
    const Config::FoodInfo* food = section.ShownFood();
    ShowLabel(entry, food == nullptr ? nullptr : &food->itemValue,
              food != nullptr && food->isCritical, true);
  }
  Sweep(counters_, freeLabels_);
}

void FloorWidgets::UpdateTipJar(Tip& jar, std::size_t hint) {
  // Tracked even when the jar is empty, because the pop-up for a collected amount needs this
  // entry's anchor.
  auto& entry = Track(tipJars_, hint, &jar, jar.ValueTrans, freeLabels_);
  const bool full = jar.IsActive();
  ShowLabel(entry, full ? &jar.TipValue : nullptr, full && jar.isCritical, true);
  // The amount just collected pops up once over the jar.
  for (auto paid = paidJars_.begin(); paid != paidJars_.end();) {
    if (paid->first != &jar) {
      ++paid;
      continue;
    }
    // Moved out before the erase below destroys the pair that holds it.
    const std::string text = std::move(paid->second);
    const engine::Handle<engine::SceneObject> anchor = entry.anchor;
    // The loop goes on from the iterator erase returns, so several amounts waiting for the same
    // jar each get their own pop-up.
    paid = paidJars_.erase(paid);
    PopUp<InGameItemValue>(values_, [anchor, text](InGameItemValue& value) {
      value.Init(anchor);
      value.PopUp(text, false);
    });
  }
}

void FloorWidgets::UpdateTipJars() {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  // One count runs through both desk lists and on to the front: with four jars at the desks they
  // take 0 to 3 and the front's jar takes 4.
  std::size_t hint = 0;
  for (const auto* list : {&stage->DeskList, &stage->SubDeskList}) {
    for (const auto& desk : *list) {
      for (const auto& tip : desk->tips) {
        UpdateTipJar(*tip, hint++);
      }
    }
  }
  if (InGameRestaurantFront* front = stage->GetFront(); front != nullptr && front->Tip) {
    UpdateTipJar(*front->Tip, hint);
  }
  // A jar that is gone has nothing to pop up over.
  paidJars_.clear();
  Sweep(tipJars_, freeLabels_);
}

// Makes the anchor of a seat on first use and gives the same one back afterwards. Its position is
// worked out only then, so a desk that moved later would keep the old spot.
engine::Handle<engine::SceneObject> FloorWidgets::SeatAnchorOf(const InGameRestaurantDesk& desk,
                                                               int seat) {
  for (const SeatAnchor& s : seats_) {
    if (s.desk == &desk && s.seat == seat) {
      return s.anchor;
    }
  }
  // A negative seat turns into a huge index, fails both range tests and lands on the desk's own
  // position. With 2 effect spots and 4 guest places, seat 1 uses its effect spot, seat 3 the
  // guest's head and seat 4 the desk.
  const auto at = static_cast<std::size_t>(seat);
  const engine::Vec3 position = at < desk.ValueEffectTrans.size() ? desk.ValueEffectTrans[at]
                                : at < desk.CustomerTrans.size()
                                    ? desk.CustomerTrans[at] + engine::Vec3{0.0f, kGuestHead, 0.0f}
                                    : desk.Position;
  seats_.push_back({&desk, seat, MakeAnchor("Seat", position).GetHandle()});
  return seats_.back().anchor;
}

void FloorWidgets::ShowValue(const InGameRestaurantDesk& desk, int seat,
                             const engine::BigInteger& price) {
  ShowSale(SeatAnchorOf(desk, seat), price);
}

void FloorWidgets::ShowSale(const engine::Handle<engine::SceneObject>& anchor,
                            const engine::BigInteger& price) {
  const std::string text = "+" + Varnholt::Utility::CalculateMoneyToString(price);
  // Anchor and text are captured by value, so the callback does not depend on the caller's
  // references.
  PopUp<InGameItemValue>(values_, [anchor, text](InGameItemValue& value) {
    value.Init(anchor);
    value.PopUp(text, false);
  });
  // A sale under a customer-price buff shows the price-up mark beside the figure.
  const GameRoot* root = GameRoot::Instance();
  if (root != nullptr && root->BuffSystem().HasBuff(BuffSystem::BuffType::CostomerPrice,
                                                    BuffSystem::BuffTarget::SlotGroupAll)) {
    // Hide follows Show at once because nothing later in this code takes the mark down.
    PopUp<InGamePriceUp>(priceUps_, [anchor](InGamePriceUp& mark) {
      mark.Init(anchor);
      mark.Show();
      mark.Hide();
    });
  }
}
