// Tests of the game's look on any desktop: every window's captions fit their stored bounds at
// 9 to 12 pt desktop fonts, and the texts keep their light backgrounds under a dark palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <functional>
#include <string>
#include <vector>

#include "core/app_fixture.h"
#include "core/league.h"
#include "framework/ui/appearance.h"
#include "hub/endwin.h"
#include "hub/infowin.h"
#include "hub/initalwin.h"
#include "hub/lilwin.h"
#include "hub/setupplayerwin.h"
#include "hub/trouserwin.h"
#include "panels/Statwin.h"
#include "panels/scorewin.h"
#include "storage/prefwin.h"
#include "support/captions.h"

namespace {

// Pairs a label for failure messages with a way to get the window. It is a function, not a stored
// reference, because the test closes each window and asks for it again at the next font size.
struct Shown {
  const char* name;
  std::function<fw::Window&()> window;
};

const std::vector<Shown>& Windows() {
  // The explicit return type matters: without it each lambda would deduce a value, not a
  // reference, and the different window classes would not be handed out as their common base.
  static const std::vector<Shown> windows = {
      {"Preferences", []() -> fw::Window& { return zw::prefwin(); }},
      {"start window", []() -> fw::Window& { return zw::initalwin(); }},
      {"new player", []() -> fw::Window& { return zw::setupplayerwin(); }},
      {"manager", []() -> fw::Window& { return zw::infowin(); }},
      {"race sheet", []() -> fw::Window& { return zw::lilwin(); }},
      {"shop", []() -> fw::Window& { return zw::trouserwin(); }},
      {"end of race", []() -> fw::Window& { return zw::endwin(); }},
      {"score panel", []() -> fw::Window& { return zw::scorewin(); }},
      {"status panel", []() -> fw::Window& { return zw::Statwin(); }},
  };
  return windows;
}

class LookTest : public zwtest::AppFixture {
 protected:
  // Font and palette belong to the whole application, so the desktop's own are saved here, before
  // a test body can replace them.
  void SetUp() override {
    zwtest::AppFixture::SetUp();
    zw::secopenrecords();
    desktopFont_ = QApplication::font();
    desktopPalette_ = QApplication::palette();
  }
  // Restored only after the fixture has torn down; otherwise the last test's font or palette would
  // carry over into later tests of the same process.
  void TearDown() override {
    zwtest::AppFixture::TearDown();
    QApplication::setFont(desktopFont_);
    QApplication::setPalette(desktopPalette_);
  }
  QFont desktopFont_;
  QPalette desktopPalette_;
};

TEST_F(LookTest, EveryCaptionFitsItsBoundsWhateverTheDesktopsFontSize) {
  for (int points : {9, 10, 11, 12}) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    // The font is set first, then the appearance applied, and only then are windows asked for, so
    // that each one is measured under the size being tried.
    QApplication::setFont(QFont("DejaVu Sans", points));
    fw::detail::ApplyAppearance();
    for (const Shown& s : Windows()) {
      fw::Window& w = s.window();
      // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
      // clipped captions themselves.
      EXPECT_EQ(zwtest::ClippedCaptions(w), std::vector<std::string>()) << s.name;
      w.Close();
    }
    // Runs the deferred deletions, so no window from this size is left when the next font is set.
    zwtest::CloseAllWindows();
  }
}

TEST_F(LookTest, TextsKeepTheirLightBackgroundsUnderADarkDesktopPalette) {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(35, 38, 41));
  dark.setColor(QPalette::Base, QColor(27, 30, 32));
  dark.setColor(QPalette::Button, QColor(49, 54, 59));
  for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(text, QColor(239, 240, 241));
  QApplication::setPalette(dark);
  fw::detail::ApplyAppearance();
  // The score panel's stored black texts ("Score:", "Combo:", "Maximum:") on its background.
  auto& panel = zw::scorewin();
  for (QLabel* label : panel.ContentWidget()->findChildren<QLabel*>()) {
    // The foreground role is the one the label really draws its text with, so a label using
    // another role than WindowText is still measured correctly.
    const QColor text = label->palette().color(label->foregroundRole());
    const QColor back = label->palette().color(QPalette::Window);
    // The difference is signed, so light text on a dark ground fails too. Black text over the dark
    // Window colour, whose lightness is (41 + 35) / 2 = 38, would give only 38.
    EXPECT_GT(back.lightness() - text.lightness(), 128) << label->text().toStdString();
  }
}

}  // namespace
