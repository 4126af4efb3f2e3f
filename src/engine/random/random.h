#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace engine {

// The game's one seedable random source: xoshiro256** seeded through splitmix64. Every draw is
// computed here rather than through <random> distributions, so a seed gives the same numbers
// with any standard library and a recorded run replays exactly.
class Random {
 public:
  explicit Random(std::uint64_t seed);

  void Seed(std::uint64_t seed);

  std::uint64_t NextU64();

  // Uniform in [0, bound); 0 when bound is 0. Rejection keeps it free of modulo bias.
  std::uint64_t Below(std::uint64_t bound);

  // Uniform in [minInclusive, maxExclusive); an empty range gives minInclusive.
  int Range(int minInclusive, int maxExclusive);

  // True when a draw in 0..99 is below percent, so 0 never hits and 100 always does.
  bool Chance(int percent);

  // Uniform in [0, 1), never 1.
  float NextFloat01();
  double NextDouble01();

  // Uniform index below count; 0 for an empty collection.
  std::size_t PickIndex(std::size_t count) { return static_cast<std::size_t>(Below(count)); }

  // Fisher-Yates, drawing with Below so the order is the same on every library.
  template <typename T>
  void Shuffle(std::span<T> items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const std::size_t j = PickIndex(i);
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }

  // Advances the state as if 2^128 draws were made. Streams split off this way never overlap.
  void Jump();

 private:
  std::uint64_t state_[4];
};

// Two streams from one seed: gameplay draws decide the simulation, cosmetic draws only move
// effects around. Keeping them apart means adding a sparkle never changes a replayed run.
class RandomStreams {
 public:
  explicit RandomStreams(std::uint64_t seed) : gameplay_(seed), cosmetic_(seed) { Reseed(seed); }

  // The gameplay stream equals Random(seed); the cosmetic one is that state jumped ahead.
  void Reseed(std::uint64_t seed);

  Random& Gameplay() { return gameplay_; }
  Random& Cosmetic() { return cosmetic_; }

 private:
  Random gameplay_;
  Random cosmetic_;
};

// Process-wide streams, for the main thread only. They start from a fixed seed so a run that
// never seeds them is still repeatable; the app seeds them from --seed or the clock.
Random& GameRandom();
Random& CosmeticRandom();
void SeedRandom(std::uint64_t seed);

}  // namespace engine
