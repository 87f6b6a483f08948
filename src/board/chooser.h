// The computer move chooser: one algorithm over a racecontext, for the player's race and for
// every watched race.
#pragma once

#include "board/racecontext.h"
#include "core/module1.h"

namespace zw {

// The window a computer move belongs to.
class comphost {
 public:
  virtual ~comphost() = default;
  // The window's own figureplaces: racer k has reached the goal.
  virtual void figureplaces(Integer k) = 0;
  // After racer k's move, before its finish test (the race window redraws its viewer here).
  virtual void aftercompmove(Integer k) { (void)k; }
};

// One move of computer racer k on its board Module1.compval(.., .., k).
void figurecompmove(racecontext& ctx, comphost& host, Integer k);

// The five finders; each returns true when it has picked a pair into ctx.bleck.
bool dohorizsimilars(racecontext& ctx, Integer k);
bool dovertsimilars(racecontext& ctx, Integer k);
bool dosimilars(racecontext& ctx, Integer k);
bool donears(racecontext& ctx, Integer k);
bool kludgeit(racecontext& ctx, Integer k);

// The fall test of cell (c, r) of racer k's board: no coin above it has an equal side neighbour.
bool fallpasses(Integer k, Integer c, Integer r);

}  // namespace zw
