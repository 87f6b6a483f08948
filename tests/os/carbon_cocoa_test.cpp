// Tests of the Carbon and Cocoa stand-ins on real (offscreen) Qt widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "framework/ui/help.h"
#include "framework/ui/window.h"
#include "os/carbon.h"
#include "os/cfstring_value.h"
#include "os/cocoa.h"
#include "os/registry.h"

namespace {

// The platform state and Qt's list of top-level widgets are shared by the whole process, so each
// test starts and ends with a reset. Tests that expect an absolute result, such as an effect count
// of 1 or an empty help book, rely on it.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override { os::Platform().Reset(); }
  void TearDown() override {
    // The about box and the poof are created by the platform calls, and a test only looks them up
    // by name, so one left behind could be found by a later test. topLevelWidgets() returns its
    // list by value, which keeps the loop valid while widgets are deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith("zw")) delete w;
    os::Platform().Reset();
  }
};

TEST_F(StandInTest, WindowAlphaSetsTheOpacity) {
  QWidget w;
  EXPECT_EQ(os::SetWindowAlpha(&w, 0.6f), os::noErr);
  // The tolerance is just over 1/255 (about 0.0039), so an opacity rounded to eight bits still
  // passes.
  EXPECT_NEAR(w.windowOpacity(), 0.6, 0.004);
  EXPECT_EQ(os::SetWindowAlpha(nullptr, 0.5f), os::errInvalidWindowRef);
}

TEST_F(StandInTest, ModifiedMarkAddsThePlaceholderAndShowsAStar) {
  QWidget w;
  w.setWindowTitle("Manager");
  os::SetWindowModified(&w, 1);
  EXPECT_TRUE(w.isWindowModified());
  // Qt draws the star where "[*]" stands, but windowTitle() returns the raw text. The title
  // therefore reads the same in both states and only isWindowModified() tells them apart.
  EXPECT_EQ(w.windowTitle(), "Manager[*]");
  os::SetWindowModified(&w, 0);  // a second call adds no second placeholder
  EXPECT_FALSE(w.isWindowModified());
  EXPECT_EQ(w.windowTitle(), "Manager[*]");
}

TEST_F(StandInTest, WindowAttributesAreRecorded) {
  QWidget w;
  // The second argument holds the bits to set, the third the bits to clear.
  os::ChangeWindowAttributes(&w, os::kWindowSideTitlebarAttribute, 0);
  EXPECT_EQ(os::GetWindowAttributes(&w), os::kWindowSideTitlebarAttribute);
  os::ChangeWindowAttributes(&w, 0, os::kWindowSideTitlebarAttribute);
  EXPECT_EQ(os::GetWindowAttributes(&w), 0u);
}

TEST_F(StandInTest, TheSideTitleBarAttributeMovesAPanelsTitleBarToItsLeftEdge) {
  fw::WindowSettings s;
  s.kind = fw::WindowKind::Floating;
  s.left = 50;
  s.top = 300;
  fw::Window panel(s);
  os::ChangeWindowAttributes(panel.Handle(), os::kWindowSideTitlebarAttribute, 0);
  EXPECT_TRUE(panel.SideTitleBar());
  // Nothing stands above the content: the window's top is the content's top.
  EXPECT_EQ(panel.Handle()->geometry().top(), 300);
  // The position from the settings must survive the bar's move: the left stays 50 here, and the
  // top is still 300 once the bar is back in its usual place.
  EXPECT_EQ(panel.Left(), 50);
  os::ChangeWindowAttributes(panel.Handle(), 0, os::kWindowSideTitlebarAttribute);
  EXPECT_FALSE(panel.SideTitleBar());
  EXPECT_EQ(panel.Top(), 300);
}

TEST_F(StandInTest, HelpBookRegistersOnlyWhereItExists) {
  auto folder = std::filesystem::temp_directory_path() / "zw-os-help-test";
  // An index.html left by an interrupted run would let the first registration succeed where fnfErr
  // is expected.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  os::CFStringValue text("file://" + folder.string() + "/");
  os::CFURLRef url = os::CFURLCreateWithString(nullptr, text.Get(), nullptr);
  os::FSRef ref{};
  ASSERT_TRUE(os::CFURLGetFSRef(url, &ref));
  EXPECT_EQ(os::AHRegisterHelpBook(&ref), os::fnfErr);
  EXPECT_EQ(os::RegisteredHelpBook(), "");
  std::filesystem::create_directories(folder / "help");
  std::ofstream(folder / "help" / "index.html") << "<html></html>";
  EXPECT_EQ(os::AHRegisterHelpBook(&ref), os::noErr);
  EXPECT_EQ(os::RegisteredHelpBook(), (folder / "help" / "index.html").string());
  // Registering the book is what gives the menus their help item.
  EXPECT_EQ(fw::HelpBook(), os::RegisteredHelpBook());
  // A reference that was never filled from a URL is a bad argument, unlike a real folder without a
  // help page, which gives fnfErr.
  os::FSRef garbage{};
  EXPECT_EQ(os::AHRegisterHelpBook(&garbage), os::paramErr);
  EXPECT_EQ(os::AHRegisterHelpBook(nullptr), os::paramErr);
  os::CFRelease(url);
  std::filesystem::remove_all(folder);
}

