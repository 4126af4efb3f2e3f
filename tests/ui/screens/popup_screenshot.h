#pragma once

// Screenshots of a popup of the booted game: the UI drawn offscreen with the shipped drawings,
// written to the build folder, read back and checked where the layout puts things. PopupShotTest
// is the fixture for a popup opened over the HUD, once per language.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/root/game_root_fixture.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/shop_data.h"
#include "support/quiet_start_of_play.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_fixture.h"

namespace popup_shot {

// The floor colour the HUD tests draw under the UI.
inline constexpr engine::Color kFloor = engine::Color::FromBytes(140, 184, 158);

// The UI as the window draws it over the floor, written to the build folder as name.png and
// read back. settle runs once the renderer stands, so frames it plays lay the texts out with the
// renderer's measurer.
inline screentest::Picture Shoot(engine::UiSystem& ui, const std::string& name,
                                 const std::function<void()>& settle = {}) {
  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = {720, 1280};
  options.artFolder = (game_root_testing::ShippedAssets() / "art").string();
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  if (!renderer) {
    ADD_FAILURE() << status.error();
    return {};
  }
  if (settle) {
    settle();
  }
  engine::DrawList list;
  engine::EmitDrawList(ui, list);
  const std::string path = screentest::ShotPath(name);
  if (!renderer->RequestScreenshot(path)) {
    ADD_FAILURE() << "screenshot refused: " << path;
    return {};
  }
  renderer->BeginFrame(kFloor);
  renderer->Submit(list);
  if (!renderer->EndFrame()) {
    ADD_FAILURE() << "frame not drawn";
    return {};
  }
  return screentest::Picture(path);
}

inline const engine::Image* ImageAt(const Varnholt::UIBase& screen, std::string_view path) {
  const engine::SceneObject* node = screen.Owner().FindChild(path);
  return node != nullptr ? node->GetComponent<engine::Image>() : nullptr;
}

inline const engine::Text* TextAt(const Varnholt::UIBase& screen, std::string_view path) {
  const engine::SceneObject* node = screen.Owner().FindChild(path);
  return node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
}

// The panel stands in the middle in its own colour, and the game around it is dimmed.
inline std::optional<engine::Rect> ExpectCentredPanel(engine::UiSystem& ui,
                                                      const screentest::Picture& shot,
                                                      const Varnholt::UIBase& screen) {
  const engine::Image* dimmer = ImageAt(screen, "Dimmer");
  const engine::Image* panel = ImageAt(screen, "Panel");
  if (dimmer == nullptr || panel == nullptr || !shot.Loaded()) {
    ADD_FAILURE() << "no panel or dimmer";
    return std::nullopt;
  }
  const std::optional<engine::Rect> box = screentest::ScreenRectOf(ui, *panel);
  if (!box) {
    ADD_FAILURE() << "the panel is not drawn";
    return std::nullopt;
  }
  EXPECT_NEAR(box->Center().x, 360.0f, 1.0f);
  EXPECT_NEAR(box->Center().y, 640.0f, 1.0f);
  // The dimmer covers the whole window; beside the panel, where no HUD part stands, the game
  // shows through it darkened.
  const std::optional<engine::Rect> dim = screentest::ScreenRectOf(ui, *dimmer);
  EXPECT_TRUE(dim && dim->x <= 0.0f && dim->y <= 0.0f && dim->XMax() >= 720.0f &&
              dim->YMax() >= 1280.0f)
      << "the dimmer does not cover the window";
  const engine::Color dimmed = screentest::Over(dimmer->Color(), kFloor);
  // The HUD keeps to the window's top and bottom bands and a few side buttons outside this.
  const float top = std::max(box->y, 350.0f);
  const float height = std::min(box->YMax(), 900.0f) - top;
  EXPECT_TRUE(screentest::Shows(shot, {0.0f, top, box->x, height}, dimmed)) << "left";
  EXPECT_TRUE(screentest::Shows(shot, {box->XMax(), top, 720.0f - box->XMax(), height}, dimmed))
      << "right";
  // A corner of the panel, clear of the header and the rows, shows the panel's colour.
  EXPECT_TRUE(
      screentest::Shows(shot, {box->x + 4.0f, box->YMax() - 24.0f, 20.0f, 20.0f}, panel->Color()))
      << "the panel's own colour";
  return box;
}

// A text of the screen is written, in ink, wholly inside its box on a surface of that colour.
inline void ExpectTextInside(engine::UiSystem& ui, const screentest::Picture& shot,
                             const Varnholt::UIBase& screen, std::string_view path,
                             engine::Color surface, unsigned edges = screentest::kAllEdges) {
  SCOPED_TRACE(std::string(path));
  const engine::Text* text = TextAt(screen, path);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->String().empty());
  EXPECT_EQ(text->String().find("empty!!"), std::string::npos) << text->String();
  const std::optional<engine::Rect> box = screentest::ScreenRectOf(ui, *text);
  ASSERT_TRUE(box.has_value()) << "not drawn";
  EXPECT_TRUE(screentest::InkInside(shot, *box, surface, edges)) << text->String();
}

