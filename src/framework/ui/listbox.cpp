// The list box: our own painting (so every hook sees every cell), heading sort and selection.
#include "framework/ui/listbox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "framework/ui/graphics.h"

namespace fw {

std::vector<int> StableMergeOrder(int n, const std::function<int(int, int)>& compare) {
  std::vector<int> a(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = i;
  std::vector<int> tmp(a.size());
  // Bottom-up merge: each pass does a fixed amount of work whatever the comparisons answer.
  for (std::size_t width = 1; width < a.size(); width *= 2) {
    for (std::size_t lo = 0; lo < a.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, a.size());
      const std::size_t hi = std::min(lo + 2 * width, a.size());
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = compare(a[i], a[j]) > 0 ? a[j++] : a[i++];
      while (i < mid) tmp[k++] = a[i++];
      while (j < hi) tmp[k++] = a[j++];
    }
    a.swap(tmp);
  }
  return a;
}

namespace {

constexpr int kTextLeft = 4;   // a cell's text starts this far in
constexpr int kTextRight = 2;  // and keeps this far from the cell's right edge
constexpr int kMinColumn = 16;
constexpr int kGrip = 4;  // a press this close to a heading divider grabs it
// A heading's sort arrow: its width, its distance from the column's right edge, and the least
// gap between it and the label.
constexpr int kArrowWidth = 7;
constexpr int kArrowMargin = 1;
constexpr int kArrowGap = 1;

int Sum(const std::vector<int>& w, std::size_t from, std::size_t to) {
  return std::accumulate(w.begin() + static_cast<std::ptrdiff_t>(from),
                         w.begin() + static_cast<std::ptrdiff_t>(to), 0);
}

// Moves the right edge of column `col` to content x `edge`: that column alone changes, the
// columns beyond it move along with their widths kept.
std::vector<int> MoveDivider(std::vector<int> w, std::size_t col, int edge) {
  w[col] = std::max(edge - Sum(w, 0, col), kMinColumn);
  return w;
}

// Whole-pixel widths for the wanted ones, rounded at the running edges; the last column ends
// at `total`.
std::vector<int> FillWidths(const std::vector<double>& want, int total) {
  std::vector<int> out(want.size());
  double edge = 0;
  int prev = 0;
  for (std::size_t k = 0; k < want.size(); ++k) {
    edge += want[k];
    const int right = k + 1 == want.size() ? total : static_cast<int>(std::lround(edge));
    out[k] = std::max(right - prev, 0);
    prev = right;
  }
  return out;
}

}  // namespace

class ListBoxView : public QAbstractScrollArea {
 public:
  explicit ListBoxView(ListBox* owner) : owner_(owner) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);  // the divider cursor
    MarkPaintsGameCode(viewport());
  }

  QFont CellFont() const { return MakeFont(owner_->font_, owner_->size_); }
  int RowHeight() const {
    return owner_->rowHeight_ > 0 ? owner_->rowHeight_ : QFontMetrics(CellFont()).height() + 4;
  }
  int HeadingHeight() const { return owner_->hasHeading_ ? QFontMetrics(font()).height() + 8 : 0; }
  int First() const { return verticalScrollBar()->value(); }
  int Offset() const { return horizontalScrollBar()->value(); }
  int VisibleRows() const {
    return std::max((viewport()->height() - HeadingHeight()) / std::max(RowHeight(), 1), 1);
  }

  // The columns as laid out for the viewport's width: the stored or the user's widths, and
  // with a horizontal scroll bar each column at least as wide as its widest text.
  std::vector<int> Widths() const {
    const ListBox& lb = *owner_;
    std::vector<int> w = lb.ColumnPixelWidths(viewport()->width());
    if (lb.scrollH_ && lb.userWidths_.empty()) {
      const QFontMetrics fm(CellFont());
      for (std::size_t k = 0; k < lb.At(lb.rowCount_, 0); ++k) {
        const std::size_t c = k % w.size();
        w[c] = std::max(w[c],
                        kTextLeft + fm.horizontalAdvance(QString::fromStdString(lb.cells_[k])) + kTextRight);
      }
    }
    return w;
  }

  // Lays the list out for its rows and size now, and repaints it unless asked not to (a
  // layout from within a paint).
  void Relayout(bool repaint = true) {
    dirty_ = false;
    owner_->DropSpareCells();
    const int rows = VisibleRows();
    verticalScrollBar()->setRange(0, std::max(0, owner_->ListCount() - rows));
    verticalScrollBar()->setPageStep(rows);
    widths_ = Widths();
    const int vw = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, Sum(widths_, 0, widths_.size()) - vw));
    horizontalScrollBar()->setPageStep(std::max(vw, 1));
    horizontalScrollBar()->setSingleStep(kMinColumn);
    if (repaint) viewport()->update();
  }
  // A change of rows, cells or settings only marks the layout stale and asks the event loop
  // for one layout, so a refresh that adds thousands of rows lays the list out once.
  void MarkDirty() {
    dirty_ = true;
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          posted_ = false;
          EnsureLaidOut();
        },
        Qt::QueuedConnection);
  }
  // Everything that paints, scrolls, measures or reads the layout comes through here first.
  void EnsureLaidOut(bool repaint = true) {
    if (dirty_) Relayout(repaint);
  }
  const std::vector<int>& LaidOutWidths() {
    EnsureLaidOut();
    return widths_;
  }
  void EnsureVisible(int row) {
    EnsureLaidOut();
    const int rows = VisibleRows();
    if (row < First()) verticalScrollBar()->setValue(row);
    if (row >= First() + rows) verticalScrollBar()->setValue(row - rows + 1);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    Relayout();
  }
  void scrollContentsBy(int, int) override { viewport()->update(); }
  // Input and paints of the viewport, and of the scroll bars through the scroll area, see the
  // current layout.
  bool viewportEvent(QEvent* e) override {
    switch (e->type()) {
      case QEvent::Paint:
        EnsureLaidOut(false);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        EnsureLaidOut();
        break;
      default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(e);
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::KeyPress || e->type() == QEvent::Wheel)
      EnsureLaidOut();
    return QAbstractScrollArea::event(e);
  }

  void paintEvent(QPaintEvent*) override {
    ListBox& lb = *owner_;
    EnsureLaidOut(false);
    QPainter p(viewport());
    const int off = Offset();
    p.translate(-off, 0);
    const int w = viewport()->width();
    const int content = Sum(widths_, 0, widths_.size());
    const int hh = HeadingHeight();
    const int rh = std::max(RowHeight(), 1);
    const QFont cellFont = CellFont();
    const QFontMetrics fm(cellFont);
    const int baseline = (rh - fm.height()) / 2 + fm.ascent();
    const QColor base = palette().color(QPalette::Base);
    const int slotCount = (viewport()->height() - hh + rh - 1) / rh;
    for (int s = 0; s < slotCount; ++s) {
      const int row = First() + s;
      const int top = hh + s * rh;
      int left = 0;
      for (int col = 0; col < lb.columns_; ++col) {
        const int cw = widths_[static_cast<std::size_t>(col)];
        const QRect cell(left, top, cw, rh);
        left += cw;
        if (cell.right() < off || cell.left() >= off + w) continue;  // scrolled out of sight
        p.save();
        p.setClipRect(cell);
        p.translate(cell.topLeft());
        bool ownBackground = false;
        if (lb.CellBackgroundPaint) {
          Graphics g(p, cw, rh);
          g.SetBackColor(RGB(base.red(), base.green(), base.blue()));
          ownBackground = DispatchValue<bool>([&] { return lb.CellBackgroundPaint(g, row, col); }, false);
        }
        const bool selected = row == lb.selected_ && row < lb.ListCount();
        if (!ownBackground && selected) p.fillRect(0, 0, cw, rh, palette().color(QPalette::Highlight));
        if (row < lb.ListCount()) {
          Graphics g(p, cw, rh);
          g.SetTextFont(lb.font_);
          g.SetTextSize(lb.size_);
          const QColor ink =
              (!ownBackground && selected) ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
          g.SetForeColor(RGB(ink.red(), ink.green(), ink.blue()));
          bool drawn = false;
          if (lb.CellTextPaint)
            drawn = DispatchValue<bool>([&] { return lb.CellTextPaint(g, row, col, kTextLeft, baseline); },
                                        false);
          if (!drawn) {
            const QString text = fm.elidedText(QString::fromStdString(lb.Cell(row, col)), Qt::ElideRight,
                                               std::max(cw - kTextLeft - kTextRight, 0));
            g.DrawString(text.toStdString(), kTextLeft, baseline);
          }
        }
        p.restore();
      }
    }
    // Grid lines.
    auto pen = [](GridLines g) {
      QPen pen(QColor(190, 190, 200), 1, g == GridLines::ThinSolid ? Qt::SolidLine : Qt::DotLine);
      return pen;
    };
    if (lb.gridH_ == GridLines::ThinDotted || lb.gridH_ == GridLines::ThinSolid) {
      p.setPen(pen(lb.gridH_));
      for (int s = 1; s <= slotCount; ++s) p.drawLine(0, hh + s * rh - 1, content, hh + s * rh - 1);
    }
    if (lb.gridV_ == GridLines::ThinDotted || lb.gridV_ == GridLines::ThinSolid) {
      p.setPen(pen(lb.gridV_));
      int x = 0;
      for (int col = 0; col + 1 < lb.columns_; ++col) {
        x += widths_[static_cast<std::size_t>(col)];
        p.drawLine(x - 1, hh, x - 1, viewport()->height());
      }
    }
    // Heading.
    if (hh > 0) {
      int x = 0;
      for (int col = 0; col < lb.columns_; ++col) {
        QStyleOptionHeaderV2 opt;
        opt.initFrom(this);
        // The style lays the label and the sort arrow out side by side only for a horizontal
        // header; without this state the label gets no room at all beside the arrow.
        opt.state |= QStyle::State_Horizontal | QStyle::State_Raised;
        opt.orientation = Qt::Horizontal;
        opt.rect = QRect(x, 0, widths_[static_cast<std::size_t>(col)], hh);
        opt.section = col;
        opt.text = QString::fromStdString(lb.Heading(col));
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.textElideMode = Qt::ElideRight;
        opt.position = lb.columns_ == 1         ? QStyleOptionHeader::OnlyOneSection
                       : col == 0               ? QStyleOptionHeader::Beginning
                       : col + 1 == lb.columns_ ? QStyleOptionHeader::End
                                                : QStyleOptionHeader::Middle;
        // The label is laid out as if unsorted, so the arrow never cuts it; the arrow goes in
        // the room right of the label, and is left out where the label needs that room.
        // The style leaves the painter clipped to nothing when it had no clip before.
        p.save();
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        p.restore();
        if (col == lb.sortColumn_) {
          const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
          const int labelRight = label.left() + opt.fontMetrics.horizontalAdvance(opt.text);
          const int arrowLeft = opt.rect.right() - kArrowMargin - kArrowWidth + 1;
          if (labelRight + kArrowGap <= arrowLeft) {
            // A small triangle: pointing down for an ascending sort, up for a descending one.
            const double mid = opt.rect.center().y() + 0.5;
            const double half = kArrowWidth / 4.0;
            const double l = arrowLeft, r = arrowLeft + kArrowWidth, c = arrowLeft + kArrowWidth / 2.0;
            const double tip = lb.sortAscending_ ? mid + half : mid - half;
            const double base = lb.sortAscending_ ? mid - half : mid + half;
            const QPointF triangle[] = {{l, base}, {r, base}, {c, tip}};
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(palette().color(QPalette::ButtonText));
            p.drawPolygon(triangle, 3);
            p.restore();
          }
        }
        x += widths_[static_cast<std::size_t>(col)];
      }
    }
  }

  // The column whose right edge is within the grip of content x, -1 when none. Without a
  // horizontal scroll bar the last edge is the list's own edge and stays put.
  int DividerAt(int x, int y) const {
    const ListBox& lb = *owner_;
    if (!lb.resizable_ || y >= HeadingHeight()) return -1;
    const int last = lb.scrollH_ ? lb.columns_ : lb.columns_ - 1;
    int edge = 0;
    for (int col = 0; col < last; ++col) {
      edge += widths_[static_cast<std::size_t>(col)];
      if (std::abs(x - edge) <= kGrip) return col;
    }
    return -1;
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    ListBox& lb = *owner_;
    EnsureLaidOut();
    const QPoint at = e->position().toPoint();
    const int x = at.x() + Offset();
    dragged_ = DividerAt(x, at.y());
    if (dragged_ >= 0) {
      grab_ = x - Sum(widths_, 0, static_cast<std::size_t>(dragged_) + 1);
      return;
    }
    int col = 0, left = 0;
    while (col + 1 < lb.columns_ && x >= left + widths_[static_cast<std::size_t>(col)])
      left += widths_[static_cast<std::size_t>(col++)];
    const int hh = HeadingHeight();
    if (at.y() < hh) {
      if (lb.sortable_) {
        const bool ascending = lb.sortColumn_ == col ? !lb.sortAscending_ : true;
        Dispatch([&] { lb.SortByColumn(col, ascending); });
      }
      return;
    }
    const int row = First() + (at.y() - hh) / std::max(RowHeight(), 1);
    if (row >= lb.ListCount()) {
      lb.SetListIndex(-1);
      return;
    }
    const int top = hh + (row - First()) * RowHeight();
    if (lb.CellClick &&
        DispatchValue<bool>([&] { return lb.CellClick(row, col, x - left, at.y() - top); }, false))
      return;
    lb.SetListIndex(row);
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    const int x = at.x() + Offset();
    if (dragged_ < 0) {
      if (DividerAt(x, at.y()) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
      else
        viewport()->unsetCursor();
      return;
    }
    owner_->userWidths_ = MoveDivider(widths_, static_cast<std::size_t>(dragged_), x - grab_);
    Relayout();
  }

  void mouseReleaseEvent(QMouseEvent*) override { dragged_ = -1; }

  void keyPressEvent(QKeyEvent* e) override {
    ListBox& lb = *owner_;
    if (e->key() == Qt::Key_Down && lb.selected_ + 1 < lb.ListCount()) {
      lb.SetListIndex(lb.selected_ + 1);
    } else if (e->key() == Qt::Key_Up && lb.selected_ > 0) {
      lb.SetListIndex(lb.selected_ - 1);
    } else {
      QAbstractScrollArea::keyPressEvent(e);
    }
  }

 private:
  ListBox* owner_;
  std::vector<int> widths_;  // as laid out by the last Relayout
  bool dirty_ = true;        // rows or settings changed since the last Relayout
  bool posted_ = false;      // a layout is queued on the event loop
  int dragged_ = -1;         // the column whose divider is being dragged, -1 when none
  int grab_ = 0;             // where on the divider the press landed
};

