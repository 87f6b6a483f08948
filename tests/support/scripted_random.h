// A random source for tests: returns scripted values and records the bounds of every draw.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/random.h"

namespace zwtest {

// One draw as the code under test asked for it.
struct Draw {
  std::int32_t lo;
  std::int32_t hi;
  bool operator==(const Draw&) const = default;
};

// Each InRange call takes the next scripted step. A step may pin the bounds it expects
// (a draw with other bounds fails the test) or accept any bounds. When the script runs out,
// draws return `lo` (or fail, with Strict()). A value outside the asked bounds fails the test.
class ScriptedRandom : public fw::Random {
 public:
  ScriptedRandom() : fw::Random(1u) {}
  // Expect a draw with bounds lo..hi and answer value.
  ScriptedRandom& Expect(std::int32_t lo, std::int32_t hi, std::int32_t value);
  // Answer value to the next draw, whatever its bounds.
  ScriptedRandom& Then(std::int32_t value);
  // Fail the test if a draw comes after the script has run out.
  ScriptedRandom& Strict() {
    strict_ = true;
    return *this;
  }

  std::int32_t InRange(std::int32_t lo, std::int32_t hi) override;

  const std::vector<Draw>& Draws() const { return draws_; }
  std::size_t Remaining() const { return steps_.size(); }

 private:
  struct Step {
    bool pinned;
    std::int32_t lo, hi, value;
  };
  std::deque<Step> steps_;
  std::vector<Draw> draws_;
  bool strict_ = false;
};

}  // namespace zwtest
