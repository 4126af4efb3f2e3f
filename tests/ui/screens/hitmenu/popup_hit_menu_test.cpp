// The featured-dish popups through the booted game: the HUD's widget opens the choice or the
// early end, and what they change is the featured dish that MainFoodSystem keeps.

#include "ui/screens/hitmenu/popup_hit_menu.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/slot_data.h"
#include "systems/main_food_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/hitmenu/item_hit_menu.h"
#include "ui/screens/hitmenu/popup_hit_menu_stop.h"

namespace {

using hud_testing::HudTotalTest;

// The stage where the featured dish is open from the start, with five machines.
constexpr int kStage = 3;

class PopupHitMenuTest : public HudTotalTest {
 protected:
  // The stage with the machines of `installed` set up and the others still closed.
  HUDTotal* Start(const std::vector<int>& installed) {
    Stage().SlotState.Clear();
    for (int machine = 1; machine <= 5; ++machine) {
      const bool in = std::find(installed.begin(), installed.end(), machine) != installed.end();
      Stage().SlotState.Add(machine, std::make_shared<SlotData>(machine, in ? 1 : 0, 1, 3.0f, 1));
    }
    // The feature is judged for the stage now played, as a start on it does.
    Stage().StageIdx = kStage;
    Dish().Create();
    return StartPlay(kStage);
  }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      boot.Frame();
    }
  }
  MainFoodData& Food() { return User().CurMode->GetMainFoodData(); }
  MainFoodSystem& Dish() { return boot.Root().MainFoodSystem(); }
  template <class T>
  T* Screen() {
    return boot.Root().UISystem().GetUI<T>();
  }
  static std::vector<ItemHitMenu*> ShownRows(const PopupHitMenu& popup) {
    std::vector<ItemHitMenu*> rows;
    for (ItemHitMenu* row : popup.MenuRoot->GetComponentsInChildren<ItemHitMenu>(true)) {
      if (row->Owner().ActiveSelf()) {
        rows.push_back(row);
      }
    }
    return rows;
  }
  // The parameters of every "m_marketing_select" sent, as (stage, idx).
  std::vector<std::pair<int, int>> Selections() const {
    std::vector<std::pair<int, int>> sent;
    std::ifstream in(boot.data.Path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      const auto json = nlohmann::json::parse(line, nullptr, false);
      if (!json.is_object() || json.value("service", "") != "usage" ||
          json.value("event", "") != "m_marketing_select") {
        continue;
      }
      const nlohmann::json parameters = json.value("parameters", nlohmann::json::array());
      EXPECT_EQ(parameters.size(), 2u) << line;
      if (parameters.size() == 2u) {
        EXPECT_EQ(parameters[0].value("key", ""), "stage") << line;
        EXPECT_EQ(parameters[1].value("key", ""), "idx") << line;
        sent.emplace_back(parameters[0].value("int", -1), parameters[1].value("int", -1));
      }
    }
    return sent;
  }
};

TEST_F(PopupHitMenuTest, TheChoiceShowsTheInstalledMachinesDishesInTableOrder) {
  HUDTotal* hud = Start({4, 1, 3});
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(Dish().EnableSelectMainFood());
  ASSERT_TRUE(Shown(hud->HitMenuBtn.Get()));
  hud->HitMenuBtn->OnClick().Invoke();
  Frames(40);
  PopupHitMenu* popup = Screen<PopupHitMenu>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  // One row per machine of the stage, only the installed ones shown, in the table's order.
  EXPECT_EQ(popup->MenuRoot->GetComponentsInChildren<ItemHitMenu>(true).size(), 5u);
  const std::vector<ItemHitMenu*> rows = ShownRows(*popup);
  ASSERT_EQ(rows.size(), 3u);
  const auto* machines = Varnholt::Tables::Instance()->GetTable<Varnholt::StageMachine>();
  const auto* menus = Varnholt::Tables::Instance()->GetTable<Varnholt::Menu>();
  const int expected[] = {1, 3, 4};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->Idx, expected[i]);
    const auto* menu = menus->GetData(machines->GetData(kStage, expected[i])->menu_idx());
    EXPECT_EQ(rows[i]->Icon->Sprite(), menu->icon());
    EXPECT_EQ(rows[i]->Name->String(), UiTables::Text(menu->name()));
  }
}

