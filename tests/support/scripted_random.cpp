// A scripted random source for tests.
#include "support/scripted_random.h"

#include <gtest/gtest.h>

namespace zwtest {

// Plays back a script of random draws: Expect and Then append steps, and InRange records the asked
// bounds, takes the front step and returns its value. A mismatch is reported as a non-fatal
// failure, so the code under test runs on with the scripted value.
ScriptedRandom& ScriptedRandom::Expect(std::int32_t lo, std::int32_t hi, std::int32_t value) {
  steps_.push_back({true, lo, hi, value});
  return *this;
}

ScriptedRandom& ScriptedRandom::Then(std::int32_t value) {
  steps_.push_back({false, 0, 0, value});
  return *this;
}

std::int32_t ScriptedRandom::InRange(std::int32_t lo, std::int32_t hi) {
  // Recorded first, so draws_.size() in the messages below is this draw's number, counted from 1.
  draws_.push_back({lo, hi});
  if (steps_.empty()) {
    if (strict_) ADD_FAILURE() << "unscripted draw " << draws_.size() << " with bounds " << lo << ".." << hi;
    return lo;
  }
  const Step step = steps_.front();
  steps_.pop_front();
  if (step.pinned && (step.lo != lo || step.hi != hi))
    ADD_FAILURE() << "draw " << draws_.size() << " asked " << lo << ".." << hi << ", script expected "
                  << step.lo << ".." << step.hi;
  if (step.value < lo || step.value > hi)
    ADD_FAILURE() << "draw " << draws_.size() << ": scripted value " << step.value << " outside " << lo
                  << ".." << hi;
  return step.value;
}

}  // namespace zwtest
