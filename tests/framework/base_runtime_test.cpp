// Tests of the framework's run time, arrays, random generator and text helpers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <set>

#include "framework/base/array.h"
#include "framework/base/random.h"
#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "support/scripted_random.h"

namespace {

// While set, every allocation through operator new in this test executable fails; a request
// of one allocation's failure (the one too large to be made) clears itself.
std::atomic<bool> g_noMemory{false};
std::atomic<bool> g_failOnce{false};

}  // namespace

// Every plain form of allocation is replaced together, so that each pair matches.
void* operator new(std::size_t n) {
  // exchange clears the flag while testing it, so just the next allocation fails. While g_noMemory
  // is set the second test is skipped, which leaves a pending single failure in place.
  if (g_noMemory.load() || g_failOnce.exchange(false)) throw std::bad_alloc();
  // malloc(0) may return null, which would look like a lack of memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// This form must report failure by null. It catches the exception of the throwing form, so both
// test flags act on it as well.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
// Every operator new here takes its memory from malloc, so every operator delete has to give it
// back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(Array, BoundsThrowInEveryDimension) {
  // The argument is the highest index, not the count: Array(3) has the four items 0 to 3, and an
  // array without items reports -1.
  fw::Array<int> a(3);
  EXPECT_EQ(a.Ubound(), 3);
  EXPECT_THROW(a(4), fw::OutOfBoundsException);
  EXPECT_THROW(a(-1), fw::OutOfBoundsException);
  fw::Array2<int> b(10, 7);
  EXPECT_NO_THROW(b(10, 7));
  EXPECT_THROW(b(11, 0), fw::OutOfBoundsException);
  EXPECT_THROW(b(0, 8), fw::OutOfBoundsException);
  fw::Array3<int> c(10, 7, 5);
  EXPECT_EQ(c.Ubound(3), 5);
  EXPECT_THROW(c(0, 0, 6), fw::OutOfBoundsException);
  EXPECT_EQ(fw::Array<int>().Ubound(), -1);
  // Each index just outside its range, on either side, in each dimension; the corners inside.
  const int outside[][3] = {{-1, 0, 0}, {11, 0, 0},        {0, -1, 0},        {0, 8, 0},        {0, 0, -1},
                            {0, 0, 6},  {INT32_MIN, 0, 0}, {0, INT32_MIN, 0}, {0, 0, INT32_MIN}};
  for (const auto& [i, j, k] : outside) {
    EXPECT_THROW(c(i, j, k), fw::OutOfBoundsException) << i << ", " << j << ", " << k;
    // Rows with k of 0 break one of the first two bounds, which b shares with c, so they serve for
    // b too. In the other rows i and j are both 0, which is a valid place in b.
    if (k == 0) {
      EXPECT_THROW(b(i, j), fw::OutOfBoundsException) << i << ", " << j;
    }
  }
  EXPECT_NO_THROW(c(10, 7, 5));
  EXPECT_NO_THROW(c(0, 0, 0));
  EXPECT_THROW(fw::Array<int>()(0), fw::OutOfBoundsException);
  EXPECT_THROW(a(INT32_MIN), fw::OutOfBoundsException);
}

TEST(Array, RedimAppendRemoveKeepOrder) {
  fw::Array<int> a;
  for (int i = 0; i < 5; ++i) a.Append(i * 10);
  a.Remove(1);
  // The list was 0, 10, 20, 30, 40. Removing index 1 takes out the 10 and moves the later items
  // down by one.
  EXPECT_EQ(a.Items(), (std::vector<int>{0, 20, 30, 40}));
  a.Redim(0);  // cut back to the placeholder
  EXPECT_EQ(a.Items(), (std::vector<int>{0}));
  EXPECT_THROW(a.Remove(1), fw::OutOfBoundsException);
}

