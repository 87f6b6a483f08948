// Tests of the list box: the sort under any comparator, cell hooks on empty slots, clicks.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "framework/base/runtime.h"
#include "framework/ui/graphics.h"
#include "framework/ui/listbox.h"
#include "framework/ui/window.h"
#include "support/event_pump.h"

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
  QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(list.Widget()); }
  void Press(int x, int y) {
    zwtest::SendMouse(Area()->viewport(), QEvent::MouseButtonPress, x, y);
    zwtest::SendMouse(Area()->viewport(), QEvent::MouseButtonRelease, x, y);
  }
  std::vector<int> Widths() const {
    std::vector<int> w;
    for (int c = 0; c < list.ColumnCount(); ++c) w.push_back(list.ColumnWidth(c));
    return w;
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> out;
    for (int r = 0; r < list.ListCount(); ++r) out.push_back(list.Cell(r, col));
    return out;
  }
  // The standings list: six columns with headings, resizable, a few rows.
  void Standings() {
    list.SetColumnCount(6);
    list.SetColumnWidths("6,2,1.5,1.5,2,2");
    list.SetHasHeading(true);
    list.SetColumnsResizable(true);
    const char* headings[] = {"Name", "Team", "Pants", "Wins", "Points", "Cash"};
    for (int c = 0; c < 6; ++c) list.SetHeading(c, headings[c]);
    Fill({{"Zed", "Velveteen Rabbits", "Jeans", "3", "9", "100"},
          {"Amy", "Ants", "Plaid", "10", "2", "-50"},
          {"Max", "Moles", "Work", "9", "5", "0"}});
  }
};

// Dark pixels (text, arrows) in a rectangle of the list's viewport.
int Ink(QWidget* viewport, const QRect& r) {
  const QImage image = viewport->grab().toImage();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(image.pixel(x, y)) < 110) ++n;
  return n;
}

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

