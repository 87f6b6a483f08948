// Tests of the registry of platform functions: case-insensitive libraries, removal, the log.
#include <gtest/gtest.h>

#include "os/cocoa.h"
#include "os/corefoundation.h"
#include "os/registry.h"

namespace {

// The tests remove entries from a table shared by the whole process, so a reset is needed before
// and after each one; otherwise a removed function would stay gone for later tests.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { os::Platform().Reset(); }
  void TearDown() override { os::Platform().Reset(); }
};

TEST_F(RegistryTest, LibraryNamesMatchWithoutRegardToCase) {
  for (const char* library : {"Carbon.framework", "Carbon.Framework", "CARBON.FRAMEWORK"}) {
    EXPECT_EQ(os::Lookup<decltype(os::CFRetain)>(library, "CFRetain"), &os::CFRetain) << library;
  }
}

TEST_F(RegistryTest, FunctionNamesAreExact) {
  EXPECT_THROW(os::Lookup<decltype(os::CFRetain)>(os::kCarbonFramework, "cfretain"),
               fw::FunctionNotFoundException);
}

TEST_F(RegistryTest, RemovedEntryRaisesNamingFunctionAndLibrary) {
  ASSERT_TRUE(os::Platform().Remove("carbon.framework", "SetWindowAlpha"));
  try {
    // The entry is removed under one spelling and looked up under another. The exception must
    // repeat the caller's spelling, not the one used for the removal.
    os::Lookup<void()>("Carbon.Framework", "SetWindowAlpha");
    FAIL() << "no exception";
  } catch (const fw::FunctionNotFoundException& e) {
    EXPECT_EQ(e.Function(), "SetWindowAlpha");
    EXPECT_EQ(e.Library(), "Carbon.Framework");
  }
}

TEST_F(RegistryTest, EveryLookupIsLoggedNothingIsCached) {
  os::Platform().ClearLog();
  os::Lookup<decltype(os::CFRetain)>(os::kCarbonFramework, "CFRetain");
  os::Lookup<decltype(os::CFRetain)>(os::kCarbonFramework, "CFRetain");
  // The first two lookups succeeded, so a cached result would let the third succeed too. It must
  // fail, and the failure must still be logged.
  os::Platform().Remove(os::kCarbonFramework, "CFRetain");
  EXPECT_THROW(os::Lookup<decltype(os::CFRetain)>(os::kCarbonFramework, "CFRetain"),
               fw::FunctionNotFoundException);
  const auto& log = os::Platform().Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].found);
  EXPECT_TRUE(log[1].found);
  EXPECT_FALSE(log[2].found);
  EXPECT_EQ(log[2].library, os::kCarbonFramework);
  EXPECT_EQ(os::Platform().Lookups(), (std::vector<std::string>{"CFRetain", "CFRetain", "CFRetain"}));
}

TEST_F(RegistryTest, CallsOfStandInsAreLogged) {
  os::Platform().ClearLog();
  // Calls and lookups are separate lists: a direct call appears only in the first, even when its
  // argument is null.
  os::CFRetain(nullptr);
  os::CFRelease(nullptr);
  EXPECT_EQ(os::Platform().Calls(), (std::vector<std::string>{"CFRetain", "CFRelease"}));
  EXPECT_TRUE(os::Platform().Lookups().empty());
}

TEST_F(RegistryTest, ResetPutsRemovedEntriesBack) {
  os::Platform().Remove(os::kCocoaFramework, "NSShowAnimationEffect");
  os::Platform().Reset();
  EXPECT_NO_THROW(os::Lookup<void(std::uint32_t, os::NSPoint, os::NSSize, void*, void*, void*)>(
      os::kCocoaFramework, "NSShowAnimationEffect"));
}

TEST_F(RegistryTest, WrongSignatureIsAProgrammingError) {
  // The function exists but has another type, which raises a different exception than an absent
  // name.
  EXPECT_THROW(os::Lookup<void()>(os::kCarbonFramework, "CFRetain"), std::logic_error);
}

}  // namespace
