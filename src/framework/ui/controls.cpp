// Sliders, scroll bars, edit fields, progress bars, separators and tab panels.
#include "framework/ui/controls.h"

#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "framework/base/runtime.h"
#include "framework/base/text.h"
#include "framework/ui/graphics.h"

namespace fw {

namespace {

// Lines and bars lie along their longer side, as their bounds decide.
void Orient(QWidget* w) {
  const bool vertical = w->height() > w->width();
  if (auto* s = qobject_cast<QAbstractSlider*>(w))
    s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  if (auto* f = qobject_cast<QFrame*>(w)) f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
}

class OrientFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize) Orient(static_cast<QWidget*>(o));
    return false;
  }
};

}  // namespace

// ---- RangeControl ---------------------------------------------------------------------------

RangeControl::RangeControl(Window& owner, QAbstractSlider* slider) : Control(owner), slider_(slider) {
  slider_->setTracking(true);
  slider_->installEventFilter(new OrientFilter(slider_));
  QObject::connect(slider_, &QAbstractSlider::valueChanged, slider_, [this](int v) {
    value_ = v;
    if (ValueChanged) Dispatch(ValueChanged);
  });
  SetWidget(slider_);
}

int RangeControl::Minimum() const { return Widget() ? slider_->minimum() : 0; }
void RangeControl::SetMinimum(int v) {
  if (Widget()) slider_->setMinimum(v);
}
int RangeControl::Maximum() const { return Widget() ? slider_->maximum() : 0; }
void RangeControl::SetMaximum(int v) {
  if (Widget()) slider_->setMaximum(v);
}
int RangeControl::Value() const { return Widget() ? slider_->value() : value_; }
void RangeControl::SetValue(int v) {
  if (Widget()) slider_->setValue(v);
}
int RangeControl::LineStep() const { return Widget() ? slider_->singleStep() : 1; }
void RangeControl::SetLineStep(int v) {
  if (Widget()) slider_->setSingleStep(v);
}
int RangeControl::PageStep() const { return Widget() ? slider_->pageStep() : 1; }
void RangeControl::SetPageStep(int v) {
  if (Widget()) slider_->setPageStep(v);
}
bool RangeControl::LiveScroll() const { return Widget() && slider_->hasTracking(); }
void RangeControl::SetLiveScroll(bool on) {
  if (Widget()) slider_->setTracking(on);
}

Slider::Slider(Window& owner) : RangeControl(owner, new QSlider(Qt::Horizontal)) {
  SetMinimum(0);
  SetMaximum(100);
  SetPageStep(20);
}

ScrollBar::ScrollBar(Window& owner) : RangeControl(owner, new QScrollBar(Qt::Horizontal)) {}

// ---- EditField ------------------------------------------------------------------------------

EditField::EditField(Window& owner) : Control(owner), edit_(new QLineEdit) {
  QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] { Enforce(); });
  SetWidget(edit_);
}

std::string EditField::Text() const { return Widget() ? edit_->text().toStdString() : ""; }

void EditField::SetText(const std::string& text) {
  if (Widget()) edit_->setText(QString::fromStdString(text));
}

void EditField::SetMaxLength(int bytes) {
  maxLength_ = std::max(bytes, 0);
  Enforce();
}

void EditField::Enforce() {
  if (!Widget() || maxLength_ <= 0) return;
  const std::string text = edit_->text().toStdString();
  if (text.size() <= static_cast<std::size_t>(maxLength_)) return;
  const int cursor = edit_->cursorPosition();
  const QString cut = QString::fromStdString(CutUtf8(text, static_cast<std::size_t>(maxLength_)));
  edit_->setText(cut);  // re-enters Enforce once, now within the limit
  edit_->setCursorPosition(std::min(cursor, static_cast<int>(cut.size())));
}

bool EditField::ReadOnly() const { return Widget() && edit_->isReadOnly(); }
void EditField::SetReadOnly(bool on) {
  if (Widget()) edit_->setReadOnly(on);
}
void EditField::SetPassword(bool on) {
  if (Widget()) edit_->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}
