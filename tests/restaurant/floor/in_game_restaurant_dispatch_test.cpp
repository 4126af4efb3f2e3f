/*
 * Runs a real floor session and checks how work is handed to the cats and how the floor grows.
 * Many tests start a stage, freeze the guests, set positions, states and order counts by hand,
 * call ActionNextStaff once and look at who was sent where. Others raise levels or grant upgrades
 * and then let frames pass, because new cats and guests join the active lists only with a later
 * frame. The last ones cover the invited helper and the callbacks of cats asked for. They share
 * the session's restaurant and floor, so Start has to come before either is used.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/project_utility_progress.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/floor/staff/staff_chef.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"

namespace {

using floor_testing::FloorSession;

class Dispatcher : public FloorSession {
 protected:
  // One more cat of the type, on the floor after the next frame.
  IStaff& AddStaff(Config::StaffType type) {
    const std::size_t before = Restaurant().activeWaiter.size();
    // The current number of cats serves as the index of the new one, so it follows those already
    // on the floor.
    Restaurant().CreateStaff(type, static_cast<int>(before), -1, false, false, false, nullptr);
    Frames(1);
    EXPECT_EQ(Restaurant().activeWaiter.size(), before + 1);
    // The list holds pointers, so the returned reference stays good when later cats are added to
    // it.
    return *Restaurant().activeWaiter.back();
  }
  std::vector<StaffCashier*> Cashiers() {
    // Keeps the order of activeWaiter, so index 0 is the stage's own cashier where it has one and
    // added cats follow.
    std::vector<StaffCashier*> found;
    for (IStaff* staff : Restaurant().activeWaiter) {
      if (auto* cashier = dynamic_cast<StaffCashier*>(staff)) {
        found.push_back(cashier);
      }
    }
    return found;
  }
  std::vector<StaffChef*> Chefs() {
    std::vector<StaffChef*> found;
    for (IStaff* staff : Restaurant().activeWaiter) {
      if (auto* chef = dynamic_cast<StaffChef*>(staff)) {
        found.push_back(chef);
      }
    }
    return found;
  }
  // Line 1 installed with every copy the stage allows opened.
  InGameRestaurantSlotGroup& OpenFirstLine(int copies) {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
    EXPECT_TRUE(line.Install());
    // Install may already have opened a copy, so the loop only adds what is missing. It relies on
    // AddSlot raising OpenSlotCount, which stops at the stage's limit; asking for more copies than
    // that would never end.
    while (line.OpenSlotCount < copies) {
      line.AddSlot();
    }
    // New copies wait in their boxes and cook nothing until these are opened.
    line.OpenAllBox();
    return line;
  }
  // Nobody moves between the set-up and the run.
  void Freeze() {
    // Guests in Enter ask for nothing, so only those a test then puts in WaitOrder or WaitFood can
    // draw a cat.
    for (ICustomer* customer : Restaurant().activecustomer) {
      customer->state = ICustomer::State::Enter;
    }
  }
};

TEST_F(Dispatcher, OrderTakingSendsTheOwnCatFirstThenTheNearestAndStopsWhenNoneIsFree) {
  Start(1);  // a Diner: the own cat is cashier 0
  AddStaff(Config::StaffType::Cashier);
  // Brings the third guest, one more than there are cashiers, so that one has to be left over.
  Restaurant().CreateCustomer(0, -1, nullptr);
  Frames(1);
  ASSERT_EQ(Restaurant().activecustomer.size(), 3u);
  Freeze();
  const auto cashiers = Cashiers();
  ASSERT_EQ(cashiers.size(), 2u);
  ASSERT_TRUE(cashiers[0]->bSelf);
  auto& guests = Restaurant().activecustomer;
  // The own cat stands far away, the other right at the first guest.
  cashiers[0]->position = Floor().ExitTrans;
  cashiers[1]->position = guests[0]->GetOrderTrans();
  for (ICustomer* guest : guests) {
    guest->state = ICustomer::State::WaitOrder;
  }
  Restaurant().ActionNextStaff();
  EXPECT_EQ(cashiers[0]->targetCustomer, guests[0]);
  EXPECT_EQ(cashiers[1]->targetCustomer, guests[1]);
  // The state changes as soon as a cashier is sent, not when it arrives, so the same guest is not
  // handed out twice.
  EXPECT_EQ(guests[0]->state, ICustomer::State::WaitFood);
  EXPECT_EQ(guests[1]->state, ICustomer::State::WaitFood);
  EXPECT_EQ(guests[2]->state, ICustomer::State::WaitOrder) << "waits for the next run";
}

TEST_F(Dispatcher, WithoutTheOwnCatTheNearestFreeCashierGoes) {
  Start(1);
  IStaff& far = AddStaff(Config::StaffType::Cashier);
  IStaff& near = AddStaff(Config::StaffType::Cashier);
  Freeze();
  Cashiers()[0]->state = IStaff::State::Process;  // the own cat is busy
  ICustomer& guest = *Restaurant().activecustomer[0];
  const engine::Vec3 spot = guest.GetOrderTrans();
  // The farther cat is added first and stands 5 away, the nearer one 2 away, so picking by list
  // order would fail the test.
  far.position = spot + engine::Vec3{5.0f, 0.0f, 0.0f};
  near.position = spot + engine::Vec3{0.0f, 2.0f, 0.0f};
  guest.state = ICustomer::State::WaitOrder;
  Restaurant().ActionNextStaff();
  EXPECT_EQ(dynamic_cast<StaffCashier&>(near).targetCustomer, &guest);
  EXPECT_EQ(dynamic_cast<StaffCashier&>(far).targetCustomer, nullptr);
}

TEST_F(Dispatcher, CookingUsesEveryIdleCopyWithAFreeCookAndLeavesTheRestWaiting) {
  Start(2);  // a Restaurant: machine 1 is a chefs' machine with three copies
  OpenFirstLine(2);
  AddStaff(Config::StaffType::Chef);
  Freeze();
  ICustomer& guest = *Restaurant().activecustomer[0];
  guest.state = ICustomer::State::WaitFood;
  guest.OrderFoodList.clear();
  // Three portions against two open copies and two cooks: two go into cooking and one stays
  // ordered, so OrderCount ends at 1 and MakeCount at 2.
  guest.OrderFoodList.emplace_back(1, 3);
  Restaurant().ActionNextStaff();
  const auto chefs = Chefs();
  ASSERT_EQ(chefs.size(), 2u);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  EXPECT_EQ(chefs[0]->targetSlot, line.GetSlot(0)) << "the first idle copy in line order";
  EXPECT_EQ(chefs[1]->targetSlot, line.GetSlot(1));
  // The copy is taken when the cook is sent, which keeps the next cook from choosing it too.
  EXPECT_EQ(line.GetSlot(0)->state, InGameRestaurantSlot::State::Process);
  EXPECT_EQ(guest.OrderFoodList[0].OrderCount, 1);
  EXPECT_EQ(guest.OrderFoodList[0].MakeCount, 2);
  EXPECT_EQ(guest.OrderFoodList[0].RemainCount(), 3);
}

// The first guest waits for two portions of dish 1; one of them already lies on the counter.
ICustomer& GuestWithAPortionOnTheCounter(InGameRestaurant& restaurant,
                                         InGameRestaurantPassSection& section) {
  ICustomer& guest = *restaurant.activecustomer[0];
  guest.state = ICustomer::State::WaitFood;
  guest.OrderFoodList.clear();
  guest.OrderFoodList.emplace_back(1, 2);
  // Set by hand to the point where both portions have been handed to cooks, so nothing is left to
  // cook and only a fetch can follow.
  guest.OrderFoodList[0].OrderCount = 0;
  guest.OrderFoodList[0].MakeCount = 2;
  // The portion has to be booked before it is served, as serving one that was never booked does
  // nothing.
  section.AddFood({1, engine::BigInteger(40), false});
  section.ServeCompFood(1, engine::BigInteger(40));
  return guest;
}

TEST_F(Dispatcher, AFetchMovesTheGuestsCountOnlyForAPortionACashierClaimed) {
  Start(2);
  AddStaff(Config::StaffType::Cashier);
  Freeze();
  InGameRestaurantPassSection& section = *Floor().PassSections[0];
  ICustomer& guest = GuestWithAPortionOnTheCounter(Restaurant(), section);
  // Two cashiers are free and the guest lacks two portions, but only one lies ready. Claiming it
  // moves one from MakeCount to WaitServeCount; moving both would leave the guest waiting for a
  // portion nobody carries.
  Restaurant().ActionNextStaff();
  int fetching = 0;
  for (StaffCashier* cashier : Cashiers()) {
    fetching += cashier->targetSection == &section ? 1 : 0;
  }
  EXPECT_EQ(fetching, 1) << "one portion lies there, so one cashier goes";
  EXPECT_EQ(guest.OrderFoodList[0].WaitServeCount, 1);
  EXPECT_EQ(guest.OrderFoodList[0].MakeCount, 1) << "the second portion is still cooking";
  // The claim counts from the moment the cashier is sent, so no second cashier is sent for the
  // same portion.
  EXPECT_FALSE(section.HaveFood(1));
}

TEST_F(Dispatcher, CatsSharingASpotAreSpreadOverTheFreeRestingSpots) {
  Start(2);
  StaffChef& second = dynamic_cast<StaffChef&>(AddStaff(Config::StaffType::Chef));
  StaffChef& first = *Chefs()[0];
  Freeze();
  // Both position and CurPos are set: the first is where the cat stands, the second the spot it
  // has claimed, and cats are compared by their claims.
  const engine::Vec3 shared = Floor().SpawnGroup[0];
  first.position = first.CurPos = shared;
  second.position = second.CurPos = shared;
  Restaurant().ActionNextStaff();
  EXPECT_EQ(first.state, IStaff::State::Move);
  // Spot 0 is the shared one and so taken, which makes spot 1 the first free one.
  EXPECT_EQ(first.CurPos, Floor().SpawnGroup[1]);
  EXPECT_EQ(second.CurPos, shared) << "its spot is its own once the first has moved off";
  EXPECT_TRUE(second.isWait());
}

// Off the grid no route leads anywhere: a cat there that is sent somewhere stays where it is.
constexpr engine::Vec3 kOffTheGrid{1000.0f, 1000.0f, 0.0f};

TEST_F(Dispatcher, ACatWithNoWayOffASharedSpotKeepsItsClaimAndTheRunEnds) {
  Start(2);
  StaffChef& second = dynamic_cast<StaffChef&>(AddStaff(Config::StaffType::Chef));
  StaffChef& first = *Chefs()[0];
  Freeze();
  // Both cats claim the same place off the grid, so the run wants to part them but finds no route
  // for the one it sends.
  first.position = first.CurPos = kOffTheGrid;
  second.position = second.CurPos = kOffTheGrid;
  // Each send of the first cat ended at once and asked for one more run, without end.
  Restaurant().ActionNextStaff();
  EXPECT_EQ(first.state, IStaff::State::Wait);
  EXPECT_EQ(first.position, kOffTheGrid) << "it could not walk there";
  // No cat claims spot 0 here, so it is the first free one. Keeping the claim, although the cat
  // never moved, ends the sharing, and the next run has nothing left to part.
  EXPECT_EQ(first.CurPos, Floor().SpawnGroup[0]) << "the free spot stays claimed for it";
  EXPECT_EQ(second.CurPos, kOffTheGrid);
  EXPECT_TRUE(second.isWait());

  // Later runs end as well, and the jobs still go to the cats that can reach them.
  Restaurant().ActionNextStaff();
  // The order is taken by the stage's cashier, which was left on the grid; the two stranded chefs
  // must not hold up its work.
  ICustomer& guest = *Restaurant().activecustomer[0];
  guest.state = ICustomer::State::WaitOrder;
  Restaurant().ActionNextStaff();
  EXPECT_EQ(guest.state, ICustomer::State::WaitFood);
}

TEST_F(Dispatcher, ACashierWithNoWayToTheCounterIsNotSentAndThePortionWaitsThere) {
  Start(2);
  AddStaff(Config::StaffType::Cashier);
  Freeze();
  InGameRestaurantPassSection& section = *Floor().PassSections[0];
  ICustomer& guest = GuestWithAPortionOnTheCounter(Restaurant(), section);
  const auto cashiers = Cashiers();
  ASSERT_GE(cashiers.size(), 2u);
  for (std::size_t i = 0; i < cashiers.size(); ++i) {
    // Placed 10 apart so that the cashiers do not also stand on one another.
    cashiers[i]->position = kOffTheGrid + engine::Vec3{10.0f * static_cast<float>(i), 0.0f, 0.0f};
  }
  // A fetch sent anyway took the portion at once, found nobody counting on it, put it back and
  // left the guest waiting for portions no cashier was bringing.
  Restaurant().ActionNextStaff();
  for (const StaffCashier* cashier : cashiers) {
    EXPECT_EQ(cashier->targetSection, nullptr);
    EXPECT_EQ(cashier->targetCustomer, nullptr);
    EXPECT_TRUE(cashier->isWait());
  }
  // A reference to the guest's own line, so the checks after the second run read the new counts.
  const ICustomer::OrderInfo& line = guest.OrderFoodList[0];
  EXPECT_EQ(line.MakeCount, 2);
  EXPECT_EQ(line.WaitServeCount, 0);
  EXPECT_EQ(line.CompleteCount, 0);
  EXPECT_TRUE(section.HaveFood(1)) << "the portion stays on the counter";

  // A cashier back on the floor fetches it.
  cashiers[0]->position = Floor().CashierSpawnGroup[0];
  Restaurant().ActionNextStaff();
  EXPECT_EQ(cashiers[0]->targetSection, &section);
  EXPECT_EQ(line.WaitServeCount, 1);
  EXPECT_EQ(line.MakeCount, 1);
  EXPECT_FALSE(section.HaveFood(1));
}

TEST_F(Dispatcher, MachineCopiesOpenAtTheLevelThresholdsUpToTheStageLimit) {
  Start(2);  // three copies at most; one more at levels 10, 25 and 50
  InGameRestaurantSlotGroup& line = OpenFirstLine(1);
  // Find gives a pointer to the stored entry, which is itself a pointer, hence the two stars; the
  // machine has to be in the stage's list.
  SlotData& slot = **FloorData::CurStage()->SlotState.Find(1);
  struct Step {
    int level;
    int copies;
  };
  const Step steps[] = {{1, 1}, {9, 1}, {10, 2}, {24, 2}, {25, 3}, {50, 3}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.level);
    // The argument is the level to reach, not a number to add: after 9 comes 10, and the second
    // copy opens exactly there.
    slot.IncreaseLevel(step.level);
    // The floor's count and the saved one have to move together. At level 50 a third threshold is
    // passed, but the stage's limit holds both at 3.
    EXPECT_EQ(line.OpenSlotCount, step.copies);
    EXPECT_EQ(slot.SlotCount, step.copies);
  }
  EXPECT_TRUE(line.GetSlot(2)->isWaitOpen()) << "a new copy waits in its box";

  InGameRestaurantSlotGroup& second = *Floor().GetSlotGroup(1);
  // Sets the floor's count and the saved count back to 0 together, so that the AddSlot below makes
  // this the first copy.
  second.OpenSlotCount = 0;
  SlotData& slot2 = **FloorData::CurStage()->SlotState.Find(2);
  slot2.SlotCountProperty.Set(0);
  second.AddSlot();
  // Level 30 lies past the thresholds 10 and 25, yet a single call opens one copy, from 1 to 2.
  // The next change of level catches up with the other.
  slot2.IncreaseLevel(30);  // past two thresholds in one go
  EXPECT_EQ(second.OpenSlotCount, 2) << "one copy per level value";
  slot2.IncreaseLevel(31);
  EXPECT_EQ(second.OpenSlotCount, 3);
}

TEST_F(Dispatcher, MoreGuestsThanOrderSpotsAreNotSpawned) {
  Start(1);  // three main desks of two order spots, the extra desks closed
  // Ten more are asked for on top of the guests the stage began with, but three desks of two order
  // spots hold 6 in all.
  for (int i = 0; i < 10; ++i) {
    Restaurant().CreateCustomer(0, -1, nullptr);
  }
  Frames(1);
  EXPECT_EQ(Restaurant().activecustomer.size(), 6u);
}

}  // namespace

namespace {

class StageUpgradesOnTheFloor : public floor_testing::FloorSession {};

TEST_F(StageUpgradesOnTheFloor, ADeskUpgradeBoxesTheNextDeskWhoseTapBringsItsGuests) {
  Start(1);
  StageData& stage = *FloorData::CurStage();
  // Taken before the upgrade, so the later sums do not depend on how many guests the stage begins
  // with.
  const int guests = stage.GuestCount;
  const std::size_t walkIns = Restaurant().activecustomer.size();
  ProjectUtility::SetAbilityReward(302, 1, 0);
  InGameRestaurantDesk& desk = *Floor().SubDeskList[0];
  EXPECT_TRUE(desk.isWaitOpend());
  // The desk and its seats are recorded at once, while the desk still stands in its box; only the
  // guests on the floor wait.
  EXPECT_EQ(stage.OpenSubDesk, 1);
  EXPECT_EQ(stage.GuestCount, guests + desk.MaxCustomerCount) << "the desk's own seats";
  Frames(1);
  EXPECT_EQ(Restaurant().activecustomer.size(), walkIns) << "its guests wait for the tap";

  desk.onClick();
  desk.onClick();  // a second tap opens nothing more
  Frames(1);
  EXPECT_TRUE(desk.IsOpend());
  // The tap brings two guests, one for each seat of this desk, and the second tap must not bring
  // them again.
  EXPECT_EQ(Restaurant().activecustomer.size(), walkIns + 2);

  // With every extra desk taken, the upgrade still records a desk and one guest.
  ProjectUtility::SetAbilityReward(302, 2, 0);
  ProjectUtility::SetAbilityReward(302, 3, 0);
  // The third upgrade finds no extra desk left to box. The sum is 2 for each of the two desks and
  // 1 for the upgrade without one, 5 more than at the start.
  EXPECT_EQ(stage.OpenSubDesk, 3);
  EXPECT_EQ(stage.GuestCount, guests + 2 + 2 + 1);
}

TEST_F(StageUpgradesOnTheFloor, AGuestUpgradeBringsWalkInsAtOnce) {
  Start(1);
  const std::size_t walkIns = Restaurant().activecustomer.size();
  // The last argument is the number of guests added. No tap is needed here, only the frame in
  // which they join the floor.
  ProjectUtility::SetAbilityReward(301, 0, 2);
  Frames(1);
  EXPECT_EQ(Restaurant().activecustomer.size(), walkIns + 2);
}

}  // namespace

namespace {

class HelperCat : public floor_testing::FloorSession {};

TEST_F(HelperCat, AnInvitedHelperWorksAsOneMoreCatUntilItsTimeIsOver) {
  UserDataSystem& user = *FloorData::User();
  // The invitation and its start time are set before Start, because the helper is put on the floor
  // together with the stage's own cats.
  user.HelperData.InviteHelperProperty.Set(1);
  user.HelperData.ResetTime = TimeSystem::GetCurTime();
  Start(1);  // a Diner: the helper is a cashier, after the stage's own
  ASSERT_EQ(Restaurant().activeWaiter.size(), 2u);
  IStaff* helper = Restaurant().activeWaiter[1];
  EXPECT_TRUE(helper->isHelperStaff);
  EXPECT_FALSE(helper->bSelf);
  EXPECT_EQ(helper->StaffType, static_cast<int>(Config::StaffType::Cashier));
  const int stay = FloorData::DefineValue("invite_appear_timer", 0);
  // The end is counted from the time of the invitation and not from the helper's arrival; the stay
  // is in seconds and has to be turned into ticks.
  EXPECT_EQ(helper->EndTime.Ticks(),
            user.HelperData.ResetTime.Ticks() + stay * engine::DateTime::kTicksPerSecond);

  ScriptedPlayer player;
  // Plays two minutes beyond the stay, since a helper whose time runs out in the middle of a job
  // finishes it before leaving.
  session->PlaySeconds(stay + 120, player);
  for (const IStaff* staff : Restaurant().activeWaiter) {
    EXPECT_FALSE(staff->isHelperStaff) << "the helper left after the job its time ran out in";
  }
  EXPECT_NE(Restaurant().GetUserCharacter(), nullptr) << "the stage's own cat stays";
}

}  // namespace

namespace {

// A cat asked for that never comes calls nobody back: the caller's follow-up is about the cat.
struct AskedCat {
  const char* what;
  int type;  // a Config::StaffType value
  // True asks through CreateEventStaff, which hands the cat to the callback; false asks through
  // CreateStaff, whose callback gets nothing. The type is read only in the second case.
  bool offerCat;
  bool floorGone;
  int calls;
};

void PrintTo(const AskedCat& asked, std::ostream* out) {
  *out << asked.what;
}

class CatHandOver : public floor_testing::FloorSession,
                    public ::testing::WithParamInterface<AskedCat> {};

TEST_P(CatHandOver, CallsBackOnlyWithACat) {
  const AskedCat& asked = GetParam();
  Start(2);
  if (asked.floorGone) {
    // The floor is destroyed through its owner, and the frames after it let the restaurant lose
    // its stage before a cat is asked for.
    engine::Destroy(Floor().Owner());
    Frames(2);
    ASSERT_EQ(Restaurant().GetStage(), nullptr);
  }
  int calls = 0;
  int callsWithoutCat = 0;
  if (asked.offerCat) {
    Restaurant().CreateEventStaff([&](IStaff* staff) {
      ++calls;
      // Counts calls that came with a null cat, so a callback made without one fails the test even
      // when the number of calls is right.
      callsWithoutCat += staff == nullptr ? 1 : 0;
    });
  } else {
    Restaurant().CreateStaff(static_cast<Config::StaffType>(asked.type), 5, -1, false, false, false,
                             [&] { ++calls; });
  }
  // The callback comes with a later frame, not inside the call that asks for the cat, so the
  // counters are read only after two frames.
  Frames(2);
  EXPECT_EQ(calls, asked.calls);
  EXPECT_EQ(callsWithoutCat, 0);
}

INSTANTIATE_TEST_SUITE_P(AskedCats, CatHandOver,
                         ::testing::Values(AskedCat{"Chef", 2, false, false, 1},
                                           AskedCat{"NoSuchType", 3, false, false, 0},
                                           AskedCat{"ChefOnAFloorGone", 2, false, true, 0},
                                           AskedCat{"OfferCat", 1, true, false, 1},
                                           AskedCat{"OfferCatOnAFloorGone", 1, true, true, 0}),
                         [](const ::testing::TestParamInfo<AskedCat>& param) {
                           // The text becomes part of the test's name, so each one has to be
                           // unique and made of letters and digits.
                           return std::string(param.param.what);
                         });

}  // namespace
