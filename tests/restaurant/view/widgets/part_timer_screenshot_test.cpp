#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "playerdata/game_type.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "systems/event_system.h"

namespace {

constexpr int kEventStage = 10001;
// The part-time bar's fill, as its art draws it.
constexpr engine::Color kBarGold = engine::Color::FromBytes(245, 184, 46);

// An event stage as the window draws it: the floor through its camera, the widgets over it.
class PartTimerShot : public widget_testing::ShotFloor {
 protected:
  bool EnterEvent() {
    // A player who has seen the event's tutorial: the picture is of the floor.
    GameRoot::Instance()->UserData().Tutorial.push_back("7");
    GameRoot::Instance()->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    Frames(10);
    return session->WaitForFloor() && session->StartStage(kEventStage) && (Frames(2), true);
  }
};

// A part-timer hired by an ad carries its gold bar over it, a third of its time gone; the next
// offer cat stands at the event spot with its notice over it.
TEST_F(PartTimerShot, TheHiredPartTimerShowsItsBarAndTheNextOfferItsNotice) {
  ASSERT_TRUE(EnterEvent());
  Varnholt::EventSystem& events = GameRoot::Instance()->EventSystem();
  events.EventStaffProperty.Set(true);
  IStaff* hired = Floor().EventStaffObj;
  ASSERT_NE(hired, nullptr);
  Floor().AddEventStaff(true);
  Frames(2);
  IStaff* offer = Floor().EventStaffObj;
  ASSERT_NE(offer, nullptr) << "room for more: the next offer cat comes";
  session->AdvanceClockSeconds(events.event_rapidcat_ad_activetime / 3);
  Seconds(1.0f);  // the bar has come and popped in
  // The next offer shows (as at the end of its cooldown) until the event's next second.
  events.EventStaffProperty.Set(true);
  Seconds(0.3f);

  InGameRapidProgress* bar = Widgets().RapidProgressOf(*hired);
  InGameRapidCatUI* notice = Widgets().OfferNoticeOf(*offer);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(notice, nullptr);
  const screentest::Picture picture = Shoot("event_part_timer_bar");
  ASSERT_TRUE(picture.Loaded());

  const engine::Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};
  const engine::Graphic* fill =
      bar->progress->Owner().FindChild("Fill")->GetComponent<engine::Image>();
  ASSERT_NE(fill, nullptr);
  const std::optional<engine::Rect> fillRect = screentest::ScreenRectOf(*ui, *fill);
  ASSERT_TRUE(fillRect.has_value());
  EXPECT_TRUE(screentest::Within(*fillRect, screen));
  EXPECT_GT(picture.ShareNear(kBarGold, *fillRect, 8), 0.6) << "the bar's gold shows";
  const std::optional<engine::Rect> noticeRect = screentest::ScreenRectOf(*ui, *notice->notiBG);
  ASSERT_TRUE(noticeRect.has_value());
  EXPECT_TRUE(screentest::Within(*noticeRect, screen));
  EXPECT_GT(picture.CountInk(*noticeRect, widget_testing::kShotClear), 40) << "the notice is drawn";
}

}  // namespace
