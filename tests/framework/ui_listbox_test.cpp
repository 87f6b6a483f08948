// Tests of the list box: the sort under any comparator, cell hooks on empty slots, clicks.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <set>

#include "framework/base/runtime.h"
#include "framework/ui/graphics.h"
#include "framework/ui/listbox.h"
#include "framework/ui/window.h"

namespace {

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.width = 475;
  s.height = 399;
  s.visible = false;
  return s;
}

struct TestWindow : fw::Window {
  TestWindow() : fw::Window(Settings()) {}
};

struct List : ::testing::Test {
  TestWindow window;
  fw::ListBox list{window};
  void SetUp() override {
    list.SetBounds(30, 195, 415, 174);
    window.Show();  // lays the list's viewport out
  }
  void Fill(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& r : rows) {
      list.AddRow(r[0]);
      for (std::size_t c = 1; c < r.size(); ++c) list.SetCell(list.LastIndex(), static_cast<int>(c), r[c]);
    }
  }
  void Press(int x, int y) {
    QWidget* vp = static_cast<QAbstractScrollArea*>(list.Widget())->viewport();
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), vp->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
};

TEST(StableMergeOrder, InconsistentComparisonsEndInAPermutation) {
  // Guards against a sort that loops or corrupts memory when the comparator contradicts itself.
  int calls = 0;
  std::uint32_t state = 7;
  auto chaotic = [&](int, int) {
    ++calls;
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % 3) - 1;
  };
  for (int n : {0, 1, 2, 7, 26, 100}) {
    auto order = fw::StableMergeOrder(n, chaotic);
    std::sort(order.begin(), order.end());
    for (int i = 0; i < n; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  }
  EXPECT_LT(calls, 2000);
  // "Always -1" (equal numbers answer -1 both ways) keeps the order: stable.
  const auto kept = fw::StableMergeOrder(5, [](int, int) { return -1; });
  EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(List, SortUsesCompareRowsAndFallsBackToText) {
  list.SetColumnCount(2);
  Fill({{"b", "10"}, {"a", "-50"}, {"c", "9"}, {"d", "10"}});
  list.CompareRows = [&](int r1, int r2, int col, int& result) {
    if (col != 1) return false;
    result = std::stoi(list.Cell(r2, 1)) < std::stoi(list.Cell(r1, 1)) ? 1 : -1;
    return true;
  };
  list.SetListIndex(2);  // "c"
  list.SortByColumn(1);
  std::vector<std::string> names;
  for (int r = 0; r < list.ListCount(); ++r) names.push_back(list.Cell(r, 0));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_EQ(list.ListIndex(), 1);  // the selection follows its row
  list.SortByColumn(0, false);
  EXPECT_EQ(list.Cell(0, 0), "d");
}

TEST_F(List, BackgroundHookReachesEmptySlotsBelowTheLastRow) {
  list.SetColumnCount(3);
  list.SetDefaultRowHeight(16);
  Fill({{"one", "1", "x"}, {"two", "2", "y"}});
  std::set<int> rows;
  std::set<int> textRows;
  list.CellBackgroundPaint = [&](fw::Graphics& g, int row, int col) {
    rows.insert(row);
    EXPECT_GT(g.Width(), 0);
    EXPECT_EQ(g.Height(), 16);
    if (row >= list.ListCount()) g.ClearRect(0, 0, g.Width(), g.Height());
    (void)col;
    return true;
  };
  list.CellTextPaint = [&](fw::Graphics& g, int row, int, int, int) {
    textRows.insert(row);
    g.SetForeColor(fw::RGB(25, 25, 25));
    return false;
  };
  list.Widget()->grab();
  EXPECT_GE(rows.size(), 10u);  // 174 pixels of 16-pixel slots
  EXPECT_TRUE(rows.count(0) && rows.count(1) && rows.count(2) && rows.count(9));
  EXPECT_EQ(textRows, (std::set<int>{0, 1}));  // text only for existing rows
}

TEST_F(List, CellClickOnlyForExistingRowsAndTrueKeepsTheSelection) {
  list.SetColumnCount(2);
  list.SetColumnWidths("50%,50%");
  list.SetDefaultRowHeight(16);
  Fill({{"r0", "a"}, {"r1", "b"}});
  std::vector<std::pair<int, int>> clicks;
  bool handled = false;
  list.CellClick = [&](int row, int col, int, int) {
    clicks.emplace_back(row, col);
    return handled;
  };
  Press(300, 20);  // row 1, column 1
  EXPECT_EQ(list.ListIndex(), 1);
  Press(10, 100);  // an empty slot
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(list.ListIndex(), -1);
  handled = true;
  Press(10, 4);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(clicks.back(), std::make_pair(0, 0));
}

TEST_F(List, ColumnSharesAndBounds) {
  list.SetColumnCount(6);
  list.SetColumnWidths("6,2,1.5,1.5,2,2");
  list.AddRow("x");
  EXPECT_EQ(list.Cell(0, 5), "");
  EXPECT_THROW(list.Cell(1, 0), fw::OutOfBoundsException);
  EXPECT_THROW(list.Cell(0, 6), fw::OutOfBoundsException);
  list.DeleteAllRows();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.LastIndex(), -1);
}

TEST_F(List, AnUnsortableListIgnoresHeadingClicks) {
  list.SetHasHeading(true);
  list.SetHeading(0, "Races This Week:");
  list.SetSortable(false);
  Fill({{"b"}, {"a"}});
  Press(10, 5);
  EXPECT_EQ(list.Cell(0, 0), "b");
  EXPECT_EQ(list.SortedColumn(), -1);
  list.SetSortable(true);
  Press(10, 5);
  EXPECT_EQ(list.Cell(0, 0), "a");
}

}  // namespace
