// The abilities popup as a player sees it over the running game, in English and in Japanese:
// owned rows with their level, value and price, the maximum mark, and locked rows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/ability_data.h"
#include "support/screen_picture.h"
#include "ui/screens/abilities/ability_rows.h"
#include "ui/screens/abilities/item_ability.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/popup_screenshot.h"

namespace {

using screentest::InkInside;
using screentest::Shows;
using screentest::Within;

// Draws the abilities popup over a running game and checks the picture against the boxes and
// colours of the live objects. Owned abilities and gems are set first, then play starts, the HUD
// button is invoked and the screen settles before the one picture is taken. Every later check
// reads that picture together with the popup's objects, so nothing may change the popup after the
// shot. The same body runs once for each language parameter.
class PopupAbilityScreenshotTest : public popup_shot::PopupShotTest {
 protected:
  void Own(int idx, int level) { ability_testing::Own(User(), idx, level); }
  static ItemAbility* Row(PopupAbility& popup, int idx) { return ability_testing::Row(popup, idx); }
};

TEST_P(PopupAbilityScreenshotTest, RowsShowTheirLevelValueAndPriceInsideTheirBoxes) {
  Own(1, 3);
  Own(2, 1);
  Own(3, 10);  // its maximum
  User().Cash.Set(120);
  User().SyncHUDCurrency(-1);
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  hud->AbilityItemBtn->OnClick().Invoke();
  Settle();
  PopupAbility* popup = boot.Root().UISystem().GetUI<PopupAbility>();
  ASSERT_NE(popup, nullptr);
  // The language's name is part of the picture's name, which keeps the runs apart.
  const screentest::Picture shot = Shoot(std::string("popup_ability_") + GetParam().name);
  ASSERT_TRUE(shot.Loaded());

  const engine::SceneObject& root = popup->Owner();
  const engine::Image* dimmer = ImageOf(root.FindChild("Dimmer"));
  const engine::Image* header = ImageOf(root.FindChild("Panel/Header"));
  const auto panel = Place(ImageOf(root.FindChild("Panel")));
  const auto headerBox = Place(header);
  const auto listBox = Place(ImageOf(root.FindChild("Panel/Scroll")));
  // The places are dereferenced from here on, so a missing object has to end the test at this
  // line.
  ASSERT_TRUE(dimmer && header && panel && headerBox && listBox);
  EXPECT_NEAR(panel->Center().x, 360.0f, 1.0f);
  EXPECT_NEAR(panel->Center().y, 640.0f, 1.0f);
  // The expected colour is worked out from the dimmer's own colour laid over kFloor, so a restyled
  // dimmer needs no change here.
  const engine::Color dimmed = screentest::Over(dimmer->Color(), kFloor);
  // The box is given as x, y, width and height: starting at 0 with a width of panel->x, it ends
  // exactly at the panel's left edge.
  EXPECT_TRUE(Shows(shot, {0.0f, 420.0f, panel->x, 480.0f}, dimmed)) << "left of the panel";
  EXPECT_TRUE(Within(*listBox, *panel));
  EXPECT_LE(headerBox->YMax(), listBox->y + 1.0f);
  // The box leaves out 100 at each side of the panel: a panel 600 wide would be checked over its
  // middle 400.
  EXPECT_TRUE(InkInside(shot,
                        {panel->x + 100.0f, headerBox->y, panel->width - 200.0f, headerBox->height},
                        header->Color()));

  // Used for the level, description and value, whose left side is not asked about; the price
  // further down is checked without this mask.
  const unsigned notLeft = screentest::kRight | screentest::kTop | screentest::kBottom;
  // Owned and below the maximum: level, description and value, and the price on the button.
  for (const int idx : {1, 2}) {
    SCOPED_TRACE(idx);
    ItemAbility* row = Row(*popup, idx);
    ASSERT_NE(row, nullptr);
    const engine::Image* surface = ImageOf(&row->Owner());
    const auto rowBox = Place(surface);
    const auto level = Place(row->LevelText.Get());
    const auto desc = Place(row->DescText.Get());
    const auto value = Place(row->ValueText.Get());
    const auto button = Place(ImageOf(&row->Btn->Owner()));
    const auto price = Place(row->PriceText.Get());
    const auto icon = Place(row->Icon.Get());
    ASSERT_TRUE(rowBox && level && desc && value && button && price && icon);
    EXPECT_TRUE(Within(*rowBox, *listBox));
    EXPECT_TRUE(Within(*button, *rowBox));
    EXPECT_TRUE(InkInside(shot, *level, surface->Color(), notLeft));
    EXPECT_TRUE(InkInside(shot, *desc, surface->Color(), notLeft));
    EXPECT_TRUE(InkInside(shot, *value, surface->Color(), notLeft));
    EXPECT_TRUE(InkInside(shot, *price, ImageOf(&row->Btn->Owner())->Color()));
    // A patch of 8 by 8, set 2 in from the button's corner, must show the button's own colour.
    EXPECT_TRUE(Shows(shot, {button->x + 2.0f, button->y + 2.0f, 8.0f, 8.0f},
                      ImageOf(&row->Btn->Owner())->Color()));
    // Ink is counted against the row's surface colour, so an icon that was never drawn would stay
    // under the threshold.
    EXPECT_GT(shot.CountInk(*icon, surface->Color()), 1500) << "the ability's drawing";
    EXPECT_FALSE(row->LockObj->ActiveSelf());
  }
  // At the maximum: the mark in place of the button.
  ItemAbility* maxed = Row(*popup, 3);
  ASSERT_NE(maxed, nullptr);
  EXPECT_FALSE(maxed->Btn->Owner().ActiveSelf());
  const auto mark = Place(maxed->MaxObj->GetComponent<engine::Text>());
  ASSERT_TRUE(mark);
  EXPECT_TRUE(InkInside(shot, *mark, ImageOf(&maxed->Owner())->Color()));
  // Not owned: the lock over the silhouette; its button once the one before is owned.
  ItemAbility* next = Row(*popup, 4);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->LockObj->ActiveSelf());
  // Ability 3 is owned, so 4 is the next link of the chain and can already be bought.
  EXPECT_TRUE(next->Btn->Owner().ActiveSelf());
  EXPECT_FALSE(next->LevelText->Owner().ActiveSelf());
  const auto lockedIcon = Place(next->SilhouetteIcon.Get());
  ASSERT_TRUE(lockedIcon);
  // Same threshold as for the owned icons, here for the silhouette.
  EXPECT_GT(shot.CountInk(*lockedIcon, ImageOf(&next->Owner())->Color()), 1500);
  ItemAbility* locked = Row(*popup, 5);
  ASSERT_NE(locked, nullptr);
  // Ability 4 is not owned yet, so 5 offers no button.
  EXPECT_FALSE(locked->Btn->Owner().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupAbilityScreenshotTest, popup_shot::EnglishAndJapanese(),
                         popup_shot::LanguageName);

}  // namespace
