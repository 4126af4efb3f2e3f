// The tutorial target registry and the floor panels that register in it.

#include "tutorial/tutorial_register.h"

#include <gtest/gtest.h>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "playerdata/game_type.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/button_pressed.h"

namespace {

using widget_testing::WidgetFloor;

constexpr int kFirstEventStage = 10001;

TutorialSystem& Tutorials() {
  return GameRoot::Instance()->TutorialSystem();
}

// Null covers two cases: the id has no entry, or its entry has no living target.
engine::SceneObject* TargetOf(TutorialIdent id) {
  TutorialRegister* entry = Tutorials().GetRegister(id);
  return entry == nullptr ? nullptr : entry->Target.Get();
}

TEST_F(WidgetFloor, TheFirstLiveRegistrationOfAnIdWinsUntilItsObjectGoes) {
  Start(3);
  engine::Runtime& runtime = session->Runtime();
  engine::SceneObject& first = runtime.CreateObject("First");
  engine::SceneObject& second = runtime.CreateObject("Second");
  first.AddComponent<TutorialRegister>().AddData(TutorialIdent::PageGacha_Click);
  // The second registration of the same id is accepted without effect while First is alive.
  second.AddComponent<TutorialRegister>().AddData(TutorialIdent::PageGacha_Click);
  EXPECT_EQ(TargetOf(TutorialIdent::PageGacha_Click), &first);
  EXPECT_EQ(TargetOf(TutorialIdent::PageGach_Confirm), nullptr);
  EXPECT_EQ(TargetOf(TutorialIdent::None), nullptr);

  // Gone with its object, the id takes the next registration.
  engine::Destroy(first);
  // The frame lets the destruction take effect before the registry is asked.
  Frames(1);
  // Second is still alive but does not move up: its registration was passed over earlier, so the
  // id stays empty until a new one is made.
  EXPECT_EQ(TargetOf(TutorialIdent::PageGacha_Click), nullptr);
  engine::SceneObject& third = runtime.CreateObject("Third");
  third.AddComponent<TutorialRegister>().AddData(TutorialIdent::PageGacha_Click);
  EXPECT_EQ(TargetOf(TutorialIdent::PageGacha_Click), &third);

  // A register placed with an id and no target points at its own object when created.
  engine::SceneObject& placed = runtime.CreateObject("Placed");
  // The object is inactive while the component is added, so index can be set before the component
  // starts. Registration happens on activation, which is why the id is still empty until
  // SetActive(true).
  placed.SetActive(false);
  placed.AddComponent<TutorialRegister>().index = TutorialIdent::HUD_EventBtn;
  EXPECT_EQ(TargetOf(TutorialIdent::HUD_EventBtn), nullptr);
  placed.SetActive(true);
  EXPECT_EQ(TargetOf(TutorialIdent::HUD_EventBtn), &placed);

  // Clearing empties the registry although Third and Placed are both still alive.
  Tutorials().ClearRegisiter();
  EXPECT_EQ(TargetOf(TutorialIdent::PageGacha_Click), nullptr);
  EXPECT_EQ(TargetOf(TutorialIdent::HUD_EventBtn), nullptr);
  static_cast<void>(second);
}

// Both stages go through the same steps. Stage 3 has the same panels, so its empty ids show that
// registration depends on the stage and not on the panels being there.
TEST_F(WidgetFloor, StageOnesInstallAndUpgradeButtonsAreTheGuidesTargets) {
  const struct {
    int stage;
    bool registered;
  } cases[] = {{1, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    Start(c.stage);
    OpenFirstMachine();
    // Line 2's panel too: the first panel bound keeps the target.
    SetMoney(InstallPrice(2) * engine::BigInteger(2));
    Floor().GetSlotGroup(1)->ClickSlot();
    Widgets().OpenSlot()->OnClickBtn();
    Frames(2);
    Floor().GetSlotGroup(1)->ClickSlot();  // out of its box
    Frames(2);
    ASSERT_NE(Widgets().UpgradeUIOf(2), nullptr);

    engine::SceneObject* install = TargetOf(TutorialIdent::Stage1_OpenSlotBtn);
    engine::SceneObject* upgrade = TargetOf(TutorialIdent::Machine_UpgradeBtn);
    engine::SceneObject* line = TargetOf(TutorialIdent::Stage1_FirstSlot);
    if (c.registered) {
      EXPECT_EQ(install, &Widgets().OpenSlot()->OpenBtn->Owner());
      EXPECT_EQ(upgrade, &Widgets().UpgradeUIOf(1)->UpgradeBtn->Owner());
      ASSERT_NE(line, nullptr);
      // The target is a child of the line's anchor and not the anchor itself, so the parent is
      // what gets compared.
      EXPECT_EQ(line->Parent(), Widgets().LineAnchor(1)) << "the first line's tap area";
    } else {
      EXPECT_EQ(install, nullptr);
      EXPECT_EQ(upgrade, nullptr);
    }
    // The event stage's id must stay empty in both cases, so that its tutorial never points at a
    // normal stage's button.
    EXPECT_EQ(TargetOf(TutorialIdent::Stage10001_OpenSlotBtn), nullptr);
  }
}

TEST_F(WidgetFloor, TheFirstEventStagesInstallButtonAndFirstLineAreItsTutorialsTargets) {
  Start(1);
  GameRoot::Instance()->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  Frames(10);
  // Changing the mode replaces the floor, so the stage may be started only once the new floor is
  // ready.
  ASSERT_TRUE(session->WaitForFloor());
  ASSERT_TRUE(session->StartStage(kFirstEventStage));
  Frames(2);
  // On an uninstalled line the click opens the install panel, whose button is the target checked
  // next.
  Floor().GetSlotGroup(0)->ClickSlot();
  ASSERT_NE(Widgets().OpenSlot(), nullptr);
  // The install button is registered here under the event stage's own id, where stage 1 uses
  // Stage1_OpenSlotBtn.
  EXPECT_EQ(TargetOf(TutorialIdent::Stage10001_OpenSlotBtn),
            &Widgets().OpenSlot()->OpenBtn->Owner());
  ASSERT_NE(TargetOf(TutorialIdent::Stage10001_FirstSlot), nullptr);
  EXPECT_EQ(TargetOf(TutorialIdent::Stage10001_FirstSlot)->Parent(), Widgets().LineAnchor(1));
}

}  // namespace
