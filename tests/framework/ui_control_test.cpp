// Tests of the controls' event and display rules: buttons, check boxes, scroll bars, progress
// bars, static and edit texts, tab pages and the plug-in gate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/base/runtime.h"
#include "framework/ui/controls.h"
#include "framework/ui/figures.h"
#include "framework/ui/window.h"
#include "support/paint_watch.h"

namespace {

fw::WindowSettings Settings() {
  fw::WindowSettings s;
  s.width = 400;
  s.height = 300;
  s.visible = false;
  return s;
}

struct TestWindow : fw::Window {
  TestWindow() : fw::Window(Settings()) {}
};

struct PlugIns : ::testing::Test {
  void SetUp() override { fw::InitializePlugInControls(); }
  TestWindow window;
};

// The gate is process-wide and other tests open it: this one runs in a fresh run of the test
// program (the "threadsafe" death-test style re-executes it), whatever ran before here.
TEST(PlugInGate, CreatingAPlugInControlBeforeInitialisingThrows) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto throwsNotFound = [](auto make) {
          try {
            make();
          } catch (const fw::FunctionNotFoundException&) {
            return true;
          }
          return false;
        };
        TestWindow window;
        const bool closed = !fw::PlugInControlsReady();
        const bool bevel = throwsNotFound([&] { fw::BevelButton b(window); });
        const bool well = throwsNotFound([&] { fw::ImageWell w(window); });
        fw::InitializePlugInControls();
        const bool opened = !throwsNotFound([&] { fw::BevelButton b(window); });
        std::fprintf(stderr, "closed %d bevel %d well %d opened %d\n", closed, bevel, well, opened);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "closed 1 bevel 1 well 1 opened 1");
}

TEST_F(PlugIns, BevelToggleFlipsThenActsAndCodeRaisesNothing) {
  fw::BevelButton bevel(window);
  bevel.SetButtonType(fw::BevelButtonType::Toggle);
  std::vector<bool> seen;
  bevel.Action = [&] { seen.push_back(bevel.Value()); };
  bevel.SetValue(true);  // code: no Action
  EXPECT_TRUE(seen.empty());
  bevel.Click();  // user: flips to false, then Action
  bevel.Click();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  bevel.SetButtonType(fw::BevelButtonType::Normal);
  bevel.Click();
  EXPECT_EQ(seen.back(), true);  // a normal bevel does not flip
}

TEST_F(PlugIns, CheckBoxActsOnUserClicksOnly) {
  fw::CheckBox box(window);
  int actions = 0;
  box.Action = [&] { ++actions; };
  box.SetValue(true);
  box.SetValue(false);
  EXPECT_EQ(actions, 0);
  static_cast<QCheckBox*>(box.Widget())->click();
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(box.Value());
}

TEST_F(PlugIns, ScrollBarReportsCodeAndUserChanges) {
  fw::ScrollBar bar(window);
  bar.SetBounds(0, 180, 256, 20);
  std::vector<int> seen;
  bar.ValueChanged = [&] { seen.push_back(bar.Value()); };
  bar.SetMinimum(1);  // moves Value from 0 to 1
  bar.SetMaximum(5);
  bar.SetValue(3);
  bar.SetValue(3);    // no change, no event
  bar.SetMaximum(2);  // clamps Value
  static_cast<QScrollBar*>(bar.Widget())->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 2, 1}));
  EXPECT_EQ(static_cast<QScrollBar*>(bar.Widget())->orientation(), Qt::Horizontal);
}

TEST_F(PlugIns, ProgressBarClampsWhateverOrderValueAndMaximumCome) {
  struct Case {
    int value, maximum;
    double shown;
  };
  const Case cases[] = {{0, 100, 0.0}, {50, 100, 0.5}, {150, 100, 1.0}, {-5, 100, 0.0},
                        {10, 0, 0.0},  {10, -3, 0.0},  {3, 6, 0.5},     {6, 6, 1.0}};
  for (const auto& c : cases) {
    fw::ProgressBar a(window), b(window);
    a.SetValue(c.value);
    a.SetMaximum(c.maximum);
    b.SetMaximum(c.maximum);
    b.SetValue(c.value);
    EXPECT_DOUBLE_EQ(a.Shown(), c.shown) << c.value << "/" << c.maximum;
    EXPECT_DOUBLE_EQ(b.Shown(), c.shown) << c.value << "/" << c.maximum;
    EXPECT_EQ(a.Value(), c.value);
    const auto* bar = static_cast<QProgressBar*>(a.Widget());
    EXPECT_GT(bar->maximum(), bar->minimum());  // never a busy bar
  }
}

