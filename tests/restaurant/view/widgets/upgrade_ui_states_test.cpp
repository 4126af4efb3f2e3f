#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "restaurant/view/effects/text_effects.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_support.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/ui_system.h"

namespace {

using Varnholt::StageMachineExtention;

// A stage whose machines go to level 150, past all six shipped step levels.
constexpr int kLateStage = 11;

class UpgradePanelTest : public widget_testing::WidgetFloor {
 protected:
  void TearDown() override {
    // The upgrade table is process-wide: leave the shipped one for the tests after this one.
    if (recalculated_) {
      StageMachineExtention::CalculateUpgradeTable(*Tables().GetTable<Varnholt::StageMachine>(),
                                                   Tables(), Floor().StageIdx, false);
    }
    WidgetFloor::TearDown();
  }

  engine::AnimatorComponent& ButtonAnimator(InGameUpgradeUI& panel) {
    return *panel.UpgradeBtn->Owner().GetComponent<engine::AnimatorComponent>();
  }

  // The panel shut by a tap on its line, its fade over.
  void Close(InGameUpgradeUI& panel) {
    Floor().GetSlotGroup(0)->ClickSlot();
    Seconds(0.5f);
    ASSERT_FALSE(panel.Owner().ActiveSelf());
  }

  // Buys the level on the panel as a player does, from the level below it.
  void BuyLevel(InGameUpgradeUI& panel, int level) {
    Slot(1).IncreaseLevel(level - 1);
    SetMoney(panel.UpgradePrice);
    panel.OnClickBtn();
    ASSERT_EQ(Slot(1).LevelProperty.Value(), level);
  }

  // The running stage's upgrade table rebuilt with a seventh step level (200) and a top level
  // above it; the shipped data stops at six.
  void UseSevenStepLevels() {
    auto tables = std::make_unique<Varnholt::Tables>();
    std::vector<Varnholt::DefineData> defines = Tables().GetTable<Varnholt::Define>()->DataList();
    defines.push_back(Varnholt::testing::DefineRow("machine_value_doubleup_7", 200));
    Varnholt::testing::AddRows<Varnholt::Define>(*tables, std::move(defines));
    std::vector<Varnholt::StageSetData> stages =
        Tables().GetTable<Varnholt::StageSet>()->DataList();
    for (Varnholt::StageSetData& row : stages) {
      if (row.stage() == Floor().StageIdx) {
        row.machine_max_lv(250);
      }
    }
    Varnholt::testing::AddRows<Varnholt::StageSet>(*tables, std::move(stages));
    ASSERT_TRUE(tables->BuildLookups().empty());
    recalculated_ = true;
    ASSERT_FALSE(StageMachineExtention::CalculateUpgradeTable(
                     *Tables().GetTable<Varnholt::StageMachine>(), *tables, Floor().StageIdx, false)
                     .has_value());
    ASSERT_EQ(
        StageMachineExtention::GetTotalStepLevel(*Tables().GetTable<Varnholt::StageMachine>()), 7);
  }

  bool recalculated_ = false;
};

struct ButtonLookCase {
  const char* name;
  bool moneyAtShow;       // the price is in hand when the panel first opens
  bool moneyWhileClosed;  // ... and after it changed while the panel was shut
  const char* look;       // the button's state once the panel is open again
};

TEST_F(UpgradePanelTest, TheButtonShowsWhetherTheLevelCanBeBoughtEachTimeThePanelOpens) {
  const ButtonLookCase cases[] = {
      {"enough money all along", true, true, "Normal"},
      {"short all along", false, false, "Disabled"},
      {"money spent while shut", true, false, "Disabled"},
      {"money earned while shut", false, true, "Normal"},
  };
  for (const ButtonLookCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1);
    OpenFirstMachine();
    InGameUpgradeUI* panel = Widgets().UpgradeUIOf(1);
    const auto price = [panel] { return panel->UpgradePrice; };
    SetMoney(c.moneyAtShow ? price() : engine::BigInteger(0));
    ShownPanel(1);
    Seconds(0.3f);
    EXPECT_EQ(ButtonAnimator(*panel).CurrentStateName(), c.moneyAtShow ? "Normal" : "Disabled");
    Close(*panel);
    SetMoney(c.moneyWhileClosed ? price() : engine::BigInteger(0));
    ShownPanel(1);
    Seconds(0.3f);
    EXPECT_EQ(ButtonAnimator(*panel).CurrentStateName(), c.look);
    EXPECT_EQ(panel->UpgradeBtn->Interactable(), c.moneyWhileClosed);
    // What the player sees: a greyed button exactly when it cannot buy.
    const engine::Color tint = panel->UpgradeBtn->Owner().GetComponent<engine::Image>()->Color();
    EXPECT_EQ(tint.r < 0.9f, !c.moneyWhileClosed);
  }
}

