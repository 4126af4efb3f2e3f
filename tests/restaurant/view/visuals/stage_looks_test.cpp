#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/sprite_atlas.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"
#include "restaurant/view/visuals/dish_sprite.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/visuals/line_red_dots.h"
#include "restaurant/view/visuals/machine_dishes.h"
#include "systems/game_notification_system.h"

namespace {

constexpr int kHarborStage = 1;   // region 1: the shared drawings
constexpr int kLanternStage = 9;  // region 2: its own desks, machines and guests
constexpr int kFramesPerSecond = 60;

// The booted game with a world, as the window runs it: the floor builds its view.
class StageLooks : public floor_testing::FloorSession {
 protected:
  void SetUp() override {
    FloorSession::SetUp();
    world.emplace(session->Runtime());
  }
  void TearDown() override {
    FloorSession::TearDown();
    world.reset();
  }
  // The names the floor's sprites draw, inactive ones included.
  std::set<std::string> Drawn() {
    std::set<std::string> names;
    for (const auto* sprite :
         Floor().Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      names.insert(sprite->Sprite());
    }
    return names;
  }
  template <class T>
  T& View() {
    return *Floor().Owner().GetComponentsInChildren<T>(true).front();
  }
  void SetMoney(const engine::BigInteger& money) { FloorData::User()->CurMode->Money().Set(money); }

  // Pooled level bursts playing now.
  static std::size_t BurstsPlaying() {
    std::size_t count = 0;
    for (const auto& entry : GameRoot::Instance()->EffectSystem().ForceCollect) {
      count += dynamic_cast<UpgradeEffect*>(entry.effect.Get()) != nullptr ? 1 : 0;
    }
    return count;
  }

  std::optional<engine::World> world;
};

// A stage start loads the stage's atlas; the floor then draws the region's own furniture under
// the shared names, and the first region keeps the shared drawings.
TEST_F(StageLooks, EachRegionDrawsItsOwnFloorThroughTheStageAtlas) {
  struct Case {
    int stage;
    const char* desk;
    const char* machine;
  };
  for (const Case& c : {Case{kHarborStage, "Desk", "Machine_Closed"},
                        Case{kLanternStage, "Desk_Region2", "Machine_Closed_Region2"}}) {
    SCOPED_TRACE(c.stage);
    Start(c.stage);
    const SpriteAtlas* atlas = Config::Instance()->CurrentStageAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name, "Atlas_Stage_" + std::to_string(c.stage));
    const std::set<std::string> drawn = Drawn();
    EXPECT_EQ(drawn.count(c.desk), 1u);
    EXPECT_EQ(drawn.count(c.machine), 1u);
    // Nothing of another region is on this floor.
    for (const std::string& name : drawn) {
      if (c.stage == kHarborStage) {
        EXPECT_EQ(name.find("_Region"), std::string::npos) << name;
      }
    }
  }
}

// Every machine copy shows the dish its line makes, so two lines tell apart at a glance; a copy
// waiting in its box shows the box only.
TEST_F(StageLooks, EveryMachineShowsTheDishItMakes) {
  Start(kLanternStage);
  const MachineDishes& dishes = View<MachineDishes>();
  std::set<std::string> shown;
  for (const auto& line : Floor().SlotList) {
    const std::string dish = DishSprite(Floor().StageIdx, line->SlotGroupIdx);
    ASSERT_FALSE(dish.empty()) << line->SlotGroupIdx;
    for (const auto& copy : line->Slots) {
      const engine::SpriteRenderer* sprite = dishes.DishOf(*copy);
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->Sprite(), dish);
      EXPECT_TRUE(sprite->Owner().ActiveSelf());
    }
    shown.insert(dish);
  }
  EXPECT_EQ(shown.size(), Floor().SlotList.size()) << "each line makes its own dish";
  InGameRestaurantSlotGroup& first = *Floor().SlotList.front();
  first.AddSlot();
  Frames(1);
  EXPECT_FALSE(dishes.DishOf(*first.Slots.front())->Owner().ActiveSelf()) << "boxed";
  first.OpenAllBox();
  Frames(1);
  EXPECT_TRUE(dishes.DishOf(*first.Slots.front())->Owner().ActiveSelf());
}

// The guests wear their region's looks, frame by frame.
TEST_F(StageLooks, GuestsAreDrawnInTheirLooks) {
  Start(kLanternStage);
  Frames(kFramesPerSecond);
  int guests = 0;
  for (const auto* sprite :
       View<FloorActorModels>().Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    if (sprite->Owner().Name() == "Guest") {
      ++guests;
      EXPECT_EQ(sprite->Sprite().rfind("Character_Customer_Region2_", 0), 0u) << sprite->Sprite();
    }
  }
  EXPECT_GT(guests, 0);
}

