// Tests of the Core Foundation wrappers: reference balance, NewObject, comparison, empty wrappers.
#include <gtest/gtest.h>

#include "os/registry.h"
#include "platform/cfcollections.h"
#include "platform/cfvalues.h"

namespace zw {
namespace {

// Resets the platform around each test and compares reference counters with those at the start.
// Tests put their wrappers in an inner scope so that the destructors have run before
// ExpectBalanced looks.
class CFWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::Platform().Reset();
    start_ = os::CFCount();
  }
  void TearDown() override { os::Platform().Reset(); }
  // Every reference taken was given back: no object left, none released too often.
  void ExpectBalanced() const {
    EXPECT_EQ(os::CFCount().liveObjects, start_.liveObjects);
    EXPECT_EQ(os::CFCount().overReleases, start_.overReleases);
  }
  static std::vector<std::string> Lookups() { return os::Platform().Lookups(); }
  // Returns the string as a plain CFTypePtr, the type that the collections take for keys, values
  // and elements.
  static CFTypePtr Str(const std::string& text) { return CFString::FromText(text); }
  os::CFCounters start_;
};

// A wrapper without a reference answers with zero, false, empty text or null, and must do so
// without touching the platform.
TEST_F(CFWrapperTest, EmptyWrapperGivesEmptyResultsWithoutAnyLookup) {
  {
    auto w = std::make_shared<CFType>();
    // Cleared before the first call on a wrapper; the log is read only after the scope closes, so
    // the destructors are covered too.
    os::Platform().ClearLog();
    EXPECT_TRUE(w->Equals(nullptr));
    EXPECT_EQ(w->Operator_Compare(nullptr), 0);
    EXPECT_EQ(w->TypeID(), 0u);
    EXPECT_EQ(w->RefCount(), 0);
    EXPECT_EQ(w->Hash(), 0u);
    EXPECT_EQ(w->Description(), "");
    EXPECT_EQ(w->TypeDescription(), "");
    w->Show();
    w->Retain();
    w->Release();
    auto url = std::make_shared<CFURL>(kCFEmpty);
    EXPECT_EQ(url->StringValue(), "");
    EXPECT_EQ(url->Path(), "");
    EXPECT_EQ(url->BaseURL(), nullptr);
    EXPECT_FALSE(url->IsDecomposable());
    // The kCFEmpty tag is needed here, since a CFBundle built without arguments wraps the main
    // bundle.
    auto bundle = std::make_shared<CFBundle>(kCFEmpty);
    EXPECT_EQ(bundle->URL(), nullptr);
    EXPECT_EQ(bundle->ExecutableFile(), nullptr);
    EXPECT_EQ(bundle->ResourcesDirectory(), nullptr);
    EXPECT_EQ(bundle->FrameworksDirectory(), nullptr);
    EXPECT_EQ(std::make_shared<CFNumber>()->IntegerValue(), 0);
    EXPECT_EQ(std::make_shared<CFNumber>()->DoubleValue(), 0.0);
    EXPECT_FALSE(std::make_shared<CFBoolean>()->ToBoolean());
    EXPECT_EQ(std::make_shared<CFDictionary>()->Count(), 0);
    // No value at all, unlike an existing dictionary without entries, whose Keys is an array of
    // count 0.
    EXPECT_FALSE(std::make_shared<CFDictionary>()->Keys().has_value());
  }
  EXPECT_TRUE(Lookups().empty());  // destroying empty wrappers calls nothing either
}

TEST_F(CFWrapperTest, StringFromTextHoldsTheOnlyReference) {
  {
    auto s = CFString::FromText("Zindlewick");
    // A count of 1 shows that the wrapper took over the reference from creation without retaining
    // again; one more would leak the string.
    EXPECT_EQ(s->RefCount(), 1);
    EXPECT_EQ(os::CFStringText(static_cast<os::CFStringRef>(s->Ref())), "Zindlewick");
    EXPECT_EQ(s->ToCFStringRef().Text(), "Zindlewick");
    EXPECT_EQ(std::make_shared<CFString>()->ToCFStringRef().Text(), "");
    EXPECT_NE(std::make_shared<CFString>()->ToCFStringRef().Get(), nullptr);  // never a null reference
  }
  ExpectBalanced();
}

