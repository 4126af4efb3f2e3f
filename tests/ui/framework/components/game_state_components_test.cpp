/*
 * Checks components that set an object's visibility, picture or colour from the game's state: the
 * play mode, the event theme and the stage reached. Each test first writes that state into the
 * booted root or the shared Config, then makes the component and reads what it did to its object.
 * The order matters because most of these components act as they come alive; the currency icon
 * waits for its first frame, and the event picture is switched off and on to make it look again.
 */
#include "ui/framework/components/game_state_components.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/sprite_atlas.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"

namespace {

class GameStateComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot.Boot());
    // The first stage's scene comes up in the frames after the boot; parts made before it
    // would go with the scene they were made in.
    for (int frame = 0; frame < 10; ++frame) {
      boot.Frame();
    }
  }

  // A component on a fresh object with an image, set up before the object comes alive.
  template <class C>
  C& Make(const std::function<void(C&)>& setup = {}) {
    // The image goes on before the component and carries a known picture, so a test can tell
    // whether the component replaced it. The object stays off until setup has run; an empty setup
    // is skipped and leaves the component's defaults.
    engine::SceneObject& object = boot.runtime.CreateObject("Part");
    object.SetActive(false);
    object.AddComponent<engine::Image>().SetSprite("Common", "Asset_Picture");
    C& component = object.AddComponent<C>();
    if (setup) {
      setup(component);
    }
    object.SetActive(true);
    return component;
  }
  // Writes the state only. The default theme 101 matches the entries most tests give their
  // components, so a test names a theme only when it wants another one.
  void Play(GameType type, int theme = 101) {
    boot.Root().CurGameType = type;
    boot.Root().EventSystem().CurOpenedEventTheme = theme;
  }
  // The object must have an Image, as each one built by Make does.
  static const engine::Image& ImageOf(const engine::Component& c) {
    return *c.Owner().GetComponent<engine::Image>();
  }

  game_root_testing::RootBoot boot;
};

TEST_F(GameStateComponentsTest, ObjectsFollowTheFeatureUnlockAndThePlayMode) {
  // Stage 1 has the boost locked (it opens after the fourth upgrade); the costume opens later.
  boot.Root().UserData().CurMode->GetStageData().StageIdx = 1;
  struct Case {
    const char* what;
    GameType mode;
    GameType target;
    bool reverse;
    bool active;
  };
  // The expected state is (mode == target) != reverse: main play against an event target is false,
  // so the plain part hides and the reversed one shows.
  const Case modes[] = {{"event part in main play", GameType::Main, GameType::Event, false, false},
                        {"event part in event play", GameType::Event, GameType::Event, false, true},
                        {"reversed in main play", GameType::Main, GameType::Event, true, true},
                        {"reversed in event play", GameType::Event, GameType::Event, true, false}};
  for (const Case& c : modes) {
    SCOPED_TRACE(c.what);
    Play(c.mode);
    auto& part = Make<EnableByGameMode>([&](EnableByGameMode& e) {
      e.targetType = c.target;
      e.reverse = c.reverse;
    });
    EXPECT_EQ(part.Owner().ActiveSelf(), c.active);
  }
  Play(GameType::Main);
  // With the boost still locked the expected state is open != reverse: false for the plain part,
  // true for the reversed one.
  const bool boostOpen = false;
  for (bool reverse : {false, true}) {
    auto& part = Make<ContentsOpenActive>([&](ContentsOpenActive& c) {
      c.openType = Config::ContentsOpenType::boost;
      c.reverse = reverse;
    });
    EXPECT_EQ(part.Owner().ActiveSelf(), boostOpen != reverse);
  }
  // At stage 5 the boost is open, so the reversed part turns round: true != true is false and it
  // hides. The stage is set before Make because the part reads it as it comes alive.
  boot.Root().UserData().CurMode->GetStageData().StageIdx = 5;
  auto& unlocked = Make<ContentsOpenActive>([](ContentsOpenActive& c) {
    c.openType = Config::ContentsOpenType::boost;
    c.reverse = true;
  });
  EXPECT_FALSE(unlocked.Owner().ActiveSelf());
}

