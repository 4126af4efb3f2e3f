#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "playerdata/game_type.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"

namespace {

// Stage 3 is the first with a group desk: its two stage upgrades open two customer groups.
constexpr int kGroupStage = 3;
constexpr int kFramesPerSecond = 60;

class CustomerGroups : public floor_testing::FloorSession {
 protected:
  // The stage with its first group opened as the upgrade and the player's tap open it.
  CustomerGroup& OpenFirstGroup() {
    Start(kGroupStage);
    Floor().OpenGroup();
    CustomerGroup& group = *Floor().CustomerGroupList.front();
    group.Desk()->onClick();
    return group;
  }
  bool Active(const Customer* customer) {
    const auto& guests = Restaurant().activecustomer;
    return std::find(guests.begin(), guests.end(), customer) != guests.end();
  }
  bool AnyCashierServes(const Customer* customer) {
    for (IStaff* staff : Restaurant().activeWaiter) {
      const auto* cashier = dynamic_cast<const StaffCashier*>(staff);
      if (cashier != nullptr && cashier->targetCustomer == customer) {
        return true;
      }
    }
    return false;
  }
  // Plays second by second with the scripted player until done holds; false when it never does.
  template <class Done>
  bool PlayUntil(ScriptedPlayer& player, int maxSeconds, Done done) {
    for (int s = 0; s < maxSeconds; ++s) {
      player.Step(Restaurant());
      for (int f = 0; f < kFramesPerSecond; ++f) {
        Frames(1);
        if (done()) {
          return true;
        }
      }
    }
    return false;
  }
};

TEST_F(CustomerGroups, TheGroupDesksWaitClosedUntilTheirUpgradeAndTheTapOnTheBox) {
  Start(kGroupStage);
  ASSERT_EQ(Floor().CustomerGroupList.size(), 2u);
  for (const auto& group : Floor().CustomerGroupList) {
    EXPECT_EQ(group->Desk()->status, InGameRestaurantDesk::Status::Closed);
    EXPECT_EQ(group->state, CustomerGroup::State::Idle);
  }
  Floor().OpenGroup();
  EXPECT_EQ(FloorData::CurStage()->GroupCount, 1);
  CustomerGroup& first = *Floor().CustomerGroupList[0];
  EXPECT_TRUE(first.Desk()->isWaitOpend());
  EXPECT_EQ(first.state, CustomerGroup::State::Idle) << "the vehicle waits for the tap";
  first.Desk()->onClick();
  first.Desk()->onClick();
  EXPECT_EQ(first.state, CustomerGroup::State::Enter);
  EXPECT_EQ(first.Trips, 1) << "a second tap starts no second trip";
  EXPECT_EQ(Floor().CustomerGroupList[1]->Desk()->status, InGameRestaurantDesk::Status::Closed);
}

TEST_F(CustomerGroups, AGroupArrivesOrdersTogetherAndLeavesOnlyWithEveryPassenger) {
  CustomerGroup& group = OpenFirstGroup();
  Frames(2);
  ASSERT_EQ(group.Customers.size(), static_cast<std::size_t>(group.CustomerCount()));
  const std::vector<Customer*> passengers = group.Customers;
  for (std::size_t i = 0; i < passengers.size(); ++i) {
    const Customer* c = passengers[i];
    EXPECT_EQ(c->state, ICustomer::State::WaitEnter);
    EXPECT_FALSE(Active(c)) << "riders are no guests of the floor: no cashier comes to them";
    EXPECT_EQ(c->CurDesk(), group.Desk());
    EXPECT_EQ(c->position, group.GetCustomerTrans(c->DeskSeatNum)) << "it rides in its seat";
  }

  ScriptedPlayer player;
  bool ridersIgnored = true;
  ASSERT_TRUE(PlayUntil(player, 120, [&] {
    for (const Customer* c : passengers) {
      if (c->IsState(ICustomer::State::WaitEnter) && (Active(c) || AnyCashierServes(c))) {
        ridersIgnored = false;
      }
    }
    return group.state == CustomerGroup::State::Wait && group.AniState() == "Idle";
  })) << "the vehicle parks and drops its passengers";
  EXPECT_TRUE(ridersIgnored);
  for (const Customer* c : passengers) {
    EXPECT_TRUE(Active(c)) << "dropped passengers are guests of the floor";
  }

  // The vehicle waits for the last one back on board, whatever the others do meanwhile.
  bool leftEarly = false;
  ASSERT_TRUE(PlayUntil(player, 900, [&] {
    if (group.state == CustomerGroup::State::Exit) {
      leftEarly = !std::all_of(passengers.begin(), passengers.end(),
                               [](const Customer* c) { return c->isWaitOut(); });
      return true;
    }
    return false;
  })) << "every passenger is served and back on board";
  EXPECT_FALSE(leftEarly);
  for (const Customer* c : passengers) {
    EXPECT_FALSE(Active(c)) << "on board again, off the floor";
    EXPECT_EQ(c->CurDesk(), nullptr);
  }

  // Straight back for the next trip, with the same passengers seated anew.
  ASSERT_TRUE(PlayUntil(player, 60, [&] { return group.Trips == 2; }));
  EXPECT_EQ(group.Customers, passengers);
  for (const Customer* c : passengers) {
    EXPECT_EQ(c->state, ICustomer::State::WaitEnter);
    EXPECT_EQ(c->CurDesk(), group.Desk());
    EXPECT_TRUE(c->OrderFoodList.empty()) << "a fresh order for the new trip";
  }
}

// A passenger that finds its seat taken never comes; the vehicle must not wait for it.
TEST_F(CustomerGroups, APassengerThatFindsNoSeatIsNotWaitedFor) {
  Customer stranger;
  for (const bool everySeat : {false, true}) {  // the last seat taken, or all of them
    SCOPED_TRACE(everySeat);
    CustomerGroup& group = OpenFirstGroup();
    InGameRestaurantDesk& desk = *group.Desk();
    const int seats = group.CustomerCount();
    const int refused = everySeat ? seats : 1;
    for (int s = seats - refused; s < seats; ++s) {
      desk.Customers[static_cast<std::size_t>(s)] = &stranger;
    }
    Frames(2);
    EXPECT_EQ(static_cast<int>(group.Customers.size()), seats - refused);
    ScriptedPlayer player;
    bool leftEarly = false;
    EXPECT_TRUE(PlayUntil(player, 900, [&] {
      if (group.state == CustomerGroup::State::Exit && group.Trips == 1) {
        leftEarly = leftEarly || !std::all_of(group.Customers.begin(), group.Customers.end(),
                                              [](const Customer* c) { return c->isWaitOut(); });
      }
      return group.Trips == 2;
    })) << "the vehicle leaves with those that came and comes back";
    EXPECT_FALSE(leftEarly);
    std::replace(desk.Customers.begin(), desk.Customers.end(), &stranger,
                 static_cast<Customer*>(nullptr));
  }
}

TEST_F(CustomerGroups, ServedPassengersBringNoExtraWalkIns) {
  CustomerGroup& group = OpenFirstGroup();
  ScriptedPlayer player;
  ASSERT_TRUE(PlayUntil(player, 900, [&] { return group.Trips == 2; }));
  // Every guest on the floor is either a stage walk-in or a passenger of the group.
  const int walkIns = FloorData::CurStage()->GuestCount;
  int alone = 0;
  for (const ICustomer* guest : Restaurant().activecustomer) {
    const auto* walkIn = dynamic_cast<const Customer*>(guest);
    alone += walkIn != nullptr && walkIn->Group == nullptr ? 1 : 0;
  }
  EXPECT_LE(alone, walkIns);
}

// The floor going away mid-trip (a stage change, or the stage object destroyed) must leave no
// passenger pointing at the group or its desk, and no group holding a passenger.
TEST_F(CustomerGroups, ReleasingTheGroupsSendsEveryPassengerBackToThePool) {
  CustomerGroup& group = OpenFirstGroup();
  ScriptedPlayer player;
  ASSERT_TRUE(PlayUntil(player, 120, [&] { return group.AniState() == "Idle"; }));
  const std::vector<Customer*> passengers = group.Customers;
  ASSERT_FALSE(passengers.empty());

  Floor().ReleaseGroups();
  EXPECT_TRUE(group.Customers.empty());
  EXPECT_EQ(group.state, CustomerGroup::State::Idle);
  for (const Customer* seated : group.Desk()->Customers) {
    EXPECT_EQ(seated, nullptr);
  }
  for (const Customer* c : passengers) {
    EXPECT_EQ(c->Group, nullptr);
    EXPECT_EQ(c->CurDesk(), nullptr);
    EXPECT_FALSE(Active(c));
  }
  // The floor plays on; the pooled passengers come back as walk-ins at most.
  Frames(600);
  for (const auto& desk : Floor().DeskList) {
    for (const Customer* c : desk->Customers) {
      EXPECT_TRUE(c == nullptr || c->Group == nullptr);
    }
  }
}

TEST_F(CustomerGroups, AStageChangeMidTripLeavesNothingDangling) {
  CustomerGroup& group = OpenFirstGroup();
  ScriptedPlayer player;
  ASSERT_TRUE(PlayUntil(player, 120, [&] { return group.AniState() == "Idle"; }));
  // The next stage's floor, then the group stage again: both play on (the sanitizer build
  // catches a late touch of a destroyed desk or passenger).
  Start(kGroupStage + 1);
  Frames(300);
  Start(kGroupStage);
  Floor().OpenGroup();
  Floor().CustomerGroupList.front()->Desk()->onClick();
  Frames(600);
  EXPECT_GE(Floor().CustomerGroupList.front()->Trips, 1);
}

TEST_F(CustomerGroups, TheStageObjectDestroyedUnderTheRestaurantReleasesItsGroups) {
  CustomerGroup& group = OpenFirstGroup();
  ScriptedPlayer player;
  ASSERT_TRUE(PlayUntil(player, 120, [&] { return group.AniState() == "Idle"; }));
  const std::vector<Customer*> passengers = group.Customers;
  engine::Destroy(Floor().Owner());
  Frames(5);
  EXPECT_EQ(Restaurant().GetStage(), nullptr);
  for (const Customer* c : passengers) {
    EXPECT_FALSE(Active(c));
    EXPECT_EQ(c->Group, nullptr);
  }
}

TEST_F(CustomerGroups, AGroupOpenAtLoadStartsItsTripWithTheFloor) {
  Start(kGroupStage);
  Floor().OpenGroup();
  Floor().CustomerGroupList.front()->Desk()->onClick();
  // Back on the same stage: the record's open group drives in by itself.
  Start(kGroupStage + 1);
  ASSERT_TRUE(session->StartStage(kGroupStage));
  EXPECT_EQ(FloorData::CurStage()->GroupCount, 0) << "a stage jump starts the stage afresh";
  FloorData::CurStage()->GroupCount = 2;
  GameRoot::Instance()->InGameSystem().ChangeInGameMode(GameType::Main, true, {});
  ASSERT_TRUE(session->WaitForFloor(600));
  Frames(3);
  for (const auto& group : Floor().CustomerGroupList) {
    EXPECT_TRUE(group->Desk()->IsOpend());
    EXPECT_EQ(group->state, CustomerGroup::State::Enter);
    EXPECT_EQ(group->Customers.size(), static_cast<std::size_t>(group->CustomerCount()));
  }
}

}  // namespace
