#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/widgets/floor_widgets.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"

namespace widget_testing {

// The booted game on a fresh stage as the window runs it (the floor's widgets come with the
// world the window makes), with the steps a player takes on them.
class WidgetFloor : public floor_testing::FloorSession {
 protected:
  void SetUp() override {
    FloorSession::SetUp();
    world.emplace(session->Runtime());
  }
  void TearDown() override {
    FloorSession::TearDown();
    world.reset();
  }
  void Seconds(float seconds) {
    Frames(static_cast<int>(std::ceil(seconds * HeadlessFloor::kFramesPerSecond)));
  }
  FloorWidgets& Widgets() { return *Floor().Owner().GetComponent<FloorWidgets>(); }
  UserDataSystem& User() { return *FloorData::User(); }
  const Varnholt::Tables& Tables() { return *FloorData::Tables(); }
  SlotData& Slot(int machine) { return *FloorData::SlotOf(machine); }
  engine::BigInteger Money() { return User().CurMode->Money().Value(); }
  // The balance and the HUD's copy of it, as a credit with its HUD refresh leaves them.
  void SetMoney(const engine::BigInteger& money) {
    User().CurMode->Money().Set(money);
    User().SyncHUDCurrency(-1);
  }
  engine::BigInteger InstallPrice(int machine) {
    return *Varnholt::StageMachineExtention::GetInstallPrice(
        *Tables().GetTable<Varnholt::StageMachine>(), Floor().StageIdx, machine);
  }

  // Machine 1 installed through its panel, out of its box, its panel loaded.
  void OpenFirstMachine() {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
    line.ClickSlot();
    ASSERT_NE(Widgets().OpenSlot(), nullptr);
    Widgets().OpenSlot()->OnClickBtn();
    Frames(2);
    ASSERT_TRUE(line.HasWaitingBox());
    line.ClickSlot();
    ASSERT_FALSE(line.HasWaitingBox());
    Frames(2);
    ASSERT_NE(Widgets().UpgradeUIOf(1), nullptr);
  }

  // The machine's panel, opened by a tap on its line.
  InGameUpgradeUI& ShownPanel(int machine) {
    InGameUpgradeUI* panel = Widgets().UpgradeUIOf(machine);
    EXPECT_NE(panel, nullptr);
    if (!panel->Owner().ActiveSelf() || panel->isHide) {
      Floor().GetSlotGroup(machine - 1)->ClickSlot();
    }
    EXPECT_TRUE(panel->Owner().ActiveSelf());
    return *panel;
  }

  std::optional<engine::World> world;
};

}  // namespace widget_testing