TEST_F(StandInTest, AboutBoxShowsTheTextsItIsGiven) {
  os::CFMutableDictionaryRef d = os::CFDictionaryCreateMutable(nullptr, 0, &os::kCFTypeDictionaryKeyCallBacks,
                                                               &os::kCFTypeDictionaryValueCallBacks);
  os::CFStringValue key("HIAboutBoxName"), name("Zindlewick! 1.0");
  os::CFStringValue key2("HIAboutBoxVersion"), version("\xC2\xA9 2007 Trezzilont");
  os::CFDictionarySetValue(d, key.Get(), name.Get());
  os::CFDictionarySetValue(d, key2.Get(), version.Get());
  EXPECT_EQ(os::HIAboutBox(d), os::noErr);
  // The dictionary goes before the labels are read, so the box cannot depend on it staying alive.
  os::CFRelease(d);
  QDialog* box = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "zwAboutBox") box = qobject_cast<QDialog*>(w);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->findChild<QLabel*>("name")->text().toStdString(), "Zindlewick! 1.0");
  EXPECT_EQ(box->findChild<QLabel*>("version")->text().toStdString(), "\xC2\xA9 2007 Trezzilont");
  EXPECT_TRUE(box->findChild<QLabel*>("copyright")->text().isEmpty());
  // isVisibleTo() asks whether the label would show along with its box, so the answer does not
  // depend on the box being on screen. A text that was not given hides its row.
  EXPECT_FALSE(box->findChild<QLabel*>("copyright")->isVisibleTo(box));
  // The game's movable-window frame: our title bar with its close box, none of the window manager's.
  EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
  ASSERT_NE(box->findChild<QWidget*>("fw_title_bar"), nullptr);
  EXPECT_EQ(box->findChild<QWidget*>("fw_title_bar")->property("fw_boxes").toString(), "close");
  EXPECT_EQ(os::HIAboutBox(nullptr), os::paramErr);
}

TEST_F(StandInTest, PoofIsAClickThroughWindowCentredOnThePoint) {
  const int h = os::MainScreenHeight();
  ASSERT_GT(h, 0);
  // Cocoa counts y upwards from the bottom of the screen, Qt downwards from the top. On a screen
  // 600 high, y = 450 here must come out as 150 in Qt.
  os::NSShowAnimationEffect(os::NSAnimationEffectPoof, os::NSPoint{200, static_cast<float>(h - 150)},
                            os::NSSize{0, 0}, nullptr, nullptr, nullptr);
  QWidget* poof = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "zwPoof") poof = w;
  ASSERT_NE(poof, nullptr);
  EXPECT_EQ(poof->x() + poof->width() / 2, 200);
  EXPECT_EQ(poof->y() + poof->height() / 2, 150);
  EXPECT_TRUE(poof->windowFlags() & Qt::WindowTransparentForInput);
  EXPECT_TRUE(poof->windowFlags() & Qt::BypassWindowManagerHint);
  EXPECT_TRUE(poof->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(os::CocoaCount().effects, 1);
}

TEST_F(StandInTest, OtherEffectsShowNothing) {
  os::NSShowAnimationEffect(3, os::NSPoint{10, 10}, os::NSSize{0, 0}, nullptr, nullptr, nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "zwPoof");
}

TEST_F(StandInTest, PoolsAreMadeAndReleasedByMessages) {
  os::CFStringValue className("NSAutoreleasePool"), alloc("alloc"), init("init"), release("release");
  const int before = os::CocoaCount().livePools;
  // The inner message allocates and the outer one initialises what it returned, as in
  // [[NSAutoreleasePool alloc] init].
  os::id pool = os::objc_msgSend(
      os::objc_msgSend(os::NSClassFromString(className.Get()), os::NSSelectorFromString(alloc.Get())),
      os::NSSelectorFromString(init.Get()));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(os::CocoaCount().livePools, before + 1);
  os::objc_msgSend(pool, os::NSSelectorFromString(release.Get()));
  EXPECT_EQ(os::CocoaCount().livePools, before);
  // As in Objective-C, a message to nil does nothing and gives nil.
  EXPECT_EQ(os::objc_msgSend(nullptr, os::NSSelectorFromString(init.Get())), nullptr);
  os::CFStringValue other("NSWindow");
  EXPECT_EQ(os::NSClassFromString(other.Get()), nullptr);
}

}  // namespace
