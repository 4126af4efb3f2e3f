/*
 * Plays the booted game at a fixed 60 frames per game second and checks the floor's earnings, its
 * staff values and its handling of bad layout files. The fixture's tests share one way of playing:
 * the scripted player decides, then a second of frames runs. The income test instead boots two
 * games in turn from the same seed, with and without the boost, and compares what they earn. The
 * layout test boots from a copied asset tree whose first floor file is missing or broken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/root/game_root_fixture.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "engine/math/big_integer.h"
#include "engine/random/random.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"

namespace {

using game_root_testing::RootBoot;

constexpr float kStep = 1.0f / 60.0f;
// Sixty frames of kStep add up to one game second, so the two constants must change together.
constexpr int kFramesPerSecond = 60;

// A booted game on a fresh save, played by the scripted player once per game second.
class FloorPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::warn);
    // The seed is set before the boot, so random draws made while the game starts repeat as well.
    engine::SeedRandom(1);
    ASSERT_TRUE(boot.Boot());
    // The floor can come up some frames after Boot has returned; the wait is limited to 30 frames,
    // half a game second.
    for (int frame = 0; frame < 30 && Floor() == nullptr; ++frame) {
      boot.Frame(kStep);
    }
    ASSERT_NE(Floor(), nullptr) << "the restaurant's floor never came up";
  }
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  InGameRestaurant* Restaurant() {
    return boot.Root().InGameSystem().GetInGame<InGameRestaurant>();
  }
  // Null until the stage exists and has finished its setup, so a non-null result is a floor that
  // can be played.
  InGameRestaurantStage* Floor() {
    InGameRestaurant* restaurant = Restaurant();
    InGameRestaurantStage* stage = restaurant == nullptr ? nullptr : restaurant->GetStage();
    return stage != nullptr && stage->IsSetUp() ? stage : nullptr;
  }
  engine::BigInteger Money() { return boot.Root().UserData().CurMode->Money().Value(); }

  void PlaySeconds(int seconds) {
    for (int s = 0; s < seconds; ++s) {
      // The restaurant is looked up again each second rather than kept, since a stage change may
      // replace it. While there is none the decision is skipped but the frames still run, which
      // lets a loading stage finish.
      if (InGameRestaurant* restaurant = Restaurant()) {
        player.Step(*restaurant);
      }
      for (int f = 0; f < kFramesPerSecond; ++f) {
        boot.Frame(kStep);
      }
    }
  }

  RootBoot boot;
  ScriptedPlayer player;
};

TEST_F(FloorPlay, AFreshStageOneEarnsMoneyWithinMinutes) {
  InGameRestaurant& restaurant = *Restaurant();
  EXPECT_EQ(restaurant.StageIdx, 1);
  EXPECT_EQ(Money(), engine::BigInteger(0));
  PlaySeconds(180);
  EXPECT_GT(player.Purchases(), 0);
  EXPECT_FALSE(restaurant.activecustomer.empty());
  EXPECT_FALSE(restaurant.activeWaiter.empty());
  const StageData& stage = boot.Root().UserData().CurMode->GetStageData();
  // The lookup gives a pointer to the stored slot pointer, hence the null check and then the
  // double step to reach the level.
  const auto* first = stage.SlotState.Find(1);
  ASSERT_NE(first, nullptr);
  EXPECT_GT((*first)->LevelProperty.Value(), 1) << "money earned buys machine levels";
}

TEST_F(FloorPlay, StaffValuesFollowBuffsAsTheyComeAndGo) {
  using Type = BuffSystem::BuffType;
  using Target = BuffSystem::BuffTarget;
  PlaySeconds(30);
  // No frame runs after this copy is taken, so the staff pointers stay good for the whole loop. It
  // also means each buff has to reach the staff inside AddBuff and RemoveBuff themselves, without
  // waiting for an update.
  std::vector<IStaff*> staff = Restaurant()->activeWaiter;
  ASSERT_TRUE(std::any_of(staff.begin(), staff.end(), [](const IStaff* cat) { return cat->bSelf; }))
      << "the stage's own cat is among the staff";
  struct Case {
    const char* what;
    Type type;
    Target target;
    int source;
    bool ownCatOnly;
    // Tells whether the buffed value differs from its unbuffed state. It is asked twice per case,
    // and must say yes with the buff and no after its removal.
    bool (*changed)(const IStaff&);
  };
  const Case cases[] = {
      {"all-staff move speed", Type::AllStaffMoveSpeed, Target::AllStaff, 1, false,
       [](const IStaff& cat) { return cat.Speed > cat.crew_default_speed * 1.01f; }},
      {"all-staff production speed", Type::AllStaffProductSpeed, Target::AllStaff, 1, false,
       [](const IStaff& cat) { return cat.ProductionTimeBuffValue > 1.0f; }},
      {"all-staff critical chance", Type::AllStaffCriticalRatio, Target::AllStaff, 1, false,
       [](const IStaff& cat) { return cat.CriticalFoodRatio > 0; }},
      {"own cat's direct make", Type::MyStaffDirectProduct, Target::MyStaff, BuffSystem::Costume,
       true, [](const IStaff& cat) { return cat.DirectMakeRatio > 0; }},
      {"own cat's critical chance", Type::MyStaffCriticalRatio, Target::MyStaff,
       BuffSystem::Costume, true, [](const IStaff& cat) { return cat.CriticalFoodRatio > 0; }},
  };
  BuffSystem& buffs = boot.Root().BuffSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source and 9001 are the pair RemoveBuff is given below, so both calls must keep the same
    // values or the buff would stay on into the next case.
    buffs.AddBuff(c.type, c.source, 50.0f, c.target, 9001, 0);
    for (const IStaff* cat : staff) {
      // For an all-staff case ownCatOnly is false, so the right side is true for each cat. For an
      // own-cat case it is true just for the stage's own cat and helper staff, and the others must
      // stay unchanged.
      EXPECT_EQ(c.changed(*cat), !c.ownCatOnly || cat->bSelf || cat->isHelperStaff)
          << "staff type " << cat->StaffType << (cat->bSelf ? ", own cat" : "");
    }
    buffs.RemoveBuff(c.source, 9001);
    for (const IStaff* cat : staff) {
      EXPECT_FALSE(c.changed(*cat)) << "the value must return once the buff is gone";
    }
  }
}

// Money a fresh stage 1 earns in `seconds` once the scripted player has played its first minute
// and a half and stopped, optionally with the ad boost running from then on. The floor's
// random draws do not depend on prices, so both runs serve the same dishes.
struct UnattendedRun {
  engine::BigInteger earned;
  // Stays at 1 in the plain run, which never reads a factor.
  float boostFactor = 1.0f;
};

UnattendedRun PlayUnattended(int seconds, bool boosted) {
  engine::SetLogLevel(spdlog::level::warn);
  engine::SeedRandom(1);
  // The game is local to the call, so the first run's game is gone before the second one boots and
  // neither sees the other's save or boost.
  RootBoot boot;
  EXPECT_TRUE(boot.Boot());
  // Looks the restaurant up on each use, so no pointer is held across frames that might replace
  // it.
  auto restaurant = [&boot] { return boot.Root().InGameSystem().GetInGame<InGameRestaurant>(); };
  auto floorUp = [&restaurant] {
    return restaurant() != nullptr && restaurant()->GetStage() != nullptr &&
           restaurant()->GetStage()->IsSetUp();
  };
  auto playSecond = [&boot] {
    for (int f = 0; f < kFramesPerSecond; ++f) {
      boot.Frame(kStep);
    }
  };
  for (int frame = 0; frame < 30 && !floorUp(); ++frame) {
    boot.Frame(kStep);
  }
  EXPECT_TRUE(floorUp());
  // Both runs are the same up to here: the player opens the boxes and buys the first machines.
  ScriptedPlayer player;
  // floorUp is asked before each decision, because Step takes a reference and the lookup can give
  // null.
  for (int s = 0; s < 90 && floorUp(); ++s) {
    player.Step(*restaurant());
    playSecond();
  }
  EXPECT_GT(player.Purchases(), 0);
  UnattendedRun run;
  // The boost starts after the last purchase, so it cannot change what the player could afford;
  // both runs go on with the same machines.
  if (boosted) {
    boot.Root().BoostSystem().AddEndTime();
    run.boostFactor = boot.Root().BuffSystem().GetValueForTip();
  }
  // Nobody buys anything from here on, so the difference between this amount and the later one is
  // pure income.
  const engine::BigInteger before = boot.Root().UserData().CurMode->Money().Value();
  for (int s = 0; s < seconds; ++s) {
    playSecond();
  }
  run.earned = boot.Root().UserData().CurMode->Money().Value() - before;
  engine::SetLogLevel(spdlog::level::info);
  return run;
}

TEST(FloorIncome, AHeadlessRunWithABoostEarnsTheBoostedRate) {
  constexpr int kSeconds = 240;
  const UnattendedRun plain = PlayUnattended(kSeconds, false);
  const UnattendedRun boosted = PlayUnattended(kSeconds, true);
  ASSERT_GT(boosted.boostFactor, 1.0f) << "the ad boost must raise the price factor";
  ASSERT_GT(plain.earned, engine::BigInteger(0)) << plain.earned.ToString();
  // Each price is truncated on its own, so the boosted total may fall short of factor x plain
  // by less than one coin per dish served; never above it.
  const engine::BigInteger expected = engine::ApplyFactor(plain.earned, boosted.boostFactor);
  EXPECT_LE(boosted.earned, expected);
  // Both sides are scaled up to keep the 99 percent bound in whole numbers. With an expected total
  // of 2000, the boosted run must earn more than 1980 and, by the check above, at most 2000.
  EXPECT_GT(boosted.earned * engine::BigInteger(100), expected * engine::BigInteger(99))
      << "boosted " << boosted.earned.ToString() << ", plain " << plain.earned.ToString()
      << ", factor " << boosted.boostFactor;
}

}  // namespace

namespace {

TEST(FloorLayoutLoad, AMissingOrBrokenFloorStopsTheStageWithItsFileNamed) {
  engine::SetLogLevel(spdlog::level::off);
  struct Case {
    const char* name;
    const char* content;  // null: the file is missing
    const char* expected;
  };
  // In the last layout the blocked cells fill column 2 from row 0 to row 5 of a 6 by 6 grid. That
  // wall cuts the entrance at (0, 0) off from the seat at (3, 4), though the JSON itself is well
  // formed.
  const Case cases[] = {
      {"missing", nullptr, "Stage_01.json: missing for stage 1"},
      {"not json", "{ nope", "Stage_01.json: not a JSON object"},
      {"unreachable seat",
       R"({"stage": 1, "type": 1, "grid": {"width": 6, "height": 6}, "blocked": [[2, 0], [2, 1],
       [2, 2], [2, 3], [2, 4], [2, 5]], "entrance": [0, 0], "exit": [1, 0],
       "event_staff_spot": [0, 1], "staff_spots": [[0, 2]], "cashier_spots": [],
       "desks": [{"cell": [4, 4], "seats": [[3, 4]], "order_spots": [[5, 4]],
       "tip_anchors": [[4, 4]]}], "sub_desks": [], "pass_sections": [], "machine_lines": [],
       "camera": {}})",
       "Stage_01.json: seat 0 of desk 0 at (3, 4) cannot be reached from the entrance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::testing::TempFolder scratch;
    const std::filesystem::path assets = scratch.Path() / "assets";
    // The whole tree is copied, so the game boots normally and the shipped floor file is never
    // touched.
    std::filesystem::copy(game_root_testing::ShippedAssets(), assets,
                          std::filesystem::copy_options::recursive);
    const auto file = assets / "stages" / "Stage_01.json";
    // The copy is removed in each case; the cases with content then write their own file, and the
    // first leaves it missing.
    std::filesystem::remove(file);
    if (c.content != nullptr) {
      std::ofstream(file) << c.content;
    }
    RootBoot::Options options;
    options.assetRoot = assets;
    RootBoot boot(options);
    // A bad floor is no reason for the boot to fail: the error appears once the stage start has
    // had its frames.
    ASSERT_TRUE(boot.Boot());
    for (int frame = 0; frame < 10; ++frame) {
      boot.Frame();
    }
    InGameRestaurant* restaurant = boot.Root().InGameSystem().GetInGame<InGameRestaurant>();
    ASSERT_NE(restaurant, nullptr);
    EXPECT_EQ(restaurant->GetStage(), nullptr) << "no floor is set up";
    ASSERT_TRUE(restaurant->LoadError());
    // A result of 0 from rfind at position 0 means the message begins with the expected text;
    // further detail may follow it.
    EXPECT_EQ(restaurant->LoadError()->rfind(c.expected, 0), 0u) << *restaurant->LoadError();
    // The failed load has to end the stage start too, or the flow would go on counting it as under
    // way.
    EXPECT_FALSE(boot.Root().InGameSystem().IsStageStartInFlight());
  }
  engine::SetLogLevel(spdlog::level::info);
}

}  // namespace
