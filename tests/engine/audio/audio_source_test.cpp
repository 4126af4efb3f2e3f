/*
 * Drives AudioSource components through the runtime and checks two things: which calls reach the
 * audio backend, in what order, and how long a source reports itself as playing. The fixture
 * installs a recording backend before a test body runs, puts sources on fresh scene objects, and
 * lets time pass by ticking the runtime in fixed steps. Expected call lists are exact, so tests
 * with several phases clear the log between them. The two tests at the end do without the recorder
 * and tie playing time to the length of the generated tones.
 */
#include "engine/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/silent_audio.h"
#include "engine/audio/tone_synth.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps that add up exactly in binary, so clip ends fall on a known frame.
constexpr float kStep = 0.25f;

// Silent, but writes down what the sources asked of it. Clips named "long" last 1 s, every
// other clip 0.5 s.
class RecordingAudio : public SilentAudio {
 public:
  // Reports success, where the silent base class refuses one-shots. The volume is dropped, so
  // these tests say nothing about it.
  bool PlayOneShot(std::string_view clip, float) override {
    calls.push_back("once " + std::string(clip));
    return true;
  }
  // Coordinates are cut to whole numbers to keep the log readable, so tests should use whole
  // positions: (3, 4) is logged as "at tap 3,4".
  bool PlayOneShotAt(std::string_view clip, Vec2 at, float) override {
    calls.push_back("at " + std::string(clip) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                    std::to_string(static_cast<int>(at.y)));
    return true;
  }
  // At 0.25 s a frame, 0.5 s is two frames and 1 s is four.
  float ClipSeconds(std::string_view clip) const override { return clip == "long" ? 1.0f : 0.5f; }
  LoopHandle PlayLoop(std::string_view clip, float volume) override {
    calls.push_back("loop " + std::string(clip));
    // The base class hands out the handle and remembers the loop as running, so the call must be
    // passed on after it is logged.
    return SilentAudio::PlayLoop(clip, volume);
  }
  void StopLoop(LoopHandle loop) override {
    calls.push_back("stop loop");
    SilentAudio::StopLoop(loop);
  }
  void SetLoopMuted(LoopHandle, bool muted) override {
    calls.push_back(muted ? "mute loop" : "unmute loop");
  }
  void PlayMusic(std::string_view name, float volume) override {
    calls.push_back("music " + std::string(name));
    // Passed on so that the base class keeps the current name, which the music test reads back
    // through CurrentMusic.
    SilentAudio::PlayMusic(name, volume);
  }
  void StopMusic() override {
    calls.push_back("stop music");
    SilentAudio::StopMusic();
  }
  void SetMusicMuted(bool muted) override {
    calls.push_back(muted ? "mute music" : "unmute music");
    SilentAudio::SetMusicMuted(muted);
  }
  void SetListener(Vec2 at) override { listener = at; }

  std::vector<std::string> calls;
  // Differs from both positions the listener test expects, so a listener that reports nothing
  // fails there.
  Vec2 listener{-1.0f, -1.0f};
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAudioBackend(&audio); }
  // The backend is a global pointer to a fixture member, so it is unset before the fixture goes.
  // TearDown runs ahead of member destruction: sources still alive in the runtime are torn down
  // with the recorder already unset.
  void TearDown() override { SetAudioBackend(nullptr); }

  // Makes a new object per call, so cases in a loop don't share playing state. The scene object
  // owns the component, and the reference is good until that object is destroyed.
  AudioSource& MakeSource(std::string clip, SceneObject* parent = nullptr) {
    auto& source = runtime.CreateObject("source", parent).AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    return source;
  }

  // Declared before the runtime and therefore destroyed after it.
  RecordingAudio audio;
  Runtime runtime;
};

// The end is exact: a 0.5 s clip still plays after one frame of 0.25 s and is over after the
// second, not the third.
TEST_F(AudioSourceTest, OneShotPlaysForTheClipLengthInFrameTime) {
  struct Case {
    const char* clip;
    int frames;
    bool playing;
  };
  const Case cases[] = {
      {"tap", 0, true},  {"tap", 1, true},   {"tap", 2, false},
      {"long", 3, true}, {"long", 4, false}, {"long", 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.frames) + " frames");
    AudioSource& source = MakeSource(c.clip);
    source.Play();
    runtime.RunFixed(c.frames, kStep);
    EXPECT_EQ(source.IsPlaying(), c.playing);
  }
}