ListBox::ListBox(Window& owner) : Control(owner), view_(new ListBoxView(this)) {
  headings_.resize(1);
  SetWidget(view_);
}

void ListBox::Changed() {
  if (Widget()) view_->MarkDirty();
}

void ListBox::ResetUserWidths() { userWidths_.clear(); }

void ListBox::DropSpareCells() { cells_.resize(At(rowCount_, 0)); }

void ListBox::SetColumnCount(int n) {
  n = std::max(n, 1);
  DropSpareCells();
  if (n != columns_ && rowCount_ > 0) {
    // The rows keep the cells of the columns that stay.
    std::deque<std::string> cells(static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(n));
    for (int r = 0; r < rowCount_; ++r)
      for (int c = 0; c < std::min(n, columns_); ++c)
        cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) + static_cast<std::size_t>(c)] =
            std::move(cells_[At(r, c)]);
    cells_ = std::move(cells);
  }
  columns_ = n;
  headings_.resize(static_cast<std::size_t>(columns_));
  ResetUserWidths();
  Changed();
}

void ListBox::SetColumnWidths(const std::string& widths) {
  widths_ = widths;
  ResetUserWidths();
  Changed();
}

void ListBox::SetScrollBarHorizontal(bool on) {
  scrollH_ = on;
  if (Widget()) view_->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Changed();
}

