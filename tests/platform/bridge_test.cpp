// Tests of the about box, the poof and help registration through the platform stand-ins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <map>

#include "os/carbon.h"
#include "os/cocoa.h"
#include "os/registry.h"
#include "platform/carbon.h"
#include "platform/help.h"
#include "platform/nsanimationeffect.h"

namespace zw {
namespace {

// What the about box was handed, read inside the platform call.
std::map<std::string, std::string>& Shown() {
  // Built on first use and kept for the whole run, so the contents outlive a test; the recorder
  // clears the map on each call, which leaves just the entries of the latest one.
  static std::map<std::string, std::string> shown;
  return shown;
}
int& AboutCalls() {
  static int calls = 0;
  return calls;
}
// Copies the entries as text during the call, because ShowAboutBox releases its dictionary
// straight afterwards. Keys and values are cast to strings unchecked, so a dictionary holding
// another type must not be passed here.
os::OSStatus RecordingAboutBox(os::CFDictionaryRef d) {
  ++AboutCalls();
  Shown().clear();
  const os::CFIndex n = os::CFDictionaryGetCount(d);
  // Both arrays need their full size beforehand: CFDictionaryGetKeysAndValues writes through the
  // bare pointers and cannot grow them.
  std::vector<const void*> keys(static_cast<std::size_t>(n)), values(static_cast<std::size_t>(n));
  os::CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
  for (std::size_t i = 0; i < keys.size(); ++i)
    Shown()[os::CFStringText(static_cast<os::CFStringRef>(keys[i]))] =
        os::CFStringText(static_cast<os::CFStringRef>(values[i]));
  return os::noErr;
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::Platform().Reset();
    // The poof remembers its pool and its start-up between calls; without this reset the lookups a
    // test sees would depend on the tests run before it.
    NSAnimationEffect::ResetState();
    AboutCalls() = 0;
    // Taken after the reset, so that ExpectBalanced measures only what the test body itself
    // creates and releases.
    start_ = os::CFCount();
  }
  void TearDown() override {
    // Only widgets named with the "zw" prefix are deleted; topLevelWidgets returns its own list,
    // so deleting does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith("zw")) delete w;
    os::Platform().Reset();
  }
  void ExpectBalanced() const {
    EXPECT_EQ(os::CFCount().liveObjects, start_.liveObjects);
    EXPECT_EQ(os::CFCount().overReleases, start_.overReleases);
  }
  static void RecordAboutBox() { os::Platform().Add(os::kCarbonFramework, "HIAboutBox", &RecordingAboutBox); }
  static std::vector<std::string> Lookups() { return os::Platform().Lookups(); }
  os::CFCounters start_;
};

// Pins the exact lookup sequence of one call with four non-empty texts: 1 + 2 * 4 + 4 * 5 + 2 = 31
// names. Any added, dropped or reordered platform call in ShowAboutBox fails here.
TEST_F(BridgeTest, AboutBoxLooksFunctionsUpInTheGivenOrder) {
  RecordAboutBox();
  os::Platform().ClearLog();
  Carbon::ShowAboutBox("Zindlewick! 1.0", "v", "r", "d");
  std::vector<std::string> expected = {"CFDictionaryCreateMutable"};
  // Two data pointers are fetched, and each fetch finds, retains and releases the bundle anew.
  for (int i = 0; i < 2; ++i)
    for (const char* f :
         {"CFBundleGetBundleWithIdentifier", "CFRetain", "CFBundleGetDataPointerForName", "CFRelease"})
      expected.push_back(f);
  // One round per text: two references are taken before the entry is set and both are given back
  // after it.
  for (int i = 0; i < 4; ++i)
    for (const char* f : {"CFRetain", "CFRetain", "CFDictionarySetValue", "CFRelease", "CFRelease"})
      expected.push_back(f);
  expected.push_back("HIAboutBox");
  // The last release comes after HIAboutBox, so the dictionary is still alive while the box reads
  // it.
  expected.push_back("CFRelease");
  EXPECT_EQ(Lookups(), expected);
  EXPECT_EQ(AboutCalls(), 1);
  EXPECT_EQ(Shown().size(), 4u);
  ExpectBalanced();
}

// An empty text leaves its key out instead of storing an empty string. With all four empty the box
// is still called, with an empty dictionary, hence three calls for three cases.
TEST_F(BridgeTest, EmptyTextsAddNoEntry) {
  RecordAboutBox();
  struct Case {
    std::string name, version, rights, description;
    std::map<std::string, std::string> shown;
  };
  const std::string rightsSign = "\xC2\xA9 2007";
  for (const Case& c : {Case{"", "v", "", "d", {{"HIAboutBoxVersion", "v"}, {"HIAboutBoxDescription", "d"}}},
                        Case{"", "", "", "", {}},
                        Case{"Zindlewick! 1.0",
                             rightsSign,
                             "",
                             "",
                             {{"HIAboutBoxName", "Zindlewick! 1.0"}, {"HIAboutBoxVersion", rightsSign}}}}) {
    Carbon::ShowAboutBox(c.name, c.version, c.rights, c.description);
    EXPECT_EQ(Shown(), c.shown);
  }
  EXPECT_EQ(AboutCalls(), 3);
  ExpectBalanced();
}

// The exception must name both function and library, and whatever ShowAboutBox had created by then
// must be released while it unwinds.
TEST_F(BridgeTest, AboutBoxWithoutHIAboutBoxRaisesAndLeaksNothing) {
  os::Platform().Remove(os::kCarbonFramework, "HIAboutBox");
  try {
    Carbon::ShowAboutBox("a", "b", "c", "d");
    FAIL();
  } catch (const fw::FunctionNotFoundException& e) {
    EXPECT_EQ(e.Function(), "HIAboutBox");
    EXPECT_EQ(e.Library(), "Carbon.framework");
  }
  ExpectBalanced();
}

// No recorder is added here, so the function registered by the reset runs and opens a real widget,
// which TearDown deletes.
TEST_F(BridgeTest, AboutBoxOnScreen) {
  Carbon::ShowAboutBox("Zindlewick! 1.0", "", "r", "d");
  bool found = false;
  for (QWidget* w : QApplication::topLevelWidgets()) found = found || w->objectName() == "zwAboutBox";
  EXPECT_TRUE(found);
  ExpectBalanced();
}

TEST_F(BridgeTest, PoofStartsOnceAndSwapsItsPool) {
  os::Platform().ClearLog();
  NSAnimationEffect::ShowPoof(132, 112, 0, 0);
  // Lookups needed to make one pool; objc_msgSend and NSSelectorFromString each occur twice
  // because nothing is cached between messages.
  const std::vector<std::string> pool = {"objc_msgSend", "NSClassFromString", "NSSelectorFromString",
                                         "objc_msgSend", "NSSelectorFromString"};
  std::vector<std::string> first = {"NSApplicationLoad"};
  first.insert(first.end(), pool.begin(), pool.end());
  first.push_back("NSShowAnimationEffect");
  EXPECT_EQ(Lookups(), first);
  void* firstPool = NSAnimationEffect::CurrentPool();
  ASSERT_NE(firstPool, nullptr);
  const auto effect = os::CocoaCount();
  EXPECT_EQ(effect.lastEffect, 10u);
  EXPECT_EQ(effect.lastCentre.x, 132.0f);
  // The vertical coordinate is flipped, as Cocoa counts from the bottom: on a screen 600 high, 112
  // would become 488.
  EXPECT_EQ(effect.lastCentre.y, static_cast<float>(os::MainScreenHeight() - 112));
  EXPECT_EQ(effect.lastSize.width, 0.0f);
  EXPECT_EQ(effect.lastSize.height, 0.0f);

  os::Platform().ClearLog();
  // Read while the first pool is alive. The second call releases that pool before making its own,
  // so the number must come out unchanged.
  const int pools = os::CocoaCount().livePools;
  NSAnimationEffect::ShowPoof(10, 10, 0, 0);
  std::vector<std::string> second = {"objc_msgSend",
                                     "NSSelectorFromString"};  // the release of the first pool
  second.insert(second.end(), pool.begin(), pool.end());
  second.push_back("NSShowAnimationEffect");
  EXPECT_EQ(Lookups(), second);
  EXPECT_EQ(os::CocoaCount().livePools, pools);
  EXPECT_EQ(os::CocoaCount().applicationLoads, 1);
}

// Removes each function in turn. ShowPoof must swallow the failure, and the second call checks
// that the state left by a failed first one does no harm either.
TEST_F(BridgeTest, PoofWithMissingFunctionsReturnsNormally) {
  for (const char* missing : {"NSShowAnimationEffect", "NSApplicationLoad", "objc_msgSend",
                              "NSClassFromString", "NSSelectorFromString"}) {
    // Puts back the function removed in the previous pass and forgets its start-up; otherwise the
    // failures would pile up.
    os::Platform().Reset();
    NSAnimationEffect::ResetState();
    os::Platform().Remove(os::kCocoaFramework, missing);
    EXPECT_NO_THROW(NSAnimationEffect::ShowPoof(50, 50, 0, 0)) << missing;
    EXPECT_NO_THROW(NSAnimationEffect::ShowPoof(50, 50, 0, 0)) << missing;
    // Start-up precedes the other lookups, so it is counted once even when one of those fails, and
    // zero times only when NSApplicationLoad itself is absent.
    EXPECT_EQ(os::CocoaCount().applicationLoads, std::string(missing) == "NSApplicationLoad" ? 0 : 1)
        << missing;
  }
}

// A failed start-up is remembered like a successful one: the second call does not even look the
// function up.
TEST_F(BridgeTest, FailedStartUpIsNotTriedAgain) {
  os::Platform().Remove(os::kCocoaFramework, "NSApplicationLoad");
  NSAnimationEffect::ShowPoof(1, 1, 0, 0);
  os::Platform().ClearLog();
  NSAnimationEffect::ShowPoof(1, 1, 0, 0);
  for (const auto& name : Lookups()) EXPECT_NE(name, "NSApplicationLoad");
}

// Regression: an exception other than a missing function used to leave the poof into the move.
TEST_F(BridgeTest, PoofSwallowsEveryException) {
  // Replaces the effect under the same name. The plus sign turns the lambda into the plain
  // function pointer that is registered.
  os::Platform().Add(
      os::kCocoaFramework, "NSShowAnimationEffect",
      +[](std::uint32_t, os::NSPoint, os::NSSize, void*, void*, void*) {
        throw fw::NilObjectException("inside the effect");
      });
  EXPECT_NO_THROW(NSAnimationEffect::ShowPoof(1, 1, 0, 0));
}

class HelpTest : public BridgeTest {
 protected:
  // registerhelp reports failure only on stderr, so the captured text is its result; an empty
  // string means success.
  std::string Run() {
    testing::internal::CaptureStderr();
    registerhelp();
    return testing::internal::GetCapturedStderr();
  }
  std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "zw-help-test";
};

// Each step supplies just what the previous one lacked, so registration gets one stage further
// each time: no location, a relative one, a missing folder, a folder without the help page, then
// success. The order of the steps matters.
TEST_F(HelpTest, LogLines) {
  std::filesystem::remove_all(folder_);
  os::SetMainBundleLocation("");
  EXPECT_EQ(Run(), "Help was not successfully registered. (-1)\n");
  os::SetMainBundleLocation("relative/folder");
  EXPECT_EQ(Run(), "Help was not successfully registered. (-2)\n");
  os::SetMainBundleLocation(folder_.string());  // does not exist: no file reference
  const auto releases = os::CFCount().releases;
  EXPECT_EQ(Run(), "Help was not successfully registered. (-3)\n");
  EXPECT_EQ(os::CFCount().releases, releases + 1);  // the URL is released all the same
  std::filesystem::create_directories(folder_);
  EXPECT_EQ(Run(), "Help was not successfully registered. (OS error -43).\n");
  std::filesystem::create_directories(folder_ / "help");
  // The temporary stream closes at the end of this statement, so the page is on disk before Run
  // looks for it.
  std::ofstream(folder_ / "help" / "index.html") << "<html></html>";
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(os::RegisteredHelpBook(), (folder_ / "help" / "index.html").string());
  ExpectBalanced();
  std::filesystem::remove_all(folder_);
}

}  // namespace
}  // namespace zw