TEST(Array, ShuffleMovesIndexZeroAndLeavesOtherGeneratorsAlone) {
  // Both generators start from the same seed and are not used until the end. If Shuffle drew from
  // one of them, their next numbers would no longer agree.
  fw::Random other(7);
  fw::Random twin(7);
  bool zeroMoved = false;
  // A fair shuffle of 26 items leaves the first in place about once in 26 times, so one seed
  // proves nothing. The loop tries up to 39 seeds and stops at the first that moves it.
  for (std::uint32_t seed = 1; seed < 40 && !zeroMoved; ++seed) {
    fw::SeedShuffle(seed);
    fw::Array<int> a(25);
    for (int i = 0; i <= 25; ++i) a(i) = i;
    a.Shuffle();
    std::vector<int> sorted = a.Items();
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i <= 25; ++i) ASSERT_EQ(sorted[i], i) << "not a permutation";
    zeroMoved = a(0) != 0;
  }
  EXPECT_TRUE(zeroMoved);
  EXPECT_EQ(other.InRange(0, 1000000), twin.InRange(0, 1000000)) << "shuffle drew from a game generator";
}

TEST(Array, SortWithIsStableAndCarries) {
  fw::Array<int> keys;
  fw::Array<int> carried;
  for (int v : {5, 3, 5, 1, 3}) keys.Append(v);
  for (int v : {0, 1, 2, 3, 4}) carried.Append(v);
  keys.SortWith(carried);
  EXPECT_EQ(keys.Items(), (std::vector<int>{1, 3, 3, 5, 5}));
  // The carried values are the keys' first positions. The two 3s came from 1 and 4 and the two 5s
  // from 0 and 2, and equal keys keep that order.
  EXPECT_EQ(carried.Items(), (std::vector<int>{3, 1, 4, 0, 2}));
}

