/*
 * Checks how changing and unloading scenes through SceneSystem plays out over frames: which scene
 * and music a game type brings, when the callbacks arrive, and what is left of the old scene. The
 * fixture boots a root against a recording audio back end and waits until loading has settled, so
 * a test starts from a running game. Change() then requests a scene and steps frames until its
 * callback comes, after which the tests read the active scene, curLoadInstance and the back end's
 * music. Steps are a fixed 0.125 s, so the delayed effect clear can be placed between two exact
 * times.
 */
#include "core/root/scene_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/sound/sound_player.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "masterdata/event_tables.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/effect_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps that add up exactly in binary.
constexpr float kStep = 0.125f;

// Silent, but keeps the one-shot clips it was asked to play.
class RecordingAudio : public engine::SilentAudio {
 public:
  bool PlayOneShot(std::string_view clip, float) override {
    oneShots.emplace_back(clip);
    return true;
  }
  std::vector<std::string> oneShots;
};

// A booted root whose scene loads have all landed, with the scenes of the game registered and
// the restaurant scene holding one localised label.
class SceneSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the boot, so that music started while booting already reaches the recorder.
    engine::SetAudioBackend(&audio);
    // The root registered the game's scenes; this one gets a label to watch.
    boot.runtime.GetScenes().RegisterScene(SceneSystem::kRestaurantScene, [](engine::Scene& scene) {
      scene.CreateObject("Title").AddComponent<LocalizeString>();
    });
    ASSERT_TRUE(boot.Boot());
    Settle();
  }
  void TearDown() override { engine::SetAudioBackend(nullptr); }

  SceneSystem& Scenes() { return boot.Root().SceneSystem(); }
  engine::Scene& Active() { return boot.runtime.GetScenes().ActiveScene(); }

  // Frames until no scene load is waiting (the boot's own entry into play included) and the
  // effect clear that follows it has run.
  void Settle() {
    // The cap of ten frames keeps a load that never lands from hanging the test. The eight steps
    // after it are one second, past the half-second delay of the effect clear.
    for (int i = 0; i < 10 && boot.runtime.GetScenes().IsLoading(); ++i) {
      boot.Frame(kStep);
    }
    boot.runtime.RunFixed(8, kStep);
  }
  // Changes the scene and runs frames until the callback came; false if it never did.
  bool Change(GameType type) {
    bool called = false;
    Scenes().ChangeScene(type, [&called] { called = true; });
    // Ten frames are the limit, so a type that brings no callback ends in false instead of an
    // endless loop.
    for (int i = 0; i < 10 && !called; ++i) {
      boot.Frame(kStep);
    }
    return called;
  }
  // Gives an empty string for an unknown key, so a caller asserts first that the clip is not
  // empty; otherwise two missing clips would compare equal.
  std::string ClipOf(std::string_view key) const {
    const std::string* clip = SoundPlayer::Instance()->GetSoundData(key);
    return clip != nullptr ? *clip : std::string();
  }

  // Declared before the boot so that it is destroyed after it: the root is torn down while the
  // back end object still exists.
  RecordingAudio audio;
  game_root_testing::RootBoot boot;
};

