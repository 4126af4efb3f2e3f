// What a player sees of a tutorial: the dim with its hole and the speech box, and the first-stage
// guide's hole over the first machine line. The shots land in the build folder.

#include <gtest/gtest.h>

#include <string>

#include "app/tutorial_floor.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "tutorial/steps/tutorial_focus_steps.h"
#include "tutorial/ui/page_play_guide.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_system.h"

namespace {

using tutorial_testing::TutorialFloor;

// Mean brightness of a box of the picture (y down).
double Brightness(const screentest::Picture& shot, const engine::Rect& box) {
  double sum = 0.0;
  int count = 0;
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y) {
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x) {
      const auto c = shot.At(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
      ++count;
    }
  }
  return count == 0 ? 0.0 : sum / count;
}

// A box of screen pixels (y up) as picture pixels (y down).
engine::Rect InPicture(const engine::Rect& screen) {
  return engine::FlipY(screen, 1280.0f);
}

class TutorialShots : public TutorialFloor {};

TEST_F(TutorialShots, AMaskedStepWithSpeechDimsAllButTheHoleAndTypesItsText) {
  Start(2);
  Seconds(1.0f);
  UseScenario("Tutorial_EventMap", R"({"tutoNum": 8, "skipButton": true, "steps": [
      {"kind": "TutorialEntityFocus", "maskTrans": "Mask", "id": "HUD_UpgradeBtn"},
      {"kind": "TutorialEntityConversation", "context": "SpeechText",
       "npcTextKey": "str_tutorial_2_1", "active": ["Speech", "SkipBtn"]}]})");
  Tutorials().StartTutorial(TutorialSystem::Tuto_EventMap, true);
  ASSERT_TRUE(WaitRunning());
  Seconds(3.0f);  // typed out
  TutorialMap* map = Tutorials().RunningMap();
  ASSERT_NE(map, nullptr);
  auto* speech = dynamic_cast<TutorialEntityConversation*>(map->curEntity.Get());
  ASSERT_NE(speech, nullptr);
  EXPECT_EQ(speech->context->String(), UiTables::Text("str_tutorial_2_1"));
  const screentest::Picture shot =
      widget_testing::ShootFloor(session->Runtime(), *ui, "tutorial_masked_speech");
  ASSERT_TRUE(shot.Loaded());

  // The hole over the upgrades button is as bright as the button; the floor around is dimmed.
  engine::SceneObject* mask = map->Owner().FindChild("Mask");
  ASSERT_NE(mask, nullptr);
  const engine::Rect hole =
      screentest::Inset(*screentest::ScreenRectOf(*ui, *mask->GetComponent<engine::Image>()), 8.0f);
  const engine::Rect dimmed{40.0f, 560.0f, 120.0f, 120.0f};
  EXPECT_GT(Brightness(shot, hole), Brightness(shot, dimmed) + 30.0)
      << "hole " << hole.x << "," << hole.y << " " << hole.width << "x" << hole.height;
  // The speech box stands in its panel colour clear of the hole, with the text inside it.
  const auto* inner = map->Owner().FindChild("Speech/Inner")->GetComponent<engine::Image>();
  const engine::Rect panel = *screentest::ScreenRectOf(*ui, *inner);
  EXPECT_GT(shot.ShareNear(inner->Color(), screentest::Inset(panel, 6.0f), 6), 0.5);
  const auto* text = map->Owner().FindChild("Speech/SpeechText")->GetComponent<engine::Text>();
  EXPECT_GT(shot.CountInk(*screentest::ScreenRectOf(*ui, *text), inner->Color()), 200);
}

TEST_F(TutorialShots, TheGuidesHoleStandsOverTheFirstMachineLine) {
  Start(1);
  Seconds(1.0f);
  tutorial_testing::BringBackTheGuide(session->Runtime().GetAssets());
  PlayGuideStartOpener()({}, {});
  Seconds(0.5f);
  PagePlayGuide* guide = GameRoot::Instance()->UISystem().GetUI<PagePlayGuide>();
  ASSERT_NE(guide, nullptr);
  for (int i = 0; i < 300 && (guide->bWait || !guide->target); ++i) {
    Frames(1);
  }
  ASSERT_EQ(guide->curActionIdx, 1);
  Seconds(0.3f);
  const screentest::Picture shot =
      widget_testing::ShootFloor(session->Runtime(), *ui, "tutorial_play_guide");
  ASSERT_TRUE(shot.Loaded());
  const engine::Rect hole = screentest::Inset(InPicture(guide->ClickAble), 6.0f);
  const engine::Rect dimmed{560.0f, 1000.0f, 100.0f, 100.0f};
  EXPECT_GT(Brightness(shot, hole), Brightness(shot, dimmed) + 30.0)
      << "hole " << hole.x << "," << hole.y << " " << hole.width << "x" << hole.height;
}

}  // namespace
