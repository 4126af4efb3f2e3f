#include "engine/audio/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The name hash; the same FNV-1a the placeholder sprites use, kept local so audio stands alone.
std::uint32_t Hash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Semitones of the major pentatonic scale above its root.
constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
constexpr float kRootHz = 261.63f;  // middle C
constexpr int kToneOctaves = 2;

float NoteHz(float root, int scaleStep) {
  const int octave = scaleStep / 5;
  const int semitones = kPentatonic[scaleStep % 5] + 12 * octave;
  return root * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kFullScale = 32767.0f;
constexpr float kToneLevel = 0.5f;
constexpr float kAttackSeconds = 0.005f;
constexpr float kReleaseSeconds = 0.01f;

std::int16_t ToSample(float value) {
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * kFullScale));
}

// A plucked note: attack, exponential decay, and a last linear release to zero.
float Pluck(float t, float length, float frequency) {
  if (t < 0.0f || t >= length) {
    return 0.0f;
  }
  float envelope = std::exp(-4.0f * t / length);
  envelope *= std::min(1.0f, t / kAttackSeconds);
  envelope *= std::min(1.0f, (length - t) / kReleaseSeconds);
  // A touch of the second harmonic makes it read as a chime rather than a test beep.
  const float phase = kTwoPi * frequency * t;
  return envelope * (std::sin(phase) + 0.3f * std::sin(2.0f * phase)) / 1.3f;
}

}  // namespace

ToneSpec ToneForClip(std::string_view clip) {
  const std::uint32_t hash = Hash(clip);
  ToneSpec spec;
  spec.frequency = NoteHz(kRootHz * 2.0f, static_cast<int>(hash % (5u * kToneOctaves)));
  spec.seconds = 0.1f + static_cast<float>((hash >> 8) % 201u) / 1000.0f;
  return spec;
}

std::vector<std::int16_t> SynthesizeTone(const ToneSpec& spec, int sampleRate) {
  const auto count = static_cast<std::size_t>(std::lround(spec.seconds * sampleRate));
  std::vector<std::int16_t> samples(count);
  const float rate = static_cast<float>(sampleRate);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    samples[i] = ToSample(kToneLevel * Pluck(t, spec.seconds, spec.frequency));
  }
  if (!samples.empty()) {
    samples.back() = 0;
  }
  return samples;
}

std::vector<std::int16_t> SynthesizeMusicLoop(std::string_view name, int sampleRate) {
  constexpr int kBeats = 8;
  constexpr float kBeatSeconds = 0.6f;  // 100 beats a minute
  constexpr float kLoopSeconds = kBeats * kBeatSeconds;
  constexpr float kPluckLevel = 0.18f;
  constexpr float kPadLevel = 0.06f;
  // Root, third, fifth and octave of the chord, up and down again.
  constexpr int kArpeggio[kBeats] = {0, 2, 3, 5, 7, 5, 3, 2};

  const std::uint32_t hash = Hash(name);
  const float root = NoteHz(kRootHz / 2.0f, static_cast<int>(hash % 5u));
  // Held notes with a whole number of cycles in the loop meet their own start at the seam.
  const auto loopable = [](float hz) { return std::round(hz * kLoopSeconds) / kLoopSeconds; };
  const float padLow = loopable(root);
  const float padFifth = loopable(NoteHz(root, 3));

  const auto count = static_cast<std::size_t>(std::lround(kLoopSeconds * sampleRate));
  std::vector<std::int16_t> samples(count);
  const float rate = static_cast<float>(sampleRate);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const int beat = std::min(kBeats - 1, static_cast<int>(t / kBeatSeconds));
    const float inBeat = t - static_cast<float>(beat) * kBeatSeconds;
    const float pluck = Pluck(inBeat, kBeatSeconds, NoteHz(root * 2.0f, kArpeggio[beat]));
    const float pad = std::sin(kTwoPi * padLow * t) + std::sin(kTwoPi * padFifth * t);
    samples[i] = ToSample(kPluckLevel * pluck + kPadLevel * 0.5f * pad);
  }
  return samples;
}

}  // namespace engine
