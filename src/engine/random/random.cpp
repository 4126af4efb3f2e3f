#include "engine/random/random.h"

#include <limits>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  state += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

constexpr std::uint64_t kDefaultSeed = 0x5eed'cafe'f00dULL;

}  // namespace

Random::Random(std::uint64_t seed) : state_{} {
  Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
  // splitmix64 never yields four zero words from one seed, and xoshiro needs a non-zero state.
  std::uint64_t mix = seed;
  for (auto& word : state_)
    word = SplitMix64(mix);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
  if (bound == 0)
    return 0;
  // Values below 2^64 mod bound would make the low residues more likely; draw again for them.
  const std::uint64_t threshold = (std::numeric_limits<std::uint64_t>::max() - bound + 1) % bound;
  for (;;) {
    const std::uint64_t r = NextU64();
    if (r >= threshold)
      return r % bound;
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive)
    return minInclusive;
  // The span of two ints can exceed INT_MAX, so it is computed in 64 bits.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(Below(span)));
}

bool Random::Chance(int percent) {
  constexpr std::uint64_t kPercentRange = 100;
  return static_cast<std::int64_t>(Below(kPercentRange)) < percent;
}

float Random::NextFloat01() {
  // The top 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
  return static_cast<float>(NextU64() >> 40) * 0x1.0p-24f;
}

double Random::NextDouble01() {
  return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

void Random::Jump() {
  static constexpr std::uint64_t kJump[] = {0x180ec6d33cfd0abaULL, 0xd5a61266f0c9392cULL,
                                            0xa9582618e03fc9aaULL, 0x39abdc4529b1661cULL};
  std::uint64_t s[4] = {0, 0, 0, 0};
  for (const std::uint64_t word : kJump) {
    for (int b = 0; b < 64; ++b) {
      if (word & (std::uint64_t{1} << b)) {
        for (int i = 0; i < 4; ++i)
          s[i] ^= state_[i];
      }
      NextU64();
    }
  }
  for (int i = 0; i < 4; ++i)
    state_[i] = s[i];
}

void RandomStreams::Reseed(std::uint64_t seed) {
  gameplay_.Seed(seed);
  cosmetic_ = gameplay_;
  cosmetic_.Jump();
}

namespace {

RandomStreams& ProcessStreams() {
  static RandomStreams streams(kDefaultSeed);
  return streams;
}

}  // namespace

Random& GameRandom() {
  return ProcessStreams().Gameplay();
}

Random& CosmeticRandom() {
  return ProcessStreams().Cosmetic();
}

void SeedRandom(std::uint64_t seed) {
  ProcessStreams().Reseed(seed);
}

}  // namespace engine
