/*
 * Checks the sound player from its clip list to what the audio back end is told to do. The fixture
 * reads a small JSON list, builds the player with Load() and gives it a root object, under which
 * plain sounds and music get their sources; positional sounds get theirs under the object they are
 * played at. A recording back end writes down each request as text, so tests compare whole call
 * sequences, order included. Time moves only by steps of 0.25 s, and a clip lasts two of them,
 * which decides when a source counts as free again.
 */
#include "core/sound/sound_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/sound/space_audio_listner.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/component.h"
#include "engine/core/log_capture.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps that add up exactly in binary; every clip lasts two of them.
constexpr float kStep = 0.25f;
// A clip therefore takes 2 x 0.25 = 0.5 s: after one step its source is still busy, after two it
// is free.
constexpr int kFramesPerClip = 2;

// Leaves out effect_nyang, which the tests use as an unknown key although the shipped list has it.
constexpr std::string_view kClipList = R"({"soundDatas": [
  {"soundKey": "btn", "audioData": "ui_button"},
  {"soundKey": "toast", "audioData": "ui_toast"},
  {"soundKey": "get", "audioData": "ui_get"},
  {"soundKey": "effect_cook", "audioData": "fx_cook"},
  {"soundKey": "effect_tipget", "audioData": "fx_tip_get"},
  {"soundKey": "bgm", "audioData": "music_main"},
  {"soundKey": "bgm_event_101", "audioData": "music_event"},
  {"soundKey": "bgm_screen", "audioData": "music_screen"}
]})";

// Silent, but writes down what was heard: "ui_button", "fx_cook at 3,4", "music music_main"
// (with "muted" when it started muted), "stop music", "mute music", "unmute music".
class RecordingAudio : public engine::SilentAudio {
 public:
  bool PlayOneShot(std::string_view clip, float) override {
    calls.emplace_back(clip);
    return true;
  }
  bool PlayOneShotAt(std::string_view clip, engine::Vec2 at, float) override {
    std::ostringstream text;
    text << clip << " at " << at.x << "," << at.y;
    calls.push_back(text.str());
    return true;
  }
  // The same length for every clip, so the moment a source becomes free does not depend on which
  // sound it played.
  float ClipSeconds(std::string_view) const override { return kStep * kFramesPerClip; }
  void PlayMusic(std::string_view name, float volume) override {
    // The mute state is read at the moment the music starts, so the text shows whether a track
    // could be heard before it was muted.
    calls.push_back("music " + std::string(name) + (MusicMuted() ? " muted" : ""));
    SilentAudio::PlayMusic(name, volume);
  }
  void StopMusic() override {
    calls.emplace_back("stop music");
    SilentAudio::StopMusic();
  }
  void SetMusicMuted(bool muted) override {
    calls.emplace_back(muted ? "mute music" : "unmute music");
    SilentAudio::SetMusicMuted(muted);
  }
  void SetListener(engine::Vec2 at) override { listener = at; }

  std::vector<std::string> calls;
  engine::Vec2 listener;
};

// Looks at direct children only and counts duplicates, which tells a reused source from a newly
// made one.
std::size_t CountChildren(const engine::SceneObject& parent, std::string_view name) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    count += parent.Child(i).Name() == name ? 1 : 0;
  }
  return count;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  // The player is built by hand here, without Create(), so it is this object and not
  // SoundPlayer::Instance() that the tests drive.
  void SetUp() override {
    engine::SetAudioBackend(&audio);
    SoundPlayer::RegisterAssets(runtime.GetAssets());
    player = SoundPlayer::FromJson(kClipList);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Load());
    player->SetRoot(&root);
  }
  void TearDown() override { engine::SetAudioBackend(nullptr); }

  engine::SceneObject& MakeSpot(std::string name, float x, float y) {
    engine::SceneObject& spot = runtime.CreateObject(std::move(name));
    spot.SetPosition({x, y, 0.0f});
    return spot;
  }
  void FinishClips() { runtime.RunFixed(kFramesPerClip, kStep); }

  // Members are destroyed from the last to the first: the player goes before the runtime with its
  // objects, and the back end goes last.
  RecordingAudio audio;
  engine::Runtime runtime;
  engine::SceneObject& root = runtime.CreateObject("GameRoot");
  std::shared_ptr<SoundPlayer> player;
};