// The install dot shows while the money reaches the install price of a line without copies;
// once installed, the line shows its level dot instead, while its next level can be paid.
TEST_F(StageLooks, MachineLineDotsFollowTheirBadges) {
  Start(kHarborStage);
  const LineRedDots& dots = View<LineRedDots>();
  // The last line: it costs something to install, so the money decides.
  const LineRedDots::Dots& first = dots.AllDots().back();
  InGameRestaurantSlotGroup& line = *Floor().SlotList.back();
  ASSERT_EQ(first.line, &line);
  ASSERT_EQ(line.OpenSlotCount, 0);
  const auto shown = [](const engine::Handle<engine::SceneObject>& dot) {
    return dot && dot->ActiveInHierarchy();
  };
  SetMoney(engine::BigInteger(0));
  GameRoot::Instance()->GameNotification().UpdateNotification(
      GameNotificationSystem::NotificationCategory::SlotGroupOpen);
  EXPECT_FALSE(shown(first.EnableOpenReddot)) << "no money, nothing to install with";
  SetMoney(engine::BigInteger(1000000000));
  GameRoot::Instance()->GameNotification().UpdateNotification(
      GameNotificationSystem::NotificationCategory::SlotGroupOpen);
  EXPECT_TRUE(shown(first.EnableOpenReddot));
  EXPECT_FALSE(shown(first.EnableUpgradeReddot));

  ASSERT_TRUE(line.Install());
  line.OpenAllBox();
  Frames(2);
  EXPECT_FALSE(shown(first.EnableOpenReddot)) << "an installed line has no install dot";
  EXPECT_TRUE(shown(first.EnableUpgradeReddot)) << "the money pays its next level";
  SetMoney(engine::BigInteger(0));
  GameRoot::Instance()->GameNotification().UpdateNotification(
      GameNotificationSystem::NotificationCategory::EnableSlotUpgrade);
  EXPECT_FALSE(shown(first.EnableUpgradeReddot));
}

// The level burst plays at every level a line is given, whoever gives it: here no panel is
// tapped, the level is raised in the player data.
TEST_F(StageLooks, EveryLevelChangeBurstsOverItsLine) {
  Start(kHarborStage);
  Frames(kFramesPerSecond);
  const std::size_t before = BurstsPlaying();
  SlotData& slot = *FloorData::SlotOf(Floor().SlotList.front()->SlotGroupIdx);
  slot.IncreaseLevel(slot.LevelProperty.Value() + 1);
  slot.IncreaseLevel(slot.LevelProperty.Value() + 1);
  Frames(3);
  EXPECT_EQ(BurstsPlaying(), before + 2);
  // Back in the pool once played.
  Frames(kFramesPerSecond);
  EXPECT_EQ(BurstsPlaying(), 0u);
}

// A helper whose time is over waves and shrinks away before its model goes, instead of
// vanishing the moment it leaves the floor.
TEST_F(StageLooks, ALeavingCatPlaysItsLeaveClipBeforeItGoes) {
  UserDataSystem& user = *FloorData::User();
  user.HelperData.InviteHelperProperty.Set(1);
  user.HelperData.ResetTime = TimeSystem::GetCurTime();
  Start(kHarborStage);
  const IStaff* helper = nullptr;
  for (const IStaff* cat : Restaurant().activeWaiter) {
    helper = cat->isHelperStaff ? cat : helper;
  }
  ASSERT_NE(helper, nullptr);
  FloorActorModels& models = View<FloorActorModels>();
  const auto onFloor = [this, helper] {
    const auto& cats = Restaurant().activeWaiter;
    return std::find(cats.begin(), cats.end(), helper) != cats.end();
  };
  const int stay = FloorData::DefineValue("invite_appear_timer", 0);
  ScriptedPlayer player;
  for (int s = 0; s < stay + 180 && onFloor(); ++s) {
    player.Step(Restaurant());
    for (int f = 0; f < kFramesPerSecond && onFloor(); ++f) {
      Frames(1);
    }
  }
  ASSERT_FALSE(onFloor()) << "the helper never left";
  Frames(1);
  EXPECT_EQ(models.LeavingCount(), 1u) << "its model stays for its leave clip";
  Frames(static_cast<int>(FloorActorModels::kHideSeconds * kFramesPerSecond) + 2);
  EXPECT_EQ(models.LeavingCount(), 0u) << "and goes once the clip has played";
  EXPECT_EQ(models.CatModelCount(), Restaurant().activeWaiter.size());
}

}  // namespace
