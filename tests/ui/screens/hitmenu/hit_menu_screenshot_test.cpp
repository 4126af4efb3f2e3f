// The featured-dish popups as a player sees them, in English and in Japanese.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/slot_data.h"
#include "systems/main_food_system.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/hitmenu/item_hit_menu.h"
#include "ui/screens/hitmenu/popup_hit_menu.h"
#include "ui/screens/hitmenu/popup_hit_menu_stop.h"
#include "ui/screens/popup_screenshot.h"

namespace {

using popup_shot::ExpectCentredPanel;
using popup_shot::ExpectDrawn;
using popup_shot::ExpectTextInside;
using popup_shot::ImageAt;

// Pictures the dish choice and the stop question once per language and checks that their contents
// stay on the panel. SetUp fills the slots and the stage before Create and StartPlay, so both work
// on the prepared stage. The stop question also needs a featured dish, which its test selects
// before opening the popup. Expected background colours are read from the popup's own images or
// from the shared panel colour.
class HitMenuShot : public popup_shot::PopupShotTest {
 protected:
  void SetUp() override {
    PopupShotTest::SetUp();
    // Stage 3 with four of its five machines installed.
    Stage().SlotState.Clear();
    for (int machine = 1; machine <= 5; ++machine) {
      // Machine 2 gets 0 where the others get 1, which leaves four dishes to choose from.
      Stage().SlotState.Add(machine,
                            std::make_shared<SlotData>(machine, machine == 2 ? 0 : 1, 1, 3.0f, 1));
    }
    Stage().StageIdx = 3;
    boot.Root().MainFoodSystem().Create();
    ASSERT_NE(StartPlay(3), nullptr);
  }
};

TEST_P(HitMenuShot, TheChoiceShowsEachInstalledDishInsideThePanel) {
  PopupHitMenu* popup = OpenSettled<PopupHitMenu>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(Name("popup_hit_menu"));
  ASSERT_TRUE(shot.Loaded());
  const auto panel = ExpectCentredPanel(ui, shot, *popup);
  // The rows are compared with this rectangle below, and reading an empty optional would be
  // undefined.
  ASSERT_TRUE(panel.has_value());
  ExpectTextInside(ui, shot, *popup, "Panel/Header/Title",
                   ImageAt(*popup, "Panel/Header")->Color());
  ExpectTextInside(ui, shot, *popup, "Panel/Desc", popup_parts::kPanel);
  int shown = 0;
  // Only active rows are returned, so the closed machine's row takes no part in the checks.
  for (ItemHitMenu* row : popup->MenuRoot->GetComponentsInChildren<ItemHitMenu>()) {
    SCOPED_TRACE(row->Idx);
    ++shown;
    const auto box = screentest::ScreenRectOf(ui, *row->Icon);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(screentest::Within(*box, *panel));
    ExpectDrawn(ui, shot, *row->Icon, popup_parts::kPanel);
    const auto name = screentest::ScreenRectOf(ui, *row->Name);
    ASSERT_TRUE(name.has_value());
    EXPECT_TRUE(screentest::InkInside(shot, *name, popup_parts::kPanel)) << row->Name->String();
  }
  // Without this count the loop would also pass with no rows at all.
  EXPECT_EQ(shown, 4);
}

TEST_P(HitMenuShot, TheStopQuestionFitsItsPanel) {
  // Dish 3 belongs to an installed machine; only machine 2 is closed.
  boot.Root().MainFoodSystem().SelectMainFood(3);
  PopupHitMenuStop* popup = OpenSettled<PopupHitMenuStop>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(Name("popup_hit_menu_stop"));
  ASSERT_TRUE(shot.Loaded());
  ASSERT_TRUE(ExpectCentredPanel(ui, shot, *popup).has_value());
  ExpectTextInside(ui, shot, *popup, "Panel/Header/Title",
                   ImageAt(*popup, "Panel/Header")->Color());
  ExpectTextInside(ui, shot, *popup, "Panel/DescText", popup_parts::kPanel);
  ExpectTextInside(ui, shot, *popup, "Panel/CancelBtn/Label",
                   ImageAt(*popup, "Panel/CancelBtn")->Color());
  ExpectDrawn(ui, shot, *ImageAt(*popup, "Panel/Dish"), popup_parts::kPanel);
}

// Parameterized tests run only through an instantiation, here once per language, and the name
// function must give each case a distinct name.
INSTANTIATE_TEST_SUITE_P(Languages, HitMenuShot, popup_shot::EnglishAndJapanese(),
                         popup_shot::LanguageName);

}  // namespace
