// Tests of the small Core Foundation: ownership rules, containers, null checks, data symbols.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/cfstring_value.h"
#include "os/corefoundation.h"
#include "os/registry.h"

namespace {

// The tests count references instead of looking for leaks: the fixture notes the object counters
// at the start, and a test that should leave nothing behind compares them at its end. The
// comparison is not in a TearDown because some tests over-release on purpose and would fail it.
class CoreFoundationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::Platform().Reset();
    // Taken after the reset and used as a base, since objects that outlive a test may already be
    // counted. Checks are therefore differences from start_, not absolute numbers.
    start_ = os::CFCount();
  }
  // Every object made in the test is freed and nothing was released too often.
  void ExpectBalanced() {
    // A CFStringValue still in scope counts as a live object, so it must be destroyed before this
    // is called. That is why the URL tests put their work in an inner block.
    os::CFCounters now = os::CFCount();
    EXPECT_EQ(now.liveObjects, start_.liveObjects);
    EXPECT_EQ(now.overReleases, start_.overReleases);
  }
  // The caller owns the one reference returned and must release it.
  os::CFStringRef Str(const char* text) {
    return os::CFStringCreateWithCString(nullptr, text, os::kCFStringEncodingUTF8);
  }
  os::CFCounters start_;
};

TEST_F(CoreFoundationTest, CreateGivesOneReferenceReleaseFrees) {
  os::CFStringRef s = Str("abc");
  EXPECT_EQ(os::CFGetRetainCount(s), 1);
  EXPECT_EQ(os::CFCount().liveObjects, start_.liveObjects + 1);
  os::CFRetain(s);
  EXPECT_EQ(os::CFGetRetainCount(s), 2);
  os::CFRelease(s);
  os::CFRelease(s);
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, ReleaseOfAFreedObjectIsCountedNotACrash) {
  os::CFStringRef s = Str("x");
  os::CFRelease(s);
  os::CFRelease(s);  // the object is gone: the stand-in refuses it
  // ExpectBalanced() would fail here, because the refused second release stays in the counter.
  EXPECT_EQ(os::CFCount().overReleases, start_.overReleases + 1);
}

