#include "engine/audio/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

const char* const kClipNames[] = {
    "effect_rankup", "effect_coin",    "effect_button", "effect_cook",  "effect_serve",
    "effect_tip",    "effect_levelup", "effect_popup",  "effect_close", "effect_unlock",
};

int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const auto s : samples) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  return peak;
}

// Pitch from upward zero crossings over the loudest tenth of the tone.
float EstimateHz(const std::vector<std::int16_t>& samples, int rate) {
  const std::size_t end = samples.size() / 10;
  int crossings = 0;
  for (std::size_t i = 1; i < end; ++i) {
    crossings += (samples[i - 1] < 0 && samples[i] >= 0) ? 1 : 0;
  }
  return static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(end);
}

TEST(GeneratedTone, EachClipHasItsOwnShortCleanTone) {
  std::set<int> pitches;
  for (const char* name : kClipNames) {
    const ToneSpec spec = ToneForClip(name);
    EXPECT_GE(spec.seconds, 0.1f) << name;
    EXPECT_LE(spec.seconds, 0.3f) << name;
    const auto samples = SynthesizeTone(spec);
    EXPECT_NEAR(static_cast<float>(samples.size()), spec.seconds * kToneSampleRate, 1.0f) << name;
    // No click: it starts and ends at rest.
    EXPECT_LE(std::abs(samples.front()), 200) << name;
    EXPECT_EQ(samples.back(), 0) << name;
    // Audible, and with headroom so several tones can mix without clipping.
    EXPECT_GT(Peak(samples), 8000) << name;
    EXPECT_LT(Peak(samples), 20000) << name;
    EXPECT_NEAR(EstimateHz(samples, kToneSampleRate), spec.frequency, spec.frequency * 0.1f)
        << name;
    pitches.insert(static_cast<int>(spec.frequency));
  }
  // Ten scale notes to choose from: names must not collapse onto a couple of pitches.
  EXPECT_GE(pitches.size(), 5u);
}

TEST(GeneratedTone, SameNameSameSamples) {
  EXPECT_EQ(SynthesizeTone(ToneForClip("effect_coin")),
            SynthesizeTone(ToneForClip(std::string("effect_") + "coin")));
  EXPECT_EQ(SynthesizeMusicLoop("bgm_main"), SynthesizeMusicLoop("bgm_main"));
}

TEST(GeneratedTone, FollowsTheSampleRate) {
  const ToneSpec spec{440.0f, 0.2f};
  EXPECT_EQ(SynthesizeTone(spec, 22050).size(), 4410u);
  EXPECT_NEAR(EstimateHz(SynthesizeTone(spec, 22050), 22050), 440.0f, 44.0f);
}

TEST(GeneratedMusic, IsASoftSeamlessLoop) {
  for (const char* name : {"bgm_main", "bgm_stage", "bgm_event"}) {
    const auto samples = SynthesizeMusicLoop(name);
    EXPECT_GT(samples.size(), static_cast<std::size_t>(2 * kToneSampleRate)) << name;
    EXPECT_GT(Peak(samples), 2000) << name;
    EXPECT_LT(Peak(samples), 12000) << name;
    // Wrapping from the last sample to the first is no bigger a step than the loop takes
    // anywhere else.
    int largestStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep) << name;
  }
  EXPECT_NE(SynthesizeMusicLoop("bgm_main"), SynthesizeMusicLoop("bgm_stage"));
}

}  // namespace
}  // namespace engine
