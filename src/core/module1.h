// The game state: the globals of Module1 and the record classes teams, races, finits and seizing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/base/array.h"
#include "framework/base/random.h"

namespace fw {
class Picture;
class FolderItem;
}  // namespace fw

namespace zw {

// The game's whole number: 32 bits, signed.
using Integer = std::int32_t;

// One computer team of the league.
struct teams {
  std::string teamname;
  std::string names;
  Integer cash = 0;
  Integer pantstype = 0;
  Integer teamwins = 0;
  Integer teampoints = 0;
  Integer points = 0;
  Integer wins = 0;
};

// One race of the week; prizes of places 1..3 and contestants at 1..numcontests.
struct races {
  races() : prize(3), contestants(5) {}
  std::string name;
  Integer length = 0;
  fw::Array<Integer> prize;
  fw::Array<Integer> contestants;
  Integer numcontests = 0;
  Integer cost = 0;
};

// One race result of the player.
struct finits {
  std::string name;
  Integer place = 0;
  Integer prize = 0;
};

// One season of the player.
struct seizing {
  Integer rank = 0;
  Integer monkeywon = 0;
};

// The globals of the game state. Arrays are made by InitArrays; scalars start at 0, "" or false.
namespace Module1 {

inline Integer week = 0;
inline Integer season = 0;
inline Integer numraces = 0;
inline Integer comcounter = 0;
inline fw::Array<Integer> placeinrace;
inline fw::Array<std::shared_ptr<races>> someraces;
inline fw::Array<std::shared_ptr<teams>> compteam;
inline Integer currace = 0;
inline Integer horace = 0;
inline std::string yername;
inline std::string teamname;
inline Integer money = 0;
inline Integer winz = 0;
inline Integer pointz = 0;
inline Integer panttype = 0;
inline fw::Array<std::shared_ptr<finits>> results;
inline fw::Array<std::shared_ptr<seizing>> finalseason;
inline Integer score = 0;
inline fw::Array2<Integer> blobval;
inline fw::Array3<Integer> compval;
inline fw::Array<Integer> compscore;
inline Integer viewin = 0;
inline std::shared_ptr<fw::FolderItem> zwfilename;
inline bool filesaved = false;
inline bool soundon = false;
inline bool transparansee = false;
inline bool poofanimation = false;
inline Integer volumb = 0;
inline std::shared_ptr<fw::Random> duh;
inline std::shared_ptr<fw::Picture> cpics;
inline bool blatf = false;
inline bool changes = false;
inline Integer temppantype = 0;

// The array initialisers, one per array global, in the order the start-up runs them.
void Initblobval();
void Initcompval();
void Initcompscore();
void Initcompteam();
void Initsomeraces();
void Initresults();
void Initplaceinrace();
void Initfinalseason();

// Runs the eight array initialisers in their start-up order.
void InitArrays();

// Puts every global back to its program-start value (scalars zero, empty, false or nil; arrays
// made afresh by InitArrays). For tests and for the start-up.
void ResetToProgramStart();

}  // namespace Module1
}  // namespace zw
