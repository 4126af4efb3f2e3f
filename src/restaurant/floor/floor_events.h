#pragma once

#include <string_view>
#include <utility>
#include <variant>

#include "core/config.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/reactive/event_dispatcher.h"
#include "engine/reactive/subscription.h"

class ICustomer;
class IStaff;
class InGameRestaurantDesk;
class InGameRestaurantFront;
class InGameRestaurantSlotGroup;
class Tip;

// What happened on the floor, in the model's words: the actors and places it happened to, never
// a sprite, a sound or a screen. The pointers name the model's own records and are good while
// the event is delivered.

// A guest or car chose its dishes.
struct OrderPlaced {
  const ICustomer* guest = nullptr;
  engine::Vec3 at;
};
// A portion reached its guest: the price shows over the seat (desk) or the window (front).
struct SaleMade {
  const InGameRestaurantDesk* desk = nullptr;
  const InGameRestaurantFront* front = nullptr;
  int seat = 0;
};
// A tip landed in a jar; `source` is the desk or window it stands on.
struct TipThrown {
  const void* source = nullptr;
  const Tip* jar = nullptr;
  engine::Vec3 at;
  bool critical = false;
};
// The player emptied a jar.
struct TipPaid {
  const Tip* jar = nullptr;
  engine::Vec3 at;
  engine::BigInteger paid;
};
// A cat finished a portion, critical or not.
struct DishFinished {
  const IStaff* cook = nullptr;
  engine::Vec3 at;
  bool critical = false;
};
// A cat makes its portion in one go, skipping the machine's work.
struct DishMadeAtOnce {
  const IStaff* cook = nullptr;
  engine::Vec3 at;
};
// A walk-in was asked for (order among those asked together, group or -1); it arrives a frame
// later, or stays away when no seat is free.
struct GuestAsked {
  int order = 0;
  int group = -1;
};
struct GuestArrived {
  const ICustomer* guest = nullptr;
};
// A served guest gets up to go.
struct GuestLeaving {
  const ICustomer* guest = nullptr;
  engine::Vec3 at;
};
struct CarAsked {
  int order = 0;
};
// A car's hand-over: `car` is null when it found no place on the lanes and stays away.
struct CarArrived {
  const ICustomer* car = nullptr;
  int order = 0;
};
// The queue on the lanes was spaced again.
struct CarQueueMoved {};
struct CarLeaving {
  const ICustomer* car = nullptr;
};
// The player opened a box: a machine line's waiting copies, a desk's or a cat's; `at` is where
// the box stood.
struct BoxOpened {
  const InGameRestaurantSlotGroup* line = nullptr;
  const InGameRestaurantDesk* desk = nullptr;
  const IStaff* cat = nullptr;
  engine::Vec3 at;
};
// A cat was asked for, as the mode's CreateStaff was called.
struct CatAsked {
  Config::StaffType type = Config::StaffType::Cashier;
  int index = 0;
  int eventstaffIdx = -1;
  bool isSelf = false;
  bool isClosed = false;
  bool isHelper = false;
};
// A cat's hand-over: `cat` is null when no set-up floor was there to take it.
struct CatArrived {
  const IStaff* cat = nullptr;
};
struct PartTimerOffered {
  const IStaff* cat = nullptr;
};
struct PartTimerHired {
  const IStaff* cat = nullptr;
};
struct PartTimerLeaving {
  const IStaff* cat = nullptr;
};
// The player tapped the rapid cat on offer while it may be hired.
struct PartTimerTapped {};
// A short text for the player, by its text key.
struct PlayerMessage {
  std::string_view key;
};

using FloorEvent =
    std::variant<OrderPlaced, SaleMade, TipThrown, TipPaid, DishFinished, DishMadeAtOnce,
                 GuestAsked, GuestArrived, GuestLeaving, CarAsked, CarArrived, CarQueueMoved,
                 CarLeaving, BoxOpened, CatAsked, CatArrived, PartTimerOffered, PartTimerHired,
                 PartTimerLeaving, PlayerMessage, PartTimerTapped>;

// The floor's channel of events. Raising is delivered at once, in order, to whoever watches; an
// event raised while another is being delivered follows it. With nobody watching (a headless
// run) raising costs nothing.
class FloorEvents {
 public:
  template <class E, class F>
  [[nodiscard]] engine::Subscription Watch(F callback) {
    return handle_.Watch<E>(std::move(callback));
  }
  template <class E>
  void Raise(E event) {
    if (!handle_.Observed()) {
      return;
    }
    handle_.Post(std::move(event));
    handle_.Flush();
  }
  bool Observed() const { return handle_.Observed(); }

 private:
  engine::detail::DispatcherHandle<FloorEvent> handle_;
};