// A drawing is on the screen at the image's place: most of its box is not the surface under it.
inline void ExpectDrawn(engine::UiSystem& ui, const screentest::Picture& shot,
                        const engine::Image& image, engine::Color surface, double share = 0.3) {
  const std::optional<engine::Rect> box = screentest::ScreenRectOf(ui, image);
  ASSERT_TRUE(box.has_value()) << image.Sprite() << " not drawn";
  const double bare = shot.ShareNear(surface, *box, 8);
  EXPECT_LT(bare, 1.0 - share) << image.Sprite();
}

// A language the screenshots are taken in, named for the test's and the picture's names.
struct LanguageCase {
  const char* name;
  Config::Language language;
};

// The two the popup screenshots are taken in: the longest Latin texts and a script without
// spaces.
inline auto EnglishAndJapanese() {
  return ::testing::Values(LanguageCase{"en", Config::Language::en},
                           LanguageCase{"ja", Config::Language::ja});
}

inline std::string LanguageName(const ::testing::TestParamInfo<LanguageCase>& info) {
  return info.param.name;
}

// A popup opened over the running game's HUD in the case's language, and shot as drawn.
class PopupShotTest : public hud_testing::HudTotalTest,
                      public ::testing::WithParamInterface<LanguageCase> {
 protected:
  static constexpr engine::Color kFloor = popup_shot::kFloor;

  void SetUp() override {
    HudTotalTest::SetUp();
    User().Language = GetParam().language;
    testing_support::CountStartOfPlayGreetingsAsGiven(User(), kFirstOfferedPackage);
  }
  static constexpr int kFirstOfferedPackage = 1;

  // Opens T through the root's service and lets its show end.
  template <class T>
  T* OpenSettled() {
    boot.Root().UISystem().OpenUI<T>();
    Settle();
    return boot.Root().UISystem().GetUI<T>();
  }
  void Settle() {
    for (int frame = 0; frame < 60; ++frame) {
      boot.Frame();
    }
  }
  // The picture's name: the screen's and the language's.
  std::string Name(const char* screen) const { return std::string(screen) + "_" + GetParam().name; }
  screentest::Picture Shoot(const std::string& name) { return popup_shot::Shoot(ui, name); }

  // Where a part is drawn, in pixels (y down); empty when it is not drawn.
  std::optional<engine::Rect> Place(const engine::Graphic* part) {
    return part != nullptr ? screentest::ScreenRectOf(ui, *part) : std::nullopt;
  }
  static const engine::Image* ImageOf(const engine::SceneObject* node) {
    return node != nullptr ? node->GetComponent<engine::Image>() : nullptr;
  }

  // The app owns the UI system of a running game from its first frame; the test stands in.
  engine::UiSystem ui{boot.runtime, {720.0f, 1280.0f}};
};

}  // namespace popup_shot
