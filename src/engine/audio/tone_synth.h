#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Stand-in sounds until real clips exist: every clip name maps to its own short tone and every
// music name to its own soft loop, the same on every run.
inline constexpr int kToneSampleRate = 44100;

struct ToneSpec {
  float frequency = 440.0f;  // Hz, a note of the major pentatonic scale so tones never clash
  float seconds = 0.2f;      // 0.1 .. 0.3
};

ToneSpec ToneForClip(std::string_view clip);

// Mono 16-bit samples: a quick attack and a decay to exactly zero, so clips never click.
std::vector<std::int16_t> SynthesizeTone(const ToneSpec& spec, int sampleRate = kToneSampleRate);

// Mono 16-bit samples of a quiet arpeggio over a held chord, built to repeat seamlessly.
std::vector<std::int16_t> SynthesizeMusicLoop(std::string_view name,
                                              int sampleRate = kToneSampleRate);

}  // namespace engine
