// Tests of window translucency and the modified mark on framework windows.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "framework/ui/window.h"
#include "os/registry.h"
#include "platform/window_services.h"

namespace zw {
namespace {

class WindowServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { os::Platform().Reset(); }
  void TearDown() override { os::Platform().Reset(); }
  fw::Window window_{fw::WindowSettings{}};
};

TEST_F(WindowServicesTest, OpacityInRangeIsApplied) {
  for (float alpha : {0.0f, 1.0f, 0.8f, 0.7f, 0.6f}) {
    transpa(window_, alpha);
    EXPECT_NEAR(window_.Handle()->windowOpacity(), alpha, 0.004) << alpha;
  }
}

// Qt keeps opacity in steps of 1/255. Qt clamps by itself, so only transpa's own test keeps these from
// changing the opacity.
TEST_F(WindowServicesTest, OpacityOutOfRangeIsIgnored) {
  transpa(window_, 0.6f);
  for (float alpha : {1.0000001f, -0.0000001f, 1.5f, -1.0f, std::nanf("")}) {
    os::Platform().ClearLog();
    transpa(window_, alpha);
    EXPECT_NEAR(window_.Handle()->windowOpacity(), 0.6, 0.004) << alpha;
    EXPECT_TRUE(os::Platform().Lookups().empty()) << alpha;
  }
}

TEST_F(WindowServicesTest, AlphaIsLookedUpAtEveryCall) {
  os::Platform().ClearLog();
  transpa(window_, 0.8f);
  transpa(window_, 0.8f);
  ASSERT_EQ(os::Platform().Lookups(), (std::vector<std::string>{"SetWindowAlpha", "SetWindowAlpha"}));
  EXPECT_EQ(os::Platform().Log()[0].library, "Carbon.Framework");
  EXPECT_TRUE(os::Platform().Log()[0].found);
}

// Regression: a missing translucency call used to stop the caller before it showed the window.
TEST_F(WindowServicesTest, MissingAlphaNeverRaises) {
  os::Platform().Remove(os::kCarbonFramework, "SetWindowAlpha");
  EXPECT_NO_THROW(transpa(window_, 0.8f));
  EXPECT_NEAR(window_.Handle()->windowOpacity(), 1.0, 0.004);
}

TEST_F(WindowServicesTest, ModifiedMarkInTheTitle) {
  window_.SetTitle("Zindlewick");
  SetWindowModified(window_, true);
  EXPECT_TRUE(window_.Handle()->isWindowModified());
  EXPECT_TRUE(window_.Handle()->windowTitle().contains("[*]"));
  SetWindowModified(window_, false);
  EXPECT_FALSE(window_.Handle()->isWindowModified());
}

}  // namespace
}  // namespace zw
