/*
 * Plays the game's effects through the booted root, so their templates, parent layers and
 * materials are tested together. PlayOnce asks the root's EffectSystem for an effect and runs one
 * frame, by which time the load has landed. Because the system keeps single instances, a later
 * play of the same type reuses the object, and the tests rely on this to see what each play sets
 * again. The last test also draws the UI and reads the picture back.
 */
#include "restaurant/view/effects/effect_templates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/scene/particle_emitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/click_effects.h"
#include "restaurant/view/effects/effect_types.h"
#include "restaurant/view/effects/motion_effects.h"
#include "restaurant/view/effects/text_effects.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"

namespace {

// The game's own effects, played through the booted root.
class GameEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the root
    // without checking it again.
    ASSERT_TRUE(boot.Boot());
    // The first stage's scene lands and the effects of the boot are cleared after it.
    boot.runtime.RunFixed(120, 1.0f / 60.0f);
  }

  // Returns null when no instance arrives by the end of the frame, which callers must check. For a
  // type already loaded, the callback runs inside Play and the same instance comes back.
  template <class T>
  T* PlayOnce(engine::Vec3 at = {}) {
    T* loaded = nullptr;
    Effects().Play<T>(at, [&loaded](T* effect) { loaded = effect; });
    boot.Frame();
    return loaded;
  }

  // Starts at the object's parent, so an object does not count as being under itself, and accepts
  // a match at any depth. A null parent gives false, since the walk ends before comparing it.
  static bool Under(const engine::SceneObject& object, const engine::SceneObject* parent) {
    for (const engine::SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
      if (p == parent) {
        return true;
      }
    }
    return false;
  }

  EffectSystem& Effects() { return boot.Root().EffectSystem(); }

  game_root_testing::RootBoot boot;
};

TEST_F(GameEffectsTest, EveryEffectTypeLoadsUnderTheLayerItsAttributeNames) {
  GameRoot& root = boot.Root();
  // Effects are expected in one of three places: the UI root, the canvas in the world, or the root
  // object itself.
  const engine::SceneObject* uiRoot = root.UISystem().UIRootT();
  const engine::SceneObject* worldCanvas = &root.UISystem().WorldCanvas()->Owner();
  const engine::SceneObject* gameRoot = &root.Owner();
  struct Case {
    const char* what;
    Effect* effect;
    const engine::SceneObject* parent;
  };
  // The list is built in order, so every effect is played, with one frame each, before the first
  // check runs. A failed load leaves a null, which the loop reports under the type's name.
  const Case cases[] = {
      {"DirectMakeEffect", PlayOnce<DirectMakeEffect>(), gameRoot},
      {"StageOpenEffect", PlayOnce<StageOpenEffect>(), uiRoot},
      {"UpgradeEffect", PlayOnce<UpgradeEffect>(), uiRoot},
      {"IconTextEffect", PlayOnce<IconTextEffect>(), worldCanvas},
      {"ClickFacilityEffect", PlayOnce<ClickFacilityEffect>(), worldCanvas},
      {"FacilityLvUpEffect", PlayOnce<FacilityLvUpEffect>(), worldCanvas},
      {"ClickEffect", PlayOnce<ClickEffect>(), uiRoot},
      {"ClickEffect02", PlayOnce<ClickEffect02>(), uiRoot},
      {"DustEffect", PlayOnce<DustEffect>(), uiRoot},
      {"GetGoldEffect", PlayOnce<GetGoldEffect>(), uiRoot},
      {"DiceEffect", PlayOnce<DiceEffect>(), gameRoot},
      {"FacilityEarnGoldEffect", PlayOnce<FacilityEarnGoldEffect>(), gameRoot},
      {"FacilityEndChangeClawSecond", PlayOnce<FacilityEndChangeClawSecond>(), gameRoot},
      {"FacilityEndChangeClawThird", PlayOnce<FacilityEndChangeClawThird>(), gameRoot},
      {"FacilityInfluencerEffect", PlayOnce<FacilityInfluencerEffect>(), gameRoot},
      {"FacilityOpenEffect", PlayOnce<FacilityOpenEffect>(), gameRoot},
      {"FacilitySlotEffect", PlayOnce<FacilitySlotEffect>(), gameRoot},
      {"FacilityUpgradeEffect", PlayOnce<FacilityUpgradeEffect>(), gameRoot},
      {"SlotClearEffect", PlayOnce<SlotClearEffect>(), gameRoot},
      {"StarTrailEffect", PlayOnce<StarTrailEffect>(), gameRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.effect, nullptr);
    EXPECT_TRUE(Under(c.effect->Owner(), c.parent));
  }
  // The effects of the boot were cleared in SetUp, so only the types played here may have an
  // entry. A leftover from the boot or two types sharing an entry would change the count.
  EXPECT_EQ(Effects().EffectDic.size(), std::size(cases));
}