TEST_F(SoundPlayerTest, KeysGiveTheirClipsAndUnknownKeysNothing) {
  struct Case {
    const char* key;
    const char* clip;  // null: unknown
  };
  // Keys match exactly, so BTN does not find btn, and an empty key counts as unknown.
  const Case cases[] = {
      {"btn", "ui_button"}, {"bgm", "music_main"}, {"effect_cook", "fx_cook"},
      {"BTN", nullptr},     {"", nullptr},         {"effect_nyang", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string* clip = player->GetSoundData(c.key);
    if (c.clip == nullptr) {
      EXPECT_EQ(clip, nullptr);
    } else {
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(*clip, c.clip);
    }
  }
  // An unknown key reaches the back end with nothing, not even an empty clip name.
  player->PlaySound("effect_nyang");
  EXPECT_THAT(audio.calls, IsEmpty());
}

TEST_F(SoundPlayerTest, BrokenClipListsAreRefused) {
  engine::SetLogLevel(spdlog::level::off);
  // Each text breaks one thing: the syntax, the top-level object, the name or kind of the list, a
  // missing clip, a key that is a number or empty, or an entry that is no object.
  const char* const unreadable[] = {
      "not json",
      R"([{"soundKey": "btn", "audioData": "ui_button"}])",
      R"({"sounds": []})",
      R"({"soundDatas": {"btn": "ui_button"}})",
      R"({"soundDatas": [{"soundKey": "btn"}]})",
      R"({"soundDatas": [{"soundKey": 7, "audioData": "ui_button"}]})",
      R"({"soundDatas": [{"soundKey": "", "audioData": "ui_button"}]})",
      R"({"soundDatas": ["btn"]})",
  };
  for (const char* text : unreadable) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SoundPlayer::FromJson(text), nullptr);
  }

  // A name listed twice reads, but the asset does not build.
  const auto twice = SoundPlayer::FromJson(
      R"({"soundDatas": [{"soundKey": "btn", "audioData": "a"},
                         {"soundKey": "btn", "audioData": "b"}]})");
  ASSERT_NE(twice, nullptr);
  // Reading checks the shape of the list and Load() the uniqueness of its keys. A refused build
  // leaves neither clip behind: btn is unknown afterwards, not the first or the last of the two.
  EXPECT_FALSE(twice->Load());
  EXPECT_EQ(twice->GetSoundData("btn"), nullptr);
  engine::SetLogLevel(spdlog::level::info);
}

class Host : public engine::Component {};

TEST_F(SoundPlayerTest, ShippedClipListHasEverySoundTheGamePlays) {
  const std::filesystem::path assets = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
  runtime.GetAssets().SetAssetRoot(assets);
  Host& host = runtime.CreateObject("Host").AddComponent<Host>();
  // The shipped list goes through the asset system, so it needs the asset root set first and
  // frames to load in.
  engine::RoutineHandle loading = host.StartRoutine(SoundPlayer::Create());
  for (int frame = 0; frame < 10 && loading.IsRunning(); ++frame) {
    runtime.Tick(kStep);
  }
  const SoundPlayer* shipped = SoundPlayer::Instance();
  ASSERT_NE(shipped, nullptr);

  std::vector<std::string> names = {
      "bgm",
      "btn",
      "toast",
      "get",
      "effect_rankup",
      "effect_cook",
      "effect_tipappear",
      "effect_tipget",
      "effect_bubble",
      "effect_boxopen",
      "effect_nyang",
      "effect_suitcase_appear",
      "effect_suitcase_open",
      "effect_suitcase_get",
  };
  // Each event theme names its own music in the master data.
  std::ifstream eventMap(assets / "tables" / "EventMap.json");
  // With exceptions turned off a missing or broken file gives a discarded value, which the next
  // check reports as a plain failure.
  const auto rows = nlohmann::json::parse(eventMap, nullptr, false);
  ASSERT_TRUE(rows.is_object());
  for (const auto& row : rows.at("rows")) {
    names.push_back(row.at("bgm").get<std::string>());
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string* clip = shipped->GetSoundData(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->empty());
  }
}

