/*
 * Drives a vehicle round a loop of trips. Tick moves it from Enter through Wait to Exit, and
 * reaching the end of the way out starts the next trip. Within Wait the animation name acts as a
 * second state: "Drop" and "Take" end on a timer, while "Idle" lasts until all passengers are
 * waiting out. Setup has to run before Init, which reads the desk and paths, and Init before
 * EnterGroup, which needs the stage. The passenger list holds plain pointers, filled by the
 * restaurant's callbacks and kept from trip to trip until Release.
 */
#include "restaurant/floor/customer_group.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

// A way through cell centres, timed by its length at the vehicles' speed.
InGamePath VehiclePath(const std::vector<engine::GridCell>& cells, const StageLayout& layout) {
  std::vector<engine::Vec2> anchors;
  anchors.reserve(cells.size());
  // The sum of the straight steps between centres, not of the smoothed curve: steps of 1, 1 and 2
  // give 4, so the drive takes 4 / 4 = 1 second.
  float length = 0.0f;
  for (const engine::GridCell c : cells) {
    const engine::Vec2 point = layout.WorldOf(c).XY();
    if (!anchors.empty()) {
      const engine::Vec2 d = point - anchors.back();
      length += std::sqrt(d.x * d.x + d.y * d.y);
    }
    anchors.push_back(point);
  }
  return InGamePath(engine::SmoothPath(std::move(anchors)),
                    length / CustomerGroup::kCellsPerSecond);
}

