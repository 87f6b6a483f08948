// The framework's random generator and the arrays' shuffle source.
#include "framework/base/random.h"

#include <stdexcept>

namespace fw {

std::uint32_t UniformBelow(std::mt19937& engine, std::uint32_t n) {
  if (n == 0) return static_cast<std::uint32_t>(engine());  // the full 32-bit range
  // Accept only draws below the largest multiple of n that fits in 2^32.
  const std::uint64_t span = std::uint64_t{1} << 32;
  const std::uint64_t limit = span - span % n;
  for (;;) {
    const std::uint64_t x = engine();
    if (x < limit) return static_cast<std::uint32_t>(x % n);
  }
}

Random::Random() : engine_(std::random_device{}()) {}
Random::Random(std::uint32_t seed) : engine_(seed) {}

std::int32_t Random::InRange(std::int32_t lo, std::int32_t hi) {
  if (lo > hi) throw std::invalid_argument("Random::InRange: low bound above high bound");
  const std::uint64_t width = static_cast<std::uint64_t>(std::int64_t{hi} - lo) + 1;
  // width is 2^32 only for the whole Integer range; UniformBelow(0) covers that.
  const std::uint32_t offset = UniformBelow(engine_, static_cast<std::uint32_t>(width));
  return static_cast<std::int32_t>(std::int64_t{lo} + offset);
}

std::mt19937& ShuffleEngine() {
  static std::mt19937 engine(std::random_device{}());
  return engine;
}

void SeedShuffle(std::uint32_t seed) { ShuffleEngine().seed(seed); }

}  // namespace fw