// Three sounds at once need three sources. When they are done, the same three serve the next
// sounds in another order, so a source is not tied to the key it first played. A fourth is made
// only while all three are busy.
TEST_F(SoundPlayerTest, OverlappingSoundsGetSourcesOfTheirOwnThatAreReusedWhenDone) {
  player->PlaySound("btn");
  player->PlaySound("toast");
  player->PlaySound("get");
  EXPECT_EQ(CountChildren(root, "sound entity"), 3u);
  EXPECT_THAT(audio.calls, ElementsAre("ui_button", "ui_toast", "ui_get"));

  FinishClips();
  audio.calls.clear();
  player->PlaySound("get");
  player->PlaySound("btn");
  player->PlaySound("toast");
  EXPECT_EQ(CountChildren(root, "sound entity"), 3u);
  EXPECT_THAT(audio.calls, ElementsAre("ui_get", "ui_button", "ui_toast"));

  // Half way through, all three are still busy.
  runtime.Tick(kStep);
  player->PlaySound("btn");
  EXPECT_EQ(CountChildren(root, "sound entity"), 4u);
}

TEST_F(SoundPlayerTest, EffectsOffPlaysNoSoundAndMakesNoSourceButLeavesTheMusic) {
  engine::SceneObject& desk = MakeSpot("desk", 3.0f, 4.0f);
  player->EffectSwitch(false);
  player->PlaySound("btn");
  player->SpacePlaySound("effect_cook", &desk);
  // Three steps leave time for a positional source that arrives late, so silence here means it was
  // never asked for.
  runtime.RunFixed(3, kStep);
  EXPECT_THAT(audio.calls, IsEmpty());
  EXPECT_EQ(CountChildren(root, "sound entity"), 0u);
  EXPECT_EQ(desk.ChildCount(), 0u);

  // Music is not an effect: it starts although effects are off.
  player->PlayBGM("bgm", true);
  EXPECT_EQ(audio.CurrentMusic(), "music_main");

  player->EffectSwitch(true);
  audio.calls.clear();
  player->PlaySound("btn");
  EXPECT_THAT(audio.calls, ElementsAre("ui_button"));
}

TEST_F(SoundPlayerTest, PositionalSoundWaitsForANewSourceWhileAllAreBusy) {
  engine::SceneObject& desk = MakeSpot("desk", 3.0f, 4.0f);
  engine::SceneObject& window = MakeSpot("window", -5.0f, 1.0f);

  player->SpacePlaySound("effect_cook", &desk);
  EXPECT_THAT(audio.calls, IsEmpty());  // never inside the call
  runtime.Tick(kStep);
  ASSERT_EQ(CountChildren(desk, "SpaceSound"), 1u);
  // The source sits at the desk's own origin, so the sound is heard at the desk's 3,4.
  EXPECT_EQ(desk.Child(0).LocalPosition(), engine::Vec3(0.0f, 0.0f, 0.0f));
  EXPECT_THAT(audio.calls, ElementsAre("fx_cook at 3,4"));

  // The first is still playing: a second source is made for the window.
  player->SpacePlaySound("effect_tipget", &window);
  runtime.Tick(kStep);
  EXPECT_EQ(CountChildren(window, "SpaceSound"), 1u);
  EXPECT_EQ(player->CachedSpaceSourceCount(), 2u);

  // Once done, a source moves to where the next sound is wanted and plays there at once.
  FinishClips();
  audio.calls.clear();
  player->SpacePlaySound("effect_cook", &window);
  // There is no tick before this check: a free source plays inside the call, while a new one needs
  // a later frame.
  EXPECT_THAT(audio.calls, ElementsAre("fx_cook at -5,1"));
  // The desk's source was the one moved, so the window now holds both and the total stays at two.
  EXPECT_EQ(CountChildren(desk, "SpaceSound"), 0u);
  EXPECT_EQ(CountChildren(window, "SpaceSound"), 2u);
  EXPECT_EQ(player->CachedSpaceSourceCount(), 2u);
}

// A guest that asks for a sound as it leaves the floor, in the same frame.
class LeavingGuest : public engine::Component {
 public:
  SoundPlayer* player = nullptr;

 protected:
  void Update(float) override {
    // The request comes first, while the owner still exists; the owner is gone by the time a new
    // source would arrive.
    player->SpacePlaySound("effect_cook", &Owner());
    engine::Destroy(Owner());
  }
};

TEST_F(SoundPlayerTest, PositionalSoundForAnObjectGoneBeforeItsSourceArrivesIsDropped) {
  MakeSpot("customer", 1.0f, 1.0f).AddComponent<LeavingGuest>().player = player.get();
  runtime.RunFixed(3, kStep);
  EXPECT_THAT(audio.calls, IsEmpty());
  // The source is dropped as well as the sound, so nothing is kept for an object that has left.
  EXPECT_EQ(player->CachedSpaceSourceCount(), 0u);
}