void ListBox::SetScrollBarVertical(bool on) {
  scrollV_ = on;
  if (Widget()) view_->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Changed();
}

int ListBox::ColumnWidth(int col) const {
  if (col < 0 || col >= columns_) throw OutOfBoundsException("list column " + Str(col));
  if (!Widget()) return ColumnPixelWidths(Width())[static_cast<std::size_t>(col)];
  return view_->LaidOutWidths()[static_cast<std::size_t>(col)];
}

void ListBox::SetHasHeading(bool on) {
  hasHeading_ = on;
  Changed();
}

std::string ListBox::Heading(int col) const {
  if (col < 0 || col >= columns_) throw OutOfBoundsException("heading column " + Str(col));
  return headings_[static_cast<std::size_t>(col)];
}

void ListBox::SetHeading(int col, const std::string& text) {
  if (col < 0 || col >= columns_) throw OutOfBoundsException("heading column " + Str(col));
  headings_[static_cast<std::size_t>(col)] = text;
  Changed();
}

void ListBox::SetTextFont(const std::string& name) {
  font_ = name;
  Changed();
}

void ListBox::SetTextSize(int pixels) {
  size_ = pixels;
  Changed();
}

void ListBox::SetDefaultRowHeight(int pixels) {
  rowHeight_ = std::max(pixels, 0);
  Changed();
}

