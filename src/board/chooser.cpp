// The computer move chooser: five finders in a fixed order, then the merge, the fall and the
// column collapse, scored by the racer's pant type with its own combo factor.
#include "board/chooser.h"

#include "board/rules.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"

namespace zw {
namespace {

// Racer k's board, cell (c, r).
struct compboard {
  Integer k;
  Integer& operator()(Integer c, Integer r) const { return Module1::compval(c, r, k); }
};

// The value of the cell named by candidate slot j's first cell; an empty slot names (0, 0).
Integer slotvalue(const racecontext& ctx, Integer k, Integer j) {
  return Module1::compval(ctx.tlorm(1, j), ctx.tlorm(2, j), k);
}

void setslot(racecontext& ctx, Integer j, Integer c1, Integer r1, Integer c2, Integer r2) {
  ctx.tlorm(1, j) = c1;
  ctx.tlorm(2, j) = r1;
  ctx.tlorm(3, j) = c2;
  ctx.tlorm(4, j) = r2;
}

void copyslot(racecontext& ctx, Integer to, Integer from) {
  for (Integer e = 1; e <= 4; ++e) ctx.tlorm(e, to) = ctx.tlorm(e, from);
}

void pickslot(racecontext& ctx, Integer j) {
  for (Integer e = 1; e <= 4; ++e) ctx.bleck(e) = ctx.tlorm(e, j);
}

void pick(racecontext& ctx, Integer c1, Integer r1, Integer c2, Integer r2) {
  ctx.bleck(1) = c1;
  ctx.bleck(2) = r1;
  ctx.bleck(3) = c2;
  ctx.bleck(4) = r2;
}

// The scan shared by the vertical finder and dosimilars: equal pairs in row 1 side by side,
// then in columns 10, 9..2 and 1 one above the other. `offer` sees each pair in scan order.
template <class Offer>
void verticalscan(Integer k, Offer&& offer) {
  const compboard v{k};
  for (Integer c = kColumns; c >= 2; --c)
    if (v(c, 1) != 0 && v(c - 1, 1) == v(c, 1)) offer(c, 1, c - 1, 1);
  for (Integer r = 1; r <= kRows - 1; ++r)
    if (v(kColumns, r) != 0 && v(kColumns, r + 1) == v(kColumns, r)) offer(kColumns, r, kColumns, r + 1);
  for (Integer c = kColumns - 1; c >= 2; --c) {
    for (Integer r = 2; r <= kRows - 1; ++r) {
      const Integer w = v(c, r);
      if (w == 0) continue;
      if (v(c, r - 1) == w)
        offer(c, r, c, r - 1);
      else if (v(c, r + 1) == w)
        offer(c, r, c, r + 1);
    }
  }
  for (Integer r = 1; r <= kRows - 1; ++r)
    if (v(1, r) != 0 && v(1, r + 1) == v(1, r)) offer(1, r, 1, r + 1);
}

}  // namespace

bool fallpasses(Integer k, Integer c, Integer r) {
  const compboard v{k};
  for (Integer q = r - 1; q >= 1; --q) {
    const Integer w = v(c, q);
    if (w == 0) continue;
    if (c > 1 && w == v(c - 1, q)) return false;
    if (c < kColumns && w == v(c + 1, q)) return false;
  }
  return true;
}

bool dohorizsimilars(racecontext& ctx, Integer k) {
  const compboard v{k};
  bool found = false;
  for (Integer c = kColumns; c >= 2; --c) {
    for (Integer r = 1; r <= kRows; ++r) {
      const Integer w = v(c, r);
      if (w == 0 || v(c - 1, r) != w) continue;
      found = true;
      // Keep the three highest pairs in decreasing value; the earlier of equal pairs stays ahead.
      if (slotvalue(ctx, k, 1) < w) {
        copyslot(ctx, 3, 2);
        copyslot(ctx, 2, 1);
        setslot(ctx, 1, c, r, c - 1, r);
      } else if (slotvalue(ctx, k, 2) < w) {
        copyslot(ctx, 3, 2);
        setslot(ctx, 2, c, r, c - 1, r);
      } else if (slotvalue(ctx, k, 3) < w) {
        setslot(ctx, 3, c, r, c - 1, r);
      }
    }
  }
  if (!found) return false;
  if (fallpasses(k, ctx.tlorm(1, 1), ctx.tlorm(2, 1))) {
    pickslot(ctx, 1);
    return true;
  }
  if (ctx.tlorm(2, 2) > 0) {
    if (fallpasses(k, ctx.tlorm(1, 2), ctx.tlorm(2, 2))) {
      pickslot(ctx, 2);
      return true;
    }
    if (ctx.tlorm(2, 3) > 0 && fallpasses(k, ctx.tlorm(1, 3), ctx.tlorm(2, 3))) {
      pickslot(ctx, 3);
      return true;
    }
  }
  return false;
}

bool dovertsimilars(racecontext& ctx, Integer k) {
  const compboard v{k};
  bool accepted = false;
  verticalscan(k, [&](Integer c1, Integer r1, Integer c2, Integer r2) {
    // The threshold is slot 1's value, read afresh: accepting a pair raises it.
    if (v(c1, r1) > slotvalue(ctx, k, 1) && fallpasses(k, c1, r1)) {
      setslot(ctx, 1, c1, r1, c2, r2);
      accepted = true;
    }
  });
  if (accepted) pickslot(ctx, 1);
  return accepted;
}

bool dosimilars(racecontext& ctx, Integer k) {
  bool found = false;
  verticalscan(k, [&](Integer c1, Integer r1, Integer c2, Integer r2) {
    setslot(ctx, 1, c1, r1, c2, r2);
    found = true;
  });
  if (found) pickslot(ctx, 1);
  return found;
}

bool donears(racecontext& ctx, Integer k) {
  const compboard v{k};
  for (Integer r = 2; r <= kRows; ++r) {
    if (v(kColumns, r) != 0 && v(kColumns - 1, r - 1) == v(kColumns, r)) {
      pick(ctx, kColumns, r, kColumns - 1, r);
      return true;
    }
  }
  for (Integer c = kColumns - 1; c >= 2; --c) {
    for (Integer r = 2; r <= kRows; ++r) {
      const Integer w = v(c, r);
      if (w == 0) continue;
      if (v(c - 1, r - 1) == w) {
        pick(ctx, c, r, c - 1, r);
        return true;
      }
      if (v(c + 1, r - 1) == w) {
        pick(ctx, c, r, c + 1, r);
        return true;
      }
    }
  }
  for (Integer r = 2; r <= kRows; ++r) {
    if (v(1, r) != 0 && v(2, r - 1) == v(1, r)) {
      pick(ctx, 1, r, 2, r);
      return true;
    }
  }
  return false;
}

bool kludgeit(racecontext& ctx, Integer k) {
  const compboard v{k};
  for (Integer r = kRows; r >= 2; --r) {
    if (v(kColumns, r) != 0 && v(kColumns, r - 1) != 0) {
      pick(ctx, kColumns, r, kColumns, r - 1);
      return true;
    }
  }
  for (Integer c = kColumns - 1; c >= 2; --c) {
    for (Integer r = 2; r <= kRows - 1; ++r) {
      if (v(c, r) == 0) continue;
      const Integer around[4][2] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
      for (const auto& n : around) {
        if (v(n[0], n[1]) != 0) {
          pick(ctx, c, r, n[0], n[1]);
          return true;
        }
      }
    }
  }
  if (v(1, kRows - 1) != 0) {
    pick(ctx, 1, kRows, 1, kRows - 1);
    return true;
  }
  if (v(2, kRows) != 0) {
    pick(ctx, 1, kRows, 2, kRows);
    return true;
  }
  return false;
}

void figurecompmove(racecontext& ctx, comphost& host, Integer k) {
  const compboard v{k};
  for (Integer e = 1; e <= 4; ++e) ctx.bleck(e) = 0;
  for (Integer e = 1; e <= 4; ++e)
    for (Integer j = 1; j <= 3; ++j) ctx.tlorm(e, j) = 0;

  const bool h = dohorizsimilars(ctx, k);
  fw::YieldToBackground();
  if (h) {
    // Slot 1 names the picked pair's first cell: the vertical finder's threshold.
    ctx.tlorm(1, 1) = ctx.bleck(1);
    ctx.tlorm(2, 1) = ctx.bleck(2);
  }
  const bool vert = dovertsimilars(ctx, k);
  fw::YieldToBackground();
  bool f = false;
  if (ctx.bleck(1) == 0) {
    f = dosimilars(ctx, k);
    if (!f) f = donears(ctx, k);
    if (!f) f = kludgeit(ctx, k);
  }

  if (h || vert || f) {
    const Integer c1 = ctx.bleck(1), r1 = ctx.bleck(2), c2 = ctx.bleck(3), r2 = ctx.bleck(4);
    const Integer a1 = v(c1, r1), a2 = v(c2, r2);
    scoremerge(ctx.typepant(k), ctx.compdub(k), Module1::compscore(k), a1, a2);
    const Integer s = fw::Add(a1, a2);
    Integer ec, er;  // the emptied cell
    if (c1 == c2) {
      // One above the other: the sum goes to the lower cell.
      const Integer lower = r1 > r2 ? r1 : r2;
      er = r1 > r2 ? r2 : r1;
      ec = c1;
      v(c1, lower) = s;
      v(ec, er) = 0;
    } else {
      // Side by side: the sum goes to the left cell.
      const bool firstleft = c1 < c2;
      v(firstleft ? c1 : c2, firstleft ? r1 : r2) = s;
      ec = firstleft ? c2 : c1;
      er = firstleft ? r2 : r1;
      v(ec, er) = 0;
    }
    dropcolumn(v, ec, er);
  }
  collapsecolumns(v);
  host.aftercompmove(k);
  if (Module1::compscore(k) >= ctx.goal) {
    host.figureplaces(k);
    Module1::compscore(k) = ctx.goal;
  }
}

}  // namespace zw