TEST_F(SoundPlayerTest, SourcesGoneWithTheirObjectsAreSkippedAndForgotten) {
  engine::SceneObject& customer = MakeSpot("customer", 1.0f, 1.0f);
  engine::SceneObject& desk = MakeSpot("desk", 3.0f, 4.0f);
  player->SpacePlaySound("effect_cook", &customer);
  runtime.Tick(kStep);
  // Asked for while the customer's clip still has a step to go, so a second source has to be made
  // at the desk.
  player->SpacePlaySound("effect_cook", &desk);
  runtime.Tick(kStep);
  FinishClips();
  ASSERT_EQ(player->CachedSpaceSourceCount(), 2u);

  // The customer leaves, taking the first source with it; the free one behind it is used.
  engine::Destroy(customer);
  runtime.Tick(kStep);
  audio.calls.clear();
  engine::SceneObject& window = MakeSpot("window", -5.0f, 1.0f);
  player->SpacePlaySound("effect_tipget", &window);
  EXPECT_THAT(audio.calls, ElementsAre("fx_tip_get at -5,1"));
  runtime.RunFixed(3, kStep);
  EXPECT_EQ(CountChildren(window, "SpaceSound"), 1u);
  EXPECT_EQ(player->CachedSpaceSourceCount(), 1u);

  // Guests come and go with a sound each: the sources do not pile up.
  for (int guest = 0; guest < 12; ++guest) {
    // The first visitor takes over the window's free source, which then goes with that visitor.
    // Later visitors find none left and get a new one, so the sound is checked after a tick, which
    // covers both ways.
    SCOPED_TRACE(guest);
    audio.calls.clear();
    engine::SceneObject& visitor = MakeSpot("visitor", 2.0f, 2.0f);
    player->SpacePlaySound("effect_cook", &visitor);
    runtime.Tick(kStep);
    EXPECT_THAT(audio.calls, ElementsAre("fx_cook at 2,2"));
    FinishClips();
    engine::Destroy(visitor);
    runtime.Tick(kStep);
    EXPECT_LE(player->CachedSpaceSourceCount(), 1u);
  }
}

TEST_F(SoundPlayerTest, InitForgetsThePositionalSourcesOfTheOldStage) {
  engine::SceneObject& desk = MakeSpot("desk", 3.0f, 4.0f);
  player->SpacePlaySound("effect_cook", &desk);
  runtime.Tick(kStep);
  FinishClips();

  // The old source stays under the desk, free and unused: the player no longer knows it, so the
  // next sound makes a second one there.
  player->Init();
  EXPECT_EQ(player->CachedSpaceSourceCount(), 0u);
  player->SpacePlaySound("effect_cook", &desk);
  runtime.Tick(kStep);
  EXPECT_EQ(CountChildren(desk, "SpaceSound"), 2u);
}

TEST_F(SoundPlayerTest, MusicOffStaysOffAcrossSceneChangesAndComesBackWithoutRestarting) {
  player->BgmSwitch(false);  // no music yet: nothing to mute, nothing made
  EXPECT_EQ(CountChildren(root, "sound entity"), 0u);

  // A scene change with the music option off: its music, then the player's switches.
  player->PlayBGM("bgm", true);
  player->BgmSwitch(false);
  EXPECT_EQ(audio.CurrentMusic(), "music_main");
  EXPECT_TRUE(audio.MusicMuted());

  audio.calls.clear();
  player->PlayBGM("bgm_event_101", true);
  player->BgmSwitch(false);
  // The mute is passed on before the new track starts, so a player with music off does not hear
  // its beginning. The last entry comes from the separate switch after it.
  EXPECT_THAT(audio.calls,
              ElementsAre("stop music", "mute music", "music music_event muted", "mute music"));

  audio.calls.clear();
  runtime.RunFixed(8, kStep);
  player->BgmSwitch(true);
  // Unmuting is the single call: the track has run on silently for two seconds and is not started
  // again.
  EXPECT_THAT(audio.calls, ElementsAre("unmute music"));
  EXPECT_EQ(audio.CurrentMusic(), "music_event");
  EXPECT_FALSE(audio.MusicMuted());
  EXPECT_EQ(CountChildren(root, "sound entity"), 1u);
}