TEST_F(List, ARefillShowsNoCellOfTheRowsBefore) {
  // Guards the reuse of the cells that DeleteAllRows leaves: a refill starts from empty cells.
  list.SetColumnCount(3);
  Fill({{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}});
  list.DeleteAllRows();
  Fill({{"d"}, {"e", "5"}});
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"", "5"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"", ""}));
  EXPECT_THROW(list.Cell(2, 0), fw::OutOfBoundsException);
  list.SortByColumn(0, false);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"e", "d"}));
  list.DeleteAllRows();
  list.AddRow("f");
  list.RemoveRow(0);
  list.SetColumnCount(2);
  list.AddRow("g");
  EXPECT_EQ(Column(0), (std::vector<std::string>{"g"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{""}));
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

TEST_F(List, DraggingAHeadingDividerMovesTheColumnsBeyondItAndDoesNotSort) {
  // Guards against a press on a divider sorting the list instead of resizing its columns, and
  // against a drag squeezing the columns beyond the divider (they read "Pa", "W", "Poi").
  Standings();
  const std::vector<int> before = Widths();
  const int edge = before[0];                  // the divider between "Name" and "Team"
  const int teamEdge = before[0] + before[1];  // the divider between "Team" and "Pants"
  struct Case {
    int from, to;                    // where the divider is grabbed and dropped
    std::vector<int> expectChanged;  // the widths expected afterwards, -1: as before
  };
  const Case cases[] = {
      {teamEdge, teamEdge + 80, {-1, before[1] + 80, -1, -1, -1, -1}},  // the rest cut at the edge
      {edge, edge + 1000, {edge + 1000, -1, -1, -1, -1, -1}},
      {teamEdge, teamEdge - 30, {-1, before[1] - 30, -1, -1, -1, before[5] + 30}},  // no gap
      {edge, -1000, {16, -1, -1, -1, -1, before[5] + edge - 16}},                   // 16 at least
  };
  for (const auto& c : cases) {
    list.SetColumnWidths("6,2,1.5,1.5,2,2");  // back to the stored widths
    ASSERT_EQ(Widths(), before);
    zwtest::Drag(Area()->viewport(), c.from, 5, c.to, 5);
    const std::vector<int> after = Widths();
    for (std::size_t k = 0; k < after.size(); ++k)
      EXPECT_EQ(after[k], c.expectChanged[k] < 0 ? before[k] : c.expectChanged[k])
          << "drag from " << c.from << " to " << c.to << ", column " << k;
    EXPECT_EQ(list.SortedColumn(), -1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Zed", "Amy", "Max"}));
  }
  // Moved columns keep their widths when the viewport narrows (a vertical scroll bar comes).
  list.SetColumnWidths("6,2,1.5,1.5,2,2");
  zwtest::Drag(Area()->viewport(), teamEdge, 5, teamEdge + 80, 5);
  for (int i = 0; i < 20; ++i) list.AddRow("Row " + std::to_string(i));
  zwtest::Pump();
  ASSERT_TRUE(Area()->verticalScrollBar()->isVisible());
  EXPECT_EQ(Widths(),
            (std::vector<int>{before[0], before[1] + 80, before[2], before[3], before[4], before[5]}));
  for (int i = 0; i < 20; ++i) list.RemoveRow(list.ListCount() - 1);
  zwtest::Pump();
  // The widths stay through row changes; a click on the heading away from a divider sorts.
  list.SetColumnWidths("6,2,1.5,1.5,2,2");
  zwtest::Drag(Area()->viewport(), edge + 2, 5, edge + 22, 5);  // grabbed a little beside it
  EXPECT_EQ(list.ColumnWidth(0), edge + 20);
  list.AddRow("Bea");
  EXPECT_EQ(list.ColumnWidth(0), edge + 20);
  Press(edge + 20 + list.ColumnWidth(1) / 2, 5);
  EXPECT_EQ(list.SortedColumn(), 1);
  // Columns that the user may not resize sort from a press on the divider as before.
  list.SetColumnsResizable(false);
  list.SetColumnWidths("6,2,1.5,1.5,2,2");
  Press(edge + 2, 5);
  EXPECT_EQ(list.SortedColumn(), 1);
  EXPECT_EQ(Widths(), before);
}

TEST_F(List, ASortedHeadingStillShowsItsLabel) {
  // Guards against the sort arrow leaving its label no room (the heading showed the arrow only).
  Standings();
  int left = 0;
  for (int c = 0; c < 5; ++c) left += list.ColumnWidth(c);
  // The label's start, left of where the arrow goes.
  const QRect label(left + 2, 2, list.ColumnWidth(5) / 2 - 2, 16);
  const int unsorted = Ink(Area()->viewport(), label);
  ASSERT_GT(unsorted, 10);
  for (bool ascending : {true, false}) {
    list.SortByColumn(5, ascending);
    EXPECT_GT(Ink(Area()->viewport(), label), unsorted / 2) << (ascending ? "ascending" : "descending");
  }
}

TEST_F(List, EveryHeadingKeepsItsWholeLabelBesideItsSortArrow) {
  // Guards against the sort arrow taking the room of a narrow column's label ("Wins" read "Win").
  Standings();
  QWidget* viewport = Area()->viewport();
  const int headingHeight = 18;
  const QImage unsorted = viewport->grab().toImage().copy(0, 0, viewport->width(), headingHeight);
  const QFontMetrics fm(viewport->font());
  int left = 0;
  int arrows = 0;
  for (int c = 0; c < 6; ++c) {
    const int width = list.ColumnWidth(c);
    // The label starts 2 pixels into its column.
    const int labelEnd = std::min(2 + fm.horizontalAdvance(QString::fromStdString(list.Heading(c))), width);
    for (bool ascending : {true, false}) {
      list.SortByColumn(c, ascending);
      const QImage sorted = viewport->grab().toImage().copy(0, 0, viewport->width(), headingHeight);
      EXPECT_EQ(sorted.copy(left, 0, labelEnd, headingHeight),
                unsorted.copy(left, 0, labelEnd, headingHeight))
          << list.Heading(c) << (ascending ? " ascending" : " descending");
      if (sorted != unsorted) ++arrows;
    }
    left += width;
  }
  EXPECT_GE(arrows, 8);  // the columns with room beside their label show the arrow
}

TEST_F(List, TheHorizontalScrollBarShowsWhileARowIsTooLong) {
  const std::string longRow =
      "The Great Northern Trouser Derby ($12345  25 racers) : Entry Cost: $108 and more text";
  list.SetHasHeading(true);
  list.SetTextSize(12);
  list.AddRow("short");
  list.SetScrollBarHorizontal(true);
  QScrollBar* bar = Area()->horizontalScrollBar();
  zwtest::Pump();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 0);
  list.AddRow(longRow);
  zwtest::Pump();  // the scroll area shows its bars on a posted layout
  ASSERT_TRUE(bar->isVisible());
  const int textWidth =
      QFontMetrics(list.Widget()->font()).horizontalAdvance(QString::fromStdString(longRow));
  const int viewportWidth = Area()->viewport()->width();
  EXPECT_GE(bar->maximum() + viewportWidth, textWidth);  // the whole row can be scrolled into sight
  // Scrolled to its end, the row's tail is drawn at the right.
  bar->setValue(bar->maximum());
  const int rowTop = 30;  // below the heading, in the second row
  EXPECT_GT(Ink(Area()->viewport(), QRect(viewportWidth - 40, rowTop, 30, 16)), 0);
  list.RemoveRow(1);
  zwtest::Pump();
  EXPECT_FALSE(bar->isVisible());
  // Without a stored horizontal scroll bar the row is cut instead.
  list.SetScrollBarHorizontal(false);
  list.AddRow(longRow);
  zwtest::Pump();
  EXPECT_FALSE(bar->isVisible());
}

// Counts the events that reach a widget or any widget inside it.
struct EventCount : QObject {
  explicit EventCount(QWidget* root) : root_(root) { qApp->installEventFilter(this); }
  ~EventCount() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && (w == root_ || root_->isAncestorOf(w))) ++counts[e->type()];
    return false;
  }
  int Total() const {
    int n = 0;
    for (const auto& [type, count] : counts) n += count;
    return n;
  }
  QWidget* root_;
  std::map<int, int> counts;
};

TEST_F(List, AThousandChangesQueueOneLayoutAndEveryReadSeesThemAll) {
  // Guards against each row change laying the list out at once: a long refresh spent nearly
  // all its time there and filled the event queue with one posted event per change.
  list.SetColumnCount(3);
  list.SetHasHeading(true);
  list.SetDefaultRowHeight(16);
  zwtest::Pump();
  QScrollBar* bar = Area()->verticalScrollBar();
  for (int rows : {1000, 10}) {
    EventCount events(list.Widget());
    list.DeleteAllRows();
    for (int r = 0; r < rows; ++r) {
      list.AddRow("row " + std::to_string(r));
      list.SetCell(list.LastIndex(), 1, std::to_string(r));
      list.SetCell(list.LastIndex(), 2, std::to_string(2 * r));
    }
    // Read at once, the list's scroll range and widths are already those of every row.
    list.SetListIndex(rows - 1);
    EXPECT_EQ(bar->maximum(), std::max(rows - bar->pageStep(), 0)) << rows;
    EXPECT_EQ(bar->value(), bar->maximum()) << rows;
    zwtest::Pump();
    EXPECT_LT(events.Total(), 40) << rows;
  }
}

}  // namespace
