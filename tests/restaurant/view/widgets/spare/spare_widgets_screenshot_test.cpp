/*
 * Draws the spare floating widgets over the running first stage and checks by pixels that each one
 * shows up where it was put. Two pictures are taken, one with the widgets loaded but not yet shown
 * and one a second after they were all shown. For each widget the screen rects of its graphics are
 * joined into one box, and the pictures are compared inside that box. The order of loading gives
 * each widget both its grid place and its index in the list, which later casts rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "restaurant/view/widgets/spare/in_game_arrows.h"
#include "restaurant/view/widgets/spare/in_game_facility_ui.h"
#include "restaurant/view/widgets/spare/in_game_farm_widgets.h"
#include "restaurant/view/widgets/spare/in_game_line_marks.h"
#include "restaurant/view/widgets/spare/in_game_production.h"
#include "restaurant/view/widgets/spare/in_game_roulette_coin.h"
#include "restaurant/view/widgets/spare/in_game_store_money.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"

namespace {

using SpareWidgetShot = widget_testing::ShotFloor;

// Smallest rect around both. The size comes from the far edges: spans 10 to 30 and 25 to 40 give
// left 10 and width 30.
engine::Rect Bounds(const engine::Rect& a, const engine::Rect& b) {
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  return {left, top, std::max(a.XMax(), b.XMax()) - left, std::max(a.YMax(), b.YMax()) - top};
}

// Pixels of box that differ clearly between the two pictures.
int Changed(const screentest::Picture& before, const screentest::Picture& after,
            const engine::Rect& box) {
  // The box is cut to the picture, with right and bottom exclusive, so one wholly outside counts
  // 0. Only the second picture's size is checked, so both must be equally large.
  int changed = 0;
  const int right = std::min(after.Width(), static_cast<int>(box.XMax()));
  const int bottom = std::min(after.Height(), static_cast<int>(box.YMax()));
  for (int y = std::max(0, static_cast<int>(box.y)); y < bottom; ++y) {
    for (int x = std::max(0, static_cast<int>(box.x)); x < right; ++x) {
      changed += screentest::NearBytes(before.At(x, y), after.At(x, y), 24) ? 0 : 1;
    }
  }
  return changed;
}

// Each widget nobody opens yet, loaded and shown over the first stage on a grid of spots: each
// must be drawn where it stands, on screen, with ink of its own over the floor.
TEST_F(SpareWidgetShot, EachSpareWidgetIsDrawnOverTheFloorWhereItStands) {
  Start(1);
  Varnholt::UISystem& service = GameRoot::Instance()->UISystem();
  ui->SetWorldView(engine::World::MainCamera());  // screen spots through the floor's camera
  std::vector<InGameFloatingUI*> shown;
  std::vector<engine::SceneObject*> spots;
  // A failed ASSERT in here leaves just this lambda, so a null widget is missing from the list and
  // the size check further down stops the test.
  const auto place = [&](auto* widget) {
    ASSERT_NE(widget, nullptr);
    // The index gives column at % 3 and row at / 3: the fifth widget, at = 4, stands at x 360 and
    // y 410 from the top, which is flipped to 870 for ScreenToWorld.
    const int at = static_cast<int>(spots.size());
    engine::SceneObject& spot = session->Runtime().CreateObject("Spot");
    // Three columns over the middle of the screen.
    const engine::Vec2 screen{140.0f + 220.0f * static_cast<float>(at % 3),
                              260.0f + 150.0f * static_cast<float>(at / 3)};
    spot.SetPosition(ui->ScreenToWorld({screen.x, 1280.0f - screen.y}));
    spots.push_back(&spot);
    widget->Init(spot.GetHandle());
    shown.push_back(widget);
  };
  const auto load = [&](auto tag) {
    using T = typename decltype(tag)::type;
    service.LoadFloatingUI<T>([&](T* widget) { place(widget); });
  };
  // Keep this order: the casts below take the facility time at 8, the farm panel at 9 and the
  // store money at 11.
  load(std::type_identity<InGameMainMenu>{});
  load(std::type_identity<InGameNextSlotGuide>{});
  load(std::type_identity<InGameNextSlotGuideFeedback>{});
  load(std::type_identity<InGameSlotCondition>{});
  load(std::type_identity<InGameArrow>{});
  load(std::type_identity<InGameFocusArrow>{});
  load(std::type_identity<InGameFacilityAddUI>{});
  load(std::type_identity<InGameFacilityClickUI>{});
  load(std::type_identity<InGameFacilityTimeUI>{});
  load(std::type_identity<InGameFarmFacilityUI>{});
  load(std::type_identity<InGameRouletteCoin>{});
  load(std::type_identity<InGameStoreMoney>{});
  Frames(2);
  ASSERT_EQ(shown.size(), 12u);
  const screentest::Picture floor = Shoot("widget_spare_floor");
  ASSERT_TRUE(floor.Loaded());
  for (InGameFloatingUI* widget : shown) {
    widget->Show();
  }
  static_cast<InGameFacilityTimeUI*>(shown[8])->ShowAni(2.5f);
  static_cast<InGameFarmFacilityUI*>(shown[9])->UpdateLv(3, 0.6f);
  static_cast<InGameStoreMoney*>(shown[11])->UpdateValue(engine::BigInteger(1250));
  // Long enough for the time label's delayed pop, and short of the three seconds after which the
  // focus arrow switches itself off.
  Seconds(1.0f);
  const screentest::Picture picture = Shoot("widget_spare_widgets");
  ASSERT_TRUE(picture.Loaded());
  const engine::Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};
  for (InGameFloatingUI* widget : shown) {
    SCOPED_TRACE(widget->Owner().Parent()->Name());
    std::optional<engine::Rect> area;
    for (engine::Graphic* graphic : widget->Owner().GetComponentsInChildren<engine::Graphic>()) {
      // Graphics without a screen rect are passed over; the first one found starts the box and the
      // rest widen it.
      if (const auto r = screentest::ScreenRectOf(*ui, *graphic)) {
        area = area ? Bounds(*area, *r) : *r;
      }
    }
    ASSERT_TRUE(area.has_value()) << "nothing drawn";
    EXPECT_TRUE(screentest::Within(*area, screen));
    EXPECT_GT(Changed(floor, picture, *area), 30);
  }
}

}  // namespace