TEST_F(GameStateComponentsTest, TheCapacityIconFollowsThePlayMode) {
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = "Dynamic";
  atlas->spriteNames = {"Dynamic_Icon_SeasonalGoldCapacity", "Dynamic_Icon_GameMoneyCapacity",
                        "Currency_Money"};
  // Put in place before any icon is made. It lists the three names expected below, one for each
  // play mode's capacity and one for plain money.
  Config::Instance()->DynamicAtlas = atlas;
  for (GameType mode : {GameType::Event, GameType::Main}) {
    Play(mode);
    auto& icon = Make<CurrencyIconConvert>([](CurrencyIconConvert& c) {
      c.currency = CurrencyIconConvert::currencyType::MoneyCapacity;
    });
    // Made without a setup, so it keeps the default currency, whose picture must be the same in
    // both modes.
    auto& money = Make<CurrencyIconConvert>();
    boot.Frame();  // they act at their first frame
    EXPECT_EQ(ImageOf(icon).Sprite(), mode == GameType::Event ? "Dynamic_Icon_SeasonalGoldCapacity"
                                                              : "Dynamic_Icon_GameMoneyCapacity");
    EXPECT_EQ(ImageOf(money).Sprite(), "Currency_Money");  // the Currency row's picture
  }
}

TEST_F(GameStateComponentsTest, EventColoursActOnlyInEventPlayOrWhenForced) {
  Config* config = Config::Instance();
  // The colour is defined before Load runs, and the expectations below read it back through
  // GetImageColor rather than repeating its numbers.
  config->_imageColorDefines = {{"Theme_101", engine::Color{0.9f, 0.1f, 0.1f, 1.0f}}};
  ASSERT_TRUE(config->Load());
  // The inner lambda copies force, since the outer call's parameter is gone by the time Make runs
  // the setup.
  const auto setup = [](bool force) {
    return [force](EventColorChanger& c) {
      // The entry for theme 101 comes second, so a component that simply took the first entry
      // would ask for Theme_102 and fail.
      c.eventDatas = {{102, "Theme_102"}, {101, "Theme_101"}};
      c.force = force;
    };
  };
  const engine::Color asset = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  Play(GameType::Main);
  EXPECT_EQ(ImageOf(Make<EventColorChanger>(setup(false))).Color(), asset);
  EXPECT_EQ(ImageOf(Make<EventColorChanger>(setup(true))).Color(),
            config->GetImageColor("Theme_101"));
  Play(GameType::Event);
  EXPECT_EQ(ImageOf(Make<EventColorChanger>(setup(false))).Color(),
            config->GetImageColor("Theme_101"));
  // 104 is in neither entry, so even in event play the image keeps its white.
  Play(GameType::Event, 104);  // no entry for the theme
  EXPECT_EQ(ImageOf(Make<EventColorChanger>(setup(false))).Color(), asset);
}

TEST_F(GameStateComponentsTest, EventPicturesGoBackToTheAssetsOutsideTheEvent) {
  const SpriteRef themed{"Event", "Theme_101_Picture"};
  Play(GameType::Event);
  auto& picture = Make<EventImageChanger>([&](EventImageChanger& c) {
    c.eventDatas = {{101, themed}};
    // Makes the component check again each time its object is enabled, which the switch off and on
    // below relies on.
    c.allEnableCheck = true;
  });
  EXPECT_EQ(ImageOf(picture).Sprite(), themed.name);
  // The asset's picture is remembered before the themed one replaces it; without that there would
  // be nothing to go back to.
  EXPECT_EQ(picture.OriginSprite().name, "Asset_Picture");
  Play(GameType::Main);
  picture.Owner().SetActive(false);
  picture.Owner().SetActive(true);
  EXPECT_EQ(ImageOf(picture).Sprite(), "Asset_Picture");

  // The player's own theme, not the opened event's.
  Play(GameType::Event, 102);
  boot.Root().UserData().userEventData.EventTheme = 101;
  auto& mine = Make<EventImageChanger>([&](EventImageChanger& c) {
    c.eventDatas = {{101, themed}};
    c.UserTheme = true;
  });
  EXPECT_EQ(ImageOf(mine).Sprite(), themed.name);
}

TEST_F(GameStateComponentsTest, ObjectsOfTheThemeShowAndTheOthersHide) {
  Play(GameType::Event, 102);
  engine::SceneObject& first = boot.runtime.CreateObject("Theme101");
  engine::SceneObject& second = boot.runtime.CreateObject("Theme102");
  // Both objects start in the opposite state to the one expected, so the component has to hide the
  // first and show the second.
  second.SetActive(false);
  Make<EventObjectActive>([&](EventObjectActive& c) {
    c.eventDatas = {{101, {first.GetHandle()}}, {102, {second.GetHandle()}}};
  });
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_TRUE(second.ActiveSelf());

  int calls = 0;
  auto& key = Make<EventActionAnimationKey>();
  // The weights 1 and 10 tell the two actions apart: 11 means both ran once, while a missed or
  // doubled one would give a total such as 1, 10 or 12.
  key.EventAction = {[&] { ++calls; }, [&] { calls += 10; }};
  key.EventActionInvoke();
  EXPECT_EQ(calls, 11);
}

}  // namespace