TEST_F(GameEffectsTest, TheCashEffectsTakeTheEventMaterialInEventPlay) {
  GameRoot& root = boot.Root();
  struct Case {
    GameType type;
    std::string_view material;
  };
  // The event pass comes first and the main pass then meets the same instances. The material must
  // therefore be set on each play, as one set only at loading would keep the event look.
  for (const Case c :
       {Case{GameType::Event, CashMaterial::kEvent}, Case{GameType::Main, CashMaterial::kMain}}) {
    SCOPED_TRACE(c.material);
    root.CurGameType = c.type;
    GetGoldEffect* gold = PlayOnce<GetGoldEffect>();
    ClickEffect* click = PlayOnce<ClickEffect>();
    FacilityUpgradeEffect* upgrade = PlayOnce<FacilityUpgradeEffect>();
    ASSERT_TRUE(gold && click && upgrade);
    // The gold effect changes all its emitters, while the other two change only the one renderer
    // they name.
    for (const auto& emitter : gold->particles) {
      EXPECT_EQ(CashMaterial::Of(*emitter).name, c.material);
    }
    EXPECT_EQ(CashMaterial::Of(*click->changeRenderer).name, c.material);
    EXPECT_EQ(CashMaterial::Of(*upgrade->changeRenderer).name, c.material);
  }
}

TEST_F(GameEffectsTest, TheLevelUpBurstIsPooledAndTheSceneChangeClearsIt) {
  std::vector<engine::Handle<UpgradeEffect>> handedOut;
  const auto burst = [&] {
    Effects().MultiPlay<UpgradeEffect>({}, [&handedOut](UpgradeEffect* effect) {
      effect->SetAutoRemove(true, UpgradeEffect::kAutoReturnSeconds);
      handedOut.emplace_back(effect);
    });
  };
  burst();
  burst();
  boot.Frame();
  ASSERT_EQ(handedOut.size(), 2u);
  // Eight steps of 0.125 s make one second, by which time both bursts must be back in the pool.
  boot.runtime.RunFixed(8, 0.125f);
  EXPECT_EQ(Effects().MultiEffectDic[typeid(UpgradeEffect)].size(), 2u);
  burst();
  // The free instance is handed out at once, without a frame, and it is the one that was handed
  // out first.
  EXPECT_EQ(handedOut.back().Get(), handedOut.front().Get());
  // At this moment one burst is in use and the other is free. The handle checked below belongs to
  // the one in use, and it is empty once the next frame has run.
  Effects().Clear();
  boot.Frame();
  EXPECT_FALSE(handedOut.front());
}

// A picture of the stage-open flash a moment after it started: drawn at the screen's centre on
// the UI layer (particles are not drawn there, so the effect pops a picture).
TEST_F(GameEffectsTest, TheStageOpenFlashShowsAtTheScreenCentre) {
  // The window's UI, as the app makes it.
  engine::UiSystem windowUi{boot.runtime, {720.0f, 1280.0f}};
  engine::UiSystem* ui = &windowUi;
  // The effect sits on the UI layer, so the position passed to Play is in screen units.
  const engine::Vec3 centre{engine::kDefaultScreenSize.width / 2.0f,
                            engine::kDefaultScreenSize.height / 2.0f, 0.0f};
  StageOpenEffect* flash = PlayOnce<StageOpenEffect>(centre);
  ASSERT_NE(flash, nullptr);
  // One more frame after the load moves the flash past its start before the picture is measured.
  boot.Frame();
  const engine::SceneObject* picture = flash->Owner().FindChild("Picture");
  ASSERT_NE(picture, nullptr);
  const auto* image = picture->GetComponent<engine::Image>();
  const std::optional<engine::Rect> drawn = screentest::ScreenRectOf(*ui, *image);
  ASSERT_TRUE(drawn.has_value()) << "the flash is drawn";
  // Only the centre is compared, within two pixels on each axis. The flash's size is left open.
  EXPECT_NEAR(drawn->x + drawn->width / 2.0f, centre.x, 2.0f);
  EXPECT_NEAR(drawn->y + drawn->height / 2.0f, centre.y, 2.0f);

  const engine::Color backdrop = engine::Color::FromBytes(20, 20, 40);
  const screentest::Picture shot =
      screentest::ShootUi(*ui, screentest::ShotPath("effect_stage_open"), backdrop);
  ASSERT_TRUE(shot.Loaded());
  // A square of 40 by 40 around the centre is enough, as the flash must cover the middle. The
  // check asks only that the square no longer reads as backdrop, so it does not depend on the
  // flash's exact colours.
  const engine::Rect middle{centre.x - 20.0f, centre.y - 20.0f, 40.0f, 40.0f};
  EXPECT_FALSE(screentest::Shows(shot, middle, backdrop, 0.9)) << "something bright is drawn";
}

}  // namespace