TEST_F(PopupHitMenuTest, PickingADishFeaturesItOnceAndSendsTheMachineNumber) {
  HUDTotal* hud = Start({1, 2, 3, 4, 5});
  ASSERT_NE(hud, nullptr);
  hud->HitMenuBtn->OnClick().Invoke();
  Frames(40);
  PopupHitMenu* popup = Screen<PopupHitMenu>();
  ASSERT_NE(popup, nullptr);
  const std::vector<ItemHitMenu*> rows = ShownRows(*popup);
  ASSERT_EQ(rows.size(), 5u);
  const auto before = TimeSystem::GetCurTime();

  rows[2]->Btn->OnClick().Invoke();  // machine 3, whose dish is not menu 3
  Frames(2);
  rows[4]->Btn->OnClick().Invoke();  // a quick second tap while the popup hides
  Frames(40);
  EXPECT_EQ(Food().SelectFood, 3);
  EXPECT_GE(Food().ResetTime, before);
  EXPECT_FALSE(Dish().EnableSelectMainFood());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(Selections(), (std::vector<std::pair<int, int>>{{kStage, 3}}));
  // The HUD's widget now shows the featured dish with its cancel button.
  EXPECT_TRUE(Shown(hud->HitMenuCancelBtn.Get()));
  EXPECT_FALSE(Shown(hud->HitMenuBtn.Get()));
}

TEST_F(PopupHitMenuTest, TheStopTextGivesTheCooldownInWholeMinutes) {
  struct Case {
    int cooltime;
    const char* minutes;
  };
  for (const Case c : {Case{1800, "30"}, Case{1799, "29"}, Case{59, "0"}}) {
    SCOPED_TRACE(c.cooltime);
    auto* define =
        const_cast<Varnholt::Define*>(Varnholt::Tables::Instance()->GetTable<Varnholt::Define>());
    ASSERT_NE(define, nullptr);
    ASSERT_TRUE(define->Overwrite("hit_menu_cooltime", c.cooltime));
    Dish().Init();
    HUDTotal* hud = Start({1});
    ASSERT_NE(hud, nullptr);
    Dish().SelectMainFood(1);
    Frames(2);
    hud->HitMenuCancelBtn->OnClick().Invoke();
    Frames(40);
    PopupHitMenuStop* stop = Screen<PopupHitMenuStop>();
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(stop->IsOpen());
    const std::string text = stop->DescText->String();
    EXPECT_NE(text.find(c.minutes), std::string::npos) << text;
    EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
    stop->Hide();
    Frames(40);
    Dish().EndMainFood();
    Food().ResetTime = {};
    LeavePlay();
  }
}

TEST_F(PopupHitMenuTest, StoppingEndsTheDishNowAndStartsTheFullCooldownOnce) {
  HUDTotal* hud = Start({1, 2});
  ASSERT_NE(hud, nullptr);
  Dish().SelectMainFood(2);
  Frames(2);
  ASSERT_TRUE(Shown(hud->HitMenuCancelBtn.Get()));
  hud->HitMenuCancelBtn->OnClick().Invoke();
  Frames(40);
  PopupHitMenuStop* stop = Screen<PopupHitMenuStop>();
  ASSERT_NE(stop, nullptr);
  boot.clock.AdvanceNanos(5'000'000'000);  // the dish ran a while longer
  const auto pressed = TimeSystem::GetCurTime();
  stop->CancelBtn->OnClick().Invoke();
  Frames(2);
  boot.clock.AdvanceNanos(3'000'000'000);
  stop->CancelBtn->OnClick().Invoke();  // a second tap while it hides restarts nothing
  Frames(40);
  EXPECT_EQ(Food().SelectFood, -1);
  EXPECT_EQ(Food().ResetTime, pressed);
  EXPECT_FALSE(stop->IsOpen());
  // The cooldown runs from the tap: the choice is closed until it is over.
  EXPECT_FALSE(Dish().EnableSelectMainFood());
  EXPECT_FALSE(Shown(hud->HitMenuCancelBtn.Get()));
}

TEST_F(PopupHitMenuTest, ClosingTheStopPopupOtherwiseChangesNothing) {
  HUDTotal* hud = Start({1});
  ASSERT_NE(hud, nullptr);
  Dish().SelectMainFood(1);
  const auto started = Food().ResetTime;
  Frames(2);
  hud->HitMenuCancelBtn->OnClick().Invoke();
  Frames(40);
  PopupHitMenuStop* stop = Screen<PopupHitMenuStop>();
  ASSERT_NE(stop, nullptr);
  stop->closeBtn->OnClick().Invoke();
  Frames(40);
  EXPECT_FALSE(stop->IsOpen());
  EXPECT_EQ(Food().SelectFood, 1);
  EXPECT_EQ(Food().ResetTime, started);
}

}  // namespace