bool SamePoint(engine::Vec3 a, engine::Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

// Defined here, where InGameRestaurantDesk is a complete type, because the unique_ptr member has
// to be able to delete it.
CustomerGroup::CustomerGroup() = default;
CustomerGroup::~CustomerGroup() = default;

void CustomerGroup::Setup(InGameRestaurantStage& stage, const StageLayout::GroupDesk& layout,
                          const StageLayout& stageLayout) {
  desk_ = std::make_unique<InGameRestaurantDesk>();
  desk_->Setup(&stage, layout.desk, stageLayout);
  TargetDesk = desk_.get();
  EnterPath = VehiclePath(layout.enterPath, stageLayout);
  ExitPath = VehiclePath(layout.exitPath, stageLayout);
  // Seat offsets count from the last cell of the way in. Parked at x = 10, a seat at x = 11 gets
  // offset 1, so with the vehicle at x = 3 it is at x = 4.
  const engine::Vec3 parked =
      layout.enterPath.empty() ? engine::Vec3{} : stageLayout.WorldOf(layout.enterPath.back());
  seatOffsets_.clear();
  // More seats than the desk serves would leave a passenger without a seat: the extra ones stay
  // empty (the layout check refuses such a floor).
  const std::size_t served = std::min(layout.desk.seats.size(), layout.desk.orderSpots.size());
  // With 4 vehicle seats, 3 desk seats and 2 order spots, served is 2 and two offsets are kept;
  // CustomerCount then reports 2.
  for (std::size_t i = 0; i < layout.vehicleSeats.size() && i < served; ++i) {
    seatOffsets_.push_back(stageLayout.WorldOf(layout.vehicleSeats[i]) - parked);
  }
}

void CustomerGroup::Init(InGameRestaurantStage& stage, int groupIdx) {
  Stage = &stage;
  CustomerGroupIdx = groupIdx;
  position = engine::Vec3(EnterPath.GetPathByRatio(0.0f));
  if (TargetDesk == nullptr) {
    return;
  }
  // The desk's paths run between the parked vehicle's seats and the desk's seats.
  const engine::Vec3 parked = EnterPath.GetPathLast();
  // The setters take no seat index, so each turn hands over one enter and one exit path, empty if
  // need be, in seat order.
  for (int i = 0; i < CustomerCount(); ++i) {
    const engine::Vec3 seat = parked + seatOffsets_[static_cast<std::size_t>(i)];
    const engine::Vec3 anchor = i < static_cast<int>(TargetDesk->CustomerTrans.size())
                                    ? TargetDesk->CustomerTrans[static_cast<std::size_t>(i)]
                                    : seat;
    if (SamePoint(seat, anchor)) {
      TargetDesk->SetEnterPath(InGamePath(engine::SmoothPath(), 0.0f));
      TargetDesk->SetExitPath(InGamePath(engine::SmoothPath(), 0.0f));
      continue;
    }
    const InGameAstar::Route* in = stage.Astar.FindPath(seat, anchor);
    TargetDesk->SetEnterPath(in == nullptr ? InGamePath(engine::SmoothPath(), 0.0f)
                                           : InGameAstar::CreatePath(*in));
    // The first route is already converted; after this only its null check is used, so it need not
    // outlive the second search.
    const InGameAstar::Route* out = stage.Astar.FindPath(anchor, seat);
    TargetDesk->SetExitPath(out == nullptr ? InGamePath(engine::SmoothPath(), 0.0f)
                                           : InGameAstar::CreatePath(*out));
    if (in == nullptr || out == nullptr) {
      engine::Log().error("{}: seat {} of group {} has no way to its desk", stage.Layout.fileName,
                          i, groupIdx);
    }
  }
}

engine::Vec3 CustomerGroup::GetCustomerTrans(int idx) const {
  if (idx < 0 || idx >= CustomerCount()) {
    return position;
  }
  return position + seatOffsets_[static_cast<std::size_t>(idx)];
}

void CustomerGroup::PlayAni(std::string_view name) {
  // Only a view is stored, so the text must outlive its use here; the callers pass literals.
  // Passing the current name again restarts its timer.
  aniState_ = name;
  aniTime_ = 0.0f;
}

void CustomerGroup::EnterGroup() {
  if (Stage == nullptr || TargetDesk == nullptr || CustomerCount() == 0) {
    return;
  }
  InGameRestaurant* restaurant = Stage->Restaurant();
  // If everyone was refused, the list is still empty and nothing is pending, so the next trip asks
  // again.
  if (Customers.empty() && pendingPassengers_ == 0) {
    if (restaurant == nullptr) {
      return;
    }
    // Set in full before the first request, so an answer given inside CreateCustomer counts down
    // from the right number.
    pendingPassengers_ = CustomerCount();
    const engine::Handle<InGameRestaurantStage> stage(Stage);
    const int groupIdx = CustomerGroupIdx;
    // The group is looked up again on arrival: the floor may be gone by then.
    const auto groupOf = [stage, groupIdx]() -> CustomerGroup* {
      InGameRestaurantStage* floor = stage.Get();
      return floor == nullptr ? nullptr : floor->GetCustomerGroup(groupIdx);
    };
    for (int i = 0; i < CustomerCount(); ++i) {
      restaurant->CreateCustomer(
          i, CustomerGroupIdx,
          [groupOf](Customer* customer) {
            CustomerGroup* group = groupOf();
            if (customer != nullptr && group != nullptr && customer->Group == group) {
              group->AddPassenger(*customer);
            }
          },
          [groupOf] {
            if (CustomerGroup* group = groupOf()) {
              group->PassengerRefused();
            }
          });
    }
  } else {
    for (std::size_t k = 0; k < Customers.size(); ++k) {
      // The index is the place in Customers, which is the order of arrival and may differ from the
      // index asked for on the first trip.
      Customers[k]->Init(*Stage, static_cast<int>(k), CustomerGroupIdx);
    }
  }
  ++Trips;
  state = State::Enter;
  deltaTime = 0.0f;
  PlayAni("Enter");
}

void CustomerGroup::AddPassenger(Customer& customer) {
  if (pendingPassengers_ > 0) {
    --pendingPassengers_;
  }
  Customers.push_back(&customer);
  InGameRestaurant* restaurant = Stage == nullptr ? nullptr : Stage->Restaurant();
  // During "Drop" a newcomer only joins the list, since DropCustomers goes through it when the
  // timer ends.
  if (state == State::Wait && aniState_ != "Drop") {
    // Arrived after the others were dropped: it gets off at once.
    customer.EnterStart();
    return;
  }
  // Riders are no guests of the floor yet: no cashier is sent to them.
  if (restaurant != nullptr) {
    restaurant->RemoveActiveStaff(customer);
  }
}

void CustomerGroup::PassengerRefused() {
  if (pendingPassengers_ > 0) {
    --pendingPassengers_;
  }
  // Those that did come may all be back on board already.
  ExitGroup();
}

void CustomerGroup::DropCustomers() {
  // Leaving "Drop" first keeps Tick from dropping them twice and tells AddPassenger that
  // latecomers must get off at once.
  PlayAni("Idle");
  InGameRestaurant* restaurant = Stage == nullptr ? nullptr : Stage->Restaurant();
  for (Customer* customer : Customers) {
    if (restaurant != nullptr) {
      restaurant->AddActiveStaff(*customer);
    }
    customer->EnterStart();
  }
  // A vehicle that brought nobody has nobody to wait for.
  ExitGroup();
}

void CustomerGroup::ExitGroup() {
  // A call during "Take" must not restart its timer, and leaving with a request pending would
  // strand that passenger.
  if (state != State::Wait || aniState_ == "Take" || pendingPassengers_ > 0) {
    return;
  }
  // With three passengers, the check fails while one is still eating and passes once the third
  // waits out. It is also true for an empty list.
  const bool allBack = std::all_of(Customers.begin(), Customers.end(),
                                   [](const Customer* c) { return c->isWaitOut(); });
  if (!allBack) {
    return;
  }
  PlayAni("Take");
  deltaTime = 0.0f;
  if (InGameRestaurant* restaurant = Stage == nullptr ? nullptr : Stage->Restaurant()) {
    for (Customer* customer : Customers) {
      restaurant->RemoveActiveStaff(*customer);
    }
  }
}

void CustomerGroup::TakeCustomers() {
  state = State::Exit;
  deltaTime = 0.0f;
  PlayAni("Exit");
}

bool CustomerGroup::StepPath(const InGamePath& path, float frameDeltaTime) {
  // The position is set before time is added, so the first call shows the start of the way. The
  // ratio is capped at 1, so a long frame stops at the end.
  const float ratio = std::min(path.GetPathRatioByTime(deltaTime), 1.0f);
  position = engine::Vec3(path.GetPathByRatio(ratio));
  if (ratio >= 1.0f) {
    return true;
  }
  deltaTime += frameDeltaTime;
  return false;
}

void CustomerGroup::Tick(float frameDeltaTime) {
  switch (state) {
    case State::Enter:
      if (StepPath(EnterPath, frameDeltaTime)) {
        state = State::Wait;
        PlayAni("Drop");
      }
      break;
    case State::Wait:
      aniTime_ += frameDeltaTime;
      // With frames of 0.2 s the timer reads 0.2, 0.4, 0.6, so the drop comes on the third frame.
      // If it starts "Take" right away, that timer begins at 0.
      if (aniState_ == "Drop" && aniTime_ >= kDropTime) {
        DropCustomers();
      } else if (aniState_ == "Take" && aniTime_ >= kTakeTime) {
        TakeCustomers();
      }
      break;
    case State::Exit:
      if (StepPath(ExitPath, frameDeltaTime)) {
        EnterGroup();
      }
      break;
    case State::Idle:
      break;
  }
  // Riders are no guests of the floor, so the vehicle carries them along itself.
  for (Customer* customer : Customers) {
    if (customer->IsState(ICustomer::State::WaitEnter) ||
        customer->IsState(ICustomer::State::WaitOut)) {
      customer->position = GetCustomerTrans(customer->DeskSeatNum);
    }
  }
}

void CustomerGroup::Release() {
  InGameRestaurant* restaurant = Stage == nullptr ? nullptr : Stage->Restaurant();
  // The list is emptied before the callbacks run, so whatever they reach sees a group without
  // passengers.
  std::vector<Customer*> passengers = std::move(Customers);
  Customers.clear();
  pendingPassengers_ = 0;
  state = State::Idle;
  PlayAni("Idle");
  if (TargetDesk != nullptr) {
    std::fill(TargetDesk->Customers.begin(), TargetDesk->Customers.end(), nullptr);
  }
  if (restaurant == nullptr) {
    // The restaurant took its guests with it; only the references go.
    return;
  }
  for (Customer* customer : passengers) {
    customer->LeaveGroup();
    // Back to the pool and off the floor's guests, as a guest that walked out.
    if (customer->OnEnd) {
      // Moved out and cleared before the call, so it runs once and the guest's own OnEnd can be
      // changed while it runs.
      auto end = std::move(customer->OnEnd);
      customer->OnEnd = nullptr;
      end(*customer);
    }
  }
}