TEST_F(CFWrapperTest, NilTestAndComparison) {
  auto held = Str("x");
  // AdoptCF takes over a reference without retaining. The Retain below supplies the one this
  // second wrapper gives back when destroyed; without it the string would be released twice.
  auto same = AdoptCF<CFType>(held->Ref());
  same->Retain();
  auto empty = std::make_shared<CFType>();
  EXPECT_FALSE(held->Equals(nullptr));
  EXPECT_NE(held->Operator_Compare(nullptr), 0);
  EXPECT_EQ(held->Operator_Compare(same), 0);
  EXPECT_NE(held->Operator_Compare(empty), 0);
  EXPECT_EQ(empty->Operator_Compare(empty), 0);
  // Nil covers two cases: a null pointer, and a wrapper that exists but holds no reference.
  EXPECT_TRUE(CountsAsNil(empty));
  EXPECT_TRUE(CountsAsNil(CFTypePtr()));
  EXPECT_FALSE(CountsAsNil(held));
}

// Regression: comparing 64-bit references as 32-bit differences called distinct objects equal.
TEST_F(CFWrapperTest, ComparisonUsesTheFullPointerWidth) {
  const std::uintptr_t low = 0x1000;
  // Differs from low only in bit 32: 0x100001000 against 0x1000. Cut to 32 bits, the difference
  // would be 0 and the two would look equal.
  const std::uintptr_t high = low + (std::uintptr_t{1} << 32);
  EXPECT_NE(CFType::CompareRefs(high, low), 0);
  EXPECT_EQ(CFType::CompareRefs(high, low), 1);
  EXPECT_EQ(CFType::CompareRefs(low, high), -1);
  EXPECT_NE(CFType::CompareRefs(std::uintptr_t{1} << 32, 0), 0);  // low 32 bits zero is not nil
}

// NewObject picks the wrapper class from the object's type ID and takes one reference of its own,
// which goes when the wrapper does. Null in gives null out.
TEST_F(CFWrapperTest, NewObjectWrapsByTypeAndRetains) {
  EXPECT_EQ(CFType::NewObject(nullptr), nullptr);
  {
    auto s = Str("k");
    const auto before = s->RefCount();
    {
      CFTypePtr w = CFType::NewObject(s->Ref());
      EXPECT_NE(std::dynamic_pointer_cast<CFString>(w), nullptr);
      EXPECT_EQ(s->RefCount(), before + 1);
    }
    EXPECT_EQ(s->RefCount(), before);
    auto d = std::make_shared<CFMutableDictionary>();
    // Mutable and immutable dictionaries share one type ID, so mutability is lost: the result is a
    // CFDictionary even though the object can be changed.
    CFTypePtr wd = CFType::NewObject(d->Ref());
    EXPECT_NE(std::dynamic_pointer_cast<CFDictionary>(wd), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CFMutableDictionary>(wd), nullptr);
  }
  ExpectBalanced();
}

// An object of a type without a wrapper class yields null. The log holds CFGetTypeID and then one
// question per class, and no CFRetain, so no reference is taken that the caller would have to give
// back.
TEST_F(CFWrapperTest, NewObjectOfAForeignTypeAsksAllEightClassIDs) {
  os::CFDateRef date = os::CFDateCreate(nullptr, 0);
  os::Platform().ClearLog();
  EXPECT_EQ(CFType::NewObject(date), nullptr);
  EXPECT_EQ(Lookups(),
            (std::vector<std::string>{"CFGetTypeID", "CFArrayGetTypeID", "CFBooleanGetTypeID",
                                      "CFBundleGetTypeID", "CFDataGetTypeID", "CFDictionaryGetTypeID",
                                      "CFNumberGetTypeID", "CFStringGetTypeID", "CFURLGetTypeID"}));
  // No wrapper owns the date, so the test must release it itself for the balance to hold.
  os::CFRelease(date);
  ExpectBalanced();
}

