// Sliders, scroll bars, edit fields, progress bars, separators and tab panels.
#include "framework/ui/controls.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>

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
}

ProgressBar::ProgressBar(Window& owner) : Control(owner), bar_(new QProgressBar) {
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
  if (Widget()) bar_->setValue(static_cast<int>(Shown() * kProgressSteps + 0.5));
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
