// A player on the first stage, clicking in the window: the HUD's Upgrades button opens the
// stage upgrades and one is bought; the Ability button opens the abilities and one is bought
// with gems. Every click goes through the window's input wiring to the UI.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_router.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/abilities/item_ability.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace app {
namespace {

class UpgradePopupsInTheWindow : public widget_testing::WidgetFloor,
                                 public window_testing::WindowInput {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    AttachInput(*session);
  }
  void TearDown() override {
    DetachInput();
    WidgetFloor::TearDown();
  }
  HUDTotal& Hud() {
    HUDTotal* hud = GameRoot::Instance()->UISystem().GetUI<HUDTotal>();
    EXPECT_NE(hud, nullptr);
    return *hud;
  }
  template <class T>
  T* Screen() {
    return GameRoot::Instance()->UISystem().GetUI<T>();
  }
};

TEST_F(UpgradePopupsInTheWindow, APlayerBuysAStageUpgradeAndAnAbilityByClicking) {
  Start(1);
  Seconds(1.0f);
  const auto* upgrades = Tables().GetTable<Varnholt::StageUpgrade>();
  const engine::BigInteger price = upgrades->GetData(1, 1)->cost();
  SetMoney(price);
  const int guests = User().CurMode->GetStageData().GuestCount;

  Click(On(Hud().UpgradeBtn->Owner()));
  Seconds(1.0f);  // the pop-in, and the rows bound
  PopupUpgrades* popup = Screen<PopupUpgrades>();
  ASSERT_NE(popup, nullptr) << "the Upgrades button opened nothing";
  ASSERT_TRUE(popup->IsOpen());
  engine::SceneObject* buy = popup->GetItem(1);
  ASSERT_NE(buy, nullptr);
  Click(On(*buy));
  EXPECT_EQ(Money(), engine::BigInteger(0));
  ASSERT_EQ(User().CurMode->UpdatedData().Count(), 1u);
  EXPECT_EQ(*User().CurMode->UpdatedData().begin(), 1);
  EXPECT_EQ(User().CurMode->GetStageData().GuestCount,
            guests + upgrades->GetData(1, 1)->ability_value());
  // A second click where the row was buys nothing more: the next row there costs more.
  Click(On(*buy));
  EXPECT_EQ(User().CurMode->UpdatedData().Count(), 1u);

  // A quick drag up the list flings it toward its last rows, refilled into the recycled slots.
  const engine::Vec2 from = On(popup->Scroll->Owner());
  Drag(from, {from.x, from.y - 600.0f});
  Seconds(1.0f);
  EXPECT_GT(popup->Scroll->Content()->AnchoredPosition().y, 300.0f);
  const auto* rows = Tables().GetTable<Varnholt::StageUpgrade>();
  int last = 0;
  for (const auto& row : rows->DataList()) {
    last = row.stage() == 1 ? std::max(last, row.order()) : last;
  }
  engine::SceneObject* later = popup->GetItem(last);
  ASSERT_NE(later, nullptr) << "the rows further down were never filled in";
  const auto laterBox = screentest::ScreenRectOf(*ui, *later->GetComponent<engine::Image>());
  const auto listBox =
      screentest::ScreenRectOf(*ui, *popup->Scroll->Owner().GetComponent<engine::Image>());
  ASSERT_TRUE(laterBox && listBox);
  EXPECT_LT(laterBox->y, listBox->YMax()) << "the last row is in view";
  EXPECT_GT(laterBox->y, listBox->y);

  Click(On(popup->closeBtn->Owner()));
  Seconds(1.0f);
  EXPECT_FALSE(popup->Owner().ActiveSelf());

  const auto* abilities = Tables().GetTable<Varnholt::AbilityInfo>();
  const int cost = abilities->GetData(1)->unlock_cost();
  User().Cash.Set(cost);
  User().SyncHUDCurrency(-1);
  Click(On(Hud().AbilityItemBtn->Owner()));
  Seconds(1.0f);
  PopupAbility* abilityPopup = Screen<PopupAbility>();
  ASSERT_NE(abilityPopup, nullptr) << "the Ability button opened nothing";
  ASSERT_TRUE(abilityPopup->IsOpen());
  engine::SceneObject& content = abilityPopup->Scroll->Content()->Owner();
  ItemAbility* first = content.Child(0).GetComponent<ItemAbility>();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->AbilityIdx, 1);
  Click(On(first->Btn->Owner()));
  EXPECT_EQ(User().Cash.Value(), 0);
  ASSERT_EQ(User().AbilityData.Count(), 1u);
  EXPECT_EQ((*User().AbilityData.begin())->Idx, 1);
  EXPECT_EQ((*User().AbilityData.begin())->LevelProperty.Value(), 1);

  // What the player sees now: the abilities popup over the floor, the bought row levelled.
  const screentest::Picture shot =
      widget_testing::ShootFloor(session->Runtime(), *ui, "window_ability_bought");
  ASSERT_TRUE(shot.Loaded());
  const auto level = screentest::ScreenRectOf(*ui, *first->LevelText.Get());
  ASSERT_TRUE(level.has_value());
  EXPECT_TRUE(screentest::InkInside(shot, *level,
                                    first->Owner().GetComponent<engine::Image>()->Color(),
                                    screentest::kRight | screentest::kTop | screentest::kBottom));
}

}  // namespace
}  // namespace app
