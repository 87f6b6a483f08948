// A fixture for league tests: Module1 back at program start, then the launch's record set-up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/league.h"
#include "core/module1.h"
#include "framework/base/random.h"

namespace zwtest {

class LeagueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw::Module1::ResetToProgramStart();
    zw::secopenrecords();
    fw::SeedShuffle(1234u);
  }
  void TearDown() override { zw::Module1::ResetToProgramStart(); }

  static zw::teams& Team(zw::Integer i) { return *zw::Module1::compteam(i); }

  // Appends a race of the week with the given contestants, cost and prizes.
  static zw::races& AddRace(std::initializer_list<zw::Integer> contestants, zw::Integer cost = 0,
                            zw::Integer first = 0, zw::Integer second = 0, zw::Integer third = 0,
                            const std::string& name = "") {
    auto race = std::make_shared<zw::races>();
    race->name = name;
    zw::Integer s = 0;
    for (zw::Integer t : contestants) race->contestants(++s) = t;
    race->numcontests = s;
    race->cost = cost;
    race->prize(1) = first;
    race->prize(2) = second;
    race->prize(3) = third;
    zw::Module1::someraces.Append(race);
    zw::Module1::numraces = zw::Module1::someraces.Ubound();
    return *race;
  }
};

// A seeded real generator that records the bounds of every draw.
class RecordingRandom : public fw::Random {
 public:
  explicit RecordingRandom(std::uint32_t seed) : fw::Random(seed) {}
  std::int32_t InRange(std::int32_t lo, std::int32_t hi) override {
    bounds.push_back({lo, hi});
    const std::int32_t v = fw::Random::InRange(lo, hi);
    values.push_back(v);
    return v;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
  std::vector<std::int32_t> values;
};

}  // namespace zwtest
