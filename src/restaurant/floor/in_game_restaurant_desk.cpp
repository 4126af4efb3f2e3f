/*
 * Keeps the seating, tip and box state of one table and announces its changes as stage events.
 * Setup turns layout cells into world positions, Init then sizes the seat lists and builds the
 * jars from them, and the walking paths are added after that. One seat number indexes the guests,
 * prices, paths and anchors alike. A tap on a waiting box asks the customer group or the
 * restaurant for guests, who take their places through EnterCustomer.
 */
#include "restaurant/floor/in_game_restaurant_desk.h"

#include <algorithm>

#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/tip.h"

namespace {

// Two anchors are one place when closer than this (squared).
constexpr float kSamePlaceSquared = 1e-10f;

bool SamePlace(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < kSamePlaceSquared;
}

}  // namespace

// Defined here because the header only forward-declares Tip, and destroying the jars needs the
// full type.
InGameRestaurantDesk::InGameRestaurantDesk() = default;
InGameRestaurantDesk::~InGameRestaurantDesk() = default;

void InGameRestaurantDesk::Setup(InGameRestaurantStage* stage, const StageLayout::Desk& desk,
                                 const StageLayout& layout) {
  stage_ = stage;
  Position = layout.WorldOf(desk.cell);
  CustomerTrans.clear();
  DeskTrans.clear();
  ValueEffectTrans.clear();
  for (const engine::GridCell c : desk.seats) {
    CustomerTrans.push_back(layout.WorldOf(c));
  }
  for (const engine::GridCell c : desk.orderSpots) {
    DeskTrans.push_back(layout.WorldOf(c));
  }
  for (const engine::GridCell c : desk.tipAnchors) {
    ValueEffectTrans.push_back(layout.WorldOf(c));
  }
}

// Slot 103 gives DeskIndex 3 and customer group 3; slot 42 stays 42 without a group. Running it
// again unseats everyone and drops the paths, so they have to be set anew.
void InGameRestaurantDesk::Init(int slotIndex) {
  constexpr int kGroupDeskBase = 100;
  DeskIndex = slotIndex >= kGroupDeskBase ? slotIndex - kGroupDeskBase : slotIndex;
  // The group is looked up by the reduced DeskIndex, so that has to be set first.
  Group = slotIndex >= kGroupDeskBase && stage_ != nullptr ? stage_->GetCustomerGroup(DeskIndex)
                                                           : nullptr;
  // A seat without an order spot cannot be served: only as many guests as order spots sit.
  MaxCustomerCount = static_cast<int>(std::min(DeskTrans.size(), CustomerTrans.size()));
  EnterPath.clear();
  ExitPath.clear();
  MaxSeat = static_cast<int>(CustomerTrans.size());
  Customers.assign(static_cast<std::size_t>(MaxSeat), nullptr);
  shownPrice.assign(static_cast<std::size_t>(MaxSeat), engine::BigInteger(0));
  // One jar per place: seats whose anchors stand together share it.
  tips.clear();
  for (const engine::Vec3 anchor : ValueEffectTrans) {
    const bool known = std::any_of(tips.begin(), tips.end(), [anchor](const auto& jar) {
      return SamePlace(jar->ValueTrans, anchor);
    });
    if (!known) {
      tips.push_back(std::make_unique<Tip>());
      tips.back()->Create(anchor);
      tips.back()->SetParent(stage_, Position);
      tips.back()->AddPrice(engine::BigInteger(0), false);
    }
  }
}

// Finds the jar by position, as seats sharing a place have no jar index of their own. The event
// goes out before the price is added, so a listener running at once sees the jar without this tip.
void InGameRestaurantDesk::AddTip(int deskNum, const engine::BigInteger& tipPrice, bool critical) {
  if (deskNum < 0 || deskNum >= static_cast<int>(ValueEffectTrans.size())) {
    return;
  }
  const engine::Vec3 anchor = ValueEffectTrans[static_cast<std::size_t>(deskNum)];
  for (const auto& jar : tips) {
    if (SamePlace(jar->ValueTrans, anchor)) {
      if (stage_ != nullptr) {
        stage_->Events().Raise(TipThrown{this, jar.get(), Position, critical});
      }
      jar->AddPrice(tipPrice, critical);
      return;
    }
  }
}

// True while at least one servable seat is free, not only when nobody sits here: with four seats
// and two order spots, one guest gives true and two give false.
bool InGameRestaurantDesk::IsEmpty() const {
  const auto taken = std::count_if(Customers.begin(), Customers.end(),
                                   [](const Customer* c) { return c != nullptr; });
  return taken < MaxCustomerCount;
}

// A path without points is a seat where the guest already stands: there is nothing to walk.
const InGamePath* InGameRestaurantDesk::EnterPathOf(int seat) const {
  // Paths match seats by the order they were added, so a seat without a route needs an empty path
  // to keep later ones aligned. The pointer lasts only until the next path is added or Init runs.
  return seat >= 0 && seat < static_cast<int>(EnterPath.size()) &&
                 EnterPath[static_cast<std::size_t>(seat)].GetPathIndexMax() > 0
             ? &EnterPath[static_cast<std::size_t>(seat)]
             : nullptr;
}

const InGamePath* InGameRestaurantDesk::ExitPathOf(int seat) const {
  return seat >= 0 && seat < static_cast<int>(ExitPath.size()) &&
                 ExitPath[static_cast<std::size_t>(seat)].GetPathIndexMax() > 0
             ? &ExitPath[static_cast<std::size_t>(seat)]
             : nullptr;
}

bool InGameRestaurantDesk::EnterCustomer(Customer& customer) {
  for (int i = 0; i < MaxCustomerCount; ++i) {
    if (Customers[static_cast<std::size_t>(i)] == nullptr) {
      Customers[static_cast<std::size_t>(i)] = &customer;
      customer.DeskSeatNum = i;
      return true;
    }
  }
  return false;
}

void InGameRestaurantDesk::OutCustomer(Customer& customer) {
  const int seat = customer.DeskSeatNum;
  // The occupant check keeps a guest with an outdated seat number from freeing a seat someone else
  // has taken.
  if (seat >= 0 && seat < MaxSeat && Customers[static_cast<std::size_t>(seat)] == &customer) {
    Customers[static_cast<std::size_t>(seat)] = nullptr;
  }
}

void InGameRestaurantDesk::ShowValueEffect(int seatnum, const engine::BigInteger& price) {
  if (seatnum < 0 || seatnum >= static_cast<int>(shownPrice.size())) {
    return;
  }
  // Stored before the event, which carries only the seat number, so listeners can read the new
  // price here.
  shownPrice[static_cast<std::size_t>(seatnum)] = price;
  if (stage_ != nullptr) {
    stage_->Events().Raise(SaleMade{this, nullptr, seatnum});
  }
}

void InGameRestaurantDesk::onClick() {
  if (status != Status::WaitOpen || stage_ == nullptr) {
    return;
  }
  // Opened before anything is raised or requested, so a second tap cannot bring the guests twice.
  status = Status::Opened;
  stage_->Events().Raise(BoxOpened{nullptr, this, nullptr, Position});
  if (Group != nullptr) {
    Group->EnterGroup();
    return;
  }
  if (InGameRestaurant* restaurant = stage_->Restaurant()) {
    for (int order = 0; order < MaxCustomerCount; ++order) {
      restaurant->CreateCustomer(order, -1, nullptr);
    }
  }
}
