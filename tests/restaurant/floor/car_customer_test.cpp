/*
 * Plays the drive-through lane of a restaurant floor headlessly and checks how cars enter, queue,
 * order, collect and leave. One fixture runs the stage as shipped; its tests either watch the
 * floor's own cars or build loose ones to drive a single step by hand. The other fixture rewrites
 * the stage's layout before booting, to cover a missing front and a lane that is too short. Car
 * targets are times along a path, so the expected stops come from path durations minus spacings.
 * Floor events are logged from a chosen moment on, which makes the point where a log is created
 * part of each check.
 */
#include "restaurant/floor/car_customer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "engine/device/test_files.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor_event_log.h"
#include "restaurant/floor_test_session.h"

namespace {

using State = ICustomer::State;

// A drive-through stage whose record brings 2 cars and whose upgrades bring 2 more.
constexpr int kDriveThruStage = 4;
constexpr int kFramesPerSecond = 60;

class DriveThroughFloor : public floor_testing::FloorSession {
 protected:
  void SetUp() override {
    FloorSession::SetUp();
    Start(kDriveThruStage);
  }
  // Dereferences the front without a check, so it suits only a stage that has one; the first test
  // asserts that for this stage.
  InGameRestaurantFront& Front() { return *Floor().GetFront(); }
  // Keeps the order of activecustomer, which the queue checks rely on: index 0 is the car ahead.
  // The type tag is tested before the static_cast, since walk-ins share the list.
  std::vector<CarCustomer*> Cars() {
    std::vector<CarCustomer*> cars;
    for (ICustomer* guest : Restaurant().activecustomer) {
      if (guest->CustomerType == ICustomer::Type::Car) {
        cars.push_back(static_cast<CarCustomer*>(guest));
      }
    }
    return cars;
  }
  // A car of the test's own, on this floor but not on its lists.
  std::unique_ptr<CarCustomer> LooseCar(int order = 0) {
    // The caller owns the car. A test that puts its pointer into activecustomer must take it out
    // again before the floor next uses that list.
    auto car = std::make_unique<CarCustomer>();
    car->name = "test car";
    EXPECT_TRUE(car->Init(Floor(), order, -1));
    return car;
  }
};

TEST_F(DriveThroughFloor, TheStagesCarsComeAndQueueAtTheFront) {
  ASSERT_NE(Floor().GetFront(), nullptr);
  ASSERT_TRUE(Front().IsReady());
  EXPECT_EQ(FloorData::CurStage()->CarCount, 2);
  ASSERT_EQ(Cars().size(), 2u);
  // Both drive to the window's queue: the first to the order stop, the second behind it.
  EXPECT_FLOAT_EQ(Cars()[0]->TargetTime, Front().EnterPath.TotalDuration());
  // Being one spacing back means a target that much earlier on the same path, not a different
  // path.
  EXPECT_FLOAT_EQ(Cars()[1]->TargetTime,
                  Front().EnterPath.TotalDuration() - InGameRestaurantFront::kEnterSpacing);
}

TEST_F(DriveThroughFloor, AStagesFirstCarsComeInThreeSecondsApart) {
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    const auto car = LooseCar(order);
    // Orders 0, 1 and 2 give delays of 0, 3 and 6 seconds.
    EXPECT_FLOAT_EQ(car->moveDelay, 3.0f * static_cast<float>(order));
    EXPECT_EQ(car->state, State::Enter);
    EXPECT_EQ(car->CurPath, &Front().EnterPath);
    EXPECT_EQ(car->TargetTime, 0.0f) << "it waits at the lane's start until it is placed";
    EXPECT_FALSE(car->bGetOrder());
  }
}