TEST(Random, InRangeStaysInBoundsAndRepeatsForASeed) {
  fw::Random a(42), b(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = a.InRange(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
    // The second generator draws in step with the first, so a difference shows at the very draw
    // where it arises.
    ASSERT_EQ(v, b.InRange(-2, 3));
  }
  // The range -2 to 3 has six values, both ends included, and 2000 draws should meet each of them.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(a.InRange(5, 5), 5);
  // This range holds 2 to the power of 32 values, a count that does not fit in 32 bits and would
  // overflow if worked out as an int.
  EXPECT_NO_THROW(a.InRange(INT_MIN, INT_MAX));
  EXPECT_THROW(a.InRange(2, 1), std::invalid_argument);
}

TEST(ScriptedRandom, FailsADrawWithOtherBounds) {
  // The macro passes only if the block raises exactly one non-fatal failure containing this text,
  // so the wrong bounds are reported without failing this test.
  EXPECT_NONFATAL_FAILURE(
      {
        zwtest::ScriptedRandom r;
        r.Expect(1, 6, 3);
        r.InRange(1, 7);
      },
      "script expected 1..6");
  zwtest::ScriptedRandom r;
  // Expect fixes both the bounds and the result. Then gives only a result, so the second draw may
  // use 0 to 10.
  r.Expect(1, 6, 4).Then(9);
  EXPECT_EQ(r.InRange(1, 6), 4);
  EXPECT_EQ(r.InRange(0, 10), 9);
  EXPECT_EQ(r.Draws(), (std::vector<zwtest::Draw>{{1, 6}, {0, 10}}));
}

TEST(Text, FormatGroupsByThree) {
  struct Case {
    std::int64_t n;
    const char* want;
  } cases[] = {{0, "0"},
               {7, "7"},
               {1234, "1,234"},
               {-1234, "-1,234"},
               {999, "999"},
               {100000, "100,000"},
               {1234567890123, "1,234,567,890,123"},
               {INT_MIN, "-2,147,483,648"}};
  // The pattern has room for nine digits, yet longer numbers must come out whole. The size of
  // INT_MIN does not fit in an int, so its sign cannot simply be turned round in that type.
  for (const auto& c : cases) EXPECT_EQ(fw::Format(c.n, "###,###,###"), c.want) << c.n;
}

TEST(Text, ValStrAndCuts) {
  EXPECT_EQ(fw::Val("  42abc"), 42);
  EXPECT_EQ(fw::Val("-17"), -17);
  EXPECT_EQ(fw::Val("x1"), 0);
  // A number too large for an int stops at INT_MAX instead of wrapping round.
  EXPECT_EQ(fw::Val("99999999999999"), INT_MAX);
  EXPECT_EQ(fw::Str(-5), "-5");
  // Positions count from 1, so 2 is the "i", and the three characters from there are "ind".
  EXPECT_EQ(fw::Mid("Zindlewick", 2, 3), "ind");
  EXPECT_EQ(fw::Left("abc", 10), "abc");
  EXPECT_EQ(fw::CutUtf8("a\xC3\xA9", 2), "a");  // é is two bytes: not split
  // Add wraps round at the limit, where a plain signed addition in C++ would be undefined.
  EXPECT_EQ(fw::Add(INT_MAX, 1), INT_MIN);
}

TEST(Text, AShownNameOfOver100CharactersKeepsItsEndsAroundAnEllipsis) {
  const std::string e = "\xC3\xA9";  // two bytes, one character
  std::string accented;
  // This makes 101 characters in 202 bytes. The expected ends are 96 bytes each, which is 48
  // characters, so a cut that counted bytes would give another result.
  for (int i = 0; i < 101; ++i) accented += e;
  const std::string ellipsis = "\xE2\x80\xA6";
  const struct {
    std::string name, shown;
  } cases[] = {
      {std::string(100, 'a'), std::string(100, 'a')},
      {"", ""},
      {std::string(48, 'a') + "xyz\n\n" + std::string(48, 'b'),
       std::string(48, 'a') + ellipsis + std::string(48, 'b')},
      {accented, accented.substr(0, 96) + ellipsis + accented.substr(accented.size() - 96)},
      {std::string(65000, '\xFF'), std::string(48, '\xFF') + ellipsis + std::string(48, '\xFF')},
  };
  // In the third case 48 + 5 + 48 = 101 characters is just over the limit, so the five in the
  // middle give way to the ellipsis. Bytes of 0xFF are not valid UTF-8 and count as one character
  // each.
  for (const auto& c : cases) EXPECT_EQ(fw::ShownName(c.name), c.shown) << c.name.size();
}

TEST(Dispatch, ExceptionReachesTheRoutineAndReturns) {
  std::string kind;
  fw::SetUnhandledExceptionRoutine([&](const std::string& k, const std::string&) { kind = k; });
  fw::Dispatch([] { throw fw::NilObjectException(); });
  EXPECT_EQ(kind, "NilObjectException");
  fw::Dispatch([] { throw fw::FunctionNotFoundException("SetWindowAlpha", "Carbon.framework"); });
  EXPECT_EQ(kind, "FunctionNotFoundException");
  // The routine refers to the local kind, so it has to be taken out before the test returns.
  fw::SetUnhandledExceptionRoutine(nullptr);
}

// Guards the fault where an allocation failure left the dispatch boundary and ended the program.
TEST(Dispatch, AnAllocationFailureReachesTheRoutineUnderItsOwnName) {
  std::string kind;
  fw::SetUnhandledExceptionRoutine([&](const std::string& k, const std::string&) { kind = k; });
  fw::Dispatch([] {
    g_failOnce = true;
    // The flag is set right before the vector asks for its memory, so that request is the one to
    // fail and the report afterwards can allocate again.
    std::vector<int> huge(1000);
  });
  EXPECT_EQ(kind, "OutOfMemoryException");
  fw::SetUnhandledExceptionRoutine(nullptr);
}

TEST(Dispatch, NothingLeavesItEvenWhenTheReportFindsNoMemory) {
  int reached = 0;
  fw::SetUnhandledExceptionRoutine([&](const std::string&, const std::string&) { ++reached; });
  bool escaped = false;
  try {
    fw::Dispatch([] {
      // The flag stays set after the throw, so Dispatch has to handle the exception without
      // getting any memory.
      g_noMemory = true;
      throw std::bad_alloc();
    });
  } catch (...) {
    escaped = true;
  }
  // Memory must be available again before the checks, since the test framework may itself
  // allocate.
  g_noMemory = false;
  EXPECT_FALSE(escaped);
  EXPECT_EQ(reached, 0);  // its texts could not be made; a fixed line went to the log
  // A routine that fails itself, with no memory for the log line either.
  fw::SetUnhandledExceptionRoutine([](const std::string&, const std::string&) {
    // Here the first exception is thrown while memory is still there, so the routine is reached
    // and then fails in turn, inside the handling of that exception.
    g_noMemory = true;
    throw std::bad_alloc();
  });
  try {
    fw::Dispatch([] { throw fw::NilObjectException(); });
  } catch (...) {
    escaped = true;
  }
  g_noMemory = false;
  EXPECT_FALSE(escaped);
  fw::SetUnhandledExceptionRoutine(nullptr);
}

}  // namespace
