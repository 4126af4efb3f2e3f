// A fresh install in the window: the first-stage guide leads the player from the first machine
// to the next stage, each tap going through the hole to the control under it.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/window_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "tutorial/ui/page_play_guide.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

class PlayGuideInTheWindow : public window_testing::WindowRoad {
 protected:
  PagePlayGuide* Guide() { return Root().UISystem().GetUI<PagePlayGuide>(); }
  void SetMoney(const engine::BigInteger& money) {
    Mode().Money().Set(money);
    Root().UserData().SyncHUDCurrency(-1);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }
  // A press and release at a screen point (y up), one frame, then a quiet one.
  void TapScreen(engine::Vec2 screen) {
    const engine::Vec2 window{screen.x, kWindowHeight - screen.y};
    ui->SetWorldView(engine::World::MainCamera());
    input->BeginFrame();
    app::ForwardToInput(*input,
                        engine::PointerDownEvent{window.x, window.y, engine::PointerButton::Left});
    app::ForwardToInput(*input,
                        engine::PointerUpEvent{window.x, window.y, engine::PointerButton::Left});
    Frames(1);
    input->BeginFrame();
    Frames(1);
  }
  // Waits for the hole to settle, then taps its middle.
  void TapHole() {
    PagePlayGuide* guide = Guide();
    ASSERT_NE(guide, nullptr);
    for (int i = 0; i < 240 && (guide->bWait || !guide->target); ++i) {
      Frames(1);
    }
    ASSERT_FALSE(guide->bWait) << "step " << guide->curActionIdx << " never opened its hole";
    TapScreen(guide->ClickAble.Center());
  }
  bool WaitStep(int step) {
    for (int i = 0; i < 300 && Guide() != nullptr && Guide()->curActionIdx < step; ++i) {
      Frames(1);
    }
    return Guide() != nullptr && Guide()->curActionIdx == step;
  }
  std::vector<long long> Openings() {
    std::vector<long long> idx;
    std::ifstream in(data.Path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      const auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.value("service", "") == "usage" &&
          json.value("event", "") == "m_stage_opening") {
        idx.push_back(json["parameters"][0].value("int", -1LL));
      }
    }
    return idx;
  }
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
};

TEST_F(PlayGuideInTheWindow, AFreshInstallIsLedFromTheFirstMachineToTheNextStage) {
  Launch();
  ASSERT_TRUE(WaitForStage(1));
  tutorial_testing::BringBackTheGuide(session->Runtime().GetAssets());
  // The start of play's opener for the guide, as stage 1 runs it.
  bool closed = false;
  PlayGuideStartOpener()({}, [&closed] { closed = true; });
  Frames(30);
  PagePlayGuide* guide = Guide();
  ASSERT_NE(guide, nullptr) << "a fresh install starts the guide";
  ASSERT_TRUE(guide->IsOpen());
  ASSERT_EQ(guide->guideActions.size(), static_cast<std::size_t>(PagePlayGuide::kStepCount));
  // A fresh install's money already buys the first machine: step 0 goes on at once.
  const int first = guide->curActionIdx;
  ASSERT_LE(first, 1);
  // Every step the guide runs, in order.
  std::vector<int> seen;
  for (int i = 0; i <= first; ++i) {
    seen.push_back(i);
  }
  for (std::size_t i = 0; i < guide->guideActions.size(); ++i) {
    guide->guideActions[i] = [&seen, i, step = guide->guideActions[i]] {
      seen.push_back(static_cast<int>(i));
      step();
    };
  }

  // 0: the price of the first machine earned.
  const auto& machines = *Tables().GetTable<Varnholt::StageMachine>();
  if (first == 0) {
    SetMoney(*Varnholt::StageMachineExtention::GetInstallPrice(machines, 1, 1));
  }
  ASSERT_TRUE(WaitStep(1));
  // 1-3: the line, then the buy button of its panel.
  TapHole();
  ASSERT_TRUE(WaitStep(3));
  // A tap while the hole still opens does nothing.
  Seconds(0.5f);
  TapScreen(guide->ClickAble.Center());
  EXPECT_EQ(guide->curActionIdx, 3);
  EXPECT_EQ(Stage().SlotState.begin()->second->SlotCount, 0);
  TapHole();
  EXPECT_EQ(Stage().SlotState.begin()->second->SlotCount, 1) << "the machine was bought";
  // 4-5: its box.
  ASSERT_TRUE(WaitStep(5));
  TapHole();
  // 6-8: the first level-up, through the line's panel.
  ASSERT_TRUE(WaitStep(6));
  SetMoney(Varnholt::StageMachineExtention::GetUpgradeData(machines, 1, 1)->UpgradePrice);
  for (int i = 0; i < 3 && guide->curActionIdx < 9; ++i) {
    Frames(2);
    TapHole();
  }
  ASSERT_TRUE(WaitStep(9));
  EXPECT_EQ(Stage().SlotState.begin()->second->Level, 2);
  // 9-13: the first stage upgrade, bought in its popup, which then closes.
  SetMoney(Tables().GetTable<Varnholt::StageUpgrade>()->GetData(1, 1)->cost());
  ASSERT_TRUE(WaitStep(10));
  TapHole();
  ASSERT_TRUE(WaitStep(12));
  TapHole();
  EXPECT_EQ(Mode().UpdatedData().Count(), 1u);
  ASSERT_TRUE(WaitStep(13));
  TapHole();
  // 14-15: the machines raised, then all at the top.
  ASSERT_TRUE(WaitStep(14));
  Stage().SlotState.begin()->second->IncreaseLevel(4);
  ASSERT_TRUE(WaitStep(15));
  const int top = Tables().GetTable<Varnholt::StageSet>()->GetData(1)->machine_max_lv();
  for (const auto& [machine, slot] : Stage().SlotState) {
    slot->IncreaseLevel(top);
  }
  // 16: on to the next stage.
  ASSERT_TRUE(WaitStep(16));
  TapHole();
  Frames(30);
  EXPECT_FALSE(guide->IsOpen());
  EXPECT_TRUE(closed) << "the start of play goes on once the guide has closed";
  std::vector<int> all;
  for (int i = 0; i < PagePlayGuide::kStepCount; ++i) {
    all.push_back(i);
  }
  EXPECT_EQ(seen, all);
  EXPECT_EQ(Openings(), (std::vector<long long>{0, 3, 1, 2}));
}