TEST_F(SoundPlayerTest, HidingAScreensOwnMusicRestartsTheSceneMusic) {
  player->PlayBGM("bgm", true);
  // The second argument decides what RecoveryBGM() returns to: true makes bgm the scene's music,
  // while false plays the screen's track and leaves that choice alone.
  player->PlayBGM("bgm_screen", false);
  EXPECT_EQ(audio.CurrentMusic(), "music_screen");

  audio.calls.clear();
  player->RecoveryBGM();
  EXPECT_THAT(audio.calls, ElementsAre("stop music", "unmute music", "music music_main"));
  EXPECT_EQ(audio.CurrentMusic(), "music_main");

  // From the start even when it is the music already playing.
  audio.calls.clear();
  player->RecoveryBGM();
  EXPECT_THAT(audio.calls, ElementsAre("stop music", "unmute music", "music music_main"));
}

TEST_F(SoundPlayerTest, RecoveryBeforeAnyMusicDoesNothing) {
  // No scene music has been set, so there is nothing to return to and no source is made.
  player->RecoveryBGM();
  EXPECT_THAT(audio.calls, IsEmpty());
  EXPECT_EQ(CountChildren(root, "sound entity"), 0u);
}

TEST_F(SoundPlayerTest, AudioDeviceChangeIsLoggedAndStartsTheMusicAgain) {
  engine::testing::LogCapture log;
  audio.HandleDeviceChanged();  // before Init: nobody listens
  EXPECT_FALSE(log.Contains("Device was changed"));

  player->Init();
  // Two registrations would show as the restart sequence written twice below.
  player->Init();  // every stage change registers again; still one answer per change
  player->PlayBGM("bgm", true);
  player->BgmSwitch(false);
  audio.calls.clear();
  audio.HandleDeviceChanged();
  EXPECT_TRUE(log.Contains("Device was changed"));
  // The restart keeps the music option: the track begins again muted, because the switch was off
  // before the device changed.
  EXPECT_THAT(audio.calls, ElementsAre("stop music", "mute music", "music music_main muted"));

  audio.calls.clear();
  // With false the log line is a different one, but the music restarts in the same way.
  player->OnAudioConfigurationChanged(false);
  EXPECT_TRUE(log.Contains("Reset was called"));
  EXPECT_THAT(audio.calls, ElementsAre("stop music", "mute music", "music music_main muted"));

  // The back end outlives the player: a later change reaches nothing.
  player.reset();
  // Destroying the player has to end its registration, or the back end would call into an object
  // that is gone.
  audio.calls.clear();
  audio.HandleDeviceChanged();
  EXPECT_THAT(audio.calls, IsEmpty());
}

TEST_F(SoundPlayerTest, ListenerFollowsTheCameraInThePlaneOfTheFloor) {
  engine::SceneObject& camera = runtime.CreateObject("camera");
  camera.SetPosition({3.0f, 4.0f, -10.0f});
  engine::SceneObject& ear = runtime.CreateObject("listener");
  auto& follow = ear.AddComponent<SpaceAudioListner>();
  follow.TargetTr = &camera;
  ear.AddComponent<engine::AudioListener>();

  runtime.Tick(kStep);
  // The camera's depth of -10 is dropped: the ear takes its x and y and stays at z 0, in the plane
  // of the floor.
  EXPECT_EQ(ear.Position(), engine::Vec3(3.0f, 4.0f, 0.0f));
  EXPECT_EQ(ear.Rotation(), -180.0f);
  // One tick both moves the ear and hands its place to the back end, so hearing does not lag a
  // frame behind the camera.
  EXPECT_EQ(audio.listener, engine::Vec2(3.0f, 4.0f));

  // Panning across the floor: the next frame hears from the new place.
  camera.SetPosition({-6.0f, 2.0f, -10.0f});
  runtime.Tick(kStep);
  EXPECT_EQ(audio.listener, engine::Vec2(-6.0f, 2.0f));

  // A sound placed at a desk is handed over at the desk, for the mix against that place.
  engine::SceneObject& desk = MakeSpot("desk", -4.0f, 2.0f);
  player->SpacePlaySound("effect_cook", &desk);
  runtime.Tick(kStep);
  // The back end gets the world position -4,2, not the offset of 2,0 from the listener at -6,2.
  EXPECT_THAT(audio.calls, ElementsAre("fx_cook at -4,2"));

  // With no target (the camera gone) it stays where it was.
  engine::Destroy(camera);
  runtime.RunFixed(2, kStep);
  EXPECT_EQ(audio.listener, engine::Vec2(-6.0f, 2.0f));
}

}  // namespace