// A new value only queues the bar's repaint: a window of many bars then paints once.
TEST_F(PlugIns, ProgressBarRepaintsWhenTheWindowPaintsNotAtOnce) {
  fw::ProgressBar bar(window);
  bar.SetBounds(0, 0, 200, 10);
  window.Show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  zwtest::PaintWatch watch(bar.Widget());
  bar.SetValue(40);
  bar.SetValue(60);
  EXPECT_TRUE(watch.regions.empty());
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(watch.regions.size(), 1u);
  bar.SetValue(60);  // unchanged: nothing to paint
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(watch.regions.size(), 1u);
}

// A bar keeps its painting and puts new lengths together from kept paintings: on screen it must
// be what the style itself paints, at every length, enabled or not.
TEST_F(PlugIns, ProgressBarPaintsAsTheStyleDoesAtEveryLength) {
  window.SetBackColor(fw::RGB(255, 255, 255));
  fw::ProgressBar bar(window);
  bar.SetBounds(10, 10, 400, 10);
  bar.SetMaximum(1000);
  QWidget reference;
  QPalette white = reference.palette();
  white.setColor(QPalette::Window, Qt::white);
  reference.setPalette(white);
  reference.setAutoFillBackground(true);
  reference.resize(400, 300);
  QProgressBar plain(&reference);
  plain.setGeometry(10, 10, 400, 10);
  plain.setRange(0, 10000);
  plain.setTextVisible(false);
  window.Show();
  reference.show();
  const QRect area(10, 10, 400, 10);
  for (bool enabled : {true, false}) {
    bar.SetEnabled(enabled);
    plain.setEnabled(enabled);
    for (int v = 0; v <= 1000; v += v < 20 || v > 980 ? 1 : 7) {
      bar.SetValue(v);
      plain.setValue(v * 10);
      const QImage shown = window.ContentWidget()->grab(area).toImage();
      const QImage drawn = reference.grab(area).toImage();
      ASSERT_EQ(shown, drawn) << v << (enabled ? " enabled" : " disabled");
    }
  }
}