// The queue step on lanes of known length: each car stops one spacing behind the car ahead.
TEST_F(DriveThroughFloor, TheQueueStepStopsEachCarOneSpacingBehindTheCarAhead) {
  // Lies beyond the longest lane used here, 10, so a target still at 99 after the step shows that
  // the step did not write it.
  constexpr float kUntouched = 99.0f;
  struct Car {
    State state;
    bool ordered;
    float target;  // kUntouched: the step leaves it alone
    float delay;
  };
  struct Case {
    const char* name;
    float enterDuration;
    float orderDuration;
    std::vector<Car> cars;
  };
  // Entering cars stand 4 apart: with the window held on a lane of 10 the targets are 6 and 2, and
  // the third would be -2, so it gets 0 and a move delay of 12. Ordered cars stand 3.25 apart: 5,
  // 1.75, then -1.5 held at 0, here with no delay. A car at the window or pick-up takes the first
  // place, so the next one starts a spacing back.
  const Case cases[] = {
      {"three entering behind a car at the window",
       10.0f,
       5.0f,
       {{State::WaitOrder, false, kUntouched, 0.0f},
        {State::Enter, false, 6.0f, 0.0f},
        {State::Enter, false, 2.0f, 0.0f},
        {State::Enter, false, 0.0f, 12.0f}}},
      {"a car whose order is being taken holds the window",
       10.0f,
       5.0f,
       {{State::ProcessOrder, false, kUntouched, 0.0f}, {State::Enter, false, 6.0f, 0.0f}}},
      {"the window free",
       10.0f,
       5.0f,
       {{State::Enter, false, 10.0f, 0.0f}, {State::Enter, false, 6.0f, 0.0f}}},
      {"ordered cars with the pick-up free",
       10.0f,
       5.0f,
       {{State::Wait, true, 5.0f, 0.0f},
        {State::Wait, true, 1.75f, 0.0f},
        {State::Wait, true, 0.0f, 0.0f}}},
      {"ordered cars behind a car at the pick-up",
       10.0f,
       10.0f,
       {{State::WaitFood, true, kUntouched, 0.0f},
        {State::Wait, true, 6.75f, 0.0f},
        {State::Wait, true, 3.5f, 0.0f}}},
      {"lanes of both kinds at once",
       10.0f,
       5.0f,
       {{State::Wait, true, 5.0f, 0.0f},
        {State::Out, true, kUntouched, 0.0f},
        {State::Enter, false, 10.0f, 0.0f},
        {State::Wait, false, kUntouched, 0.0f}}},
  };
  InGameRestaurant& restaurant = Restaurant();
  // The real guests are set aside because each case replaces the whole list with its own cars.
  const std::vector<ICustomer*> floorGuests = restaurant.activecustomer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The points are the same in every case; the duration is what places the stops.
    Front().SetEnterPath(
        InGamePath(engine::SmoothPath({{0.0f, 0.0f}, {1.0f, 0.0f}}), c.enterDuration));
    Front().SetOrderPath(
        InGamePath(engine::SmoothPath({{0.0f, 0.0f}, {1.0f, 0.0f}}), c.orderDuration));
    std::vector<std::unique_ptr<CarCustomer>> cars;
    // The previous case's cars died with their vector, so their stale pointers are dropped before
    // anything walks the list.
    restaurant.activecustomer.clear();
    for (const Car& wanted : c.cars) {
      cars.push_back(LooseCar());
      CarCustomer& car = *cars.back();
      car.state = wanted.state;
      car.TargetTime = kUntouched;
      // The order line is what puts a waiting car in the order lane's queue: in the last case the
      // Wait car without one keeps its 99.
      if (wanted.ordered) {
        car.OrderFoodList.emplace_back(1, 1);
      }
      restaurant.activecustomer.push_back(&car);
    }
    restaurant.MoveCar();
    for (std::size_t i = 0; i < cars.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(cars[i]->TargetTime, c.cars[i].target);
      EXPECT_FLOAT_EQ(cars[i]->moveDelay, c.cars[i].delay);
    }
  }
  // Puts the floor's own guests back in place of pointers to destroyed test cars, before the
  // fixture goes on to use the list.
  restaurant.activecustomer = floorGuests;
}