TEST_F(CFWrapperTest, BooleansAreTheSharedWrappers) {
  // Compares pointers, not values: GetTrue must hand out the same wrapper each time.
  EXPECT_EQ(CFBoolean::GetTrue(), CFBoolean::GetTrue());
  EXPECT_TRUE(CFBoolean::GetTrue()->ToBoolean());
  EXPECT_FALSE(CFBoolean::GetFalse()->ToBoolean());
  // For booleans NewObject returns the shared wrapper instead of making a new one.
  EXPECT_EQ(CFType::NewObject(os::kCFBooleanTrue), CFBoolean::GetTrue());
  EXPECT_EQ(CFType::NewObject(os::kCFBooleanFalse), CFBoolean::GetFalse());
  // Get makes a separate wrapper, so comparing its pointer with GetTrue does not tell whether it
  // is true; ToBoolean does.
  auto fresh = CFBoolean::Get(true);
  EXPECT_NE(fresh, CFBoolean::GetTrue());
  EXPECT_TRUE(fresh->ToBoolean());
}

// An explicit Release does not replace the one in the destructor. Here the string starts at 1, two
// retains make it 3, Release leaves 2 and the destructor 1, which is count - 2.
TEST_F(CFWrapperTest, ReleaseThenDestructionGivesBackTwo) {
  auto s = Str("x");
  auto extra = AdoptCF<CFType>(s->Ref());
  extra->Retain();  // the wrapper's own reference
  extra->Retain();  // a second, the caller's
  const auto count = s->RefCount();
  extra->Release();
  extra.reset();
  EXPECT_EQ(s->RefCount(), count - 2);
}

TEST_F(CFWrapperTest, MissingFunctionRaisesAndStopsTheOperation) {
  auto s = Str("x");
  // Removed only once the string exists, so the failure comes from Hash alone; the reset in
  // TearDown brings the function back.
  os::Platform().Remove(os::kCarbonFramework, "CFHash");
  try {
    s->Hash();
    FAIL();
  } catch (const fw::FunctionNotFoundException& e) {
    EXPECT_EQ(e.Function(), "CFHash");
    EXPECT_EQ(e.Library(), "Carbon.framework");
  }
}