// What the window shows on the screen (the offscreen platform's backing store), and what a
// whole repaint of it shows.
QImage OnScreen(const fw::Window& w) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(w.Handle()->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
QImage Repainted(const fw::Window& w) {
  return w.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A new length repaints only the columns it changes, where the bar is put together from kept
// paintings; through small steps, jumps, both ends, a full bar and a change of look the screen
// must show what a whole repaint shows.
TEST_F(PlugIns, ProgressBarRepaintsOnlyTheColumnsANewLengthChanges) {
  window.SetBackColor(fw::RGB(255, 255, 255));
  fw::ProgressBar bar(window);
  bar.SetBounds(10, 10, 400, 10);
  bar.SetMaximum(1000);
  window.Show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  struct Case {
    int value;
    bool enabled;
    int widest;  // the widest repaint of the bar that the change may cause
  };
  const Case cases[] = {{5, true, 400},   {200, true, 400},  {203, true, 6},    {210, true, 8},
                        {500, true, 125}, {499, true, 5},    {120, true, 157},  {990, true, 400},
                        {600, true, 400}, {1000, true, 400}, {640, true, 400},  {650, true, 9},
                        {651, true, 0},   {650, false, 400}, {660, false, 400}, {663, false, 6},
                        {663, true, 400}, {0, true, 400},    {300, true, 400},  {302, true, 5}};
  for (const Case& c : cases) {
    zwtest::PaintWatch watch(bar.Widget());
    bar.SetEnabled(c.enabled);
    bar.SetValue(c.value);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    int widest = 0;
    for (const QRegion& r : watch.regions) widest = std::max(widest, r.boundingRect().width());
    EXPECT_LE(widest, c.widest) << c.value;
    ASSERT_EQ(OnScreen(window), Repainted(window)) << c.value << (c.enabled ? " enabled" : " disabled");
  }
}

TEST_F(PlugIns, StaticTextIsPlainAndBreaksLinesAtCrAndCrLf) {
  fw::StaticText text(window);
  text.SetText("<b>x</b>");
  EXPECT_EQ(text.ShownText(), "<b>x</b>");
  EXPECT_EQ(text.Text(), "<b>x</b>");
  text.SetText("Blue Jeans\r$300\r\nend");
  EXPECT_EQ(text.ShownText(), "Blue Jeans\n$300\nend");
  EXPECT_EQ(text.Text(), "Blue Jeans\r$300\r\nend");
  text.SetTextSize(18);
  text.SetTextFont("System");
  EXPECT_EQ(text.Widget()->font().pixelSize(), 18);
}

// Pixels darker than mid-grey in an image.
int Ink(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

TEST_F(PlugIns, AnItalicTextShowsItsGlyphsWhole) {
  // Guards against the label's edge cutting an italic glyph (the tail of the "J" of "Jeans").
  window.Show();
  for (const char* text : {"Jeans Pants", "Jeans Pants\rFire-Proof Pants", "jiff"}) {
    for (int size : {0, 10, 12, 16}) {
      fw::StaticText label(window);
      label.SetBounds(0, 0, 300, 60);
      label.SetTextSize(size);
      label.SetItalic(true);
      label.SetText(text);
      const QImage shown = label.Widget()->grab().toImage();
      // The same text drawn far from any edge.
      QImage whole(400, 100, QImage::Format_RGB32);
      whole.fill(label.Widget()->palette().color(QPalette::Window));
      {
        QPainter p(&whole);
        p.setFont(label.Widget()->font());
        p.drawText(QRect(40, 10, 300, 80), Qt::AlignLeft | Qt::AlignTop,
                   static_cast<QLabel*>(label.Widget())->text());
      }
      EXPECT_EQ(Ink(shown), Ink(whole)) << text << " at " << size;
      EXPECT_EQ(Ink(shown.copy(0, 0, 1, shown.height())), 0)
          << text << " at " << size;  // nothing touches the edge
    }
  }
  // The text keeps its place and its line breaks: italic or not, it is laid out in the bounds.
  for (bool italic : {false, true}) {
    fw::StaticText caption(window);
    caption.SetBounds(442, 46, 71, 53);
    caption.SetTextSize(12);
    caption.SetMultiline(true);
    caption.SetItalic(italic);
    caption.SetText("Jeans Pants\r$300");
    const QRect text = caption.Widget()->contentsRect().translated(caption.Widget()->pos());
    EXPECT_EQ(text, QRect(442, 46, 71, 53)) << (italic ? "italic" : "upright");
  }
}

// A plain QLabel showing what a static text's label shows, set up as that label is.
QImage AsQLabelDraws(const QLabel& shown) {
  QLabel label;
  label.setTextFormat(Qt::PlainText);
  label.setFont(shown.font());
  label.setPalette(shown.palette());
  label.setAlignment(shown.alignment());
  label.setWordWrap(shown.wordWrap());
  label.setContentsMargins(shown.contentsMargins());
  label.setEnabled(shown.isEnabled());
  label.resize(shown.size());
  label.setText(shown.text());
  return label.grab().toImage();
}

TEST_F(PlugIns, AStaticTextDrawsAsALabelWhenItsShapingIsKeptAndRemade) {
  // Guards against the kept shaping drawing other pixels than the label would, or showing a
  // text, font or size it was made for after any of them changed.
  window.Show();
  struct Case {
    const char* text;
    int size;
    bool bold, italic, underline, multiline;
    fw::TextAlign align;
    int width, height;
  };
  const Case cases[] = {
      {"Jeans Pants", 0, false, false, false, false, fw::TextAlign::Left, 120, 20},
      // The same text in other fonts: labels share a text's shaping only within one font.
      {"Jeans Pants", 0, true, false, false, false, fw::TextAlign::Left, 120, 20},
      {"Jeans Pants", 13, false, true, false, false, fw::TextAlign::Center, 120, 20},
      {"$1,250 ", 12, true, false, false, false, fw::TextAlign::Right, 80, 18},
      {" 37 ", 10, false, false, false, false, fw::TextAlign::Center, 41, 14},
      {"Fire-Proof Pants\r$300\r\nend", 12, false, true, false, false, fw::TextAlign::Left, 90, 30},
      {"Work Pants cause your combo multiplier to decrement", 11, false, false, false, true,
       fw::TextAlign::Center, 70, 60},
      {"Work Pants cause your combo multiplier to decrement instead", 12, true, false, false, true,
       fw::TextAlign::Right, 90, 200},
      {"tab\there", 12, false, false, true, false, fw::TextAlign::Left, 100, 20},
      {"", 12, false, false, false, false, fw::TextAlign::Left, 50, 20},
  };
  for (const Case& c : cases) {
    fw::StaticText text(window);
    text.SetBounds(5, 5, c.width, c.height);
    text.SetTextSize(c.size);
    text.SetBold(c.bold);
    text.SetItalic(c.italic);
    text.SetUnderline(c.underline);
    text.SetMultiline(c.multiline);
    text.SetAlign(c.align);
    text.SetTextColor(fw::Color{200, 30, 40});
    text.SetText(c.text);
    auto* label = static_cast<QLabel*>(text.Widget());
    auto same = [&](const char* when) {
      // Compared pixel by pixel: a child's grab and a top-level's differ in their format.
      const QImage shownPixels = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(shownPixels, AsQLabelDraws(*label).convertToFormat(QImage::Format_RGB32))
          << c.text << ", " << when;
    };
    same("first shown");
    same("shown again");
    text.SetText(std::string(c.text) + " 9");
    same("after a text change");
    text.SetTextSize(c.size + 3);
    same("after a size change");
    text.SetBounds(5, 5, c.width + 25, c.height / 2 + 1);
    same("after new bounds");
    text.SetEnabled(false);
    same("disabled");
  }
}

// Numbers are set from their font's figures rather than shaped: the glyphs, their places and
// the line's extent must be what shaping the number gives, and the pixels what a label draws.
TEST_F(PlugIns, ANumberSetFromItsFontsFiguresIsWhatShapingItGives) {
  window.Show();
  struct Case {
    int size;
    bool bold, italic;
    fw::TextAlign align;
    int width;
  };
  const Case cases[] = {
      {0, true, false, fw::TextAlign::Left, 68},    {0, false, false, fw::TextAlign::Right, 67},
      {12, false, true, fw::TextAlign::Center, 81}, {13, true, false, fw::TextAlign::Center, 60},
      {9, false, false, fw::TextAlign::Right, 33},  {20, true, true, fw::TextAlign::Left, 150},
  };
  std::vector<std::string> numbers{"0", "7", "10", "19", "20000", "1893", "4096", "31415926535"};
  for (int n = 0; n < 1000; n += 37) numbers.push_back(std::to_string(n * 7919 % 100000));
  for (const Case& c : cases) {
    fw::StaticText text(window);
    text.SetBounds(5, 5, c.width, 20);
    text.SetTextSize(c.size);
    text.SetBold(c.bold);
    text.SetItalic(c.italic);
    text.SetAlign(c.align);
    text.SetTextColor(fw::Color{20, 30, 140});
    auto* label = static_cast<QLabel*>(text.Widget());
    const QFont font(label->font(), label);
    const auto figures = fw::detail::Figures::Of(font, label->logicalDpiY());
    ASSERT_TRUE(figures) << "the default font sets digits side by side";
    for (const std::string& number : numbers) {
      const QString shown = QString::fromStdString(number);
      const std::optional<fw::detail::SetLine> set = figures->Set(shown);
      ASSERT_TRUE(set) << number;
      QTextLayout layout(shown, font);
      QTextOption option;
      option.setFlags(QTextOption::IncludeTrailingSpaces);
      layout.setTextOption(option);
      layout.beginLayout();
      QTextLine line = layout.createLine();
      line.setLineWidth(0x01000000);
      layout.endLayout();
      const QList<QGlyphRun> runs = layout.glyphRuns();
      ASSERT_EQ(runs.size(), 1) << number;
      EXPECT_EQ(set->run.glyphIndexes(), runs[0].glyphIndexes()) << number;
      EXPECT_EQ(set->run.positions(), runs[0].positions()) << number;
      EXPECT_EQ(set->width, line.naturalTextWidth()) << number;
      EXPECT_EQ(set->height, line.ascent() + line.descent()) << number;
      EXPECT_TRUE(set->ink.contains(runs[0].boundingRect())) << number;

      text.SetText(number);
      EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
                AsQLabelDraws(*label).convertToFormat(QImage::Format_RGB32))
          << number << " at size " << c.size;
    }
    // Anything but digits is shaped.
    for (const char* other : {"", "-5", " 37", "1,250", "12a", "\u0661\u0662"})
      EXPECT_FALSE(figures->Set(QString::fromUtf8(other))) << other;
  }
}

// A new text repaints only what the old or the new text covers: a text below that overlaps a
// race's number is not painted again when the number changes. The screen must still show what
// a whole repaint shows, through texts that grow, shrink, empty, slant, align or break lines.
TEST_F(PlugIns, AStaticTextRepaintsOnlyWhereItsOldOrNewTextLies) {
  window.SetBackColor(fw::RGB(255, 255, 255));
  struct Case {
    int size;
    bool bold, italic;
    fw::TextAlign align;
    std::vector<const char*> texts;
    bool narrow;  // digits: their repaints stay above the text below
  };
  const Case cases[] = {
      {0, true, false, fw::TextAlign::Left, {"20000", "0", "17", "1893", "", "20000"}, true},
      {12, false, false, fw::TextAlign::Right, {"Aaron Jones", "Jo", "Ægir Åsberg-Ünal", "q"}, false},
      {16, true, true, fw::TextAlign::Center, {"Trezzilton 500", "Fjord Jig", "ffff", "W"}, false},
      {10,
       false,
       true,
       fw::TextAlign::Left,
       {"Fire-Proof Pants", "Fire-Proof Pants  1st Place!    $300"},
       true},
      {12, false, false, fw::TextAlign::Left, {"one", "two\rlines", "three"}, false},
  };
  for (const Case& c : cases) {
    fw::StaticText number(window), below(window);
    for (fw::StaticText* t : {&number, &below}) {
      t->SetTextSize(c.size);
      t->SetBold(c.bold);
      t->SetItalic(c.italic);
      t->SetAlign(c.align);
      t->SetTextColor(fw::RGB(0, 0, 0));
    }
    number.SetBounds(40, 40, 150, 20);
    below.SetBounds(20, 55, 200, 20);  // overlaps the number's last five rows
    below.SetText("Gagwearing Jeans Pants");
    window.Show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    for (const char* text : c.texts) {
      zwtest::PaintWatch watchNumber(number.Widget()), watchBelow(below.Widget());
      number.SetText(text);
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      if (c.narrow) {
        EXPECT_TRUE(watchBelow.regions.empty()) << text;
        for (const QRegion& r : watchNumber.regions) EXPECT_LT(r.boundingRect().height(), 20) << text;
      }
      ASSERT_EQ(OnScreen(window), Repainted(window)) << text;
    }
  }
}

TEST_F(PlugIns, AHelpTagWrapsAtAReadableWidth) {
  // Guards against a long help tag showing as one line a thousand pixels wide.
  window.Show();
  const std::string tag =
      "Work Pants are the ultimate in Zoruzoziz Odovuva Revaz! Work Pants cause your combo multiplier to "
      "decrement instead of reset to zero when you combine two coins of unequal value.";
  fw::StaticText text(window);
  text.SetBounds(10, 10, 64, 64);
  text.SetHelpTag(tag);
  EXPECT_EQ(text.HelpTag(), tag);
  const QString tip = text.Widget()->toolTip();
  const QStringList lines = tip.split('\n');
  EXPECT_GE(lines.size(), 3);
  const QFontMetrics fm(QToolTip::font());
  for (const QString& line : lines)
    EXPECT_LE(fm.horizontalAdvance(line), 50 * fm.averageCharWidth()) << line.toStdString();
  EXPECT_EQ(lines.join(' ').toStdString(), tag);  // every word kept, in order
  // Shown the way a resting pointer shows it, the tip is a readable column.
  const QPoint at = text.Widget()->mapToGlobal(QPoint(5, 5));
  QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), at);
  QApplication::sendEvent(text.Widget(), &rest);
  QWidget* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) shown = w;
  ASSERT_NE(shown, nullptr);
  EXPECT_LE(shown->width(), 55 * fm.averageCharWidth());
  EXPECT_GE(shown->height(), 3 * fm.lineSpacing());
  QToolTip::hideText();
  // A short tag stays one line; a tag that looks like markup still shows its characters.
  text.SetHelpTag("These are your basic Zindlewick.");
  EXPECT_EQ(text.Widget()->toolTip(), "These are your basic Zindlewick.");
  text.SetHelpTag("<b>bold</b>\rnext");
  EXPECT_TRUE(text.Widget()->toolTip().contains("&lt;b&gt;bold&lt;/b&gt;\nnext"));
}