void EditField::SetTextFont(const std::string& name) {
  font_ = name;
  if (Widget()) edit_->setFont(MakeFont(font_, size_));
}
void EditField::SetTextSize(int pixels) {
  size_ = pixels;
  if (Widget()) edit_->setFont(MakeFont(font_, size_));
}
void EditField::SetFocus() {
  if (Widget()) edit_->setFocus(Qt::OtherFocusReason);
}

// ---- ProgressBar ----------------------------------------------------------------------------

namespace {

constexpr int kProgressSteps = 10000;

// A progress bar that keeps what it painted and paints it again while nothing the painting
// depends on has changed. A window repainted whole (a watched race, every step) would otherwise
// have the style draw every bar again, and its antialiased shapes cost more than all the rest.
// Under Fusion a bar differs from a nearly full one only in the few columns around the end of
// its filled part (checked once per look): a new length is then put together from three kept
// paintings, empty, nearly full and half full, column for column as the style draws it, and
// drawn straight from them; a new length repaints only the columns between the two ends.
class KeptProgressBar : public QProgressBar {
 public:
  // Takes the new progress and asks for a repaint of what it changes: with a length put
  // together from the same kept paintings as the one shown, only the columns around the two
  // ends of the filled part; otherwise the whole bar.
  void ShowProgress(int progress) {
    const int was = value();
    // QProgressBar repaints at once when its value changes; held, it repaints nothing and the
    // window paints all its changes together.
    WithRepaintsHeld(*this, [&] { setValue(progress); });
    update(Changed(was));
  }

 protected:
  // The style's options for the bar, as the bar itself makes them, but with the percentage
  // text formatted only when it is shown: formatting it is a good part of a bar's repaint, and
  // of every new value, which QProgressBar checks against the style's chunks.
  void initStyleOption(QStyleOptionProgressBar* opt) const override {
    if (!opt) return;
    opt->initFrom(this);
    if (orientation() == Qt::Horizontal) opt->state |= QStyle::State_Horizontal;
    opt->minimum = minimum();
    opt->maximum = maximum();
    opt->progress = value();
    opt->textAlignment = alignment();
    opt->textVisible = isTextVisible();
    opt->text = opt->textVisible ? text() : QString();
    opt->invertedAppearance = invertedAppearance();
    opt->bottomToTop = textDirection() == QProgressBar::BottomToTop;
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::StyleChange) fusionOf_ = nullptr;
    QProgressBar::changeEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    const QStyleOptionProgressBar opt = Options();
    const std::optional<QColor> under = Beneath();
    paintedLook_.reset();
    if (!under) {
      QPainter p(this);
      style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
      return;
    }
    const Key key = KeyOf(opt, *under);
    QPainter p(this);
    if (const Look* look = JoinableLook(opt, key)) {
      PaintJoined(p, *look, FilledLength(opt), event->rect());
      paintedLook_ = look->look;
      return;
    }
    if (kept_.isNull() || !(key == key_)) {
      kept_ = DrawnOnce(opt, key);
      key_ = key;
    }
    p.drawImage(0, 0, kept_);
  }

 private:
  // A palette in a key, compared by its brushes as QPalette compares. Bars compare their own
  // palette with a kept look's on every step, and the two are alike without being one copy
  // (each window makes its own): the pairs last found alike are remembered by their cache keys,
  // which any change of either palette changes.
  struct KeyPalette {
    QPalette palette;
    bool operator==(const KeyPalette& other) const {
      const std::pair<qint64, qint64> pair = std::minmax(palette.cacheKey(), other.palette.cacheKey());
      if (pair.first == pair.second) return true;
      static std::array<std::pair<qint64, qint64>, 8> alike{};
      static std::size_t next = 0;
      if (std::find(alike.begin(), alike.end(), pair) != alike.end()) return true;
      if (!(palette == other.palette)) return false;
      alike[next] = pair;
      next = (next + 1) % alike.size();
      return true;
    }
  };

