/*
 * Builds badge components on a booted game and checks that their red dots go on and off with the
 * matching notification entries. Each test fetches an entry from the game's notification system,
 * binds a component to it, either as the object comes alive or through Init, then sets the entry's
 * flag and reads the dot's active state without running a frame. Entries live only until the next
 * Create, which replaces them all, so pointers fetched before a rebuild must be fetched again
 * after it.
 */
#include "ui/framework/components/game_notification_register.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/game_notification_system.h"

namespace {

using Category = GameNotificationSystem::NotificationCategory;

// Red dots on objects of the booted game, over the badge model the root builds.
class RedDotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed boot ends the set-up here and gtest then skips the test body, so no test touches a
    // root that is not there.
    ASSERT_TRUE(boot.Boot());
    Badges().Create();
  }

  GameNotificationSystem& Badges() { return boot.Root().GameNotification(); }
  // Returns null when the model has no such entry, and the last index is fixed at -1. The pointer
  // belongs to the model and must not be used after Badges().Create().
  GameNotificationSystem::NotificationData* Entry(Category category, int target = -1) {
    return Badges().GetData(category, target, -1);
  }

  // A component on a fresh object, set up before the object comes alive (as an asset would).
  template <class C>
  C& Make(const std::function<void(C&)>& setup) {
    engine::SceneObject& object = boot.runtime.CreateObject("Badge");
    // Switched off before the component is added, so setup can fill in awakeRegit and category
    // first; SetActive(true) below then brings the component alive with those fields in place.
    object.SetActive(false);
    C& component = object.AddComponent<C>();
    // The dot is an object of its own, not a child of the badge, and starts active. A lit dot can
    // therefore also mean that nothing has touched it.
    engine::SceneObject& dot = boot.runtime.CreateObject("RedDot");
    component.redDot = dot.GetHandle();
    setup(component);
    object.SetActive(true);
    return component;
  }
  static bool Lit(const engine::Handle<engine::SceneObject>& dot) { return dot->ActiveSelf(); }

  game_root_testing::RootBoot boot;
};

TEST_F(RedDotTest, ADotBoundAtCreationFollowsItsEntry) {
  auto* entry = Entry(Category::BoostEnabled);
  ASSERT_NE(entry, nullptr);
  auto& badge = Make<GameNotificationRegister>([](GameNotificationRegister& r) {
    r.awakeRegit = true;
    r.category = Category::BoostEnabled;
  });
  // The flag's value after the boot depends on the game's state, so the first check compares the
  // two rather than expecting on or off.
  EXPECT_EQ(Lit(badge.redDot), entry->on.Value());
  entry->on.Set(true);
  EXPECT_TRUE(Lit(badge.redDot));
  entry->on.Set(false);
  EXPECT_FALSE(Lit(badge.redDot));
}

TEST_F(RedDotTest, ADotBoundBeforeARebuildFollowsTheNewEntries) {
  auto& awake = Make<GameNotificationRegister>([](GameNotificationRegister& r) {
    r.awakeRegit = true;
    r.category = Category::NextStageOpen;
  });
  // The empty setup leaves this one unbound until Init, so the test covers three ways of binding:
  // at creation, by Init and through a list.
  auto& initialised = Make<GameNotificationRegister>([](GameNotificationRegister&) {});
  initialised.Init(Category::BoostEnabled, -1, -1);
  auto& multi = Make<GameNotificationMultiRegister>([](GameNotificationMultiRegister& m) {
    m.listNoti.resize(1);
    m.listNoti[0].awakeRegit = true;
    m.listNoti[0].category = Category::EnableStageUpgrade;
  });
  auto* oldNext = Entry(Category::NextStageOpen);
  // Lights the dot through the old entry, which proves the first binding worked before the rebuild
  // replaces it. oldNext is not used after Create.
  oldNext->on.Set(true);
  ASSERT_TRUE(Lit(awake.redDot));

  Badges().Create();  // a stage change: every entry is replaced
  auto* next = Entry(Category::NextStageOpen);
  auto* boost = Entry(Category::BoostEnabled);
  auto* upgrade = Entry(Category::EnableStageUpgrade);
  ASSERT_NE(next, nullptr);
  // Bound again: each dot shows its new entry's flag at once and follows it.
  EXPECT_EQ(Lit(awake.redDot), next->on.Value());
  EXPECT_EQ(Lit(initialised.redDot), boost->on.Value());
  EXPECT_EQ(Lit(multi.redDot), upgrade->on.Value());
  // Three values make sure of a real change whatever the flag was: if it began as true, the first
  // Set changes nothing, but the false and true after it both do.
  for (bool value : {true, false, true}) {
    next->on.Set(value);
    boost->on.Set(value);
    upgrade->on.Set(value);
    EXPECT_EQ(Lit(awake.redDot), value);
    EXPECT_EQ(Lit(initialised.redDot), value);
    EXPECT_EQ(Lit(multi.redDot), value);
  }
}

TEST_F(RedDotTest, ASecondInitEndsTheFirstBinding) {
  auto* first = Entry(Category::BoostEnabled);
  auto* second = Entry(Category::BetterCostume);
  // Both flags start off, so a dot lit after first->on.Set(true) could only come from a binding
  // that the second Init failed to end.
  first->on.Set(false);
  second->on.Set(false);
  auto& badge = Make<GameNotificationRegister>([](GameNotificationRegister&) {});
  badge.Init(Category::BoostEnabled, -1, -1);
  badge.Init(Category::BetterCostume, -1, -1);
  first->on.Set(true);
  EXPECT_FALSE(Lit(badge.redDot));
  second->on.Set(true);
  EXPECT_TRUE(Lit(badge.redDot));
}

