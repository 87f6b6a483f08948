// The framework's random generator: InRange with both bounds included, seedable.
#pragma once

#include <cstdint>
#include <random>

namespace fw {

// Maps a 32-bit engine to 0..n-1 without bias (rejection of the short last bucket). Our own
// mapping, so that a seed gives the same sequence with every standard library.
std::uint32_t UniformBelow(std::mt19937& engine, std::uint32_t n);

// The game's random generator. Virtual so that tests can script the draws.
class Random {
 public:
  Random();  // seeded from the system's entropy
  explicit Random(std::uint32_t seed);
  virtual ~Random() = default;

  // A whole number from lo to hi, both included; throws std::invalid_argument for lo > hi.
  virtual std::int32_t InRange(std::int32_t lo, std::int32_t hi);
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

// The arrays' own source for Shuffle: separate from every Random, seedable for tests.
std::mt19937& ShuffleEngine();
void SeedShuffle(std::uint32_t seed);

}  // namespace fw