TEST_F(AudioSourceTest, OneShotCountsInRealTimeWhileTheGameIsPaused) {
  runtime.SetTimeScale(0.0f);
  // One frame runs at zero scale first, so Play happens when the game is already paused. The two
  // frames after it add no game time but 0.5 s of real time, the whole clip.
  runtime.Tick(kStep);
  AudioSource& source = MakeSource("tap");
  source.Play();
  runtime.RunFixed(2, kStep);
  EXPECT_FALSE(source.IsPlaying());
}

// Played at 0 s and again at 0.25 s, the clip must end at 0.75 s. A source that kept its first end
// time would already be quiet at 0.5 s, where the first check expects it to play.
TEST_F(AudioSourceTest, PlayStartsOverAndStopEndsAtOnce) {
  AudioSource& source = MakeSource("tap");
  source.Play();
  runtime.Tick(kStep);
  source.Play();  // half way through: the full length again
  runtime.Tick(kStep);
  EXPECT_TRUE(source.IsPlaying());
  runtime.Tick(kStep);
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // Stop leaves no entry: for a one-shot it ends the source's own timing without a call to the
  // backend.
  EXPECT_THAT(audio.calls, ElementsAre("once tap", "once tap", "once tap"));
}

// The blend picks one of two calls, it doesn't mix them: 0.3 still gives the plain one-shot and
// 0.7 the positioned one. Mute suppresses the call altogether.
TEST_F(AudioSourceTest, SpatialBlendAndMuteChooseWhatTheBackEndHears) {
  struct Case {
    float blend;
    bool mute;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {0.0f, false, {"once tap"}},
      {0.3f, false, {"once tap"}},
      {0.7f, false, {"at tap 3,4"}},
      {1.0f, false, {"at tap 3,4"}},
      {1.0f, true, {}},
      {0.0f, true, {}},
  };
  SceneObject& parent = runtime.CreateObject("desk");
  parent.SetPosition({2.0f, 3.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE("blend " + std::to_string(c.blend) + (c.mute ? " muted" : ""));
    audio.calls.clear();
    AudioSource& source = MakeSource("tap", &parent);
    // Parent at (2, 3) plus this offset gives the world position (3, 4) that the backend should
    // hear.
    source.Owner().SetLocalPosition({1.0f, 1.0f, 0.0f});
    source.SetSpatialBlend(c.blend);
    source.SetMute(c.mute);
    source.Play();
    EXPECT_EQ(audio.calls, c.heard);
    // Muted or not, the source is busy for the clip's length.
    EXPECT_TRUE(source.IsPlaying());
  }
}

// A refused Play must leave the source idle as well as silent, so both the playing state and the
// call log are checked.
TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileInactive) {
  AudioSource& noClip = MakeSource("");
  noClip.Play();
  EXPECT_FALSE(noClip.IsPlaying());

  AudioSource& hidden = MakeSource("tap");
  hidden.Owner().SetActive(false);
  hidden.Play();
  EXPECT_FALSE(hidden.IsPlaying());

  AudioSource& disabled = MakeSource("tap");
  disabled.SetEnabled(false);
  disabled.Play();
  EXPECT_FALSE(disabled.IsPlaying());

  EXPECT_THAT(audio.calls, IsEmpty());
}

