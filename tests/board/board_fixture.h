// Test fixture of the board rules: a small league, one picked race, board builders and a fake
// screen that records what the rules ask of it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/chooser.h"
#include "board/rules.h"
#include "core/module1.h"

namespace zwtest {

// Records every call of the rules to the screen, in order, as short texts.
class FakeScreen : public zw::RaceScreen {
 public:
  void playsound(zw::racesound sound) override {
    static const char* names[] = {"deedle", "bloop", "scuff"};
    log.push_back(std::string("sound ") + names[static_cast<int>(sound)]);
  }
  void showpoof(zw::Integer x, zw::Integer y) override {
    log.push_back("poof " + std::to_string(x) + "," + std::to_string(y));
  }
  void drawgameboard() override { log.push_back("draw"); }
  bool statwinvisible() override { return statvisible; }
  void updatestatwin() override { log.push_back("status"); }
  bool compwinvisible() override { return compvisible; }
  void drawcompboard(zw::Integer racer) override { log.push_back("compboard " + std::to_string(racer)); }
  void resetcompviewer(zw::Integer numcomps) override { log.push_back("viewer " + std::to_string(numcomps)); }
  void setplacetexts(const std::string& t, const std::string& r) override {
    top = t;
    rest = r;
    log.push_back("places");
  }
  void setheadline(const std::string& text) override {
    headline = text;
    log.push_back("headline " + text);
  }
  void showendsheet() override { log.push_back("sheet"); }

  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
  }

  std::vector<std::string> log;
  bool statvisible = false;
  bool compvisible = false;
  std::string top, rest, headline;
};

// A fresh game state with 25 teams ("Driver n", pant type 1), a placeholder and one race of
// `numcontests` racers (teams 1..numcontests) picked, season 1 under way.
inline void makeleague(zw::Integer numcontests = 3, zw::Integer length = 500) {
  using namespace zw;
  Module1::ResetToProgramStart();
  for (Integer i = 1; i <= 25; ++i) {
    auto t = std::make_shared<teams>();
    t->names = "Driver " + std::to_string(i);
    t->teamname = "Team " + std::to_string(i);
    t->cash = 100;
    t->pantstype = 1;
    Module1::compteam(i) = t;
  }
  Module1::someraces.Append(std::make_shared<races>());
  auto r = std::make_shared<races>();
  r->name = "Trouser Dash " + std::to_string(length);
  r->length = length;
  r->numcontests = numcontests;
  for (Integer k = 1; k <= numcontests; ++k) r->contestants(k) = k;
  r->prize(1) = 400;
  r->prize(2) = 200;
  r->prize(3) = 100;
  Module1::someraces.Append(r);
  Module1::numraces = 1;
  Module1::currace = 1;
  Module1::results.Append(std::make_shared<finits>());
  Module1::finalseason.Append(std::make_shared<seizing>());
  Module1::finalseason.Append(std::make_shared<seizing>());
  Module1::season = 1;
  Module1::yername = "Me";
  Module1::money = 100;
  Module1::panttype = 1;
}

// A race context as set-up leaves it, without dealing: every board empty.
inline void startrace(zw::playerrace& race, zw::Integer numcomps = 3, zw::Integer goal = 500) {
  race.numcomps = numcomps;
  race.goal = goal;
  for (zw::Integer k = 1; k <= 5; ++k) {
    race.typepant(k) = 1;
    race.compdub(k) = 0;
  }
  for (zw::Integer p = 1; p <= 6; ++p) race.finishers(p) = 0;
  race.racing = true;
}

// Empties racer k's board (k = 0: the player's board).
inline void clearboard(zw::Integer k) {
  for (zw::Integer c = 0; c <= 10; ++c)
    for (zw::Integer r = 0; r <= 7; ++r) {
      if (k == 0)
        zw::Module1::blobval(c, r) = 0;
      else
        zw::Module1::compval(c, r, k) = 0;
    }
}

// Puts `values` into column c of racer k's board (0: the player's) so that the last value
// stands in row 7 and the others above it.
inline void column(zw::Integer k, zw::Integer c, std::initializer_list<zw::Integer> values) {
  zw::Integer r = 8 - static_cast<zw::Integer>(values.size());
  for (zw::Integer v : values) {
    if (k == 0)
      zw::Module1::blobval(c, r) = v;
    else
      zw::Module1::compval(c, r, k) = v;
    ++r;
  }
}

// Column c of racer k's board (0: the player's), rows 1..7.
inline std::vector<zw::Integer> columnof(zw::Integer k, zw::Integer c) {
  std::vector<zw::Integer> out;
  for (zw::Integer r = 1; r <= 7; ++r)
    out.push_back(k == 0 ? zw::Module1::blobval(c, r) : zw::Module1::compval(c, r, k));
  return out;
}

// Fills racer k's board (0: the player's) with `value` in every cell.
inline void fillboard(zw::Integer k, zw::Integer value) {
  for (zw::Integer c = 1; c <= 10; ++c)
    for (zw::Integer r = 1; r <= 7; ++r) {
      if (k == 0)
        zw::Module1::blobval(c, r) = value;
      else
        zw::Module1::compval(c, r, k) = value;
    }
}

// A host that records the finishing calls of computer moves on a context.
class RecordingHost : public zw::comphost {
 public:
  explicit RecordingHost(zw::racecontext& ctx) : ctx_(ctx) {}
  void figureplaces(zw::Integer k) override {
    placed.push_back(k);
    zw::figureplaces(ctx_.finishers, ctx_.numcomps, k);
  }
  void aftercompmove(zw::Integer k) override { moved.push_back(k); }
  std::vector<zw::Integer> placed, moved;

 private:
  zw::racecontext& ctx_;
};

}  // namespace zwtest
