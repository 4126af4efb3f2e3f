// The HUD over a drawn floor: what its buttons do to the floor's widgets and the machine line's
// pointer arrow, through the booted game as the window runs it.

#include <gtest/gtest.h>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/world/ortho_camera.h"
#include "masterdata/event_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/event_data.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/camera/floor_camera.h"
#include "restaurant/view/floor_view.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "systems/event_system.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/hud_total.h"

namespace {

using widget_testing::WidgetFloor;

class HudOverFloorTest : public WidgetFloor {
 protected:
  HUDTotal* Hud() { return GameRoot::Instance()->UISystem().GetUI<HUDTotal>(); }
  static bool Up(const engine::Handle<engine::SceneObject>& object) {
    return object && object->ActiveSelf();
  }
  // The box of the floor's used places (desks, machines, counters, lanes) on the 720 x 1280
  // screen (y up) as the world camera shows it.
  engine::Rect UsedOnScreen() {
    const engine::CameraComponent* camera = engine::World::MainCamera();
    EXPECT_NE(camera, nullptr);
    const engine::Rect used = FloorView::UsedArea(Floor().Layout);
    const engine::Vec2 low = camera->Camera().WorldToScreen({used.x, used.y});
    const engine::Vec2 high = camera->Camera().WorldToScreen({used.XMax(), used.YMax()});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  // A floor whose places fit at a size where cats read well is framed whole between the bands;
  // a larger one starts at that size with its kitchen and desks in the middle of the band, the
  // rest a drag away.
  void ExpectFloorBetweenTheBands(bool eventPlay) {
    constexpr float kSlack = 0.5f;
    const engine::Rect used = UsedOnScreen();
    const float freeHeight =
        HudLayout::kReferenceHeight - HudLayout::TopBand(eventPlay) - HudLayout::kBottomBand;
    const engine::CameraComponent* camera = engine::World::MainCamera();
    const float ppu = HudLayout::kReferenceHeight / (2.0f * camera->Camera().OrthographicSize());
    EXPECT_GE(ppu * FloorCamera::kCatHeightCells * Floor().Layout.cellSize, 56.0f);
    const bool whole =
        used.y >= HudLayout::kBottomBand - kSlack &&
        used.YMax() <= HudLayout::kReferenceHeight - HudLayout::TopBand(eventPlay) + kSlack &&
        used.x >= -kSlack && used.XMax() <= HudLayout::kReferenceWidth + kSlack;
    if (whole) {
      // And it is not shrunk more than the bands ask: it fills the free part one way or the other.
      EXPECT_TRUE(used.height > 0.8f * freeHeight || used.width > 0.9f * HudLayout::kReferenceWidth)
          << used.width << " x " << used.height;
      return;
    }
    const engine::Vec2 core =
        camera->Camera().WorldToScreen(FloorCamera::KitchenAndDesks(Floor().Layout).Center());
    EXPECT_GE(core.y, HudLayout::kBottomBand);
    EXPECT_LE(core.y, HudLayout::kReferenceHeight - HudLayout::TopBand(eventPlay));
    EXPECT_GE(core.x, 0.0f);
    EXPECT_LE(core.x, HudLayout::kReferenceWidth);
  }
};

TEST_F(HudOverFloorTest, EveryFloorIsFramedBetweenTheHudsBands) {
  // The first floor (framed whole), a taller one and the widest one.
  for (const int stage : {1, 2, 21}) {
    SCOPED_TRACE(stage);
    Start(stage);
    ExpectFloorBetweenTheBands(false);
  }
}

TEST_F(HudOverFloorTest, TheUpgradeButtonPutsTheInstallOfferAway) {
  Start(1);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  line.ClickSlot();
  InGameOpenSlot* panel = Widgets().OpenSlot();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Owner().ActiveSelf());
  ASSERT_FALSE(panel->isHide);
  HUDTotal* hud = Hud();
  ASSERT_NE(hud, nullptr);
  hud->OnClickUpgrade();
  EXPECT_TRUE(panel->isHide);
  Seconds(1.0f);
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  // The popup it opens is not built yet: no screen was left locking the input.
  const Varnholt::UISystem& ui = GameRoot::Instance()->UISystem();
  EXPECT_FALSE(ui.LockScreen && ui.LockScreen->ActiveSelf());
}

TEST_F(HudOverFloorTest, ALinesArrowShowsForThreeSecondsFromTheLastRequestAndATapTakesItAway) {
  Start(1);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  ASSERT_TRUE(line.NaviArrow);
  EXPECT_FALSE(Up(line.NaviArrow));
  EXPECT_EQ(line.ArrowTrans(), line.NaviArrow->Position());

  line.ShowArrowNavi();
  EXPECT_TRUE(Up(line.NaviArrow));
  Seconds(2.0f);
  line.ShowArrowNavi();  // restarts the time
  Seconds(2.0f);
  EXPECT_TRUE(Up(line.NaviArrow));
  Seconds(1.2f);
  EXPECT_FALSE(Up(line.NaviArrow));

  line.ShowArrowNavi();
  line.ClickSlot();
  EXPECT_FALSE(Up(line.NaviArrow));
  Seconds(0.5f);
  line.ShowArrowNavi();  // the killed timer no longer hides a new showing early
  Seconds(2.8f);
  EXPECT_TRUE(Up(line.NaviArrow));
}

TEST_F(HudOverFloorTest, TheMissionPointerShowsTheArrowOfTheMissionsMachine) {
  GameRoot& root = *GameRoot::Instance();
  root.InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  Frames(10);
  ASSERT_TRUE(session->WaitForFloor());
  Frames(2);
  ASSERT_EQ(root.CurGameType, GameType::Event);
  ExpectFloorBetweenTheBands(true);  // under the mission strip
  // The first mission of the theme that names a machine.
  const int theme = root.EventSystem().CurOpenedEventTheme;
  int order = -1;
  int machine = 0;
  for (const auto& row :
       Varnholt::Tables::Instance()->GetTable<Varnholt::EventMission>()->DataList()) {
    if (row.theme() == theme && row.mission_target() > 0 &&
        row.mission_target() <= static_cast<int>(Floor().SlotList.size())) {
      order = row.order() - 1;
      machine = row.mission_target();
      break;
    }
  }
  ASSERT_GE(order, 0) << "no mission of theme " << theme << " names a machine of this floor";
  root.UserData().userEventData.MissionOrderProperty.Set(order);
  HUDTotal* hud = Hud();
  ASSERT_NE(hud, nullptr);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(machine - 1);
  ASSERT_FALSE(Up(line.NaviArrow));
  hud->OnClickMissionNavi();
  EXPECT_TRUE(Up(line.NaviArrow));
  // The view moved to it: the arrow stands in the window.
  Frames(1);
  const engine::Vec2 arrow =
      engine::World::MainCamera()->Camera().WorldToScreen(line.ArrowTrans().XY());
  EXPECT_TRUE(arrow.x >= 0.0f && arrow.x <= HudLayout::kReferenceWidth && arrow.y >= 0.0f &&
              arrow.y <= HudLayout::kReferenceHeight);
  for (const auto& other : Floor().SlotList) {
    if (other.get() != &line) {
      EXPECT_FALSE(Up(other->NaviArrow));
    }
  }
  Seconds(3.5f);
  EXPECT_FALSE(Up(line.NaviArrow));
}

}  // namespace
