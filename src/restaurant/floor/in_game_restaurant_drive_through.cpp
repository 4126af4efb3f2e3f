// The drive-through part of the restaurant and of its stage: the window and its lanes set up
// from the layout, the cars spawned as the lanes hold them, the car pool and the queue step.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_astar.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

// Cars made ready when a drive-through stage loads; more are made only when a stage holds more.
constexpr int kCarPoolSize = 7;
// Where a car waits before it first drives on: off the floor, out of sight.
constexpr engine::Vec3 kOutOfSight{100.0f, 100.0f, 0.0f};

CarCustomer* AsCar(ICustomer* customer) {
  return customer->CustomerType == ICustomer::Type::Car ? static_cast<CarCustomer*>(customer)
                                                        : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the stage

void InGameRestaurantStage::SetUpDriveThrough() {
  DriveFront.reset();
  if (!Layout.driveThrough) {
    return;
  }
  if (StageType != Config::StageType::DriveThru) {
    engine::Log().warn("{}: a drive-through on a stage that is not one; no car comes",
                       Layout.fileName);
    return;
  }
  const StageLayout::DriveThrough& lane = *Layout.driveThrough;
  DriveFront = std::make_unique<InGameRestaurantFront>();
  DriveFront->Setup(this, lane, Layout);
  DriveFront->Init();
  CarEnterTrans = Layout.WorldOf(lane.carEntrance);
  CarExitTrans = Layout.WorldOf(lane.carExit);
  const InGameAstar::Route* in = Astar.FindPath(CarEnterTrans, DriveFront->OrderTrans);
  const InGameAstar::Route* on = Astar.FindPath(DriveFront->OrderTrans, DriveFront->ReceiveTrans);
  const InGameAstar::Route* out = Astar.FindPath(DriveFront->ReceiveTrans, CarExitTrans);
  if (in != nullptr) {
    DriveFront->SetEnterPath(InGameAstar::CreatePath(*in));
  }
  if (on != nullptr) {
    DriveFront->SetOrderPath(InGameAstar::CreatePath(*on));
  }
  if (out != nullptr) {
    DriveFront->SetExitPath(InGameAstar::CreatePath(*out));
  }
  if (!DriveFront->IsReady()) {
    engine::Log().error("{}: a car cannot drive from the entrance past both windows to the exit",
                        Layout.fileName);
  }
}

void InGameRestaurantStage::SpawnCars(const StageData& stage) {
  InGameRestaurant* restaurant = Restaurant();
  if (stage.CarCount <= 0 || restaurant == nullptr) {
    return;
  }
  const InGameRestaurantFront* front = GetFront();
  if (front == nullptr || !front->IsReady()) {
    engine::Log().info("{}: no drive-through on this floor; its {} cars stay away", Layout.fileName,
                       stage.CarCount);
    return;
  }
  const int places = front->CarPlaces();
  const int total = std::min(stage.CarCount, places);
  if (total < stage.CarCount) {
    engine::Log().warn("{}: the lanes hold {} cars; {} of the stage's {} stay away",
                       Layout.fileName, places, stage.CarCount - total, stage.CarCount);
  }
  // The queue is spaced once, when the last car is in place.
  const engine::Handle<InGameRestaurant> mode(restaurant);
  const int lastCar = total - 1;
  for (int order = 0; order < total; ++order) {
    restaurant->CreateCar(order, [mode, lastCar](int car) {
      InGameRestaurant* alive = mode.Get();
      if (car == lastCar && alive != nullptr) {
        alive->MoveCar();
      }
    });
  }
}

// ---------------------------------------------------------------- the restaurant

void InGameRestaurant::PrepareCarPool() {
  while (static_cast<int>(carStore_.size()) < kCarPoolSize) {
    carStore_.push_back(std::make_unique<CarCustomer>());
    carStore_.back()->OrderFoodList.reserve(CarCustomer::kMaxOrderLines);
    carPool_.push_back(carStore_.back().get());
  }
}

int InGameRestaurant::CarsOnLanes() const {
  return static_cast<int>(
      std::count_if(activecustomer.begin(), activecustomer.end(), [](const ICustomer* c) {
        return c->CustomerType == ICustomer::Type::Car && !c->IsState(ICustomer::State::Out);
      }));
}

void InGameRestaurant::HandOverCar(int order, const std::function<void(int)>& loadComp) {
  InGameRestaurantStage* stage = CurInGameStage.Get();
  InGameRestaurantFront* front = stage != nullptr && stage->IsSetUp() ? stage->GetFront() : nullptr;
  CarCustomer* car = nullptr;
  // Only where a car can drive, and only as many as stand on places of their own.
  if (front != nullptr && front->IsReady() && CarsOnLanes() < front->CarPlaces()) {
    if (!carPool_.empty()) {
      car = carPool_.front();
      carPool_.pop_front();
    } else {
      carStore_.push_back(std::make_unique<CarCustomer>());
      car = carStore_.back().get();
      car->OrderFoodList.reserve(CarCustomer::kMaxOrderLines);
    }
    car->name = std::to_string(activecustomer.size());
    if (!car->Init(*stage, order, -1)) {
      carPool_.push_back(car);
      car = nullptr;
    }
  }
  if (car != nullptr) {
    activecustomer.push_back(car);
    car->OnEnd = [this](ICustomer& done) { ReturnCustomer(done); };
    car->position = kOutOfSight;
  } else if (!carRefusedLogged_) {
    carRefusedLogged_ = true;
    engine::Log().warn("Stage {}: a car found no drive-through place and stays away", StageIdx);
  }
  if (stage != nullptr) {
    stage->Events().Raise(CarArrived{car, order});
  }
  // The caller spaces the queue once its last car is handed over, whether it came or not.
  if (loadComp) {
    loadComp(order);
  }
}

void InGameRestaurant::MoveCar() {
  InGameRestaurantStage* stage = CurInGameStage.Get();
  if (stage != nullptr) {
    stage->Events().Raise(CarQueueMoved{});
  }
  const InGameRestaurantFront* front = stage == nullptr ? nullptr : stage->GetFront();
  if (front == nullptr || !front->IsReady()) {
    return;
  }
  int ordering = 0;
  int collecting = 0;
  for (ICustomer* customer : activecustomer) {
    if (AsCar(customer) == nullptr) {
      continue;
    }
    ordering += customer->IsState(ICustomer::State::WaitOrder) ||
                        customer->IsState(ICustomer::State::ProcessOrder)
                    ? 1
                    : 0;
    collecting += customer->IsState(ICustomer::State::WaitFood) ? 1 : 0;
  }
  // Entering cars stop one spacing apart behind the car at the order window; ordered cars
  // likewise behind the car at the pick-up window.
  const float enterDuration = front->EnterPath.TotalDuration();
  const float orderDuration = front->OrderPath.TotalDuration();
  int entering = 0;
  int waiting = 0;
  for (ICustomer* customer : activecustomer) {
    CarCustomer* car = AsCar(customer);
    if (car == nullptr) {
      continue;
    }
    if (car->IsState(ICustomer::State::Enter)) {
      const float gap =
          static_cast<float>(entering + ordering) * InGameRestaurantFront::kEnterSpacing;
      const float stop = enterDuration - gap;
      if (stop < 0.0f) {
        car->SetDelay(gap);
        car->SetMove(0.0f);
      } else {
        car->SetMove(stop);
      }
      ++entering;
    } else if (car->IsState(ICustomer::State::Wait) && car->bGetOrder()) {
      const float gap =
          static_cast<float>(waiting + collecting) * InGameRestaurantFront::kOrderSpacing;
      car->SetMove(std::max(0.0f, orderDuration - gap));
      ++waiting;
    }
  }
}
