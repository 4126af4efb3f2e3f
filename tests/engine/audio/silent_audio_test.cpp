/*
 * Checks that the silent backend refuses one-shots yet keeps the state a caller can ask for: loop
 * handles, mute flags, the current music and the device handler. It also checks that a headless
 * OpenAudio returns a silent backend.
 */
#include "engine/audio/silent_audio.h"

#include <gtest/gtest.h>

#include "engine/audio/sdl_audio.h"

namespace engine {
namespace {

TEST(SilentAudio, AcceptsEveryCall) {
  SilentAudio silent;
  Audio& audio = silent;
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_FALSE(audio.PlayOneShot("effect_coin"));
  EXPECT_FALSE(audio.PlayOneShotAt("effect_coin", {3, 4}, 0.5f));
  audio.SetListener({1, 2});
  audio.SetSpatialSettings({});

  const LoopHandle a = audio.PlayLoop("loop_fryer");
  // The same clip twice gives two separate loops, so stopping the first must leave this one
  // running.
  const LoopHandle b = audio.PlayLoop("loop_fryer");
  EXPECT_TRUE(a.valid());
  EXPECT_NE(a, b);
  audio.SetLoopMuted(a, true);
  EXPECT_TRUE(audio.IsLoopPlaying(a));
  audio.StopLoop(a);
  audio.StopLoop(a);
  // Stopping a loop again, or a handle that names no loop, has no effect.
  audio.StopLoop(LoopHandle{});
  EXPECT_FALSE(audio.IsLoopPlaying(a));
  EXPECT_TRUE(audio.IsLoopPlaying(b));

  audio.PlayMusic("bgm_main");
  EXPECT_EQ(audio.CurrentMusic(), "bgm_main");
  audio.StopMusic();
  EXPECT_EQ(audio.CurrentMusic(), "");

  audio.SetEffectsMuted(true);
  audio.SetMusicMuted(true);
  EXPECT_TRUE(audio.EffectsMuted());
  EXPECT_TRUE(audio.MusicMuted());

  int notified = 0;
  audio.SetDeviceChangedHandler([&] { ++notified; });
  audio.HandleDeviceChanged();
  EXPECT_EQ(notified, 1);
}

TEST(SilentAudio, IsWhatHeadlessRunsGet) {
  const auto audio = OpenAudio(true);
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsSilent());
}

}  // namespace
}  // namespace engine
