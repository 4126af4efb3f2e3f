// The rapid cat on offer in event play, tapped in the window: the tap on the cat opens its offer
// popup, and while no offer runs a tap there opens nothing. Every step is a click through the
// window's input wiring.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/event_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/boxes/floor_boxes.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "systems/event_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/event/popup_rapid_cat.h"

namespace app {
namespace {

constexpr int kEventStage = 10001;

class PartTimerInTheWindow : public widget_testing::WidgetFloor,
                             public window_testing::WindowInput {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WidgetFloor::SetUp();
    AttachInput(*session);
  }
  void TearDown() override {
    DetachInput();
    WidgetFloor::TearDown();
  }
  FloorBoxes& Boxes() { return *Floor().Owner().GetComponent<FloorBoxes>(); }
  PopupRapidCat* OpenPopup() {
    PopupRapidCat* popup = GameRoot::Instance()->UISystem().GetUI<PopupRapidCat>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  // Event play on its first stage, with the rapid cat offered, for a player who has been
  // through the event's guide.
  IStaff* OfferedCat() {
    GameRoot::Instance()->UserData().Tutorial.push_back("7");
    GameRoot::Instance()->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    Frames(10);
    EXPECT_TRUE(session->WaitForFloor());
    EXPECT_TRUE(session->StartStage(kEventStage));
    // The stage loads under its cover, which takes every tap until it has gone.
    GameRoot& root = *GameRoot::Instance();
    for (int frame = 0;
         frame < 10 * HeadlessFloor::kFramesPerSecond &&
         (root.SeasonalLoading->Owner().ActiveSelf() || root.Loading->Owner().ActiveSelf());
         ++frame) {
      Frames(1);
    }
    EXPECT_FALSE(root.SeasonalLoading->Owner().ActiveSelf());
    // The offer comes due now; the event's second tick raises it.
    root.UserData().userEventData.EventStaffShowTime = TimeSystem::GetCurTime();
    for (int frame = 0; frame < 3 * HeadlessFloor::kFramesPerSecond &&
                        !root.EventSystem().EventStaffProperty.Value();
         ++frame) {
      Frames(1);
    }
    EXPECT_TRUE(root.EventSystem().EventStaffProperty.Value()) << "no offer came";
    Frames(2);
    return Floor().EventStaffObj;
  }
};

TEST_F(PartTimerInTheWindow, ATapOnTheOfferedCatOpensItsOffer) {
  IStaff* offer = OfferedCat();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(offer->Visible);
  engine::SceneObject* tap = Boxes().OfferTapOf(*offer);
  ASSERT_NE(tap, nullptr);
  ASSERT_EQ(OpenPopup(), nullptr);

  Click(OnFloor(tap->Position()));
  Frames(20);
  PopupRapidCat* popup = OpenPopup();
  ASSERT_NE(popup, nullptr) << "the tap on the cat opened no offer";

  EXPECT_FALSE(popup->StaffCountText->String().empty()) << "it tells its terms";
}

// While no offer runs the cat is out of sight, and a tap where it stood opens nothing.
TEST_F(PartTimerInTheWindow, NoOfferNoPopup) {
  IStaff* offer = OfferedCat();
  ASSERT_NE(offer, nullptr);
  const engine::Vec2 at = OnFloor(offer->position + engine::Vec3{0.0f, 0.5f, 0.0f});
  // Hired elsewhere meanwhile: the offer is off until the next one comes due.
  Floor().AddEventStaff(true);
  Frames(2);
  ASSERT_FALSE(GameRoot::Instance()->EventSystem().EventStaffProperty.Value());
  Click(at);
  Frames(20);
  EXPECT_EQ(OpenPopup(), nullptr);
}

}  // namespace
}  // namespace app