TEST_F(CoreFoundationTest, NullReferencesGiveNeutralResults) {
  EXPECT_EQ(os::CFRetain(nullptr), nullptr);
  os::CFRelease(nullptr);
  // Two nulls do not count as equal, although the pointers are the same.
  EXPECT_EQ(os::CFEqual(nullptr, nullptr), 0);
  EXPECT_EQ(os::CFGetTypeID(nullptr), 0u);
  EXPECT_EQ(os::CFCopyDescription(nullptr), nullptr);
  EXPECT_EQ(os::CFDictionaryGetCount(nullptr), 0);
  os::CFDictionarySetValue(nullptr, nullptr, nullptr);
  EXPECT_EQ(os::CFArrayGetValueAtIndex(nullptr, 0), nullptr);
  EXPECT_EQ(os::CFURLCreateWithString(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(os::CFBundleGetDataPointerForName(nullptr, nullptr), nullptr);
  EXPECT_EQ(os::CFStringText(nullptr), "");
  // Also shows that releasing null is not counted as an over-release.
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, StringKeepsEveryCharacter) {
  // The text mixes one-byte characters with a two-byte and a three-byte UTF-8 sequence, so a
  // conversion that works byte by byte or drops non-ASCII characters would show.
  const std::string text = "\xC2\xA9 2007 Zindlewick \xE2\x80\x94 ok";
  os::CFStringValue value(text);
  EXPECT_EQ(value.Text(), text);
  EXPECT_STREQ(os::CFStringGetCStringPtr(value.Get(), os::kCFStringEncodingUTF8), text.c_str());
}

TEST_F(CoreFoundationTest, DictionaryWithTypeCallbacksRetainsAndComparesByValue) {
  os::CFMutableDictionaryRef d = os::CFDictionaryCreateMutable(nullptr, 0, &os::kCFTypeDictionaryKeyCallBacks,
                                                               &os::kCFTypeDictionaryValueCallBacks);
  os::CFStringRef k1 = Str("key");
  os::CFStringRef k2 = Str("key");  // equal, not identical
  os::CFStringRef v1 = Str("one");
  os::CFStringRef v2 = Str("two");
  os::CFDictionarySetValue(d, k1, v1);
  // One reference belongs to the test and one to the dictionary.
  EXPECT_EQ(os::CFGetRetainCount(k1), 2);
  EXPECT_EQ(os::CFGetRetainCount(v1), 2);
  os::CFDictionarySetValue(d, k2, v2);  // replaces the value of the equal key
  EXPECT_EQ(os::CFDictionaryGetCount(d), 1);
  // The dictionary gave up its reference to the replaced value, so v1 falls from 2 to the test's
  // own 1.
  EXPECT_EQ(os::CFGetRetainCount(v1), 1);
  const void* found = nullptr;
  EXPECT_TRUE(os::CFDictionaryGetValueIfPresent(d, k2, &found));
  EXPECT_EQ(found, v2);
  EXPECT_EQ(os::CFGetRetainCount(found), 2);  // the Get rule: no reference for the caller
  // The test's references go first. What the dictionary still holds lives on its references until
  // the dictionary itself is released, and only then can the counters balance.
  for (auto r : {k1, k2, v1, v2}) os::CFRelease(r);
  os::CFRelease(d);
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, DictionaryWithoutCallbacksNeitherRetainsNorComparesByValue) {
  // Null callbacks leave plain pointers: keys are compared by address, so two equal strings make
  // two entries, and nothing is retained.
  os::CFMutableDictionaryRef d = os::CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
  os::CFStringRef k1 = Str("key");
  os::CFStringRef k2 = Str("key");
  os::CFDictionarySetValue(d, k1, k1);
  os::CFDictionarySetValue(d, k2, k2);
  EXPECT_EQ(os::CFGetRetainCount(k1), 1);
  EXPECT_EQ(os::CFDictionaryGetCount(d), 2);
  // The dictionary owns none of its entries, so it is released while the strings it points to are
  // still alive.
  os::CFRelease(d);
  os::CFRelease(k1);
  os::CFRelease(k2);
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, ArrayCopyAndDestructionBalance) {
  os::CFStringRef a = Str("a");
  os::CFStringRef b = Str("b");
  const void* values[] = {a, b};
  os::CFArrayRef array = os::CFArrayCreate(nullptr, values, 2, &os::kCFTypeArrayCallBacks);
  os::CFArrayRef copy = os::CFArrayCreateCopy(nullptr, array);
  // One reference each for the test, the array and the copy: the copy retains the elements itself
  // and does not lean on the original.
  EXPECT_EQ(os::CFGetRetainCount(a), 3);
  EXPECT_EQ(os::CFArrayGetCount(copy), 2);
  EXPECT_EQ(os::CFArrayGetValueAtIndex(copy, 1), b);
  // With two elements the valid indexes are 0 and 1; an index at the count or below zero gives
  // null.
  EXPECT_EQ(os::CFArrayGetValueAtIndex(copy, 2), nullptr);
  EXPECT_EQ(os::CFArrayGetValueAtIndex(copy, -1), nullptr);
  os::CFRelease(array);
  os::CFRelease(copy);
  os::CFRelease(a);
  os::CFRelease(b);
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, ArrayRefusesNullElements) {
  const void* values[] = {nullptr};
  EXPECT_EQ(os::CFArrayCreate(nullptr, values, 1, &os::kCFTypeArrayCallBacks), nullptr);
  // A refused array must not leave a half-made object behind.
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, CarbonBundleHoldsTheDataSymbols) {
  os::CFStringValue id(os::kCarbonBundleIdentifier);
  os::CFBundleRef carbon = os::CFBundleGetBundleWithIdentifier(id.Get());
  ASSERT_NE(carbon, nullptr);
  struct Case {
    const char* name;
    const void* address;
  };
  // The result is the address of the variable, not its content. For kCFBooleanTrue the caller gets
  // a pointer to the reference and has to read through it once.
  for (const Case& c : {Case{"kCFTypeDictionaryKeyCallBacks", &os::kCFTypeDictionaryKeyCallBacks},
                        Case{"kCFTypeDictionaryValueCallBacks", &os::kCFTypeDictionaryValueCallBacks},
                        Case{"kCFTypeArrayCallBacks", &os::kCFTypeArrayCallBacks},
                        Case{"kCFBooleanTrue", &os::kCFBooleanTrue},
                        Case{"kCFBooleanFalse", &os::kCFBooleanFalse}, Case{"kNoSuchSymbol", nullptr}}) {
    os::CFStringValue name(c.name);
    EXPECT_EQ(os::CFBundleGetDataPointerForName(carbon, name.Get()), c.address) << c.name;
  }
  EXPECT_TRUE(os::CFBooleanGetValue(os::kCFBooleanTrue));
  EXPECT_FALSE(os::CFBooleanGetValue(os::kCFBooleanFalse));
  os::CFStringValue unknown("no.such.bundle");
  EXPECT_EQ(os::CFBundleGetBundleWithIdentifier(unknown.Get()), nullptr);
}

TEST_F(CoreFoundationTest, SystemObjectsAreNeverFreed) {
  const os::CFIndex before = os::CFGetRetainCount(os::kCFBooleanTrue);
  os::CFRelease(os::kCFBooleanTrue);  // an over-release: refused
  // The shared true and false objects keep their count, so a stray release by one user cannot take
  // them away from the others.
  EXPECT_EQ(os::CFGetRetainCount(os::kCFBooleanTrue), before);
  EXPECT_TRUE(os::CFBooleanGetValue(os::kCFBooleanTrue));
  EXPECT_EQ(os::CFCount().overReleases, start_.overReleases + 1);
}

TEST_F(CoreFoundationTest, NumbersConvertWithSaturation) {
  struct Case {
    double value;
    std::int32_t integer;
    bool exact;
  };
  // Fractions are cut towards zero, so -2.5 gives -2 and not -3, and values out of range stop at
  // the nearest 32-bit limit. The smallest integer is written as a subtraction because 2147483648
  // does not fit an int.
  for (const Case& c : {Case{7.0, 7, true}, Case{2.5, 2, false}, Case{-2.5, -2, false},
                        Case{1e12, 2147483647, false}, Case{-1e12, -2147483647 - 1, false}}) {
    os::CFNumberRef n = os::CFNumberCreate(nullptr, os::kCFNumberDoubleType, &c.value);
    std::int32_t i = 0;
    // A result of zero means the value was changed by the conversion, yet the converted number is
    // still stored.
    EXPECT_EQ(os::CFNumberGetValue(n, os::kCFNumberSInt32Type, &i) != 0, c.exact) << c.value;
    EXPECT_EQ(i, c.integer) << c.value;
    os::CFRelease(n);
  }
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, UrlsResolveAgainstTheirBase) {
  {
    os::CFStringValue baseText("http://example.com/a/b/");
    os::CFStringValue relative("c.html");
    os::CFURLRef base = os::CFURLCreateWithString(nullptr, baseText.Get(), nullptr);
    os::CFURLRef url = os::CFURLCreateWithString(nullptr, relative.Get(), base);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(os::CFURLGetBaseURL(url), base);
    // The relative URL keeps its base alive with a reference of its own.
    EXPECT_EQ(os::CFGetRetainCount(base), 2);
    os::CFURLRef absolute = os::CFURLCopyAbsoluteURL(url);
    EXPECT_EQ(os::CFStringText(os::CFURLGetString(absolute)), "http://example.com/a/b/c.html");
    // Adopt takes over the reference that the Copy call returned, so scheme is not in the release
    // loop below.
    os::CFStringValue scheme = os::CFStringValue::Adopt(os::CFURLCopyScheme(url));
    EXPECT_EQ(scheme.Text(), "http");
    os::CFStringValue bad("not a url");
    EXPECT_EQ(os::CFURLCreateWithString(nullptr, bad.Get(), nullptr), nullptr);
    for (auto r : {absolute, url, base}) os::CFRelease(r);
  }
  ExpectBalanced();
}

TEST_F(CoreFoundationTest, FileSystemRepresentationNeedsRoomForPathAndZero) {
  {
    os::CFStringValue text("file:///tmp/abc");
    os::CFURLRef url = os::CFURLCreateWithString(nullptr, text.Get(), nullptr);
    std::uint8_t buffer[16];
    // The filler makes any write visible. The path has 8 characters and needs 9 bytes with its
    // closing zero, so a size of 8 must fail and 9 must succeed.
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_FALSE(os::CFURLGetFileSystemRepresentation(url, 1, buffer, 8));
    EXPECT_EQ(buffer[0], 0xEE);  // nothing written into a short buffer
    EXPECT_TRUE(os::CFURLGetFileSystemRepresentation(url, 1, buffer, 9));
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "/tmp/abc");
    os::CFRelease(url);
  }
  ExpectBalanced();
}

}  // namespace