  // Everything a painting depends on; `shown` is the progress as the style sees it.
  struct Key {
    QSize size;
    qreal dpr = 1;
    const QStyle* style = nullptr;
    QStyle::State state;
    QPalette::ColorGroup group = QPalette::Active;
    KeyPalette palette;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Orientation orientation = Qt::Horizontal;
    bool inverted = false;
    bool textVisible = false;
    QString text;
    Qt::Alignment alignment;
    int minimum = 0, maximum = 0;
    qint64 shown = 0;
    QRgb under = 0;
    bool operator==(const Key&) const = default;
  };

  QStyleOptionProgressBar Options() const {
    QStyleOptionProgressBar opt;
    initStyleOption(&opt);
    return opt;
  }

  // Columns on either side of the filled length that depend on it, and the shortest and the
  // longest lengths that can be put together.
  static constexpr int kCapBefore = 3;
  static constexpr int kCapAfter = 1;
  static constexpr int kShortest = 6;
  static constexpr int kSpareAtEnd = 4;

  bool Fusion() const {
    if (fusionOf_ != style()) {
      fusionOf_ = style();
      fusion_ = style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
    }
    return fusion_;
  }

  // The solid colour painted beneath the bar (by the nearest ancestor that paints a
  // background); none when that is not one opaque colour, and the bar is then drawn directly.
  std::optional<QColor> Beneath() const {
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
      if (w->testAttribute(Qt::WA_TranslucentBackground)) return std::nullopt;
      if (!w->autoFillBackground() && !w->isWindow()) continue;
      const QBrush b = w->palette().brush(w->backgroundRole());
      if (b.style() != Qt::SolidPattern || b.color().alpha() != 255) return std::nullopt;
      return b.color();
    }
    return std::nullopt;
  }

  // The filled length in whole pixels, as Fusion computes it.
  qint64 FilledLength(const QStyleOptionProgressBar& opt) const {
    const qint64 total = std::max<qint64>(1, qint64(opt.maximum) - opt.minimum);
    const qint64 length = orientation() == Qt::Vertical ? height() : width();
    return (qint64(opt.progress) - opt.minimum) * length / total;
  }

  // The smallest progress whose filled length is `length` pixels.
  int ProgressFor(const QStyleOptionProgressBar& opt, qint64 length) const {
    const qint64 total = std::max<qint64>(1, qint64(opt.maximum) - opt.minimum);
    const qint64 w = std::max(width(), 1);
    return static_cast<int>(opt.minimum + (length * total + w - 1) / w);
  }

  Key KeyOf(const QStyleOptionProgressBar& opt, const QColor& under) const {
    Key k{size(),
          devicePixelRatioF(),
          style(),
          opt.state,
          opt.palette.currentColorGroup(),
          {opt.palette},
          opt.direction,
          orientation(),
          opt.invertedAppearance,
          opt.textVisible,
          opt.text,
          opt.textAlignment,
          opt.minimum,
          opt.maximum,
          opt.progress,
          under.rgba()};
    if (!opt.textVisible) k.text.clear();  // the percentage is not painted
    // Fusion paints the progress only through the filled length in whole pixels, whether any
    // progress is made and whether it is complete: other values draw the same bar.
    if (Fusion())
      k.shown = FilledLength(opt) * 4 + (opt.progress > opt.minimum ? 2 : 0) +
                (opt.progress == opt.maximum ? 1 : 0);
    return k;
  }

  // Bars of one look are drawn alike in every window: the paintings that could not be put
  // together (the first and last few pixels of a race) and the looks are kept for all bars,
  // the most recent few of each. Drawing a bar wakes Qt's thread pool for its fills.
  static constexpr std::size_t kKeptDrawings = 24;
  static constexpr std::size_t kKeptLooks = 4;
  struct Look {
    Key look;
    QImage empty, full, half;
    bool joinable = false;
  };
  static std::deque<std::pair<Key, QImage>>& Drawings() {
    static std::deque<std::pair<Key, QImage>> kept;
    return kept;
  }
  static std::deque<Look>& Looks() {
    static std::deque<Look> kept;
    return kept;
  }
  template <class T>
  static void KeepRecent(std::deque<T>& kept, T item, std::size_t most) {
    kept.push_front(std::move(item));
    if (kept.size() > most) kept.pop_back();
  }

  QImage DrawnOnce(const QStyleOptionProgressBar& opt, const Key& key) const {
    auto& kept = Drawings();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      if (!(it->first == key)) continue;
      // The most recently used stay: a week of races comes back to the same few again and again.
      std::rotate(kept.begin(), it, std::next(it));
      return kept.front().second;
    }
    QImage image = Drawn(opt, QColor::fromRgba(key.under));
    KeepRecent(kept, std::make_pair(key, image), kKeptDrawings);
    return image;
  }

  // The style's painting over the colour beneath, in the order a direct paint would blend it.
  QImage Drawn(const QStyleOptionProgressBar& opt, const QColor& under) const {
    const qreal dpr = devicePixelRatioF();
    QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(under);
    QPainter p(&image);
    style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
    return image;
  }
  QImage DrawnAt(QStyleOptionProgressBar opt, int progress, const QColor& under) const {
    opt.progress = progress;
    return Drawn(opt, under);
  }

  // Columns [from, from + count) of `source` shifted by `shift`, written into `target`.
  static void CopyColumns(const QImage& source, QImage& target, int from, int count, int shift) {
    if (count <= 0) return;
    for (int y = 0; y < target.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + from - shift;
      auto* out = reinterpret_cast<QRgb*>(target.scanLine(y)) + from;
      std::copy(in, in + count, out);
    }
  }

  // A length that can be put together from kept paintings, when its look allows it.
  bool JoinableLength(const QStyleOptionProgressBar& opt) const {
    if (!Fusion() || devicePixelRatioF() != 1 || orientation() != Qt::Horizontal || opt.invertedAppearance ||
        opt.direction != Qt::LeftToRight || opt.textVisible || width() < 4 * kShortest)
      return false;
    const qint64 length = FilledLength(opt);
    return opt.progress > opt.minimum && opt.progress < opt.maximum && length >= kShortest &&
           length <= width() - kSpareAtEnd;
  }

  // The kept paintings a painting is put together from, made and checked on first use; none
  // when the length or the look does not allow it.
  const Look* JoinableLook(const QStyleOptionProgressBar& opt, const Key& key) {
    if (!JoinableLength(opt)) return nullptr;
    Key look = key;
    look.shown = 0;
    const QColor under = QColor::fromRgba(key.under);
    auto& looks = Looks();
    auto found = std::find_if(looks.begin(), looks.end(), [&](const Look& l) { return l.look == look; });
    if (found == looks.end()) {
      Look l{look, {}, {}, {}, false};
      const int mid = width() / 2;
      l.empty = DrawnAt(opt, opt.minimum, under);
      l.full = DrawnAt(opt, ProgressFor(opt, width() - 1), under);
      l.half = DrawnAt(opt, ProgressFor(opt, mid), under);
      // The style may draw otherwise than this expects: then every length is drawn.
      const qint64 probe = mid / 2 + 1;
      l.joinable = Join(l, probe) == DrawnAt(opt, ProgressFor(opt, probe), under);
      KeepRecent(looks, std::move(l), kKeptLooks);
      found = looks.begin();
    }
    return found->joinable ? &*found : nullptr;
  }

  // The columns in which the bar differs from the bar at progress `was`, as both are put
  // together from the look it was last painted with: none when the filled length is the same;
  // the whole bar when either is painted otherwise. Only the progress changed, so the two share
  // their look.
  QRect Changed(int was) const {
    if (!paintedLook_) return rect();
    QStyleOptionProgressBar before = Options();
    const std::optional<QColor> under = Beneath();
    if (!under || !JoinableLength(before)) return rect();
    Key look = KeyOf(before, *under);
    look.shown = 0;
    if (!(look == *paintedLook_)) return rect();
    const qint64 is = FilledLength(before);
    before.progress = was;
    if (!JoinableLength(before)) return rect();
    const qint64 old = FilledLength(before);
    if (old == is) return QRect();  // the same columns from the same paintings
    const int from = static_cast<int>(std::min(old, is)) - kCapBefore;
    const int to = static_cast<int>(std::max(old, is)) + kCapAfter;
    return QRect(from, 0, to - from, height());
  }

  // Columns [from, from + count) of `source` shifted by `shift`, drawn where they meet `clip`.
  static void DrawColumns(QPainter& p, const QImage& source, int from, int count, int shift,
                          const QRect& clip) {
    const QRect target = QRect(from, 0, count, source.height()).intersected(clip);
    if (target.isEmpty()) return;
    p.drawImage(target.topLeft(), source, target.translated(-shift, 0));
  }

  // The painting of a length put together as Join does, drawn straight where it is repainted.
  void PaintJoined(QPainter& p, const Look& l, qint64 length, const QRect& clip) const {
    const int end = static_cast<int>(length);
    const int mid = width() / 2;
    DrawColumns(p, l.full, 0, end - kCapBefore, 0, clip);
    DrawColumns(p, l.half, end - kCapBefore, kCapBefore + kCapAfter, end - mid, clip);
    DrawColumns(p, l.empty, end + kCapAfter, width() - end - kCapAfter, 0, clip);
  }

  QImage Join(const Look& l, qint64 length) const {
    const int end = static_cast<int>(length);
    const int mid = width() / 2;
    QImage out = l.empty.copy();
    CopyColumns(l.full, out, 0, end - kCapBefore, 0);
    CopyColumns(l.half, out, end - kCapBefore, kCapBefore + kCapAfter, end - mid);
    return out;
  }

  QImage kept_;  // the last painting that could not be put together
  Key key_;
  std::optional<Key> paintedLook_;            // the look of the last painting put together
  mutable const QStyle* fusionOf_ = nullptr;  // the style last asked whether it is Fusion
  mutable bool fusion_ = false;
};

}  // namespace