void ListBox::SetGridLinesHorizontal(GridLines g) {
  gridH_ = g;
  Changed();
}

void ListBox::SetGridLinesVertical(GridLines g) {
  gridV_ = g;
  Changed();
}

std::size_t ListBox::At(int row, int col) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col);
}

void ListBox::AddRow(const std::string& text) {
  const std::size_t first = At(rowCount_, 0);
  if (cells_.size() < first + static_cast<std::size_t>(columns_))
    cells_.resize(first + static_cast<std::size_t>(columns_));
  // A slot left by DeleteAllRows is written over in place, its room reused.
  cells_[first] = text;
  for (int c = 1; c < columns_; ++c) cells_[first + static_cast<std::size_t>(c)].clear();
  ++rowCount_;
  lastIndex_ = ListCount() - 1;
  Changed();
}

void ListBox::RemoveRow(int row) {
  CheckCell(row, 0);
  DropSpareCells();
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(At(row, 0)),
               cells_.begin() + static_cast<std::ptrdiff_t>(At(row + 1, 0)));
  --rowCount_;
  if (selected_ == row) selected_ = -1;
  if (selected_ > row) --selected_;
  Changed();
}

void ListBox::DeleteAllRows() {
  // The cells stay as spare slots, so that a refill (a refresh) writes over them in place
  // instead of freeing and allocating every cell again; the next layout drops what is left.
  rowCount_ = 0;
  const bool hadSelection = selected_ >= 0;
  selected_ = -1;
  lastIndex_ = -1;
  Changed();
  if (hadSelection && Change) Dispatch(Change);
}