TEST_F(DriveThroughFloor, ACarIsServedAtTheWindowAndDrivesOffWhileANewCarComes) {
  // One machine for the cars to order from.
  InGameRestaurantSlotGroup& line = *Floor().SlotList.front();
  line.AddSlot();
  line.OpenAllBox();
  ASSERT_EQ(Cars().size(), 2u);
  CarCustomer* first = Cars().front();
  const floor_testing::FloorEventLog log(Floor());
  std::vector<State> seen{first->state};
  engine::Vec3 orderedAt;
  engine::Vec3 collectedAt;
  bool left = false;
  // Allows up to 240 seconds, 14400 frames, and stops as soon as the car is off the guest list.
  for (int frame = 0; frame < 240 * kFramesPerSecond && !left; ++frame) {
    session->Frame();
    const auto& guests = Restaurant().activecustomer;
    // Looked up by pointer value alone; the state is read further down only while the car is still
    // listed.
    left = std::find(guests.begin(), guests.end(), first) == guests.end();
    // A free cashier is sent the moment the car stops at the window, so its wait for one may
    // last no frame at all.
    if (!left && first->state != seen.back() && first->state != State::WaitOrder) {
      seen.push_back(first->state);
      // Positions are taken in the frame the state changes, because the car drives on afterwards
      // and would no longer stand at the stop.
      if (first->state == State::ProcessOrder) {
        orderedAt = first->position;
      } else if (first->state == State::WaitFood) {
        collectedAt = first->position;
      }
    }
  }
  ASSERT_TRUE(left) << "the first car never drove off";
  EXPECT_EQ(seen, (std::vector<State>{State::Enter, State::ProcessOrder, State::Wait,
                                      State::WaitFood, State::Out}));
  EXPECT_LT(engine::Vec3::Distance(orderedAt, Front().OrderTrans), 0.01f);
  EXPECT_LT(engine::Vec3::Distance(collectedAt, Front().ReceiveTrans), 0.01f);
  // Every portion showed its price over the window and was paid.
  EXPECT_GT(Front().shownCount, 0);
  EXPECT_GT(Front().shownPrice, engine::BigInteger(0));
  EXPECT_GT(GameRoot::Instance()->UserData().CurMode->Money().Value(), engine::BigInteger(0));
  // A new car came the moment it left; the lanes hold as many cars as before.
  EXPECT_FALSE(log.carsAsked.empty()) << "a new car is asked for";
  EXPECT_EQ(Restaurant().CarsOnLanes(), 2);
}