TEST_F(AudioSourceTest, LoopRunsUntilStoppedAndNeverOutlivesItsObject) {
  AudioSource& source = MakeSource("fryer");
  source.SetLoop(true);
  source.Play();
  // 40 frames are 10 s, far beyond the 0.5 s clip, so clip length can't be what ends a loop.
  runtime.RunFixed(40, kStep);
  EXPECT_TRUE(source.IsPlaying());
  source.SetMute(true);
  EXPECT_TRUE(source.IsPlaying());
  source.SetClip("grill");  // a new clip ends the old loop
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_THAT(audio.calls, ElementsAre("loop fryer", "mute loop", "stop loop"));

  // A muted loop starts muted; hiding the object stops it.
  audio.calls.clear();
  // The mute set earlier carries over to the new clip. It shows up after the loop call because
  // muting needs the handle that PlayLoop returns.
  source.Play();
  source.Owner().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_THAT(audio.calls, ElementsAre("loop grill", "mute loop", "stop loop"));

  audio.calls.clear();
  AudioSource& doomed = MakeSource("fryer");
  doomed.SetLoop(true);
  doomed.Play();
  Destroy(doomed.Owner());
  // Destroy is carried out at the end of the frame, so the loop is stopped during this tick. The
  // reference to the source must not be used afterwards.
  runtime.Tick(kStep);
  EXPECT_THAT(audio.calls, ElementsAre("loop fryer", "stop loop"));
}

TEST_F(AudioSourceTest, MusicRestartsFromTheStartAndMutesInPlace) {
  AudioSource& source = MakeSource("theme");
  source.SetMusic(true);
  source.SetMute(true);
  source.Play();
  // Mute goes out before the music starts, the reverse of a loop, since the music mute needs no
  // handle.
  EXPECT_THAT(audio.calls, ElementsAre("mute music", "music theme"));
  EXPECT_TRUE(source.IsPlaying());

  // Played again: a fresh stream, not the one already going.
  audio.calls.clear();
  source.Play();
  EXPECT_THAT(audio.calls, ElementsAre("stop music", "mute music", "music theme"));

  audio.calls.clear();
  source.SetMute(false);
  // 25 s pass without ending the music or causing another call.
  runtime.RunFixed(100, kStep);
  EXPECT_THAT(audio.calls, ElementsAre("unmute music"));
  EXPECT_TRUE(source.IsPlaying());

  // Another music took the stream: this source no longer plays, and stopping it leaves the
  // other one alone.
  audio.PlayMusic("jingle", 1.0f);
  audio.calls.clear();
  EXPECT_FALSE(source.IsPlaying());
  source.Stop();
  EXPECT_THAT(audio.calls, IsEmpty());
  EXPECT_EQ(audio.CurrentMusic(), "jingle");
}

// The position is handed over as soon as the component is added, then again in a tick after the
// parent moves. Depth is dropped: (4, 5, -10) plus (1, 0, 0) is reported as (5, 5).
TEST_F(AudioSourceTest, ListenerHandsItsWorldPositionToTheBackEnd) {
  SceneObject& camera = runtime.CreateObject("camera");
  camera.SetPosition({4.0f, 5.0f, -10.0f});
  SceneObject& ear = runtime.CreateObject("ear", &camera);
  ear.SetLocalPosition({1.0f, 0.0f, 0.0f});
  ear.AddComponent<AudioListener>();
  EXPECT_EQ(audio.listener, Vec2(5.0f, 5.0f));

  camera.SetPosition({-2.0f, 1.0f, -10.0f});
  runtime.Tick(kStep);
  EXPECT_EQ(audio.listener, Vec2(-1.0f, 1.0f));
}

// Setting null falls back to a silent backend, so AudioBackend() can still be called. That backend
// refuses the one-shot, yet the source stays busy for the clip's length.
TEST(AudioBackend, IsSilentUntilOneIsSetAndSourcesStillKeepTime) {
  SetAudioBackend(nullptr);
  EXPECT_TRUE(AudioBackend().IsSilent());

  Runtime runtime;
  auto& source = runtime.CreateObject("source").AddComponent<AudioSource>();
  source.SetClip("btn");
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  runtime.RunFixed(2, kStep);  // every generated tone is at most 0.3 s
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioBackend, ClipLengthIsTheLengthOfTheGeneratedTone) {
  const SilentAudio audio;
  for (const char* clip : {"btn", "toast", "fx_cook", "fx_tip_get"}) {
    SCOPED_TRACE(clip);
    const auto samples = SynthesizeTone(ToneForClip(clip));
    const double seconds = static_cast<double>(samples.size()) / kToneSampleRate;
    // One sample of tolerance, because a tone is a whole number of samples.
    EXPECT_NEAR(audio.ClipSeconds(clip), seconds, 1.0 / kToneSampleRate);
  }
}

}  // namespace
}  // namespace engine