void ListBox::CheckCell(int row, int col) const {
  if (row < 0 || row >= ListCount()) throw OutOfBoundsException("list row " + Str(row));
  if (col < 0 || col >= columns_) throw OutOfBoundsException("list column " + Str(col));
}

std::string ListBox::Cell(int row, int col) const {
  CheckCell(row, col);
  return cells_[At(row, col)];
}

void ListBox::SetCell(int row, int col, const std::string& text) {
  CheckCell(row, col);
  cells_[At(row, col)] = text;
  Changed();
}

void ListBox::SetListIndex(int row) {
  if (row < -1 || row >= ListCount()) throw OutOfBoundsException("list index " + Str(row));
  if (row == selected_) return;
  selected_ = row;
  if (Widget()) {
    if (row >= 0) view_->EnsureVisible(row);
    view_->viewport()->update();
  }
  if (Change) Dispatch(Change);
}

void ListBox::SortByColumn(int col, bool ascending) {
  if (col < 0 || col >= columns_) throw OutOfBoundsException("sort column " + Str(col));
  const int sign = ascending ? 1 : -1;
  auto compare = [&](int a, int b) {
    int result = 0;
    if (CompareRows && CompareRows(a, b, col, result)) return sign * (result < 0 ? -1 : result > 0 ? 1 : 0);
    return sign * QString::compare(QString::fromStdString(Cell(a, col)), QString::fromStdString(Cell(b, col)),
                                   Qt::CaseInsensitive);
  };
  const std::vector<int> order = StableMergeOrder(ListCount(), compare);
  DropSpareCells();
  std::deque<std::string> sorted(cells_.size());
  int newSelected = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int row = static_cast<int>(i);
    std::move(cells_.begin() + static_cast<std::ptrdiff_t>(At(order[i], 0)),
              cells_.begin() + static_cast<std::ptrdiff_t>(At(order[i] + 1, 0)),
              sorted.begin() + static_cast<std::ptrdiff_t>(At(row, 0)));
    if (order[i] == selected_) newSelected = row;
  }
  cells_ = std::move(sorted);
  selected_ = newSelected;
  sortColumn_ = col;
  sortAscending_ = ascending;
  Changed();
}