TEST_F(RedDotTest, AnEntryThatDoesNotExistLeavesTheDotAsTheAssetSetIt) {
  // The category-level entry of per-machine and per-item categories does not exist.
  for (Category category :
       {Category::SlotGroupOpen, Category::EnableSlotUpgrade, Category::HaveItem}) {
    SCOPED_TRACE(static_cast<int>(category));
    ASSERT_EQ(Entry(category), nullptr);
    auto& badge = Make<GameNotificationRegister>([category](GameNotificationRegister& r) {
      r.awakeRegit = true;
      r.category = category;
    });
    // The dot began active, so a component that took a missing entry for one that is off would
    // have hidden it here, in UpdateActive or after the rebuild.
    EXPECT_TRUE(Lit(badge.redDot));
    badge.UpdateActive();
    EXPECT_TRUE(Lit(badge.redDot));
    Badges().Create();
    EXPECT_TRUE(Lit(badge.redDot));

    // A multi-dot of such entries alone keeps the asset's state too, bound at creation, by
    // Init or again after a rebuild.
    auto& multi = Make<GameNotificationMultiRegister>([category](GameNotificationMultiRegister& m) {
      m.listNoti.resize(2);
      m.listNoti[0].awakeRegit = true;
      m.listNoti[0].category = category;
      m.listNoti[1].category = Category::SlotGroupOpen;
      m.listNoti[1].targetIdx = 999;  // no such machine line
    });
    EXPECT_TRUE(Lit(multi.redDot));
    // Init picks its element by category and keeps that element's own target, so these arguments
    // bring no existing entry into the list.
    multi.Init(Category::SlotGroupOpen, -1, -1);
    EXPECT_TRUE(Lit(multi.redDot));
    Badges().Create();
    EXPECT_TRUE(Lit(multi.redDot));
  }
}

TEST_F(RedDotTest, WithAwakeBindingInitOnlyStoresTheTargets) {
  auto* boost = Entry(Category::BoostEnabled);
  auto& badge = Make<GameNotificationRegister>([](GameNotificationRegister& r) {
    r.awakeRegit = true;
    r.category = Category::BoostEnabled;
  });
  // The category and target change, yet the dot stays bound to the BoostEnabled entry from its
  // creation, as the flag changes below show.
  badge.Init(Category::BetterCostume, 4, -1);
  EXPECT_EQ(badge.category, Category::BetterCostume);
  EXPECT_EQ(badge.targetIdx, 4);
  boost->on.Set(true);
  EXPECT_TRUE(Lit(badge.redDot));
  boost->on.Set(false);
  EXPECT_FALSE(Lit(badge.redDot));
}

TEST_F(RedDotTest, AMultiDotShowsWhileAnyOfItsEntriesIsOn) {
  auto* boost = Entry(Category::BoostEnabled);
  auto* merge = Entry(Category::EnableCostumeMerge);
  auto* better = Entry(Category::BetterCostume);
  // Only the first entry is on, so each later step changes one flag and has one answer: boost off
  // leaves none on and the dot goes dark, then merge on lights it again.
  boost->on.Set(true);
  merge->on.Set(false);
  better->on.Set(false);
  auto& dot = Make<GameNotificationMultiRegister>([](GameNotificationMultiRegister& m) {
    m.listNoti.resize(3);
    m.listNoti[0].awakeRegit = true;
    m.listNoti[0].category = Category::BoostEnabled;
    m.listNoti[1].awakeRegit = true;
    m.listNoti[1].category = Category::EnableCostumeMerge;
    m.listNoti[2].category = Category::BetterCostume;  // bound by Init
  });
  EXPECT_TRUE(Lit(dot.redDot));
  boost->on.Set(false);
  EXPECT_FALSE(Lit(dot.redDot));
  merge->on.Set(true);
  EXPECT_TRUE(Lit(dot.redDot));
  merge->on.Set(false);

  // Init binds the first entry of the category with that entry's own targets, not the
  // arguments.
  better->on.Set(true);
  // The third entry is on but not bound yet, so it does not count towards the dot.
  EXPECT_FALSE(Lit(dot.redDot));
  // The entry held in better was fetched with -1 for both indices. The dot following it although 5
  // and 7 are passed shows that the arguments do not choose the entry.
  dot.Init(Category::BetterCostume, 5, 7);
  EXPECT_TRUE(Lit(dot.redDot));
  better->on.Set(false);
  EXPECT_FALSE(Lit(dot.redDot));
}

TEST_F(RedDotTest, AMachineLineDotFollowsItsMachine) {
  const auto& slots = boot.Root().UserData().CurMode->GetStageData().SlotState;
  ASSERT_GT(slots.Count(), 0u);
  // Takes whichever machine comes first in the stage's slots, so the test does not depend on
  // particular machine numbers; the assertion above makes sure there is one.
  const int machine = slots.begin()->first;
  auto* entry = Entry(Category::SlotGroupOpen, machine);
  ASSERT_NE(entry, nullptr);
  auto& badge = Make<GameNotificationRegister>([](GameNotificationRegister&) {});
  badge.Init(Category::SlotGroupOpen, machine, -1);
  // Flips the flag from whatever the stage's state made it, so the test needs no assumption about
  // the machine being open.
  entry->on.Set(!entry->on.Value());
  EXPECT_EQ(Lit(badge.redDot), entry->on.Value());
  badge.UpdateRedDotPos({3.0f, 4.0f, 0.0f});
  EXPECT_FLOAT_EQ(badge.redDot->Position().x, 3.0f);
}

}  // namespace
