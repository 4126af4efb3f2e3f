// The settings and review popups as a player sees them, in English and in Japanese.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "engine/ui/widgets/toggle.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/options/popup_review.h"
#include "ui/screens/popup_screenshot.h"

namespace {

using popup_shot::ExpectCentredPanel;
using popup_shot::ExpectDrawn;
using popup_shot::ExpectTextInside;
using popup_shot::ImageAt;

using OptionScreensShot = popup_shot::PopupShotTest;

// Every row is held against colours and boxes read from the live layout, so moving or recolouring
// a part needs no new numbers here.
TEST_P(OptionScreensShot, SettingsShowEveryRowInsideThePanel) {
  ASSERT_NE(StartPlay(2), nullptr);
  // Set before the popup opens, since it takes its switches from the saved choices; music on and
  // vibration off put both states of a switch into one picture.
  User().Bgm = true;
  User().Vib = false;
  PopupOption* popup = OpenSettled<PopupOption>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(Name("popup_option"));
  // A failed shot comes back as an empty picture with its failure already recorded, so the pixel
  // checks stop here.
  ASSERT_TRUE(shot.Loaded());
  const auto panel = ExpectCentredPanel(ui, shot, *popup);
  ASSERT_TRUE(panel.has_value());
  const engine::Color header = ImageAt(*popup, "Panel/Header")->Color();
  // The music row's colour serves as the surface for all five bands below, so the rows have to
  // share one colour.
  const engine::Color row = ImageAt(*popup, "Panel/MusicRow")->Color();
  ExpectTextInside(ui, shot, *popup, "Panel/Header/Title", header);
  for (const char* band : {"MusicRow", "SoundRow", "VibRow", "GraphicRow", "LanguageRow"}) {
    SCOPED_TRACE(band);
    const std::string at = std::string("Panel/") + band;
    // Left-aligned labels start at their box's left edge.
    ExpectTextInside(ui, shot, *popup, at + "/Label", row,
                     screentest::kRight | screentest::kTop | screentest::kBottom);
    // With the default share of 0.3, less than 70% of the icon's box may still look like the bare
    // row.
    ExpectDrawn(ui, shot, *ImageAt(*popup, at + "/Icon"), row);
    const auto band_box = screentest::ScreenRectOf(ui, *ImageAt(*popup, at));
    ASSERT_TRUE(band_box.has_value());
    EXPECT_TRUE(screentest::Within(*band_box, *panel));
  }
  // The switches in their states: the green track over the music, the grey one elsewhere.
  ExpectDrawn(ui, shot, *ImageAt(*popup, "Panel/MusicRow/MusicToggle/On"), row, 0.6);
  // An image that is not drawn has no screen rectangle, so the empty result is what proves the
  // green track hidden.
  EXPECT_FALSE(screentest::ScreenRectOf(ui, *ImageAt(*popup, "Panel/VibRow/VibToggle/On")));
  ExpectDrawn(ui, shot, *ImageAt(*popup, "Panel/VibRow/VibToggle"), row, 0.6);
  ExpectTextInside(ui, shot, *popup, "Panel/LanguageRow/LangDropdown/Caption",
                   engine::Color::White());
  // A label lies on its button, so the button's own colour is the surface its ink is told apart
  // from.
  ExpectTextInside(ui, shot, *popup, "Panel/RestoreBtn/Label",
                   ImageAt(*popup, "Panel/RestoreBtn")->Color());
  ExpectTextInside(ui, shot, *popup, "Panel/SaveBtn/Label",
                   ImageAt(*popup, "Panel/SaveBtn")->Color());
  ExpectTextInside(ui, shot, *popup, "Panel/VersionInfo", popup_parts::kPanel);
}

TEST_P(OptionScreensShot, TheLanguageListOpensOverThePanel) {
  ASSERT_NE(StartPlay(2), nullptr);
  PopupOption* popup = OpenSettled<PopupOption>();
  ASSERT_NE(popup, nullptr);
  popup->langDropdown->Show();
  // The list is opened after the popup has settled, so it needs a frame of its own before the
  // shot.
  boot.Frame();
  const screentest::Picture shot = Shoot(Name("popup_option_languages"));
  ASSERT_TRUE(shot.Loaded());
  const engine::SceneObject* list = popup->langDropdown->Owner().FindChild("Dropdown List");
  ASSERT_NE(list, nullptr);
  // The items are named by index, "Item 0" to "Item 4", one for each language in the dropdown.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const engine::SceneObject* item = list->FindChild("Item " + std::to_string(i));
    ASSERT_NE(item, nullptr);
    const auto box = screentest::ScreenRectOf(ui, *item->GetComponent<engine::Image>());
    ASSERT_TRUE(box.has_value());
    // Top and bottom are left out of the edges, so a language name may touch them but must not run
    // out sideways.
    EXPECT_TRUE(screentest::InkInside(shot, *box, item->GetComponent<engine::Image>()->Color(),
                                      screentest::kLeft | screentest::kRight));
  }
}

TEST_P(OptionScreensShot, TheReviewInvitationFitsItsPanel) {
  ASSERT_NE(StartPlay(2), nullptr);
  PopupReview* popup = OpenSettled<PopupReview>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(Name("popup_review"));
  ASSERT_TRUE(shot.Loaded());
  ASSERT_TRUE(ExpectCentredPanel(ui, shot, *popup).has_value());
  ExpectTextInside(ui, shot, *popup, "Panel/Header/Title",
                   ImageAt(*popup, "Panel/Header")->Color());
  // The message is written straight on the panel, so it is compared with the panel's colour and
  // not a row's.
  ExpectTextInside(ui, shot, *popup, "Panel/Message", popup_parts::kPanel);
  ExpectTextInside(ui, shot, *popup, "Panel/ReviewBtn/Label",
                   ImageAt(*popup, "Panel/ReviewBtn")->Color());
  // Five outlined stars leave much of their box bare.
  ExpectDrawn(ui, shot, *ImageAt(*popup, "Panel/Stars"), popup_parts::kPanel, 0.2);
}

// Each test runs once per language, and the language's name ends both the test's name and the
// picture's, as in "popup_review_ja", so the two runs do not overwrite each other's file.
INSTANTIATE_TEST_SUITE_P(Languages, OptionScreensShot, popup_shot::EnglishAndJapanese(),
                         popup_shot::LanguageName);

}  // namespace
