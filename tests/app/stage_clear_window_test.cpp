// The main road through the window as a player goes it: taps reach the screens through the
// engine's input router, and the screen is drawn by the offscreen renderer.

#include <gtest/gtest.h>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/offline/popup_offline_reward.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace app {
namespace {

using window_testing::WindowRoad;

// A save where every machine of the first stage is at its top level and every stage upgrade of
// it is bought: the player clears the stage through the renovation popup, and the next stage
// comes up behind the next-stage cover.
TEST_F(WindowRoad, APlayerClearsTheFirstStageThroughTheRenovation) {
  Launch();
  const auto& tables = *Varnholt::Tables::Instance();
  const int top = tables.GetTable<Varnholt::StageSet>()->GetData(1)->machine_max_lv();
  for (auto& [machine, slot] : Stage().SlotState) {
    static_cast<void>(machine);
    slot->SlotCount = 1;
    slot->SlotCountProperty.Set(1);
    slot->LevelProperty.Set(top);
  }
  for (const auto& row : tables.GetTable<Varnholt::StageUpgrade>()->DataList()) {
    if (row.stage() == 1) {
      Mode().UpdatedData().Add(row.order());
    }
  }
  Root().UserData().Save(true);
  Close();

  Launch();
  ASSERT_EQ(Stage().StageIdx, 1);
  Frames(60);
  HUDTotal* hud = Root().UISystem().GetUI<HUDTotal>();
  ASSERT_NE(hud, nullptr);
  Click(On(hud->NextStageBtn.Get()));
  Frames(40);
  PopupRenovate* popup = Root().UISystem().GetUI<PopupRenovate>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen()) << "the next-stage button opened nothing";
  ASSERT_TRUE(popup->NextButton->Interactable());
  const screentest::Picture shot =
      widget_testing::ShootFloor(session->Runtime(), *ui, "window_renovate");
  ASSERT_TRUE(shot.Loaded());
  const auto* next = popup->NextButton->Owner().GetComponent<engine::Image>();
  EXPECT_GT(shot.ShareNear(next->Color(), *screentest::ScreenRectOf(*ui, *next), 3), 0.5)
      << "the open Next button is drawn in its colour";

  const engine::Vec2 nextAt = On(popup->NextButton.Get());
  Click(nextAt);
  Click(nextAt);  // a second tap while the stage changes
  Frames(2);
  EXPECT_TRUE(Root().RenovateLoading->Owner().ActiveSelf()) << "the next-stage cover";
  ASSERT_TRUE(WaitForStage(2));
  Frames(6 * 60);  // the cover's hold and fade
  EXPECT_FALSE(Root().RenovateLoading->Owner().ActiveSelf());
  EXPECT_EQ(Stage().StageIdx, 2);
  EXPECT_EQ(Mode().UpdatedData().Count(), 0u);
  EXPECT_EQ(Root().UISystem().GetUI<HUDTotal>() != nullptr, true);
}

// After three hours away (the game in the background, its clock moving on) the offline reward
// is offered for the capped time; the player collects it, and no further tap or back key pays
// it again.
TEST_F(WindowRoad, AfterThreeHoursAwayTheOfflineRewardIsPaidOnce) {
  Launch();
  for (auto& [machine, slot] : Stage().SlotState) {
    static_cast<void>(machine);
    slot->SlotCount = 1;
    slot->SlotCountProperty.Set(1);
    slot->LevelProperty.Set(10);
  }
  Frames(60);
  Root().OnApplicationPause(true);
  session->AdvanceClockSeconds(3 * 3600);
  Root().OnApplicationPause(false);
  Frames(40);
  PopupOfflineReward* popup = Root().UISystem().GetUI<PopupOfflineReward>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen()) << "no offline reward after three hours";
  EXPECT_EQ(popup->offlineTime, 7200) << "held to the maximum";
  const engine::BigInteger offer = popup->RewardValue;
  ASSERT_GT(offer, engine::BigInteger(0));
  const screentest::Picture shot =
      widget_testing::ShootFloor(session->Runtime(), *ui, "window_offline_reward");
  ASSERT_TRUE(shot.Loaded());
  const auto* card = popup->Owner().FindChild("Panel/RewardCard")->GetComponent<engine::Image>();
  EXPECT_GT(shot.CountInk(*screentest::ScreenRectOf(*ui, *popup->RewardText), card->Color()), 40)
      << "the amount is drawn on its card";

  const engine::BigInteger before = Money();
  const engine::Vec2 collect = On(popup->closeBtn.Get());
  Click(collect);
  Click(collect);
  BackKey();
  Frames(60);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(Money() - before, offer);
  // A return a moment later offers nothing: the absence counts from the collection.
  Root().OnApplicationPause(true);
  session->AdvanceClockSeconds(5);
  Root().OnApplicationPause(false);
  Frames(40);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(Money() - before, offer);
}

}  // namespace
}  // namespace app