TEST_F(DriveThroughFloor, APortionNoLineWaitsForChangesNothingAndBringsNoCar) {
  struct Case {
    const char* name;
    std::function<void(CarCustomer&)> prepare;
    int menu;
    State state;  // the car's state after the stray portion
  };
  const Case cases[] = {
      {"a car that has not ordered", [](CarCustomer& car) { car.state = State::WaitOrder; }, 1,
       State::WaitOrder},
      {"another menu than the one carried",
       [](CarCustomer& car) {
         car.state = State::WaitFood;
         // An order for menu 1 with one portion complete, so the car is ready to take menu 1, but
         // the case hands it menu 2.
         car.OrderFoodList.emplace_back(1, 0);
         car.OrderFoodList.back().CompleteCount = 1;
       },
       2, State::WaitFood},
      {"the ordered menu, not yet carried",
       [](CarCustomer& car) {
         car.state = State::WaitFood;
         car.OrderFoodList.emplace_back(1, 0);
         car.OrderFoodList.back().WaitServeCount = 1;
       },
       1, State::WaitFood},
      {"a car already driving off",
       [](CarCustomer& car) {
         car.state = State::WaitFood;
         car.OrderFoodList.emplace_back(1, 0);
         car.OrderFoodList.back().CompleteCount = 1;
         // The first portion finishes the order and sends the car off, which makes the portion
         // under test a second one.
         car.ReceiveFood(1, engine::BigInteger(10));
         ASSERT_EQ(car.state, State::Out);
       },
       1, State::Out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto car = LooseCar();
    c.prepare(*car);
    // The lines, the log and the shown count are all taken after prepare, since the last case
    // already serves a real portion there. What is compared is the effect of the stray portion
    // alone.
    const std::vector<ICustomer::OrderInfo> lines = car->OrderFoodList;
    const floor_testing::FloorEventLog log(Floor());
    const int shown = Front().shownCount;

    car->ReceiveFood(c.menu, engine::BigInteger(10));

    EXPECT_EQ(car->state, c.state);
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(car->OrderFoodList.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(car->OrderFoodList[i].RemainCount(), lines[i].RemainCount());
      EXPECT_EQ(car->OrderFoodList[i].CompleteCount, lines[i].CompleteCount);
    }
    EXPECT_TRUE(log.carsAsked.empty()) << "no extra car";
    EXPECT_EQ(log.queueMoves, 0);
    EXPECT_EQ(Front().shownCount, shown);
  }
}

TEST_F(DriveThroughFloor, CarsBeyondTheLanesPlacesStayAway) {
  const int places = Front().CarPlaces();
  ASSERT_EQ(places, 4) << "the stage's lanes are made for its 4 cars";
  // More cars than the lanes hold, bought at once.
  const floor_testing::FloorEventLog log(Floor());
  // Raises the stage's count from 2 to 7, while the lanes have 4 places, so three of those cars
  // stay away.
  ProjectUtility::SetAbilityReward(303, 0, 5);
  session->Frame();
  EXPECT_EQ(FloorData::CurStage()->CarCount, 7);
  EXPECT_EQ(Restaurant().CarsOnLanes(), places);
  EXPECT_EQ(log.queueMoves, 1) << "the queue is spaced again for the new cars";
  // The floor plays on with them.
  Frames(30 * kFramesPerSecond);
  EXPECT_EQ(Restaurant().CarsOnLanes(), places);
}

// A drive-through stage whose shipped floor is edited before the game boots.
class EditedDriveThroughFloor : public ::testing::Test {
 protected:
  // Boot silences the log through a global setting, so it is put back for the tests that follow.
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  // Works on a scratch copy, so the shipped assets stay as they are. The edit must be on disk
  // before the session is built, because the session loads the stage from that copy. A failed
  // ASSERT leaves only this method, not the calling test.
  void Boot(const std::function<void(nlohmann::json&)>& edit) {
    engine::SetLogLevel(spdlog::level::off);
    const std::filesystem::path& folder = scratch.Path();
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy(floor_testing::ShippedAssets(), assets,
                          std::filesystem::copy_options::recursive);
    const auto file = assets / "stages" / StageLayoutFileName(kDriveThruStage);
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    // Closed before the same file is opened again for writing, which truncates it.
    in.close();
    nlohmann::json layout = nlohmann::json::parse(text.str());
    edit(layout);
    // The temporary stream closes at the end of the statement, so the layout is fully written
    // before the session boots.
    std::ofstream(file) << layout.dump();
    session = std::make_unique<HeadlessFloor>(assets, folder / "data", 1);
    ASSERT_TRUE(session->Boot());
    ASSERT_TRUE(session->StartStage(kDriveThruStage)) << "the stage loads";
    for (int frame = 0; frame < 2; ++frame) {
      session->Frame();
    }
  }
  int CarsOnFloor() const {
    int cars = 0;
    for (const ICustomer* guest : session->Restaurant()->activecustomer) {
      cars += guest->CustomerType == ICustomer::Type::Car ? 1 : 0;
    }
    return cars;
  }

  // Declared before session and so destroyed after it: the session is gone before the folder it
  // runs from.
  engine::testing::TempFolder scratch;
  std::unique_ptr<HeadlessFloor> session;
};

TEST_F(EditedDriveThroughFloor, AStageWithoutAFrontPlaysWithoutCars) {
  Boot([](nlohmann::json& layout) { layout.erase("drive_through"); });
  InGameRestaurant& restaurant = *session->Restaurant();
  EXPECT_FALSE(restaurant.LoadError());
  EXPECT_EQ(restaurant.GetStage()->GetFront(), nullptr);
  // The record still asks for 2 cars; it is the missing front that keeps them away.
  EXPECT_EQ(FloorData::CurStage()->CarCount, 2);
  EXPECT_EQ(CarsOnFloor(), 0);
  // A car bought there stays away too, and the walk-ins are served as ever.
  ProjectUtility::SetAbilityReward(303, 0, 1);
  for (int frame = 0; frame < 60 * kFramesPerSecond; ++frame) {
    session->Frame();
  }
  EXPECT_EQ(CarsOnFloor(), 0);
  EXPECT_FALSE(restaurant.activecustomer.empty());
}

TEST_F(EditedDriveThroughFloor, ALaneTooShortForTheStagesCarsTakesTheCarsThatFit) {
  Boot([](nlohmann::json& layout) {
    // The order stop two cells before the pick-up: one car's place on the order lane.
    auto& front = layout["drive_through"];
    const int x = front["receive_stop"][0];
    const int y = front["receive_stop"][1];
    // Both spots move together so the cashier still stands beside the window. With a pick-up at
    // (10, 8), the order stop is (10, 6) and the staff spot (8, 6).
    front["order_stop"] = {x, y - 2};
    front["staff_spot"] = {x - 2, y - 2};
  });
  InGameRestaurant& restaurant = *session->Restaurant();
  EXPECT_FALSE(restaurant.LoadError());
  ASSERT_NE(restaurant.GetStage()->GetFront(), nullptr);
  // The record wants 2 cars but the shortened lane has one place, so one car comes and the stage
  // still loads.
  EXPECT_EQ(restaurant.GetStage()->GetFront()->CarPlaces(), 1);
  EXPECT_EQ(FloorData::CurStage()->CarCount, 2);
  EXPECT_EQ(CarsOnFloor(), 1);
  for (int frame = 0; frame < 60 * kFramesPerSecond; ++frame) {
    session->Frame();
  }
  // An upper limit, since how far the service has got after 60 seconds is not what is tested.
  EXPECT_LE(restaurant.CarsOnLanes(), 1);
}

}  // namespace