ProgressBar::ProgressBar(Window& owner) : Control(owner), bar_(new KeptProgressBar) {
  bar_->setRange(0, kProgressSteps);  // a fixed range: a 0..0 range would make a busy bar
  bar_->setTextVisible(false);
  SetWidget(bar_);
  Apply();
}

void ProgressBar::SetValue(int v) {
  value_ = v;
  Apply();
}

void ProgressBar::SetMaximum(int v) {
  maximum_ = v;
  Apply();
}

double ProgressBar::Shown() const {
  if (maximum_ <= 0 || value_ <= 0) return 0.0;
  return static_cast<double>(std::min(value_, maximum_)) / static_cast<double>(maximum_);
}

void ProgressBar::Apply() {
  if (!Widget()) return;
  const int steps = static_cast<int>(Shown() * kProgressSteps + 0.5);
  if (bar_->value() == steps) return;
  static_cast<KeptProgressBar*>(bar_)->ShowProgress(steps);
}

// ---- Separator ------------------------------------------------------------------------------

Separator::Separator(Window& owner) : Control(owner) {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->installEventFilter(new OrientFilter(line));
  SetWidget(line);
}

// ---- TabPanel -------------------------------------------------------------------------------

TabPanel::TabPanel(Window& owner) : Control(owner), tabs_(new QTabWidget) {
  QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int i) {
    if (i < 0) return;
    value_ = i;
    ShowPage();
    if (Change) Dispatch(Change);
  });
  SetWidget(tabs_);
}

void TabPanel::SetCaptions(const std::vector<std::string>& captions) {
  if (!Widget()) return;
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    delete page;
  }
  for (const auto& c : captions) tabs_->addTab(new QWidget, QString::fromStdString(c));
  value_ = 0;
  tabs_->setCurrentIndex(0);
  ShowPage();
}

int TabPanel::TabCount() const { return Widget() ? tabs_->count() : 0; }

std::string TabPanel::Caption(int tab) const {
  if (tab < 0 || tab >= TabCount()) throw OutOfBoundsException("tab " + Str(tab));
  return tabs_->tabText(tab).toStdString();
}

void TabPanel::SetValue(int tab) {
  if (tab < 0 || tab >= TabCount()) throw OutOfBoundsException("tab " + Str(tab));
  tabs_->setCurrentIndex(tab);
}

void TabPanel::AddToPage(int tab, Control& control) {
  members_.emplace_back(tab, &control);
  control.SetPageShown(tab == value_);
}

void TabPanel::ShowPage() {
  for (auto& [tab, control] : members_) control->SetPageShown(tab == value_);
}

}  // namespace fw