TEST_F(PlayGuideInTheWindow, AFreshInstallOpensTheGuideByItselfAndThePlayerFollowsItsHoles) {
  Launch(/*withGuide=*/true);
  ASSERT_TRUE(WaitForStage(1));
  // The start of play opens the guide on its own, after the welcome.
  for (int i = 0; i < 20 * 60 && (Guide() == nullptr || !Guide()->IsOpen()); ++i) {
    Frames(1);
  }
  PagePlayGuide* guide = Guide();
  ASSERT_NE(guide, nullptr) << "a fresh install shows no guide";
  ASSERT_TRUE(guide->IsOpen());
  ASSERT_TRUE(WaitStep(1)) << "a fresh install's money buys the first machine";
  InGameRestaurantSlotGroup& line = *session->Restaurant()->GetStage()->GetSlotGroup(0);
  // The line, through the hole: its install panel comes up, then its buy button.
  TapHole();
  ASSERT_TRUE(WaitStep(3));
  TapHole();
  EXPECT_EQ(line.OpenSlotCount, 1) << "the machine was bought through the hole";
  ASSERT_TRUE(WaitStep(5));
  ASSERT_TRUE(line.HasWaitingBox());
  TapHole();
  EXPECT_FALSE(line.HasWaitingBox()) << "the box opened through the hole";
  EXPECT_TRUE(WaitStep(6));
  const std::vector<long long> openings = Openings();
  ASSERT_FALSE(openings.empty());
  EXPECT_EQ(openings.front(), 0);
}

TEST_F(PlayGuideInTheWindow,
       AnOwnerOfTheFirstMachineIsLedToTheNextStageOnceEveryMachineIsAtTheTop) {
  Launch();
  ASSERT_TRUE(WaitForStage(1));
  tutorial_testing::BringBackTheGuide(session->Runtime().GetAssets());
  // Back on the first stage with its first machine bought: the guide starts at the clear part.
  Stage().SlotState.begin()->second->OpenSlot(1);
  PlayGuideStartOpener()({}, [] {});
  Frames(30);
  PagePlayGuide* guide = Guide();
  ASSERT_EQ(guide->curActionIdx, 15);
  EXPECT_EQ(Openings().back(), 1);
  std::vector<int> seen;
  for (std::size_t i = 0; i < guide->guideActions.size(); ++i) {
    guide->guideActions[i] = [&seen, i, step = guide->guideActions[i]] {
      seen.push_back(static_cast<int>(i));
      step();
    };
  }
  // Each machine reaches the top in turn; the last one moves the guide on, once, and levels
  // heard after that (the watch being dropped inside its own delivery) change nothing.
  const int top = Tables().GetTable<Varnholt::StageSet>()->GetData(1)->machine_max_lv();
  const std::size_t machines = Stage().SlotState.Count();
  std::size_t raised = 0;
  for (const auto& [machine, slot] : Stage().SlotState) {
    slot->IncreaseLevel(top);
    EXPECT_EQ(seen.empty(), ++raised < machines) << "machine " << machine;
  }
  for (const auto& [machine, slot] : Stage().SlotState) {
    slot->IncreaseLevel(top + 1);
  }
  EXPECT_EQ(seen, std::vector<int>{16});
  EXPECT_EQ(guide->curActionIdx, 16);
  EXPECT_TRUE(guide->target) << "the next-stage button is pointed at";
}

}  // namespace
