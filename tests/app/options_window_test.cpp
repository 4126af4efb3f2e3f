// A player in the window opens the settings from the HUD and switches the game to Japanese,
// with clicks through the engine's input router, and sees the screen follow.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/input_bridge.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_router.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "engine/ui/widgets/toggle.h"
#include "masterdata/derived/localize_extention.h"
#include "support/screen_picture.h"
#include "ui/framework/components/loading.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/popup_screenshot.h"

namespace app {
namespace {

class OptionsWindow : public hud_testing::HudTotalTest {
 protected:
  void SetUp() override {
    HudTotalTest::SetUp();
    ui = std::make_unique<engine::UiSystem>(boot.runtime, engine::Vec2{720.0f, 1280.0f});
    input = std::make_unique<engine::InputRouter>(*ui);
  }
  void TearDown() override {
    input.reset();
    ui.reset();
  }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      input->BeginFrame();
      boot.Frame();
    }
  }
  // A left click at a window point (pixels, y down), as the window hands it over.
  void Click(engine::Vec2 at) {
    input->BeginFrame();
    ForwardToInput(*input, engine::PointerDownEvent{at.x, at.y, engine::PointerButton::Left});
    ForwardToInput(*input, engine::PointerUpEvent{at.x, at.y, engine::PointerButton::Left});
    Frames(2);
  }
  // The middle of where a graphic is drawn.
  engine::Vec2 On(const engine::Graphic& graphic) {
    const std::optional<engine::Rect> rect = screentest::ScreenRectOf(*ui, graphic);
    EXPECT_TRUE(rect.has_value()) << graphic.Owner().Name() << " is not drawn";
    return rect ? rect->Center() : engine::Vec2{};
  }
  static const engine::Image& ImageOf(const engine::Component& part) {
    return *part.Owner().GetComponent<engine::Image>();
  }

  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::InputRouter> input;
};

TEST_F(OptionsWindow, APlayerOpensTheSettingsFromTheHudAndSwitchesToJapanese) {
  User().Language = Config::Language::en;
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  Frames(30);
  // The first stage loads under the general cover, which takes every tap until it has gone.
  for (int frame = 0; frame < 600 && boot.Root().Loading->Owner().ActiveSelf(); ++frame) {
    Frames(1);
  }

  Click(On(ImageOf(*hud->MenuBtn)));
  Frames(40);
  PopupOption* popup = boot.Root().UISystem().GetUI<PopupOption>();
  ASSERT_NE(popup, nullptr) << "the settings button opened nothing";
  ASSERT_TRUE(popup->IsOpen());
  const engine::Text* title =
      popup->Owner().FindChild("Panel/Header/Title")->GetComponent<engine::Text>();
  EXPECT_EQ(title->String(), "Settings");
  ASSERT_NE(hud->UpgradeBtn->Owner().FindChild("Caption/Text"), nullptr);
  EXPECT_EQ(
      hud->UpgradeBtn->Owner().FindChild("Caption/Text")->GetComponent<engine::Text>()->String(),
      "Upgrades");

  // The music switch goes off with a click.
  ASSERT_TRUE(popup->MusicToggle->IsOn());
  Click(On(ImageOf(*popup->MusicToggle)));
  EXPECT_FALSE(popup->MusicToggle->IsOn());
  EXPECT_FALSE(User().Bgm);

  // The language list opens on a click and the Japanese entry is chosen with another.
  Click(On(ImageOf(*popup->langDropdown)));
  ASSERT_TRUE(popup->langDropdown->IsExpanded());
  const engine::SceneObject* japanese =
      popup->langDropdown->Owner().FindChild("Dropdown List/Item 2");
  ASSERT_NE(japanese, nullptr);
  Click(On(*japanese->GetComponent<engine::Image>()));
  EXPECT_FALSE(popup->langDropdown->IsExpanded());
  EXPECT_EQ(User().Language, Config::Language::ja);
  EXPECT_EQ(Varnholt::LocalizeExtention::CurrentLanguage(), Config::Language::ja);
  EXPECT_EQ(title->String(), "設定");
  const engine::Text* caption =
      popup->langDropdown->Owner().FindChild("Caption")->GetComponent<engine::Text>();
  EXPECT_EQ(caption->String(), "日本語");
  // The HUD behind the popup follows at once.
  const engine::Text* upgrades =
      hud->UpgradeBtn->Owner().FindChild("Caption/Text")->GetComponent<engine::Text>();
  EXPECT_EQ(upgrades->String(), "強化");

  // The screen as it is drawn now: the Japanese title inside the header, the panel centred.
  Frames(5);
  const screentest::Picture shot = popup_shot::Shoot(*ui, "options_window_japanese");
  ASSERT_TRUE(shot.Loaded());
  ASSERT_TRUE(popup_shot::ExpectCentredPanel(*ui, shot, *popup).has_value());
  popup_shot::ExpectTextInside(*ui, shot, *popup, "Panel/Header/Title",
                               popup_shot::ImageAt(*popup, "Panel/Header")->Color());
  popup_shot::ExpectTextInside(*ui, shot, *popup, "Panel/LanguageRow/LangDropdown/Caption",
                               engine::Color::White());

  // The close button takes the player back to the game.
  Click(On(ImageOf(*popup->closeBtn)));
  Frames(40);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(boot.Root().UISystem().GetOpenPopupCount(), 0);
}

}  // namespace
}  // namespace app
