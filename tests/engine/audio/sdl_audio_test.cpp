/*
 * Runs the SDL backend on SDL's dummy driver, so channels, loops, muting, music and a device
 * change can be checked on a machine without sound hardware. The fixture opens a new backend for a
 * test, and the tests talk to it through the Audio interface, judging by return values and queries
 * rather than by sound. The last test stands outside the fixture because it needs opening to fail.
 */
#include "engine/audio/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine {
namespace {

// The dummy driver consumes sound at the real rate without any hardware.
class SdlAudioDummy : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open, since SDL picks its driver when audio is initialised. The final 1
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    sdl_ = SdlAudio::Open(error);
    // A fatal failure in SetUp keeps the test body from running, so audio() is not reached with a
    // null pointer.
    ASSERT_NE(sdl_, nullptr) << error;
  }

  Audio& audio() { return *sdl_; }

  std::unique_ptr<SdlAudio> sdl_;
};

TEST_F(SdlAudioDummy, PlaysGeneratedTones) {
  EXPECT_FALSE(audio().IsSilent());
  EXPECT_TRUE(audio().PlayOneShot("effect_coin"));
  EXPECT_TRUE(audio().PlayOneShot("effect_coin", 0.3f));  // cached clip, second channel
  EXPECT_TRUE(audio().PlayOneShot("effect_rankup"));
  // Zero volume counts as not played, hence false.
  EXPECT_FALSE(audio().PlayOneShot("effect_coin", 0.0f));
}

// Full volume within 2, silent from 10. The offsets (3, 0) and (-5, 4) are 3 and about 6.4 away
// and still play; (0, 0) is about 141 away and is refused.
TEST_F(SdlAudioDummy, PositionalSoundsFadeOutOfEarshot) {
  audio().SetSpatialSettings({2.0f, 10.0f, 5.0f});
  audio().SetListener({100, 100});
  EXPECT_TRUE(audio().PlayOneShotAt("effect_serve", {103, 100}, 1.0f));
  EXPECT_TRUE(audio().PlayOneShotAt("effect_serve", {95, 104}, 1.0f));
  EXPECT_FALSE(audio().PlayOneShotAt("effect_serve", {0, 0}, 1.0f));
}

TEST_F(SdlAudioDummy, LoopsRunUntilStoppedAndKeepRunningWhileMuted) {
  const LoopHandle loop = audio().PlayLoop("loop_fryer", 0.8f);
  ASSERT_TRUE(loop.valid());
  EXPECT_TRUE(audio().IsLoopPlaying(loop));
  audio().SetLoopMuted(loop, true);
  EXPECT_TRUE(audio().IsLoopPlaying(loop));
  // Muting effects refuses new one-shots but leaves a running loop in place, so it can be heard
  // again on unmute.
  audio().SetEffectsMuted(true);
  EXPECT_TRUE(audio().IsLoopPlaying(loop));
  EXPECT_FALSE(audio().PlayOneShot("effect_coin"));
  audio().SetEffectsMuted(false);
  audio().SetLoopMuted(loop, false);
  EXPECT_TRUE(audio().PlayOneShot("effect_coin"));
  audio().StopLoop(loop);
  EXPECT_FALSE(audio().IsLoopPlaying(loop));
  audio().StopLoop(loop);  // twice is harmless
}

// Loops don't end by themselves, so starting them until one is refused fills the channels. The
// bound of 64 keeps the test finite, and fewer than 64 proves the limit was reached.
TEST_F(SdlAudioDummy, EveryChannelBusyRefusesInsteadOfCuttingLoops) {
  std::vector<LoopHandle> loops;
  for (int i = 0; i < 64; ++i) {
    const LoopHandle loop = audio().PlayLoop("loop_" + std::to_string(i));
    if (!loop.valid()) {
      break;
    }
    loops.push_back(loop);
  }
  ASSERT_FALSE(loops.empty());
  ASSERT_LT(loops.size(), 64u);
  EXPECT_FALSE(audio().PlayOneShot("effect_coin"));
  for (const LoopHandle loop : loops) {
    EXPECT_TRUE(audio().IsLoopPlaying(loop));
  }
  audio().StopLoop(loops.front());
  EXPECT_TRUE(audio().PlayOneShot("effect_coin"));
}

TEST_F(SdlAudioDummy, MusicSurvivesMuteAndADeviceChange) {
  audio().PlayMusic("bgm_main");
  EXPECT_EQ(audio().CurrentMusic(), "bgm_main");
  audio().SetMusicMuted(true);
  EXPECT_TRUE(audio().MusicMuted());
  EXPECT_EQ(audio().CurrentMusic(), "bgm_main");
  audio().SetMusicMuted(false);

  const LoopHandle loop = audio().PlayLoop("loop_fryer");
  int notified = 0;
  audio().SetDeviceChangedHandler([&] { ++notified; });
  // The loop handle taken before the change must still name a running loop afterwards, and the
  // handler has run by the time this call returns.
  audio().HandleDeviceChanged();
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(audio().IsSilent());
  EXPECT_TRUE(audio().IsLoopPlaying(loop));
  EXPECT_EQ(audio().CurrentMusic(), "bgm_main");
  EXPECT_TRUE(audio().PlayOneShot("effect_coin"));

  audio().PlayMusic("bgm_stage");
  EXPECT_EQ(audio().CurrentMusic(), "bgm_stage");
  audio().StopMusic();
  EXPECT_EQ(audio().CurrentMusic(), "");
}

TEST(SdlAudioFallback, NoDeviceMeansSilentNotBroken) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_EQ(SdlAudio::Open(error), nullptr);
  EXPECT_FALSE(error.empty());
  const auto audio = OpenAudio(false);
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsSilent());
  EXPECT_FALSE(audio->PlayOneShot("effect_coin"));
  // The environment belongs to the whole process, so the bad driver name is removed for whatever
  // opens audio next.
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