std::vector<int> ListBox::ColumnPixelWidths(int total) const {
  if (userWidths_.size() == static_cast<std::size_t>(columns_)) {
    std::vector<int> out = userWidths_;
    // The widths stand: a wide set is cut at the list's edge, a narrow one leaves no gap
    // after the last column.
    const int sum = std::accumulate(out.begin(), out.end(), 0);
    out.back() += std::max(total - sum, 0);
    return out;
  }
  std::vector<double> percent(static_cast<std::size_t>(columns_), -1.0);
  std::vector<double> share(static_cast<std::size_t>(columns_), 1.0);
  const QStringList parts = QString::fromStdString(widths_).split(',', Qt::SkipEmptyParts);
  for (int i = 0; i < columns_ && i < parts.size(); ++i) {
    QString p = parts[i].trimmed();
    bool ok = false;
    if (p.endsWith('%')) {
      const double v = p.chopped(1).toDouble(&ok);
      if (ok) percent[static_cast<std::size_t>(i)] = std::max(v, 0.0);
    } else {
      if (p.endsWith('*')) p.chop(1);
      const double v = p.isEmpty() ? 1.0 : p.toDouble(&ok);
      share[static_cast<std::size_t>(i)] = (p.isEmpty() || ok) ? std::max(v, 0.0) : 1.0;
    }
  }
  double used = 0, shares = 0;
  for (int i = 0; i < columns_; ++i) {
    if (percent[static_cast<std::size_t>(i)] >= 0)
      used += total * percent[static_cast<std::size_t>(i)] / 100.0;
    else
      shares += share[static_cast<std::size_t>(i)];
  }
  const double rest = std::max(total - used, 0.0);
  std::vector<double> want(static_cast<std::size_t>(columns_));
  for (std::size_t k = 0; k < want.size(); ++k)
    want[k] = percent[k] >= 0 ? total * percent[k] / 100.0 : (shares > 0 ? rest * share[k] / shares : 0);
  return FillWidths(want, total);
}

}  // namespace fw