TEST_F(PlugIns, EditFieldCutsAtMaxLengthBytesOnACharacterBoundary) {
  fw::EditField field(window);
  field.SetMaxLength(5);
  field.SetText("abcd\xC3\xA9z");  // "abcdéz": é is two bytes
  EXPECT_EQ(field.Text(), "abcd");
  static_cast<QLineEdit*>(field.Widget())->insert("e");
  EXPECT_EQ(field.Text(), "abcde");
}

TEST_F(PlugIns, TabPageMembersAreSeenOnlyOnTheirPage) {
  window.Show();
  fw::TabPanel tabs(window);
  tabs.SetBounds(20, 160, 300, 120);
  tabs.SetCaptions({"Races", "Pants"});
  fw::ListBox one(window), two(window);
  tabs.AddToPage(0, one);
  tabs.AddToPage(1, two);
  EXPECT_TRUE(one.Widget()->isVisible());
  EXPECT_FALSE(two.Widget()->isVisible());
  tabs.SetValue(1);
  EXPECT_FALSE(one.Widget()->isVisible());
  EXPECT_TRUE(two.Widget()->isVisible());
  EXPECT_TRUE(one.Visible());
  EXPECT_EQ(tabs.Caption(1), "Pants");
}

TEST_F(PlugIns, TimerStopsWhenItsWindowCloses) {
  fw::Timer timer(window);
  timer.SetPeriod(10);
  timer.SetMode(fw::TimerMode::Multiple);
  window.Close();
  EXPECT_EQ(timer.Mode(), fw::TimerMode::Off);
  timer.SetMode(fw::TimerMode::Multiple);
  EXPECT_EQ(timer.Mode(), fw::TimerMode::Off);
}

