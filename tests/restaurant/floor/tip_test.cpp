#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/root/game_root.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/tip.h"
#include "restaurant/floor_event_log.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"
#include "systems/ability_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/income_rules.h"

namespace {

constexpr int kStage = 2;
constexpr int kDriveThruStage = 4;
constexpr int kFramesPerSecond = 60;

class TipJars : public floor_testing::FloorSession {
 protected:
  engine::BigInteger Money() { return GameRoot::Instance()->UserData().CurMode->Money().Value(); }
  void OwnAbility(AbilitySystem::AbilityType type, int level) {
    auto record = std::make_shared<AbilityData>();
    record->Idx = static_cast<int>(type);
    record->Level = level;
    record->Create();
    GameRoot::Instance()->UserData().AbilityData.Add(record);
  }
  // An ad boost, seen by the buffs after the next one-second tick.
  void StartBoost() {
    GameRoot::Instance()->BoostSystem().AddEndTime();
    Frames(kFramesPerSecond + 1);
  }
};

TEST_F(TipJars, AJarSumsItsTipsAndShowsExactlyWhenTheAddedAmountIsAboveZero) {
  Start(kStage);
  Tip jar;
  jar.Create({1.0f, 2.0f, 0.0f});
  jar.AddPrice(engine::BigInteger(0), false);
  EXPECT_FALSE(jar.IsActive()) << "a new jar is hidden";
  jar.AddPrice(engine::BigInteger(40), false);
  EXPECT_TRUE(jar.IsActive());
  EXPECT_TRUE(jar.TipObj);
  jar.AddPrice(engine::BigInteger(5), true);
  EXPECT_TRUE(jar.CriticalTipObj);
  EXPECT_FALSE(jar.TipObj);
  jar.AddPrice(engine::BigInteger(7), false);
  EXPECT_TRUE(jar.CriticalTipObj) << "the critical look stays until the jar is collected";
  EXPECT_EQ(jar.TipValue, engine::BigInteger(52));
  jar.AddPrice(engine::BigInteger(0), false);
  EXPECT_FALSE(jar.IsActive()) << "the added amount, not the sum, decides";
  EXPECT_EQ(jar.TipValue, engine::BigInteger(52));
}

// Tapped twice: the sum is paid once, and the floor hears of the one payment.
TEST_F(TipJars, ASecondTapPaysNothing) {
  Start(kStage);
  const floor_testing::FloorEventLog log(Floor());
  Tip jar;
  jar.Create({0.0f, 0.0f, 0.0f});
  jar.SetParent(&Floor(), {1.0f, 2.0f, 0.0f});
  jar.AddPrice(engine::BigInteger(30), false);
  const engine::BigInteger before = Money();
  EXPECT_EQ(jar.OnClick(), engine::BigInteger(30));
  EXPECT_EQ(jar.OnClick(), engine::BigInteger(0));
  EXPECT_EQ(Money(), before + engine::BigInteger(30));
  EXPECT_FALSE(jar.IsActive());
  EXPECT_EQ(jar.TipValue, engine::BigInteger(0));

  jar.AddPrice(engine::BigInteger(8), true);
  EXPECT_TRUE(jar.IsActive());
  EXPECT_TRUE(jar.isCritical);
  EXPECT_EQ(jar.OnClick(), engine::BigInteger(8));
  EXPECT_EQ(jar.OnClick(), engine::BigInteger(0));
  EXPECT_EQ(Money(), before + engine::BigInteger(38));
  EXPECT_FALSE(jar.isCritical) << "collecting clears the critical look";
  EXPECT_EQ(log.tipsPaid,
            (std::vector<engine::BigInteger>{engine::BigInteger(30), engine::BigInteger(8)}));
}

TEST_F(TipJars, TheJarPaysItsSumTimesTheTruncatedBoostMultiplier) {
  Start(kStage);
  StartBoost();
  const float multiplier = GameRoot::Instance()->BuffSystem().GetValueForTip();
  ASSERT_GT(multiplier, 1.0f) << "the ad boost multiplies the tip";
  Tip jar;
  jar.Create({0.0f, 0.0f, 0.0f});
  jar.AddPrice(engine::BigInteger(25), false);
  const engine::BigInteger before = Money();
  const engine::BigInteger paid = jar.OnClick();
  EXPECT_EQ(paid, engine::BigInteger(25) * engine::BigInteger(static_cast<int>(multiplier)));
  EXPECT_EQ(Money(), before + paid);
}

// A seated guest's tip comes from the dish's value and lands in the jar at its seat; the boost
// that doubles the price does not touch it.
TEST_F(TipJars, TheGuestsTipComesFromTheDishValueNotThePrice) {
  Start(kStage);
  OwnAbility(AbilitySystem::AbilityType::TipRatio, 20);
  StartBoost();
  ScriptedPlayer player;
  Customer* seated = nullptr;
  for (int s = 0; s < 120 && seated == nullptr; ++s) {
    player.Step(Restaurant());
    Frames(kFramesPerSecond);
    for (ICustomer* guest : Restaurant().activecustomer) {
      auto* walkIn = dynamic_cast<Customer*>(guest);
      if (walkIn != nullptr && walkIn->CurDesk() != nullptr &&
          walkIn->IsState(ICustomer::State::WaitFood)) {
        seated = walkIn;
      }
    }
  }
  ASSERT_NE(seated, nullptr);
  InGameRestaurantDesk& desk = *seated->CurDesk();
  ASSERT_EQ(desk.tips.size(), 1u) << "the desk's seats share one anchor, so one jar";
  Tip& jar = *desk.tips.front();
  SlotData* slot = FloorData::SlotOf(1);
  ASSERT_NE(slot, nullptr);
  slot->SetProductionTime(5.0f);
  const engine::BigInteger before = jar.TipValue;
  const engine::BigInteger dishValue(1000);
  // The roll is a chance: serve the dish's value until a tip is thrown.
  for (int i = 0; i < 200 && jar.TipValue == before; ++i) {
    seated->SetTip(1, dishValue);
  }
  ASSERT_NE(jar.TipValue, before) << "the tip ratio ability throws tips";
  const auto& abilities = GameRoot::Instance()->AbilitySystem();
  // 1000 x tip_value 1 x trunc(100 / 15) / 100 = 60; no tip critical costume is worn.
  EXPECT_EQ(jar.TipValue - before, engine::BigInteger(60));
  EXPECT_EQ(jar.TipValue - before, IncomeRules::Tip(abilities, dishValue, 5.0f, false, 300));
  EXPECT_TRUE(jar.IsActive());
}

// A car's tip comes from the dish's value as a guest's does, lands in the window's jar, and the
// jar pays it with the boost, once however often it is tapped.
TEST_F(TipJars, ACarsTipComesFromTheDishValueAndTheWindowsJarPaysItOnceWithTheBoost) {
  Start(kDriveThruStage);
  OwnAbility(AbilitySystem::AbilityType::TipRatio, 20);
  StartBoost();
  const float multiplier = GameRoot::Instance()->BuffSystem().GetValueForTip();
  ASSERT_GT(multiplier, 1.0f);
  CarCustomer* car = nullptr;
  for (ICustomer* guest : Restaurant().activecustomer) {
    if (guest->CustomerType == ICustomer::Type::Car) {
      car = static_cast<CarCustomer*>(guest);
    }
  }
  ASSERT_NE(car, nullptr) << "the drive-through stage brings its cars";
  InGameRestaurantFront& front = *Floor().GetFront();
  ASSERT_NE(front.Tip, nullptr);
  Tip& jar = *front.Tip;
  EXPECT_FALSE(jar.IsActive()) << "the window's jar starts hidden";
  EXPECT_EQ(jar.ValueTrans, front.ValueEffectTrans);
  SlotData* slot = FloorData::SlotOf(1);
  ASSERT_NE(slot, nullptr);
  slot->SetProductionTime(5.0f);
  const engine::BigInteger dishValue(1000);
  for (int i = 0; i < 200 && jar.TipValue == engine::BigInteger(0); ++i) {
    car->SetTip(1, dishValue);
  }
  // 1000 x tip_value 1 x trunc(100 / 15) / 100 = 60: the dish's value, whatever the boost does
  // to its price.
  ASSERT_EQ(jar.TipValue, engine::BigInteger(60));
  EXPECT_TRUE(jar.IsActive());
  for (const auto& desk : Floor().DeskList) {
    for (const auto& seatJar : desk->tips) {
      EXPECT_FALSE(seatJar->IsActive()) << "a car's tip goes to the window, not to a seat";
    }
  }

  const engine::BigInteger before = Money();
  const engine::BigInteger paid =
      engine::BigInteger(60) * engine::BigInteger(static_cast<int>(multiplier));
  EXPECT_EQ(jar.OnClick(), paid);
  EXPECT_EQ(jar.OnClick(), engine::BigInteger(0)) << "a second tap pays nothing";
  EXPECT_EQ(Money(), before + paid);
  EXPECT_FALSE(jar.IsActive());
}

// The scripted player empties the window's jar on its way, as it does the desks' jars.
TEST_F(TipJars, TheScriptedPlayerCollectsTheWindowsJar) {
  Start(kDriveThruStage);
  Tip& jar = *Floor().GetFront()->Tip;
  jar.AddPrice(engine::BigInteger(17), false);
  const floor_testing::FloorEventLog log(Floor());
  ScriptedPlayer player;
  // Boxes are opened first, one decision each; the jars are emptied on the first step past them.
  for (int step = 0; step < 20 && jar.IsActive(); ++step) {
    player.Step(Restaurant());
    Frames(1);
  }
  EXPECT_FALSE(jar.IsActive());
  EXPECT_EQ(jar.TipValue, engine::BigInteger(0));
  EXPECT_EQ(log.tipsPaid, std::vector<engine::BigInteger>{engine::BigInteger(17)})
      << "the collected amount is told to the view";
}

TEST_F(TipJars, WithoutTheTipAbilityNoGuestEverTips) {
  Start(kStage);
  ScriptedPlayer player;
  for (int s = 0; s < 240; ++s) {
    player.Step(Restaurant());
    Frames(kFramesPerSecond);
  }
  for (const auto& desk : Floor().DeskList) {
    for (const auto& jar : desk->tips) {
      EXPECT_FALSE(jar->IsActive());
    }
  }
}

}  // namespace