TEST_F(SceneSystemTest, EachPlayModeLoadsItsSceneWithItsOwnMusic) {
  const auto* maps = Varnholt::Tables::Instance()->GetTable<Varnholt::EventMap>();
  ASSERT_NE(maps, nullptr);
  ASSERT_FALSE(maps->DataList().empty());
  const Varnholt::EventMapData& theme = maps->DataList().back();
  // The event's music comes from the opened theme, so the theme has to be set before the first
  // change to Event.
  boot.Root().EventSystem().CurOpenedEventTheme = theme.theme();

  struct Case {
    GameType type;
    const char* scene;
    std::string musicKey;
  };
  // Event and Main share one scene, so the scene name alone cannot tell them apart. Going Event,
  // Main, Event shows the music switching both ways, and None at the end leaves the restaurant for
  // the Main scene with the plain bgm.
  const Case cases[] = {
      {GameType::Event, "InGameRestaurant", theme.bgm()},
      {GameType::Main, "InGameRestaurant", "bgm"},
      {GameType::Event, "InGameRestaurant", theme.bgm()},
      {GameType::None, "Main", "bgm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ASSERT_TRUE(Change(c.type));
    EXPECT_EQ(Active().Name(), c.scene);
    EXPECT_EQ(Scenes().curLoadInstance, c.scene);
    ASSERT_FALSE(ClipOf(c.musicKey).empty());
    EXPECT_EQ(audio.CurrentMusic(), ClipOf(c.musicKey));
  }
  // If both keys gave the same clip, the loop above would pass even with the wrong music chosen.
  EXPECT_NE(ClipOf(theme.bgm()), ClipOf("bgm")) << "the event has music of its own";
}

TEST_F(SceneSystemTest, ATypeWithoutASceneCallsNobodyAndLoadsNothing) {
  ASSERT_TRUE(Change(GameType::Main));
  const engine::Handle<engine::SceneObject> title = Active().Find("Title");
  ASSERT_TRUE(title);
  // Change() runs its ten frames without a callback here and returns false.
  EXPECT_FALSE(Change(static_cast<GameType>(5)));
  EXPECT_FALSE(boot.runtime.GetScenes().IsLoading());
  EXPECT_TRUE(title) << "the scene loaded before stays";
  EXPECT_EQ(Scenes().curLoadInstance, "InGameRestaurant");
}

TEST_F(SceneSystemTest, UnloadCallsBackAtOnceWithNothingLoadedElseOnceTheSceneIsGone) {
  // A second service beside the root's own has no load on record, even though a scene of the game
  // is open, so it has nothing to wait for and answers inside the call.
  SceneSystem fresh;
  bool freshDone = false;
  fresh.UnLoadScene([&freshDone] { freshDone = true; });
  EXPECT_TRUE(freshDone) << "nothing was loaded by this service";

  ASSERT_TRUE(Change(GameType::Main));
  const engine::Handle<engine::SceneObject> title = Active().Find("Title");
  ASSERT_TRUE(title);
  bool done = false;
  Scenes().UnLoadScene([&done] { done = true; });
  EXPECT_FALSE(done) << "the unload completes on a later frame";
  boot.Frame(kStep);
  EXPECT_TRUE(done);
  EXPECT_FALSE(title);
  // The unload leaves an active scene without root objects and clears the recorded name, so the
  // second unload below can answer at once.
  EXPECT_EQ(Active().RootCount(), 0u);
  EXPECT_EQ(Scenes().curLoadInstance, std::nullopt);

  bool again = false;
  Scenes().UnLoadScene([&again] { again = true; });
  EXPECT_TRUE(again) << "nothing of ours is left to unload";
  EXPECT_TRUE(boot.Root().Owner().ActiveInHierarchy()) << "the root survives every unload";
}

TEST_F(SceneSystemTest, TheSoundOptionsApplyToTheNewScene) {
  struct Case {
    bool music;
    bool effects;
  };
  const Case cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
  const std::string button = ClipOf("btn");
  ASSERT_FALSE(button.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", effects " << c.effects);
    UserDataSystem& user = boot.Root().UserData();
    // Set before the change, so the mute state and the one-shots checked below show what the scene
    // change made of the options.
    user.Bgm = c.music;
    user.Effect = c.effects;
    ASSERT_TRUE(Change(GameType::Main));
    // Switching music off only mutes it: the track is still the current one.
    EXPECT_EQ(audio.CurrentMusic(), ClipOf("bgm"));
    EXPECT_EQ(audio.MusicMuted(), !c.music);
    audio.oneShots.clear();
    SoundPlayer::Instance()->PlaySound("btn");
    EXPECT_EQ(audio.oneShots,
              c.effects ? std::vector<std::string>{button} : std::vector<std::string>{});
    boot.runtime.RunFixed(8, kStep);  // the clip ends before the next case
  }
}

TEST_F(SceneSystemTest, TheEffectsOfTheOldSceneAreClearedHalfASecondAfterTheCallback) {
  std::vector<std::string> journal;
  EffectSystem& effects = boot.Root().EffectSystem();
  engine::SceneObject& kept = boot.runtime.CreateObject("KeptEffect");
  // Kept across loads, so the load itself cannot remove it; if it goes, the effect clear took it.
  engine::DontDestroyOnLoad(kept);
  const engine::Handle<engine::SceneObject> keptHandle(&kept);
  auto& single = kept.AddComponent<engine::Component>();
  effects.EffectDic[typeid(int)] = engine::Handle<engine::Component>(&single);
  effects.ForceCollect.push_back({{}, [&journal] { journal.push_back("effects cleared"); }});

  Scenes().ChangeScene(GameType::Main, [&journal] { journal.push_back("loaded"); });
  boot.Frame(kStep);
  ASSERT_THAT(journal, ElementsAre("loaded"));
  // Three steps are 3 x 0.125 = 0.375 s, short of half a second, and two more reach 0.625 s, so
  // the clear has to fall between the two checks.
  boot.runtime.RunFixed(3, kStep);  // 0.375 s after the load
  EXPECT_THAT(journal, ElementsAre("loaded"));
  EXPECT_TRUE(keptHandle);
  boot.runtime.RunFixed(2, kStep);  // 0.625 s
  EXPECT_THAT(journal, ElementsAre("loaded", "effects cleared"));
  EXPECT_TRUE(effects.EffectDic.empty());
  EXPECT_TRUE(effects.ForceCollect.empty());
  boot.Frame(kStep);
  EXPECT_FALSE(keptHandle) << "the effect object is gone";
}

TEST_F(SceneSystemTest, TheLabelListIsEmptiedWhenTheLoadedSceneGoes) {
  struct Case {
    const char* what;
    bool unload;
  };
  // The Change() that opens the second round replaces the scene left by the first, so that round
  // too starts with one label in the list.
  const Case cases[] = {{"replaced by the next load", false}, {"unloaded", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Change(GameType::Main));
    boot.Frame(kStep);
    const engine::Handle<engine::SceneObject> title = Active().Find("Title");
    ASSERT_TRUE(title);
    const LocalizeString* label = title->GetComponent<LocalizeString>();
    ASSERT_EQ(LocalizeString::Localizelist.size(), 1u);
    EXPECT_EQ(LocalizeString::Localizelist.front().Get(), label);

    if (c.unload) {
      Scenes().UnLoadScene({});
      boot.Frame(kStep);
      EXPECT_THAT(LocalizeString::Localizelist, IsEmpty());
    } else {
      ASSERT_TRUE(Change(GameType::Main));
      // Only the new scene's own label is listed, no dead entry of the old one.
      ASSERT_EQ(LocalizeString::Localizelist.size(), 1u);
      EXPECT_NE(LocalizeString::Localizelist.front().Get(), nullptr);
      EXPECT_FALSE(title);
    }
  }
}

}  // namespace