TEST_F(UpgradePanelTest, APressPlaysThePressAndTheLastAffordableLevelGreysTheButton) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  SetMoney(panel.UpgradePrice);
  Seconds(0.3f);
  panel.UpgradeBtn->OnRelease();
  Frames(1);
  // The money is spent: the press gives way to the greyed look.
  EXPECT_EQ(ButtonAnimator(panel).CurrentStateName(), "Disabled");
  EXPECT_FALSE(panel.UpgradeBtn->Interactable());
}

TEST_F(UpgradePanelTest, HidingThePanelPutsItsValueAnimationsBackAtRest) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  ASSERT_FALSE(panel.valueAnim.empty());
  IconTextEffect& value = *panel.valueAnim.front().Get();
  value.SetText("8", true);
  Frames(1);
  ASSERT_EQ(value.ani->CurrentStateName(), IconTextEffect::kShowState);
  Floor().GetSlotGroup(0)->ClickSlot();  // the panel closes
  Frames(1);
  EXPECT_EQ(value.ani->CurrentStateName(), "Idle");
  EXPECT_EQ(value.text->String(), "8");
}

struct StarCase {
  const char* name;
  bool sevenSteps;
  int level;          // a step level, bought from the level below it
  int visible;        // step stars on show
  int filled;         // of them, lit in the tier's colour
  const char* star;   // the tier's star sprite
  const char* gauge;  // the tier's bar sprite
};

TEST_F(UpgradePanelTest, StepStarsCountTheStepsOfTheirGroupOfFiveInTheTiersColour) {
  const StarCase cases[] = {
      {"first step of six", false, 10, 5, 1, "Common_Icon_Star_Enable", "Common_Progress_Gauge"},
      {"fifth step of six", false, 100, 5, 5, "Common_Icon_Star_Enable", "Common_Progress_Gauge"},
      {"sixth step of seven", true, 150, 2, 1, "Common_Icon_Star_Enable_02",
       "Common_Progress_Gauge_02"},
      {"seventh step of seven", true, 200, 2, 2, "Common_Icon_Star_Enable_02",
       "Common_Progress_Gauge_02"},
  };
  for (const StarCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(kLateStage);
    OpenFirstMachine();
    if (c.sevenSteps) {
      UseSevenStepLevels();
    }
    InGameUpgradeUI& panel = ShownPanel(1);
    BuyLevel(panel, c.level);
    int visible = 0;
    for (std::size_t i = 0; i < panel.StepStars.size(); ++i) {
      const engine::Image& star = *panel.StepStars[i].Get();
      if (!star.Owner().ActiveSelf()) {
        continue;
      }
      ++visible;
      EXPECT_EQ(star.Sprite(), static_cast<int>(i) < c.filled ? c.star : "Common_Icon_Star_Disable")
          << "star " << i;
    }
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(panel.Stars[0]->Sprite(), c.star);
    EXPECT_EQ(panel.Stars[1]->Sprite(), c.star);
    EXPECT_EQ(panel.ProgressImg->Sprite(), c.gauge);
    EXPECT_TRUE(panel.DoubleNoti->ActiveSelf());
  }
}

TEST_F(UpgradePanelTest, ALanguageChangeRereadsOnlyTheDishName) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  UserDataSystem& user = User();
  const Config::Language before = user.Language;
  user.Language = Config::Language::en;
  panel.RefreshText();
  const std::string english = panel.NameText->String();
  const std::string level = panel.LevelText->String();
  const std::string price = panel.UpgradeText->String();

  user.Language = Config::Language::ja;
  Varnholt::UISystem& ui = GameRoot::Instance()->UISystem();
  int refreshedPanels = 0;
  for (Varnholt::ILocalizeRefresh* refresher : ui.RefreshComponentList()) {
    refreshedPanels += refresher == &panel ? 1 : 0;
    refresher->RefreshText();
  }
  EXPECT_EQ(refreshedPanels, 1);
  const auto& machines = *Tables().GetTable<Varnholt::StageMachine>();
  const auto* menu =
      Tables().GetTable<Varnholt::Menu>()->GetData(machines.GetData(1, 1)->menu_idx());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(panel.NameText->String(), WidgetSupport::Text(menu->name()));
  EXPECT_NE(panel.NameText->String(), english);
  EXPECT_EQ(panel.LevelText->String(), level);
  EXPECT_EQ(panel.UpgradeText->String(), price);
  user.Language = before;
}

}  // namespace
