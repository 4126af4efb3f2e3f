/*
 * Checks small UI components by what they leave behind: colours on widgets and world drawables,
 * tagged progress text, requested sounds, scrolled textures, a lock overlay and a one-click
 * button. A test builds objects with the widgets a component works on, sets its public fields,
 * runs frames and reads the result. The colour components apply their colour on the first frame,
 * so their fields and the fixture's game type and theme must be set before it. Sounds and music
 * are recorded in fixture lists. Two tests also read the draw list, which catches a value that is
 * stored but not drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/render/draw_list.h"
#include "engine/render/placeholder_style.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "engine/world/ortho_camera.h"
#include "support/screen_picture.h"
#include "ui/framework/components/bottom_bar.h"
#include "ui/framework/components/ui_anim.h"
#include "ui/framework/components/ui_color.h"
#include "ui/framework/components/ui_sound.h"
#include "ui/framework/components/ui_text.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

// Differs from the colours the tests expect from the table, so finding it after a frame means that
// the component left the object alone.
constexpr engine::Color kAssetColour{0.5f, 0.5f, 0.5f, 1.0f};
// The tests count on the fixture's table giving these for its keys: img_main is blue, img_theme_1
// and text_red are red, img_theme_3 is green.
constexpr engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

using UiComponentsTest = uitest::UiFrameworkTest;

// Themes count from 1 while the key list counts from 0, so theme 3 takes the third key,
// img_theme_3, and gives green. Theme 5 lies past the three entries and falls back to keyColor,
// which is blue. Outside main and event play an image with event keys keeps its asset colour, but
// with an empty key list keyColor applies even then.
TEST_F(UiComponentsTest, ImageColourFollowsGameTypeAndEventTheme) {
  struct Case {
    const char* what;
    int gameType;
    int theme;
    std::vector<std::string> eventKeys;
    engine::Color expected;
  };
  const Case cases[] = {
      {"main play", UiColors::kGameTypeMain, 1, {"img_theme_1"}, kBlue},
      {"event theme 1", UiColors::kGameTypeEvent, 1, {"img_theme_1", "", "img_theme_3"}, kRed},
      {"event theme 3", UiColors::kGameTypeEvent, 3, {"img_theme_1", "", "img_theme_3"}, kGreen},
      {"empty entry", UiColors::kGameTypeEvent, 2, {"img_theme_1", "", "img_theme_3"}, kBlue},
      {"theme past the list",
       UiColors::kGameTypeEvent,
       5,
       {"img_theme_1", "", "img_theme_3"},
       kBlue},
      {"no play mode", UiColors::kGameTypeNone, 1, {"img_theme_1"}, kAssetColour},
      {"no event keys", UiColors::kGameTypeNone, 1, {}, kBlue},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gameType = c.gameType;
    eventTheme = c.theme;
    engine::SceneObject& object = MakeUi("Image" + std::to_string(n++));
    object.AddComponent<engine::Image>().SetColor(kAssetColour);
    auto& colour = object.AddComponent<ImageColorSetting>();
    colour.currentImageType = ImageColorSetting::ImageType::Image;
    colour.keyColor = "img_main";
    colour.SetEventMode = true;
    colour.eventKeyColor = c.eventKeys;
    // The colour is taken on this frame, so the game type and theme set above must already be
    // those of the case.
    Frames(1);
    EXPECT_EQ(object.GetComponent<engine::Image>()->Color(), c.expected);
  }
}

// Two different outcomes that are easy to mix up: when the object has no widget of the chosen kind
// nothing is written, but when the key is not in the table the image does get written, with white.
TEST_F(UiComponentsTest, ImageColourLeavesOtherKindsAndUnknownKeysGiveWhite) {
  engine::SceneObject& text = MakeUi("TextOnly");
  text.AddComponent<engine::Text>().SetColor(kAssetColour);
  auto& onText = text.AddComponent<ImageColorSetting>();
  onText.currentImageType = ImageColorSetting::ImageType::Image;
  onText.keyColor = "img_main";

  engine::SceneObject& image = MakeUi("Unregistered");
  image.AddComponent<engine::Image>().SetColor(kAssetColour);
  auto& unknown = image.AddComponent<ImageColorSetting>();
  unknown.currentImageType = ImageColorSetting::ImageType::Image;
  unknown.keyColor = "img_nobody";
  Frames(1);
  EXPECT_EQ(text.GetComponent<engine::Text>()->Color(), kAssetColour);
  EXPECT_EQ(image.GetComponent<engine::Image>()->Color(), engine::Color::White());
}

// World sprites and renderers take the table's colour as their tint, which is what the world
// pass draws them with; a kind the object lacks leaves it as it is.
TEST_F(UiComponentsTest, ImageColourTintsWorldSpritesAsTheyAreDrawn) {
  using Type = ImageColorSetting::ImageType;
  enum class Body { Sprite, Particles };
  struct Case {
    const char* what;
    Body body;
    Type type;
    engine::Color expected;
  };
  const Case cases[] = {
      {"sprite as a world sprite", Body::Sprite, Type::SpriteRenderer, kBlue},
      {"sprite as any renderer", Body::Sprite, Type::Renderer, kBlue},
      {"particles as any renderer", Body::Particles, Type::Renderer, kBlue},
      {"particles are no world sprite", Body::Particles, Type::SpriteRenderer, kAssetColour},
      {"a world sprite is no UI image", Body::Sprite, Type::Image, kAssetColour},
      {"unknown kind", Body::Sprite, Type::Unknown, kAssetColour},
  };
  // Main play makes keyColor the one that counts, so each matching kind in the table above expects
  // the blue of img_main.
  gameType = UiColors::kGameTypeMain;
  engine::OrthoCamera camera;
  camera.SetViewportPixels(200, 400);
  camera.SetOrthographicSize(2.0f);
  camera.SetPosition({0.0f, 0.0f, -10.0f});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name doubles as the sprite's name, so the draw command of this case can be picked out of
    // the list further down.
    const std::string name = "World_" + std::to_string(n++);
    engine::SceneObject& object = runtime.CreateObject(name);
    engine::WorldDrawable* drawable = nullptr;
    if (c.body == Body::Sprite) {
      drawable = &object.AddComponent<engine::SpriteRenderer>("Atlas_Stage_1", name,
                                                              engine::Vec2{0.5f, 0.5f});
    } else {
      auto& particles = object.AddComponent<engine::ParticleEmitter>();
      particles.Settings().sprite = name;
      // One particle with no further emission, no speed and a 5 s lifetime is still alive and in
      // place when the list is drawn after a single frame.
      particles.Settings().burstCount = 1;
      particles.Settings().rate = 0.0f;
      particles.Settings().startSpeedMin = particles.Settings().startSpeedMax = 0.0f;
      particles.Settings().lifetime = 5.0f;
      // Particles multiply their own colour over time by the emitter's tint: keep theirs white.
      particles.Settings().startColor = particles.Settings().endColor = engine::Color::White();
      particles.Play();
      drawable = &particles;
    }
    // Set before the component's first frame; set later, it would overwrite the colour under test.
    drawable->SetColor(kAssetColour);
    auto& colour = object.AddComponent<ImageColorSetting>();
    colour.currentImageType = c.type;
    colour.keyColor = "img_main";
    Frames(1);
    EXPECT_EQ(drawable->GetColor(), c.expected);

    engine::DrawList list;
    engine::WorldDrawPass().Draw(runtime, camera, list);
    // Points into the list's own commands, so the list has to outlive it and must not be refilled
    // before the checks.
    const engine::SpriteCommand* drawn = nullptr;
    for (const engine::DrawCommand& command : list.Commands()) {
      const auto* sprite = std::get_if<engine::SpriteCommand>(&command.body);
      if (sprite != nullptr && sprite->sprite == name) {
        drawn = sprite;
      }
    }
    ASSERT_NE(drawn, nullptr);
    // Compared as bytes, the precision of a drawn colour, so tiny float differences in the tint do
    // not matter.
    EXPECT_EQ(drawn->tint.ToBytes(), c.expected.ToBytes());
    // Removed before the next case, with a frame for the destruction to take effect, so that later
    // draw lists hold only their own object.
    engine::Destroy(object);
    Frames(1);
  }
}

TEST_F(UiComponentsTest, TextColourFromTheSharedTable) {
  engine::SceneObject& object = MakeUi("Label");
  object.AddComponent<engine::Text>().SetColor(kAssetColour);
  object.AddComponent<TextColorSetting>().keyColor = "text_red";
  Frames(1);
  EXPECT_EQ(object.GetComponent<engine::Text>()->Color(), kRed);
}

// The full colour needs both flags: the case must be full and FullColorPossible must be set. With
// either one false the front part is text_red and the back part text_white. The separator goes
// inside the second tag, so "3", "10" and "/" give 3 in one tag and /10 in the other. The caller
// decides what full means: 3 of 10 turns gold because the flag says so, not because the numbers
// were compared.
TEST_F(UiComponentsTest, ProgressTextWritesTwoColourTags) {
  struct Case {
    bool full;
    bool fullPossible;
    const char* expected;
  };
  const Case cases[] = {
      {false, true, "<color=#FF0000>3</color><color=#FFFFFF>/10</color>"},
      {true, false, "<color=#FF0000>3</color><color=#FFFFFF>/10</color>"},
      {true, true, "<color=#FFCC33>3</color><color=#FFCC33>/10</color>"},
  };
  engine::SceneObject& object = MakeUi("Progress");
  auto& label = object.AddComponent<engine::Text>();
  auto& progress = object.AddComponent<ProgressText>();
  progress.frontTextColorKey = "text_red";
  progress.backTextColorKey = "text_white";
  progress.fullTextColorKey = "text_gold";
  Frames(1);
  for (const Case& c : cases) {
    // Changed after the first frame on the same component, so SetValue has to read the flag on
    // each call.
    progress.FullColorPossible = c.fullPossible;
    progress.SetValue("3", "10", c.full, "/");
    EXPECT_EQ(label.String(), c.expected);
  }
}

TEST_F(UiComponentsTest, SoundComponentsPlayTheirKeys) {
  engine::SceneObject& buttonObject = MakeUi("Button");
  buttonObject.AddComponent<engine::Image>();
  auto& button = buttonObject.AddComponent<engine::Button>();
  buttonObject.AddComponent<PlaySoundButtonClick>().keySound = "btn_click";

  engine::SceneObject& popup = MakeUi("Popup");
  // Hidden before the sound component is added, so the frame below cannot count as showing it; the
  // sound must come from the SetActive(true) further down.
  popup.SetActive(false);
  auto& enable = popup.AddComponent<PlaySoundEnable>();
  enable.keySound = "popup_open";
  engine::SceneObject& musicObject = MakeUi("Music");
  musicObject.SetActive(false);
  auto& bgm = musicObject.AddComponent<PlaySoundEnable>();
  bgm.keySound = "bgm_event";
  // Sends the key to the music list instead of the sounds, and makes hiding the object ask for the
  // earlier music, recorded as <recovery>.
  bgm.BGM = true;
  // Gives the button's click component its first frame before the click. The two hidden objects
  // must add nothing here, as the exact lists at the end would show it.
  Frames(1);

  button.OnClick().Invoke();
  popup.SetActive(true);
  popup.SetActive(false);  // nothing on hiding a plain sound
  musicObject.SetActive(true);
  musicObject.SetActive(false);
  EXPECT_EQ(sounds, (std::vector<std::string>{"btn_click", "popup_open"}));
  EXPECT_EQ(music, (std::vector<std::string>{"bgm_event", "<recovery>"}));
}

TEST_F(UiComponentsTest, DelayedSoundCalledTwiceWithinItsDelayPlaysTwice) {
  engine::SceneObject& object = MakeUi("Delay");
  auto& delayed = object.AddComponent<PlaySoundDelay>();
  delayed.delay = 0.5f;
  delayed.soundKey = "coin";
  Frames(1);
  delayed.PlaySound();
  // At 60 frames a second this is 0.2 s, so the second call comes while the first is still waiting
  // and is due at 0.7 s.
  Frames(12);
  delayed.PlaySound();
  Frames(20);  // 0.53 s after the first call
  EXPECT_EQ(sounds.size(), 1u);
  // Now 52 frames, about 0.87 s, have passed since the first call, which is beyond the second
  // one's 0.7 s. A second call that replaced or restarted the first would leave only one coin in
  // the list.
  Frames(20);
  EXPECT_EQ(sounds, (std::vector<std::string>{"coin", "coin"}));
}

// The offset moves the texture lookup, not the picture, so its signs look reversed in x: a picture
// going right has a negative x offset and one going down a positive y offset. A length of 1 after
// 10 s means that the default speed is 0.1 per second.
TEST_F(UiComponentsTest, TileOffsetTenSecondsIntoTheGame) {
  struct Case {
    TileComponent::moveDir dir;
    engine::Vec2 offset;
  };
  const Case cases[] = {
      {TileComponent::moveDir::LeftTop_To_RightBottom, {-1.0f, 1.0f}},
      {TileComponent::moveDir::RightTop_To_LeftBottom, {1.0f, 1.0f}},
      {TileComponent::moveDir::LeftBottom_To_RightTop, {-1.0f, -1.0f}},
      {TileComponent::moveDir::RightBottom_To_LeftlTop, {1.0f, -1.0f}},
  };
  std::vector<TileComponent*> tiles;
  for (const Case& c : cases) {
    engine::SceneObject& object = MakeUi("Tile");
    object.AddComponent<engine::Image>();
    auto& tile = object.AddComponent<TileComponent>();
    tile.direction = c.dir;
    tiles.push_back(&tile);
  }
  // Up to 10 s of game time since the runtime started, whatever frames came before.
  runtime.RunFixed(static_cast<int>((9.9 - runtime.GetTime().time) / 0.05), 0.05f);
  // The truncated step count above stops at about 9.9 s, so the remainder is still a positive step
  // and lands on 10 s within the tolerance below, despite the rounding of many small steps.
  runtime.Tick(static_cast<float>(10.0 - runtime.GetTime().time));
  ASSERT_NEAR(runtime.GetTime().time, 10.0, 1e-4);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_NEAR(tiles[i]->MainTexOffset().x, cases[i].offset.x, 1e-3f);
    EXPECT_NEAR(tiles[i]->MainTexOffset().y, cases[i].offset.y, 1e-3f);
  }
}

// The scrolled texture is what the player sees move: the picture's corner marker leaves the
// image's top-left corner and sits a quarter of the way right and down after 2.5 s.
TEST_F(UiComponentsTest, TileOffsetMovesWhatTheImageDraws) {
  engine::SceneObject& object = MakeUi("Tile");
  engine::EnsureRectTransform(object).SetSizeDelta({400.0f, 100.0f});
  auto& image = object.AddComponent<engine::Image>();
  image.SetSprite("Common", "Tile_Stripes");
  auto& tile = object.AddComponent<TileComponent>();
  tile.direction = TileComponent::moveDir::LeftTop_To_RightBottom;
  // The picture is a placeholder whose colours follow from the sprite's name, so the expected body
  // and corner marker colours are worked out from the same name.
  const engine::Color body = engine::PlaceholderColor("Tile_Stripes");
  const engine::Color marker = engine::MarkerColorOf(body);
  const engine::Color clear = engine::Color::Black();

  // Takes the first sprite command, which is enough because the tile is the only object this test
  // creates. An empty result means that no sprite was drawn and fails the assertion in the loop.
  const auto drawnOffset = [this] {
    engine::DrawList list;
    engine::EmitDrawList(ui, list);
    for (const engine::DrawCommand& command : list.Commands()) {
      if (const auto* sprite = std::get_if<engine::SpriteCommand>(&command.body)) {
        return std::optional<engine::Vec2>(sprite->textureOffset);
      }
    }
    return std::optional<engine::Vec2>();
  };
  struct Moment {
    const char* file;
    double time;
    engine::Vec2 offset;
    engine::Vec2 markerAt;  // a point of the image (0..1, y down) inside the marker
    engine::Vec2 bodyAt;    // one the marker has left
  };
  // The second row's points follow from the shift: 0.05 + 0.25 = 0.3, so the marker now covers 0.3
  // and the place it had at 0.05 shows the body colour.
  const Moment moments[] = {
      {"tile_start", 0.0, {0.0f, 0.0f}, {0.05f, 0.05f}, {0.3f, 0.3f}},
      {"tile_2_5s", 2.5, {-0.25f, 0.25f}, {0.3f, 0.3f}, {0.05f, 0.05f}},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.file);
    if (m.time == 0.0) {
      Frames(1);
      image.SetTextureOffset({});  // as the first frame left it, whatever time has passed
      tile.moveSpeed = 0.0f;
    } else {
      tile.moveSpeed = 0.1f;
      // The offset comes from the total game time, not from adding up steps: 2.5 s at 0.1 gives
      // 0.25, although this tick is shorter than 2.5 s by the frame already run. Adding up steps
      // would miss the 1e-4 tolerance.
      runtime.Tick(static_cast<float>(m.time - runtime.GetTime().time));
      ASSERT_NEAR(runtime.GetTime().time, m.time, 1e-4);
    }
    const std::optional<engine::Vec2> offset = drawnOffset();
    ASSERT_TRUE(offset);
    EXPECT_NEAR(offset->x, m.offset.x, 1e-4f);
    EXPECT_NEAR(offset->y, m.offset.y, 1e-4f);

    const screentest::Picture shot =
        screentest::ShootUi(ui, screentest::ShotPath(m.file), clear, {720, 1280});
    ASSERT_TRUE(shot.Loaded());
    const std::optional<engine::Rect> box = screentest::ScreenRectOf(ui, image);
    ASSERT_TRUE(box);
    // Turns a fraction of the image into a pixel of the shot. With a box 400 wide and 100 high,
    // the point 0.3, 0.3 lies 120 to the right and 30 down from its top-left corner.
    const auto pixel = [&](engine::Vec2 p) {
      return shot.At(static_cast<int>(box->x + p.x * box->width),
                     static_cast<int>(box->y + p.y * box->height));
    };
    EXPECT_TRUE(screentest::Near(pixel(m.markerAt), marker, 3));
    EXPECT_TRUE(screentest::Near(pixel(m.bodyAt), body, 3));
  }
}

// Builds a controller whose UnLock state has a 0.5 s clip, the time the overlay is expected to
// stay. Neither state lists a transition, so UnLock is reached only when the component plays it.
std::shared_ptr<const engine::AnimatorController> LockStates() {
  auto unlockClip = std::make_shared<engine::AnimClip>();
  unlockClip->name = "UnLock";
  unlockClip->length = 0.5f;
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  layer.states.push_back(engine::AnimState{"Locked", nullptr, 1.0f, {}});
  layer.states.push_back(engine::AnimState{"UnLock", unlockClip, 1.0f, {}});
  controller->layers.push_back(layer);
  return controller;
}

TEST_F(UiComponentsTest, LockOverlayGoesWhenTheUnlockAnimationHasPlayed) {
  engine::SceneObject& object = MakeUi("Bottom");
  object.AddComponent<engine::Image>();
  auto& button = object.AddComponent<engine::Button>();
  engine::SceneObject& lock = MakeUi("Lock", &object);
  auto& lockAni = lock.AddComponent<engine::AnimatorComponent>(LockStates());
  engine::SceneObject& timer = MakeUi("Time", &object);
  auto& bar = object.AddComponent<BottomComponent>();
  bar.btn = &button;
  bar.lockAni = &lockAni;
  bar.lockObj = &lock;
  bar.TimeObj = &timer;

  bar.Set(true);
  Frames(2);
  EXPECT_TRUE(bar.LockState());
  EXPECT_FALSE(button.Interactable());
  EXPECT_TRUE(lock.ActiveSelf());
  EXPECT_FALSE(timer.ActiveSelf());

  // The timer comes back at once, while the overlay has to wait for the clip. The 15 frames below
  // reach only 0.25 s of its 0.5 s.
  bar.UnLock();
  EXPECT_TRUE(timer.ActiveSelf());
  Frames(15);  // a quarter of a second: still playing
  EXPECT_TRUE(lock.ActiveSelf());
  // Together with the 15 frames before, 0.75 s have passed, so the clip has ended, the overlay is
  // off and the button can be pressed again.
  Frames(30);
  EXPECT_FALSE(lock.ActiveSelf());
  EXPECT_TRUE(button.Interactable());
  EXPECT_TRUE(bar.LockState());  // unlocking plays the animation; the stored state stays
}

TEST_F(UiComponentsTest, IconButtonCallbackIsUsedOnce) {
  // Built as a template is, so the parts are set before the button is wired.
  auto build = std::make_unique<engine::Runtime::BuildScope>(runtime);
  engine::SceneObject& object = MakeUi("IconButton");
  object.AddComponent<engine::Image>();
  auto& button = object.AddComponent<engine::Button>();
  engine::SceneObject& iconObject = MakeUi("Icon", &object);
  auto& icon = iconObject.AddComponent<engine::Image>();
  engine::SceneObject& countObject = MakeUi("Count", &object);
  auto& count = countObject.AddComponent<engine::Text>();
  auto& iconButton = object.AddComponent<ButtonIconText>();
  iconButton.btn = &button;
  iconButton.icon = &icon;
  iconButton.text = &count;
  iconButton.OneClick = true;
  // The scope sits in a unique_ptr so that it can end here, after the last part is assigned and
  // before the first frame, instead of at the end of the test.
  build.reset();
  Frames(1);

  // The last argument chooses the short form: 1500 becomes 1.5a with true and stays 1500 with
  // false in the SetCnt call below. The two leading numbers select the icon, Reward_1_1.
  iconButton.SetData(1, 1, engine::BigInteger(1500), true);
  EXPECT_EQ(count.String(), "1.5a");
  EXPECT_EQ(icon.Sprite(), "Reward_1_1");
  iconButton.SetCnt(engine::BigInteger(1500), false);
  EXPECT_EQ(count.String(), "1500");

  int clicks = 0;
  iconButton.OnClick = [&clicks] { ++clicks; };
  button.OnClick().Invoke();
  // The second click must not reach the callback: the count stays at 1 and the button is no longer
  // interactable.
  button.OnClick().Invoke();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.Interactable());
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(button.Interactable());  // a one-click button is ready again when shown
}

}  // namespace