TEST_F(CFWrapperTest, MutableDictionaryEntries) {
  {
    auto d = std::make_shared<CFMutableDictionary>();
    EXPECT_EQ(d->Count(), 0);
    ASSERT_TRUE(d->Keys().has_value());
    EXPECT_EQ(d->Keys()->Count(), 0);
    auto k = Str("key");
    auto v1 = Str("one");
    auto v2 = Str("two");
    d->SetValue(k, v1);
    // A different string object with the same text hits the same entry, because keys are compared
    // by content; the value is replaced and the count stays 1.
    d->SetValue(Str("key"), v2);
    EXPECT_EQ(d->Count(), 1);
    // Setting a nil value is ignored: it neither removes the entry nor overwrites it, as the check
    // against v2 below shows.
    d->SetValue(k, nullptr);
    EXPECT_EQ(d->Count(), 1);
    CFTypePtr value = d->Value(k);
    ASSERT_NE(value, nullptr);
    // Value wraps its result as a bare CFType, whatever the object is, while elements of Keys get
    // their specific class. Callers cannot cast this result down to CFString.
    EXPECT_EQ(typeid(*value), typeid(CFType));
    EXPECT_EQ(value->Ref(), v2->Ref());
    EXPECT_EQ(d->Value(Str("absent")), nullptr);
    EXPECT_TRUE(d->HasKey(k));
    EXPECT_TRUE(d->HasValue(v2));
    EXPECT_FALSE(d->HasKey(nullptr));
    auto keys = d->Keys();
    ASSERT_EQ(keys->Count(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<CFString>((*keys)(0)), nullptr);
    // The copy is a snapshot: the entry added to the original afterwards does not show up in it.
    auto copy = std::make_shared<CFDictionary>(std::static_pointer_cast<CFDictionary>(d));
    d->SetValue(Str("later"), v1);
    EXPECT_EQ(copy->Count(), 1);
    // With "later" added there are two entries, so one remains after this removal.
    d->Remove(k);
    EXPECT_EQ(d->Count(), 1);
    d->Clear();
    EXPECT_EQ(d->Count(), 0);
  }
  ExpectBalanced();
}

TEST_F(CFWrapperTest, DictionaryFromArrays) {
  {
    fw::Array<CFTypePtr> keys, values, one;
    keys.Append(Str("a"));
    keys.Append(Str("b"));
    values.Append(Str("1"));
    values.Append(Str("2"));
    one.Append(Str("1"));
    EXPECT_EQ(std::make_shared<CFDictionary>(keys, values)->Count(), 2);
    // Two keys against one value: the lengths differ, which gives an empty wrapper rather than an
    // exception.
    auto mismatched = std::make_shared<CFDictionary>(keys, one);
    EXPECT_TRUE(CountsAsNil(mismatched));
    EXPECT_FALSE(mismatched->Keys().has_value());
    // Two empty arrays match in length, so this is a real dictionary with no entries and does not
    // count as nil.
    auto none = std::make_shared<CFDictionary>(fw::Array<CFTypePtr>(), fw::Array<CFTypePtr>());
    EXPECT_FALSE(CountsAsNil(none));
    EXPECT_EQ(none->Count(), 0);
    // A null element, unlike a wrong length, raises. The balance check at the end also covers this
    // half-finished construction.
    values(1) = nullptr;
    EXPECT_THROW(std::make_shared<CFDictionary>(keys, values), fw::NilObjectException);
    EXPECT_TRUE(CountsAsNil(std::make_shared<CFDictionary>(std::shared_ptr<CFDictionary>())));
  }
  ExpectBalanced();
}

TEST_F(CFWrapperTest, BundlesAndTheirReferences) {
  {
    EXPECT_EQ(CFBundle::NewCFBundle("no.such.id"), nullptr);
    auto carbon = CFBundle::NewCFBundle(os::kCarbonBundleIdentifier);
    ASSERT_NE(carbon, nullptr);
    const auto count = carbon->RefCount();
    {
      // Asking for the same bundle again wraps the same object, seen as one more reference on the
      // first wrapper until the second goes away.
      auto again = CFBundle::NewCFBundle(os::kCarbonBundleIdentifier);
      EXPECT_EQ(carbon->RefCount(), count + 1);
    }
    EXPECT_EQ(carbon->RefCount(), count);
    EXPECT_EQ(carbon->DataPointer("missing"), nullptr);
    // The address of the constant itself is returned, not a copy, so it can be compared directly.
    EXPECT_EQ(carbon->DataPointer("kCFTypeArrayCallBacks"), &os::kCFTypeArrayCallBacks);
    EXPECT_EQ(carbon->Identifier(), os::kCarbonBundleIdentifier);
    EXPECT_EQ(carbon->Resource("a", "b", "c"), nullptr);
    EXPECT_EQ(carbon->InfoDictionaryValue(carbon, "CFBundleName"), nullptr);
    auto info = carbon->InfoDictionary();
    EXPECT_GT(info->Count(), 0);
    // The main bundle is a folder, so its URL and path both gain a closing slash that the location
    // set here lacks.
    os::SetMainBundleLocation("/tmp");
    auto main = std::make_shared<CFBundle>();
    ASSERT_FALSE(CountsAsNil(main));
    EXPECT_EQ(main->URL()->StringValue(), "file:///tmp/");
    EXPECT_EQ(main->URL()->Path(), "/tmp/");
    os::SetMainBundleLocation("");
    EXPECT_TRUE(CountsAsNil(std::make_shared<CFBundle>()));
  }
  ExpectBalanced();
}

TEST_F(CFWrapperTest, NumbersDataAndUrls) {
  {
    EXPECT_EQ(CFNumber(std::int32_t{7}).IntegerValue(), 7);
    EXPECT_EQ(CFNumber(std::int32_t{7}).DoubleValue(), 7.0);
    EXPECT_EQ(CFNumber(2.5).DoubleValue(), 2.5);
    EXPECT_EQ(CFNumber(2.5).IntegerValue(), 2);
    // Zero bytes still make a real object of length 0, though Data returns null for it; a null
    // memory block instead leaves the wrapper empty. A null Data therefore does not mean that the
    // wrapper is nil.
    CFData empty(std::string(""));
    EXPECT_FALSE(CountsAsNil(&empty));
    EXPECT_EQ(os::CFDataGetLength(static_cast<os::CFDataRef>(empty.Ref())), 0);
    EXPECT_TRUE(CountsAsNil(std::make_shared<CFData>(std::shared_ptr<MemoryBlock>())));
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_TRUE(CountsAsNil(std::make_shared<CFURL>(std::shared_ptr<fw::FolderItem>())));
    EXPECT_TRUE(CountsAsNil(std::make_shared<CFURL>(std::string("not a url"))));
    auto base = std::make_shared<CFURL>(std::string("http://example.com/dir/"));
    EXPECT_EQ(base->BaseURL(), nullptr);
    EXPECT_EQ(base->Scheme(), "http");
    EXPECT_EQ(base->NetLocation(), "example.com");
    // A relative URL keeps its base: BaseURL gives back the very same object, and AbsoluteURL
    // joins the two. A URL built from a full address has no base.
    auto relative = std::make_shared<CFURL>(base, "page.html");
    auto b = relative->BaseURL();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Ref(), base->Ref());
    EXPECT_EQ(relative->AbsoluteURL()->StringValue(), "http://example.com/dir/page.html");
    // The blank in the name tells the two forms apart: StringValue escapes it as %20, while Path
    // and Item give it back unescaped.
    auto item = std::make_shared<fw::FolderItem>("/tmp/a b.pant");
    CFURL fromItem(item);
    EXPECT_EQ(fromItem.StringValue(), "file:///tmp/a%20b.pant");
    EXPECT_EQ(fromItem.Path(), "/tmp/a b.pant");
    EXPECT_EQ(fromItem.Item()->NativePath(), "/tmp/a b.pant");
  }
  ExpectBalanced();
}

