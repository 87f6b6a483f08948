// The array initialisers of Module1 and its reset to program-start values.
#include "core/module1.h"

namespace zw::Module1 {

// The arguments are last indices, not sizes: 10 and 7 give 11 by 8, or 88 elements, all zero.
void Initblobval() { blobval = fw::Array2<Integer>(10, 7); }
void Initcompval() { compval = fw::Array3<Integer>(10, 7, 5); }
void Initcompscore() { compscore = fw::Array<Integer>(5); }
// Makes 26 null pointers, indices 0 to 25; no teams record exists until one is assigned.
void Initcompteam() { compteam = fw::Array<std::shared_ptr<teams>>(25); }
// Starts with no elements, so Ubound is -1 and index 0 is out of bounds until something is
// appended.
void Initsomeraces() { someraces = fw::Array<std::shared_ptr<races>>(); }
void Initresults() { results = fw::Array<std::shared_ptr<finits>>(); }
void Initplaceinrace() { placeinrace = fw::Array<Integer>(25); }
void Initfinalseason() { finalseason = fw::Array<std::shared_ptr<seizing>>(); }

void InitArrays() {
  Initblobval();
  Initcompval();
  Initcompscore();
  Initcompteam();
  Initsomeraces();
  Initresults();
  Initplaceinrace();
  Initfinalseason();
}

// Assigning nullptr or a new array only drops this module's references; a record also held
// elsewhere lives on.
void ResetToProgramStart() {
  week = 0;
  season = 0;
  numraces = 0;
  comcounter = 0;
  currace = 0;
  horace = 0;
  yername.clear();
  teamname.clear();
  money = 0;
  winz = 0;
  pointz = 0;
  panttype = 0;
  score = 0;
  viewin = 0;
  zwfilename = nullptr;
  filesaved = false;
  soundon = false;
  transparansee = false;
  poofanimation = false;
  volumb = 0;
  duh = nullptr;
  cpics = nullptr;
  blatf = false;
  changes = false;
  temppantype = 0;
  InitArrays();
}

}  // namespace zw::Module1