TEST_F(PlugIns, ATimerHeldWhileHiddenRunsFromItsWindowsShowToItsHide) {
  fw::Timer timer(window);
  timer.SetPeriod(100);
  timer.SetMode(fw::TimerMode::Multiple);
  EXPECT_TRUE(timer.Running());
  timer.SetOnlyWhileShown(true);
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(timer.Mode(), fw::TimerMode::Multiple);
  window.Show();
  EXPECT_TRUE(timer.Running());
  window.Hide();
  EXPECT_FALSE(timer.Running());
  timer.SetMode(fw::TimerMode::Single);
  EXPECT_FALSE(timer.Running());
  window.Show();
  EXPECT_TRUE(timer.Running());
  timer.SetMode(fw::TimerMode::Off);
  window.Hide();
  window.Show();
  EXPECT_FALSE(timer.Running());
  timer.SetMode(fw::TimerMode::Multiple);
  window.Close();
  window.Show();
  EXPECT_FALSE(timer.Running());
}

TEST_F(PlugIns, AControlSurvivesItsWidgetDyingWithTheWindow) {
  fw::StaticText text(window);
  delete text.Widget();  // as when the window's widgets go first
  EXPECT_EQ(text.Widget(), nullptr);
  text.SetText("still here");
  EXPECT_EQ(text.Text(), "still here");
}

}  // namespace