// Path reads into a block that starts at 128 bytes and doubles after each failed read, with one
// lookup per attempt.
TEST_F(CFWrapperTest, PathGrowsItsBlockAndGivesUpAfterTenAttempts) {
  const std::string longName = "/tmp/" + std::string(300, 'p');
  {
    CFURL url(std::string("file://") + longName);
    os::Platform().ClearLog();
    // The path has 5 + 300 = 305 bytes, too many for 128 and 256, so the third block of 512 is the
    // first that fits.
    EXPECT_EQ(url.Path(), longName);
    EXPECT_EQ(Lookups().size(), 3u);  // 128, 256, 512 bytes
    // The tenth block has 128 * 2^9 = 65536 bytes, still less than this path of just over 70000,
    // so Path gives up and returns an empty string.
    CFURL huge(std::string("file:///tmp/") + std::string(70000, 'q'));
    os::Platform().ClearLog();
    EXPECT_EQ(huge.Path(), "");  // regression: a failed read gave whatever the block held
    EXPECT_EQ(Lookups().size(), 10u);
  }
  ExpectBalanced();
}

TEST_F(CFWrapperTest, Arrays) {
  {
    fw::Array<CFTypePtr> values;
    values.Append(Str("a"));
    values.Append(std::make_shared<CFNumber>(std::int32_t{3}));
    values.Append(CFBoolean::GetTrue());
    CFArray array(values);
    EXPECT_EQ(array.Count(), 3);
    EXPECT_NE(std::dynamic_pointer_cast<CFString>(array.Value(0)), nullptr);
    // Elements pass through the same wrapping as NewObject, so a boolean comes back as the shared
    // wrapper.
    EXPECT_EQ(array.Value(2), CFBoolean::GetTrue());
    EXPECT_THROW(array.Value(3), fw::OutOfBoundsException);
    EXPECT_THROW(array.Value(-1), fw::OutOfBoundsException);
    EXPECT_EQ(array.Clone()->Count(), 3);
    // Two references at this point: the wrapper in values and the array. Dropping the wrapper
    // leaves 1, and the new wrapper from Value makes it 2 again.
    const auto held = values(0)->RefCount();
    values(0).reset();
    EXPECT_EQ(array.Value(0)->RefCount(), held);  // the array keeps its own, the new wrapper one more
    // The braces matter: with parentheses this line would declare a function instead of an array.
    CFArray none{fw::Array<CFTypePtr>()};
    EXPECT_FALSE(CountsAsNil(&none));
    EXPECT_EQ(none.Count(), 0);
    EXPECT_THROW(none.Value(0), fw::OutOfBoundsException);
    // A wrapper without a reference is refused as an element just like a null pointer would be,
    // since there is nothing for the array to hold.
    values(1) = std::make_shared<CFNumber>();
    EXPECT_THROW(CFArray{values}, fw::NilObjectException);
  }
  ExpectBalanced();
}

}  // namespace
}  // namespace zw
