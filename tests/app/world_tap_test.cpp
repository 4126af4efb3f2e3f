/*
 * Plays a machine's first purchases through real window clicks, from opening its slot to raising
 * its level. The fixture joins a booted floor session with the window's input wiring, so a click
 * reaches the UI first and falls through to the floor when no UI is hit. The same floor point is
 * clicked again and again, and what it does depends on the state the previous click left, so the
 * steps of the test cannot be reordered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/window_input.h"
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

// The booted game with the window's world and input wiring.
class WindowTaps : public floor_testing::FloorSession, public window_testing::WindowInput {
 protected:
  // The world and the input are both built on the session's runtime, so the session has to exist
  // first.
  void SetUp() override {
    FloorSession::SetUp();
    world.emplace(session->Runtime());
    AttachInput(*session);
  }
  // Input is detached while the session it points to still lives; the world is released last,
  // after the session has been torn down.
  void TearDown() override {
    DetachInput();
    FloorSession::TearDown();
    world.reset();
  }
  FloorWidgets& Widgets() { return *Floor().Owner().GetComponent<FloorWidgets>(); }

  std::optional<engine::World> world;
};

TEST_F(WindowTaps, APlayerInstallsUnboxesAndLevelsTheFirstMachineByClicking) {
  Start(1);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  // Taken once and reused for every click on the line.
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
  // The button's place is read from its drawn rectangle, so the panel should have stopped moving
  // before the click is aimed.
  Frames(20);  // the pop-in has ended

  SlotData& slot = *FloorData::SlotOf(1);
  const int level = slot.LevelProperty.Value();
  // The player gets exactly the price, so a balance of zero afterwards shows that the full price
  // was charged and nothing more.
  FloorData::User()->CurMode->Money().Set(panel->UpgradePrice);
  Click(On(*panel->UpgradeBtn->Owner().GetComponent<engine::Image>()));
  EXPECT_EQ(slot.LevelProperty.Value(), level + 1);
  EXPECT_EQ(FloorData::User()->CurMode->Money().Value(), engine::BigInteger(0));

  // A second click on its line closes it.
  Click(machine);
  // Closing takes some frames, and the panel stays active until they have passed.
  Frames(30);
  EXPECT_FALSE(panel->Owner().ActiveSelf());
}

}  // namespace
}  // namespace app
