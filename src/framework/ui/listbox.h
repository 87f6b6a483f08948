// List box: rows of text cells in columns, with a heading, cell hooks and a stable sort.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/control.h"

namespace fw {

class Graphics;
class ListBoxView;

// How grid lines between cells are drawn.
enum class GridLines { Default, None, ThinDotted, ThinSolid };

// Sorts the indices 0..n-1 with a stable merge sort. `compare(a, b)` < 0 puts a first; ties
// keep their order. Any comparison, consistent or not, ends with a permutation.
std::vector<int> StableMergeOrder(int n, const std::function<int(int, int)>& compare);

// A list box with single selection. Rows and columns count from 0.
// ColumnWidths: comma-separated, "50%" a share of the width, "2" or "2*" a proportional share
// of what the percentages leave; columns not listed take one share each.
// A heading click sorts by that column (again: the other way), unless the list is unsortable.
// With resizable columns a drag of a heading divider resizes instead; the columns then keep
// the widths the user gave them until ColumnWidths or ColumnCount is set again.
// Scroll bars show themselves only while the content needs them.
// A change marks the layout stale; it is laid out once, before the list is next painted,
// scrolled or measured, so filling it row by row costs no layout per row.
class ListBox : public Control {
 public:
  explicit ListBox(Window& owner);

  int ColumnCount() const { return columns_; }
  void SetColumnCount(int n);
  std::string ColumnWidths() const { return widths_; }
  void SetColumnWidths(const std::string& widths);
  bool HasHeading() const { return hasHeading_; }
  void SetHasHeading(bool on);
  std::string Heading(int col) const;
  void SetHeading(int col, const std::string& text);
  std::string TextFont() const { return font_; }
  void SetTextFont(const std::string& name);
  int TextSize() const { return size_; }
  void SetTextSize(int pixels);
  // 0 = the font's default row height.
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultRowHeight(int pixels);
  void SetGridLinesHorizontal(GridLines g);
  void SetGridLinesVertical(GridLines g);
  // Without a horizontal scroll bar the columns fill the list's width; with one, a column
  // grows to its widest text. A divider drag changes that column alone: the columns beyond it
  // move with their widths kept, cut at the list's edge where they no longer fit.
  bool ColumnsResizable() const { return resizable_; }
  void SetColumnsResizable(bool on) { resizable_ = on; }
  bool ScrollBarHorizontal() const { return scrollH_; }
  void SetScrollBarHorizontal(bool on);
  bool ScrollBarVertical() const { return scrollV_; }
  void SetScrollBarVertical(bool on);
  // The column's width in pixels as laid out now.
  int ColumnWidth(int col) const;
  bool Sortable() const { return sortable_; }
  void SetSortable(bool on) { sortable_ = on; }

  void AddRow(const std::string& text);
  void RemoveRow(int row);
  void DeleteAllRows();
  std::string Cell(int row, int col) const;
  void SetCell(int row, int col, const std::string& text);
  int ListCount() const { return rowCount_; }
  // The selected row, -1 when none.
  int ListIndex() const { return selected_; }
  void SetListIndex(int row);
  // The row added last, -1 before any.
  int LastIndex() const { return lastIndex_; }
  // Sorts as a heading click does (the rows are compared through CompareRows, else by text).
  void SortByColumn(int col, bool ascending = true);
  // The column the list is sorted by, -1 when none.
  int SortedColumn() const { return sortColumn_; }

  // Called on a press of an existing row, before selection: true means handled.
  std::function<bool(int row, int col, int x, int y)> CellClick;
  // Called before a cell's text is drawn at (x, y) (baseline); false: the list draws it in g's colour.
  std::function<bool(Graphics& g, int row, int col, int x, int y)> CellTextPaint;
  // Called for every visible cell, row >= ListCount for empty slots; true: no own background.
  std::function<bool(Graphics& g, int row, int col)> CellBackgroundPaint;
  // True when result (negative: row1 first) decides; false: the texts are compared.
  std::function<bool(int row1, int row2, int col, int& result)> CompareRows;
  // Runs when the selection changes.
  std::function<void()> Change;

 private:
  friend class ListBoxView;
  void CheckCell(int row, int col) const;
  std::size_t At(int row, int col) const;
  // Frees the slots beyond the last row that DeleteAllRows left for reuse.
  void DropSpareCells();
  void Changed();
  // The columns' widths for a content area `total` pixels wide, before any growth to fit text.
  std::vector<int> ColumnPixelWidths(int total) const;
  void ResetUserWidths();

  ListBoxView* view_;
  int columns_ = 1;
  std::string widths_;
  bool hasHeading_ = false;
  std::vector<std::string> headings_;
  // The cells row after row, ColumnCount of them to a row, then spare slots left by
  // DeleteAllRows; in chunks, so a long list grows without copying.
  std::deque<std::string> cells_;
  int rowCount_ = 0;
  std::string font_;
  int size_ = 0;
  int rowHeight_ = 0;
  GridLines gridH_ = GridLines::Default;
  GridLines gridV_ = GridLines::Default;
  bool resizable_ = false;
  bool scrollH_ = false;
  bool scrollV_ = true;
  // Pixel widths from the user's divider drags; empty while the stored widths apply.
  std::vector<int> userWidths_;
  bool sortable_ = true;
  int selected_ = -1;
  int lastIndex_ = -1;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
};

}  // namespace fw
