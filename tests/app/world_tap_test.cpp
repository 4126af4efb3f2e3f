#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/input_bridge.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_router.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/widgets/floor_widgets.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "support/screen_picture.h"
#include "ui/framework/components/button_pressed.h"

namespace app {
namespace {

// The booted game with the window's input wiring: clicks go to the UI first, and what hits
// no UI goes through the camera to the floor.
class WindowTaps : public floor_testing::FloorSession {
 protected:
  void SetUp() override {
    FloorSession::SetUp();
    world.emplace(session->Runtime());
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
    input = std::make_unique<engine::InputRouter>(*ui);
    input->SetWorldListener(&relay);
  }
  void TearDown() override {
    input.reset();
    ui.reset();
    FloorSession::TearDown();
    world.reset();
  }
  void Click(engine::Vec2 windowPoint) {
    ui->SetWorldView(engine::World::MainCamera());
    input->BeginFrame();
    ForwardToInput(*input, engine::PointerDownEvent{windowPoint.x, windowPoint.y,
                                                    engine::PointerButton::Left});
    ForwardToInput(
        *input, engine::PointerUpEvent{windowPoint.x, windowPoint.y, engine::PointerButton::Left});
    Frames(2);
  }
  // The window point over a floor position.
  engine::Vec2 OnFloor(engine::Vec3 position) {
    const engine::Vec2 screen = engine::World::MainCamera()->WorldToScreen(position);
    return {screen.x, 1280.0f - screen.y};
  }
  // The window point in the middle of a drawn widget part.
  engine::Vec2 On(const engine::Graphic& graphic) {
    ui->SetWorldView(engine::World::MainCamera());
    const std::optional<engine::Rect> rect = screentest::ScreenRectOf(*ui, graphic);
    EXPECT_TRUE(rect.has_value());
    return rect ? rect->Center() : engine::Vec2{};
  }
  FloorWidgets& Widgets() { return *Floor().Owner().GetComponent<FloorWidgets>(); }

  std::optional<engine::World> world;
  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::InputRouter> input;
  WorldTapRelay relay;
};

TEST_F(WindowTaps, APlayerInstallsUnboxesAndLevelsTheFirstMachineByClicking) {
  Start(1);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  const engine::Vec2 machine = OnFloor(line.Slots.front()->Position);

  Click(machine);
  InGameOpenSlot* install = Widgets().OpenSlot();
  ASSERT_NE(install, nullptr);
  ASSERT_TRUE(install->Owner().ActiveSelf()) << "the tap on the machine line opened nothing";
  Click(On(*install->OpenBtn->Owner().GetComponent<engine::Image>()));
  EXPECT_EQ(line.OpenSlotCount, 1);
  ASSERT_TRUE(line.HasWaitingBox());

  Click(machine);  // out of the box
  EXPECT_FALSE(line.HasWaitingBox());
  Click(machine);  // the level panel
  InGameUpgradeUI* panel = Widgets().UpgradeUIOf(1);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Owner().ActiveSelf());
  Frames(20);  // the pop-in has ended

  SlotData& slot = *FloorData::SlotOf(1);
  const int level = slot.LevelProperty.Value();
  FloorData::User()->CurMode->Money().Set(panel->UpgradePrice);
  Click(On(*panel->UpgradeBtn->Owner().GetComponent<engine::Image>()));
  EXPECT_EQ(slot.LevelProperty.Value(), level + 1);
  EXPECT_EQ(FloorData::User()->CurMode->Money().Value(), engine::BigInteger(0));

  // A second click on its line closes it.
  Click(machine);
  Frames(30);
  EXPECT_FALSE(panel->Owner().ActiveSelf());
}

}  // namespace
}  // namespace app
