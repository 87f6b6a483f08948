// The small Core Foundation: objects, reference counts, containers, URLs and bundles.
#include "os/corefoundation.h"

#include <QUrl>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/ui/resources.h"
#include "os/registry.h"

namespace os {
namespace {

// The order fixes the type ids and Date marks the end of their range, so a new kind has to keep
// CFCopyTypeIDDescription's upper bound in step.
enum class Kind { String, Number, Boolean, Data, Array, Dictionary, URL, Bundle, Date };

// The ids run from 16 for String to 24 for Date. Starting above zero leaves 0 free as
// CFGetTypeID's answer for an unknown reference.
constexpr CFTypeID kFirstTypeID = 16;
CFTypeID TypeIDOf(Kind kind) { return kFirstTypeID + static_cast<CFTypeID>(kind); }

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::String:
      return "CFString";
    case Kind::Number:
      return "CFNumber";
    case Kind::Boolean:
      return "CFBoolean";
    case Kind::Data:
      return "CFData";
    case Kind::Array:
      return "CFArray";
    case Kind::Dictionary:
      return "CFDictionary";
    case Kind::URL:
      return "CFURL";
    case Kind::Bundle:
      return "CFBundle";
    case Kind::Date:
      return "CFDate";
  }
  return "";
}

// The common head of the objects. Free deletes through this type, so the virtual destructor is
// what lets containers and URLs give back what they hold.
struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  // The first reference belongs to whoever made the object.
  CFIndex count = 1;
  // Owned by the stand-in itself (bundles, constants, their contents): never freed, and a
  // release never takes the count below 1.
  bool system = false;
};

struct StringObj : Object {
  explicit StringObj(std::string t) : Object(Kind::String), text(std::move(t)) {}
  std::string text;
};
// isDouble says which of the two fields holds the value; the other stays 0.
struct NumberObj : Object {
  NumberObj() : Object(Kind::Number) {}
  bool isDouble = false;
  std::int32_t integer = 0;
  double real = 0;
};
struct BooleanObj : Object {
  explicit BooleanObj(bool v) : Object(Kind::Boolean), value(v) {}
  bool value;
};
struct DataObj : Object {
  DataObj() : Object(Kind::Data) {}
  std::vector<std::uint8_t> bytes;
};
struct DateObj : Object {
  explicit DateObj(double t) : Object(Kind::Date), at(t) {}
  double at;
};
// The values are bare pointers. They are retained and released only through the callbacks, so
// without callbacks the creator must keep them alive.
struct ArrayObj : Object {
  ArrayObj() : Object(Kind::Array) {}
  ~ArrayObj() override;
  std::vector<const void*> values;
  bool hasCallBacks = false;
  CFArrayCallBacks callBacks{};
};
// Key and value callbacks are optional and independent of each other. Where they are missing, the
// pointers are neither retained nor released, and they are compared by address.
struct DictObj : Object {
  DictObj() : Object(Kind::Dictionary) {}
  ~DictObj() override;
  bool isMutable = false;
  bool hasKeyCallBacks = false;
  bool hasValueCallBacks = false;
  CFDictionaryKeyCallBacks keyCallBacks{};
  CFDictionaryValueCallBacks valueCallBacks{};
  // Kept in order of insertion and searched from the front; Set keeps equal keys from appearing
  // twice.
  std::vector<std::pair<const void*, const void*>> entries;
};
struct URLObj : Object {
  URLObj() : Object(Kind::URL) {}
  ~URLObj() override;
  std::string text;                 // as given
  const URLObj* base = nullptr;     // retained
  StringObj* textString = nullptr;  // owned, handed out by CFURLGetString
};
// The identifier string and the info dictionary are system objects, made together with the bundle
// and lent out without a retain.
struct BundleObj : Object {
  BundleObj() : Object(Kind::Bundle) {}
  std::string identifier;
  StringObj* identifierString = nullptr;
  DictObj* info = nullptr;
  bool carbon = false;  // the Carbon framework's bundle, which holds the data symbols
};

// Every object alive, for the reference checks.
std::unordered_set<const void*>& Live() {
  // Made on first use, so the Boolean constants built during static initialisation can already be
  // entered.
  static std::unordered_set<const void*> live;
  return live;
}
CFCounters& Counters() {
  static CFCounters counters;
  return counters;
}

// Converts to the Object address first, because In casts the plain pointer straight back to
// Object. References handed out and the entries in Live() have to go through here to match.
const void* Out(const Object* o) { return static_cast<const void*>(o); }

// The object behind a reference, or null for a null or unknown one.
Object* In(const void* ref) {
  // The address is looked up before anything is read through it, so a reference to a freed object
  // comes back as null.
  if (ref == nullptr || Live().count(ref) == 0) return nullptr;
  return static_cast<Object*>(const_cast<void*>(ref));
}
// The kind check is what makes the downcast valid: each kind belongs to one derived struct. A live
// object of another kind gives null, just like an unknown reference.
template <class T>
T* In(const void* ref, Kind kind) {
  Object* o = In(ref);
  return (o != nullptr && o->kind == kind) ? static_cast<T*>(o) : nullptr;
}

// Makes a counted object with one reference, which the caller owns, and enters it in Live() so
// that In accepts it.
template <class T, class... Args>
T* Make(Args&&... args) {
  T* o = new T(std::forward<Args>(args)...);
  Live().insert(Out(o));
  ++Counters().liveObjects;
  return o;
}
// As Make, but the object is permanent. It stays out of liveObjects, so that count covers only
// objects that can be freed.
template <class T, class... Args>
T* MakeSystem(Args&&... args) {
  T* o = new T(std::forward<Args>(args)...);
  o->system = true;
  Live().insert(Out(o));
  return o;
}

void Free(Object* o) {
  // The entry goes first, so callbacks that run during the destructor no longer find this object
  // through In.
  Live().erase(Out(o));
  --Counters().liveObjects;
  delete o;
}

void RetainObject(Object* o) { ++o->count; }
// False when the release was refused (a system object at its floor).
bool ReleaseObject(Object* o) {
  // With two extra retains the count is 3: two releases bring it back to 1 and a third is refused.
  if (o->system) {
    if (o->count <= 1) return false;
    --o->count;
    return true;
  }
  // After the last reference the pointer is dead, so callers must not touch the object after a
  // release.
  if (--o->count == 0) Free(o);
  return true;
}

void Record(const char* function) { Platform().RecordCall(function); }

// Declared early because EqualCallBack calls Equal, which in turn calls EqualCallBack for array
// elements.
bool Equal(const Object* a, const Object* b);

// The callbacks behind the published structures.
const void* RetainCallBack(CFAllocatorRef, const void* value) {
  // A value that is no live object is passed through untouched. Retains made by containers do not
  // add to the retains counter, which CFRetain alone raises.
  if (Object* o = In(value)) RetainObject(o);
  return value;
}
// Unknown values are ignored; a release refused by a system object at its floor counts as an
// over-release.
void ReleaseCallBack(CFAllocatorRef, const void* value) {
  if (Object* o = In(value)) {
    if (!ReleaseObject(o)) ++Counters().overReleases;
  }
}
CFStringRef DescriptionCallBack(const void* value);
Boolean EqualCallBack(const void* a, const void* b) {
  // The same address is equal without a lookup, so plain pointers that are no objects of this
  // library still match themselves.
  if (a == b) return 1;
  const Object* x = In(a);
  const Object* y = In(b);
  return (x != nullptr && y != nullptr && Equal(x, y)) ? 1 : 0;
}
CFHashCode HashCallBack(const void* value);

// Gives back one reference for each value, matching the retain made when it was stored. This can
// free the values, and their contents in turn.
ArrayObj::~ArrayObj() {
  if (hasCallBacks && callBacks.release != nullptr)
    for (const void* v : values) callBacks.release(nullptr, v);
}
// Keys and values are released separately, since a dictionary can have callbacks for one and not
// for the other.
DictObj::~DictObj() {
  for (auto& [k, v] : entries) {
    if (hasKeyCallBacks && keyCallBacks.release != nullptr) keyCallBacks.release(nullptr, k);
    if (hasValueCallBacks && valueCallBacks.release != nullptr) valueCallBacks.release(nullptr, v);
  }
}
URLObj::~URLObj() {
  // The URL drops only its own reference, so a string from CFURLGetString lives on if a client has
  // retained it.
  if (textString != nullptr) ReleaseObject(textString);
  if (base != nullptr) ReleaseCallBack(nullptr, Out(base));
}

// Without an equal callback only the same pointer matches, so a second string with the same text
// is then a different key.
bool KeysEqual(const DictObj* d, const void* a, const void* b) {
  if (a == b) return true;
  return d->hasKeyCallBacks && d->keyCallBacks.equal != nullptr && d->keyCallBacks.equal(a, b) != 0;
}
bool ValuesEqual(const DictObj* d, const void* a, const void* b) {
  if (a == b) return true;
  return d->hasValueCallBacks && d->valueCallBacks.equal != nullptr && d->valueCallBacks.equal(a, b) != 0;
}
// A linear search using KeysEqual; the hash callback is not consulted. The iterator is valid until
// entries are added or removed.
std::vector<std::pair<const void*, const void*>>::iterator FindKey(DictObj* d, const void* key) {
  for (auto it = d->entries.begin(); it != d->entries.end(); ++it)
    if (KeysEqual(d, it->first, key)) return it;
  return d->entries.end();
}

// A double holds each 32-bit integer exactly, so comparing through double loses nothing.
double NumberAsDouble(const NumberObj* n) { return n->isDouble ? n->real : static_cast<double>(n->integer); }

// Saturating conversion toward zero; NaN gives 0.
std::int32_t ToInt32(double d) {
  // The limits are tested before the cast, because casting an out-of-range double is undefined. So
  // 3e9 gives 2147483647 and -2.7 gives -2.
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(d);
}

QUrl Resolved(const URLObj* u) {
  QUrl url(QString::fromStdString(u->text));
  if (u->base != nullptr) return Resolved(u->base).resolved(url);
  return url;
}

// Compares by content within one kind. Both pointers must be live objects; callers check that
// through In.
bool Equal(const Object* a, const Object* b) {
  if (a == b) return true;
  if (a->kind != b->kind) return false;
  switch (a->kind) {
    case Kind::String:
      return static_cast<const StringObj*>(a)->text == static_cast<const StringObj*>(b)->text;
    case Kind::Number:
      // Compared as doubles, so the integer 2 equals the double 2.0.
      return NumberAsDouble(static_cast<const NumberObj*>(a)) ==
             NumberAsDouble(static_cast<const NumberObj*>(b));
    case Kind::Boolean:
      return static_cast<const BooleanObj*>(a)->value == static_cast<const BooleanObj*>(b)->value;
    case Kind::Data:
      return static_cast<const DataObj*>(a)->bytes == static_cast<const DataObj*>(b)->bytes;
    case Kind::Date:
      return static_cast<const DateObj*>(a)->at == static_cast<const DateObj*>(b)->at;
    case Kind::URL: {
      auto* x = static_cast<const URLObj*>(a);
      auto* y = static_cast<const URLObj*>(b);
      if (x->text != y->text) return false;
      // A URL with a base does not equal one without, even if both resolve to the same address.
      if (x->base == nullptr || y->base == nullptr) return x->base == y->base;
      return Equal(x->base, y->base);
    }
    case Kind::Array: {
      auto* x = static_cast<const ArrayObj*>(a);
      auto* y = static_cast<const ArrayObj*>(b);
      if (x->values.size() != y->values.size()) return false;
      // Elements are compared in order by EqualCallBack, whatever callbacks the arrays themselves
      // were made with.
      for (std::size_t i = 0; i < x->values.size(); ++i)
        if (EqualCallBack(x->values[i], y->values[i]) == 0) return false;
      return true;
    }
    case Kind::Dictionary: {
      auto* x = static_cast<const DictObj*>(a);
      // The const is dropped only because FindKey returns a mutable iterator; nothing is changed
      // here.
      auto* y = static_cast<DictObj*>(const_cast<Object*>(b));
      // With equal sizes and no duplicate keys, finding each entry of one in the other is enough,
      // and the order of insertion does not matter.
      if (x->entries.size() != y->entries.size()) return false;
      for (auto& [k, v] : x->entries) {
        auto it = FindKey(y, k);
        if (it == y->entries.end() || !ValuesEqual(y, it->second, v)) return false;
      }
      return true;
    }
    // The same bundle was already accepted by the address test at the top, so two different ones
    // are unequal.
    case Kind::Bundle:
      return false;
  }
  return false;
}

// Text for people to read: kind and address, then the value or size. A string is the exception and
// gives just its text.
std::string Describe(const Object* o) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", Out(o));
  std::string head = std::string("<") + KindName(o->kind) + " " + address + ">";
  switch (o->kind) {
    case Kind::String:
      return static_cast<const StringObj*>(o)->text;
    case Kind::Number: {
      auto* n = static_cast<const NumberObj*>(o);
      // std::to_string prints a double with six decimals, so 1.5 reads "1.500000".
      return head + " " + (n->isDouble ? std::to_string(n->real) : std::to_string(n->integer));
    }
    case Kind::Boolean:
      return head + (static_cast<const BooleanObj*>(o)->value ? " true" : " false");
    case Kind::Data:
      return head + " length " + std::to_string(static_cast<const DataObj*>(o)->bytes.size());
    case Kind::Date:
      return head + " " + std::to_string(static_cast<const DateObj*>(o)->at);
    case Kind::URL:
      return head + " " + Resolved(static_cast<const URLObj*>(o)).toString().toStdString();
    case Kind::Array:
      return head + " count " + std::to_string(static_cast<const ArrayObj*>(o)->values.size());
    case Kind::Dictionary:
      return head + " count " + std::to_string(static_cast<const DictObj*>(o)->entries.size());
    case Kind::Bundle:
      return head + " " + static_cast<const BundleObj*>(o)->identifier;
  }
  return head;
}

// Objects that are equal must hash alike, so each case uses no more than Equal compares.
CFHashCode HashOf(const Object* o) {
  switch (o->kind) {
    case Kind::String:
      return std::hash<std::string>{}(static_cast<const StringObj*>(o)->text);
    case Kind::Number:
      // Hashed as a double, because an integer and a double of the same value are equal.
      return std::hash<double>{}(NumberAsDouble(static_cast<const NumberObj*>(o)));
    case Kind::Boolean:
      return static_cast<const BooleanObj*>(o)->value ? 1 : 0;
    case Kind::Data: {
      auto& b = static_cast<const DataObj*>(o)->bytes;
      return std::hash<std::string>{}(std::string(b.begin(), b.end()));
    }
    case Kind::Date:
      return std::hash<double>{}(static_cast<const DateObj*>(o)->at);
    case Kind::URL:
      // The base is left out: URLs with the same text on different bases share a hash, which is
      // allowed, as Equal still tells them apart.
      return std::hash<std::string>{}(static_cast<const URLObj*>(o)->text);
    case Kind::Array:
      // Containers hash by their size alone. Equal containers have equal sizes; different ones
      // often collide.
      return static_cast<const ArrayObj*>(o)->values.size();
    case Kind::Dictionary:
      return static_cast<const DictObj*>(o)->entries.size();
    case Kind::Bundle:
      return std::hash<const void*>{}(Out(o));
  }
  return 0;
}

// Returns a new string that the caller has to release, or null when the value is no live object.
CFStringRef DescriptionCallBack(const void* value) {
  const Object* o = In(value);
  if (o == nullptr) return nullptr;
  return static_cast<CFStringRef>(Out(Make<StringObj>(Describe(o))));
}
CFHashCode HashCallBack(const void* value) {
  const Object* o = In(value);
  return o == nullptr ? 0 : HashOf(o);
}

BooleanObj* SystemBoolean(bool value) {
  BooleanObj* b = MakeSystem<BooleanObj>(value);
  return b;
}

// Bundles and their settings.
struct BundleState {
  std::string mainLocation;  // empty: no main bundle
  // Tells a location set to empty, which means no main bundle, from one not yet worked out.
  bool mainLocationSet = false;
};
BundleState& Bundles() {
  static BundleState state;
  return state;
}

std::string DefaultDataFolder() {
  // The first source that gives an answer wins: the environment variable, then the framework's
  // data folder, then a path derived from the executable.
  if (const char* env = std::getenv("ZW_DATA_DIR"); env != nullptr && *env != '\0') return env;
  // The application's data folder where it exists, wherever the install put it.
  if (const std::filesystem::path found = fw::DataFolder(); !found.empty()) return found.string();
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // Two steps up from the executable and into share: "/opt/game/bin/run" gives
  // "/opt/game/share/zindlewick".
  return (exe.parent_path().parent_path() / "share" / "zindlewick").lexically_normal().string();
}

StringObj* SystemString(const std::string& text) { return MakeSystem<StringObj>(text); }

// Builds a permanent dictionary. Its strings are system objects entered directly, so no retains
// are needed to keep them.
DictObj* SystemInfo(const std::vector<std::pair<std::string, std::string>>& pairs) {
  DictObj* d = MakeSystem<DictObj>();
  d->hasKeyCallBacks = true;
  d->hasValueCallBacks = true;
  // The published callbacks compare keys by content, so a client finds an entry with a key string
  // of its own.
  d->keyCallBacks = kCFTypeDictionaryKeyCallBacks;
  d->valueCallBacks = kCFTypeDictionaryValueCallBacks;
  for (auto& [k, v] : pairs) d->entries.emplace_back(Out(SystemString(k)), Out(SystemString(v)));
  return d;
}

constexpr const char* kMainBundleIdentifier = "org.zindlewick.Zindlewick";

// Made once and reused, so callers get the same reference. The location is not stored in it, and
// SetMainBundleLocation can change that without a new bundle.
BundleObj* MainBundle() {
  static BundleObj* bundle = [] {
    BundleObj* b = MakeSystem<BundleObj>();
    b->identifier = kMainBundleIdentifier;
    b->identifierString = SystemString(b->identifier);
    b->info = SystemInfo({{"CFBundleIdentifier", kMainBundleIdentifier},
                          {"CFBundleName", "Zindlewick"},
                          {"CFBundleHelpBookFolder", "help"},
                          {"CFBundleHelpBookName", "Zindlewick Help"}});
    return b;
  }();
  return bundle;
}

// Stands apart from the main bundle: it has no location, and its carbon flag is what opens
// CFBundleGetDataPointerForName.
BundleObj* CarbonBundle() {
  static BundleObj* bundle = [] {
    BundleObj* b = MakeSystem<BundleObj>();
    b->identifier = kCarbonBundleIdentifier;
    b->identifierString = SystemString(b->identifier);
    b->info = SystemInfo({{"CFBundleIdentifier", kCarbonBundleIdentifier}, {"CFBundleName", "Carbon"}});
    b->carbon = true;
    return b;
  }();
  return bundle;
}

// Asking also works out the default location if none has been set yet.
bool HasMainBundle() { return !MainBundleLocation().empty(); }

// The main bundle's location as a file URL; none when the location is not an absolute path.
URLObj* NewFileURL(const std::string& path, bool folder) {
  // The null passes through the callers' conversions, so the bundle functions return a null URL
  // for such a path.
  if (path.empty() || path.front() != '/') return nullptr;
  URLObj* u = Make<URLObj>();
  std::string text =
      QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
  if (folder && (text.empty() || text.back() != '/')) text += '/';
  u->text = text;
  return u;
}

// The caller owns the one reference of the new string.
CFStringRef NewString(std::string text) {
  return static_cast<CFStringRef>(Out(Make<StringObj>(std::move(text))));
}

}  // namespace

// The published callbacks and constants.
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {
    0, RetainCallBack, ReleaseCallBack, DescriptionCallBack, EqualCallBack, HashCallBack};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, RetainCallBack, ReleaseCallBack,
                                                                    DescriptionCallBack, EqualCallBack};
const CFArrayCallBacks kCFTypeArrayCallBacks = {0, RetainCallBack, ReleaseCallBack, DescriptionCallBack,
                                                EqualCallBack};
// System objects, so a client that releases a constant too often cannot free it; the extra release
// is counted instead.
const CFBooleanRef kCFBooleanTrue = static_cast<CFBooleanRef>(Out(SystemBoolean(true)));
const CFBooleanRef kCFBooleanFalse = static_cast<CFBooleanRef>(Out(SystemBoolean(false)));

// Returns its argument for convenience, or null when that is no live object. Each successful call
// needs a matching CFRelease.
CFTypeRef CFRetain(CFTypeRef cf) {
  Record("CFRetain");
  Object* o = In(cf);
  if (o == nullptr) return nullptr;
  RetainObject(o);
  ++Counters().retains;
  return cf;
}

void CFRelease(CFTypeRef cf) {
  Record("CFRelease");
  Object* o = In(cf);
  if (o == nullptr) {
    // Releasing null is ignored without a count. A reference that is not alive, such as one
    // already freed, counts as an over-release.
    if (cf != nullptr) ++Counters().overReleases;
    return;
  }
  if (ReleaseObject(o)) {
    ++Counters().releases;
  } else {
    ++Counters().overReleases;
  }
}

// Stricter than EqualCallBack: null or unknown references are unequal even to themselves.
Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  Record("CFEqual");
  const Object* x = In(a);
  const Object* y = In(b);
  return (x != nullptr && y != nullptr && Equal(x, y)) ? 1 : 0;
}

// Gives 0 for null and for unknown references, which matches none of the type functions below.
CFTypeID CFGetTypeID(CFTypeRef cf) {
  Record("CFGetTypeID");
  const Object* o = In(cf);
  return o == nullptr ? 0 : TypeIDOf(o->kind);
}

// The caller owns the returned string.
CFStringRef CFCopyDescription(CFTypeRef cf) {
  Record("CFCopyDescription");
  const Object* o = In(cf);
  return o == nullptr ? nullptr : NewString(Describe(o));
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) {
  Record("CFCopyTypeIDDescription");
  // Checked before the cast back to Kind. Within the range, id 17 less 16 is 1, the Number kind,
  // and gives "CFNumber".
  if (type < kFirstTypeID || type > TypeIDOf(Kind::Date)) return nullptr;
  return NewString(KindName(static_cast<Kind>(type - kFirstTypeID)));
}

// Shows the count for checks; 0 means that the reference is null or no longer alive.
CFIndex CFGetRetainCount(CFTypeRef cf) {
  Record("CFGetRetainCount");
  const Object* o = In(cf);
  return o == nullptr ? 0 : o->count;
}

CFHashCode CFHash(CFTypeRef cf) {
  Record("CFHash");
  const Object* o = In(cf);
  return o == nullptr ? 0 : HashOf(o);
}

// Writes to the error stream, and nothing at all for a reference that is not alive.
void CFShow(CFTypeRef cf) {
  Record("CFShow");
  const Object* o = In(cf);
  if (o == nullptr) return;
  std::fprintf(stderr, "%s\n", Describe(o).c_str());
}

// This and the type functions after it return the ids CFGetTypeID reports, so clients can test an
// object's kind by comparing the two.
CFTypeID CFArrayGetTypeID() {
  Record("CFArrayGetTypeID");
  return TypeIDOf(Kind::Array);
}
CFTypeID CFBooleanGetTypeID() {
  Record("CFBooleanGetTypeID");
  return TypeIDOf(Kind::Boolean);
}
CFTypeID CFBundleGetTypeID() {
  Record("CFBundleGetTypeID");
  return TypeIDOf(Kind::Bundle);
}
CFTypeID CFDataGetTypeID() {
  Record("CFDataGetTypeID");
  return TypeIDOf(Kind::Data);
}
CFTypeID CFDictionaryGetTypeID() {
  Record("CFDictionaryGetTypeID");
  return TypeIDOf(Kind::Dictionary);
}
CFTypeID CFNumberGetTypeID() {
  Record("CFNumberGetTypeID");
  return TypeIDOf(Kind::Number);
}
CFTypeID CFStringGetTypeID() {
  Record("CFStringGetTypeID");
  return TypeIDOf(Kind::String);
}
CFTypeID CFURLGetTypeID() {
  Record("CFURLGetTypeID");
  return TypeIDOf(Kind::URL);
}
CFTypeID CFDateGetTypeID() {
  Record("CFDateGetTypeID");
  return TypeIDOf(Kind::Date);
}

// Copies the text up to its closing zero, so the caller's buffer may go afterwards. UTF-8 is the
// one encoding accepted; another gives null.
CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  Record("CFStringCreateWithCString");
  if (text == nullptr || encoding != kCFStringEncodingUTF8) return nullptr;
  return NewString(text);
}

// The pointer leads into the string object itself: it is valid only while that object lives, and
// the caller must not free it.
const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding) {
  Record("CFStringGetCStringPtr");
  auto* s = In<StringObj>(str, Kind::String);
  if (s == nullptr || encoding != kCFStringEncodingUTF8) return nullptr;
  return s->text.c_str();
}

// A helper for C++ callers that returns a copy. It is not recorded as a platform call, and null or
// a non-string gives an empty text.
std::string CFStringText(CFStringRef str) {
  auto* s = In<StringObj>(str, Kind::String);
  return s == nullptr ? std::string() : s->text;
}

namespace {

// The callback structures are copied, so the caller's may go out of scope. A null pointer leaves
// that side without callbacks.
DictObj* NewDictionary(bool isMutable, const CFDictionaryKeyCallBacks* keyCallBacks,
                       const CFDictionaryValueCallBacks* valueCallBacks) {
  DictObj* d = Make<DictObj>();
  d->isMutable = isMutable;
  if (keyCallBacks != nullptr) {
    d->hasKeyCallBacks = true;
    d->keyCallBacks = *keyCallBacks;
  }
  if (valueCallBacks != nullptr) {
    d->hasValueCallBacks = true;
    d->valueCallBacks = *valueCallBacks;
  }
  return d;
}

// Sets one entry; the dictionary retains what it keeps and releases what it lets go.
void Set(DictObj* d, const void* key, const void* value) {
  auto retainValue = [&](const void* v) {
    if (d->hasValueCallBacks && d->valueCallBacks.retain != nullptr) d->valueCallBacks.retain(nullptr, v);
  };
  auto it = FindKey(d, key);
  if (it != d->entries.end()) {
    // The new value is retained before the old one is released. If both are the same object with a
    // single reference, the other order would free it while it is still needed.
    retainValue(value);
    if (d->hasValueCallBacks && d->valueCallBacks.release != nullptr)
      d->valueCallBacks.release(nullptr, it->second);
    // The key stored first stays in place; the equal key passed in is neither kept nor retained.
    it->second = value;
    return;
  }
  // Only a new entry takes a reference to the key.
  if (d->hasKeyCallBacks && d->keyCallBacks.retain != nullptr) d->keyCallBacks.retain(nullptr, key);
  retainValue(value);
  d->entries.emplace_back(key, value);
}

void RemoveEntry(DictObj* d, std::vector<std::pair<const void*, const void*>>::iterator it) {
  // The pair is copied out and erased before the releases, so a release callback already finds the
  // dictionary without the entry.
  auto [k, v] = *it;
  d->entries.erase(it);
  if (d->hasKeyCallBacks && d->keyCallBacks.release != nullptr) d->keyCallBacks.release(nullptr, k);
  if (d->hasValueCallBacks && d->valueCallBacks.release != nullptr) d->valueCallBacks.release(nullptr, v);
}

// A shallow copy: both dictionaries hold the same keys and values, each with references of its own
// through the same callbacks.
DictObj* CopyDictionary(const DictObj* source, bool isMutable) {
  DictObj* d = NewDictionary(isMutable, source->hasKeyCallBacks ? &source->keyCallBacks : nullptr,
                             source->hasValueCallBacks ? &source->valueCallBacks : nullptr);
  for (auto& [k, v] : source->entries) Set(d, k, v);
  return d;
}

}  // namespace

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  Record("CFDictionaryCreate");
  if (count < 0 || (count > 0 && (keys == nullptr || values == nullptr))) return nullptr;
  // All pairs are checked before the dictionary is made, so a refused call leaves nothing to undo.
  for (CFIndex i = 0; i < count; ++i)
    if (keys[i] == nullptr || values[i] == nullptr) return nullptr;
  DictObj* d = NewDictionary(false, keyCallBacks, valueCallBacks);
  // Going through Set, a repeated key keeps its last value: keys A, A with values 1, 2 give one
  // entry with 2.
  for (CFIndex i = 0; i < count; ++i) Set(d, keys[i], values[i]);
  return static_cast<CFDictionaryRef>(Out(d));
}

// The copy is immutable even when the source is mutable. The caller owns it.
CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dict) {
  Record("CFDictionaryCreateCopy");
  auto* source = In<DictObj>(dict, Kind::Dictionary);
  if (source == nullptr) return nullptr;
  return static_cast<CFDictionaryRef>(Out(CopyDictionary(source, false)));
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  Record("CFDictionaryCreateMutable");
  // The capacity is only checked for being negative; it does not limit how many entries fit.
  if (capacity < 0) return nullptr;
  DictObj* d = NewDictionary(true, keyCallBacks, valueCallBacks);
  return static_cast<CFMutableDictionaryRef>(const_cast<void*>(Out(d)));
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFDictionaryRef dict) {
  Record("CFDictionaryCreateMutableCopy");
  auto* source = In<DictObj>(dict, Kind::Dictionary);
  // A negative capacity is refused as in CFDictionaryCreateMutable, and otherwise it has no effect
  // on the copy.
  if (source == nullptr || capacity < 0) return nullptr;
  return static_cast<CFMutableDictionaryRef>(const_cast<void*>(Out(CopyDictionary(source, true))));
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) {
  Record("CFDictionaryGetValueIfPresent");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  if (d == nullptr || key == nullptr) return 0;
  auto it = FindKey(d, key);
  if (it == d->entries.end()) return 0;
  // The value is lent, not retained: a caller that keeps it beyond the dictionary's life has to
  // retain it. When the key is absent, the caller's variable is left as it was.
  if (value != nullptr) *value = it->second;
  return 1;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) {
  Record("CFDictionaryContainsKey");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  if (d == nullptr || key == nullptr) return 0;
  return FindKey(d, key) != d->entries.end() ? 1 : 0;
}

// Looks at the entries one by one and uses the value callbacks to compare, or the address when
// there are none.
Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value) {
  Record("CFDictionaryContainsValue");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  if (d == nullptr || value == nullptr) return 0;
  for (auto& entry : d->entries)
    if (ValuesEqual(d, entry.second, value)) return 1;
  return 0;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) {
  Record("CFDictionaryGetCount");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  return d == nullptr ? 0 : static_cast<CFIndex>(d->entries.size());
}

// The caller's arrays need room for CFDictionaryGetCount entries. Index i in both belongs to the
// same entry, either array may be null, and nothing is retained.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) {
  Record("CFDictionaryGetKeysAndValues");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  if (d == nullptr) return;
  for (std::size_t i = 0; i < d->entries.size(); ++i) {
    if (keys != nullptr) keys[i] = d->entries[i].first;
    if (values != nullptr) values[i] = d->entries[i].second;
  }
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) {
  Record("CFDictionaryRemoveAllValues");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  // An immutable dictionary is left as it is, without an error. A mutable one is emptied from the
  // back, so no entries have to move up.
  if (d == nullptr || !d->isMutable) return;
  while (!d->entries.empty()) RemoveEntry(d, d->entries.end() - 1);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) {
  Record("CFDictionaryRemoveValue");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  // An immutable dictionary, a null key and a key that is absent all leave the contents unchanged.
  if (d == nullptr || !d->isMutable || key == nullptr) return;
  auto it = FindKey(d, key);
  if (it != d->entries.end()) RemoveEntry(d, it);
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) {
  Record("CFDictionarySetValue");
  auto* d = In<DictObj>(dict, Kind::Dictionary);
  // Null keys and values are refused here as in CFDictionaryCreate, so a lookup that finds an
  // entry made here does not yield null.
  if (d == nullptr || !d->isMutable || key == nullptr || value == nullptr) return;
  Set(d, key, value);
}

// Replaces the default for good, until ResetCoreFoundation. An empty path takes the main bundle
// away.
void SetMainBundleLocation(const std::string& path) {
  Bundles().mainLocation = path;
  Bundles().mainLocationSet = true;
}

std::string MainBundleLocation() {
  // The default is looked up once and then kept, so later changes to the environment have no
  // effect before a reset.
  if (!Bundles().mainLocationSet) {
    Bundles().mainLocation = DefaultDataFolder();
    Bundles().mainLocationSet = true;
  }
  return Bundles().mainLocation;
}

// The bundle is lent, as with the other Get functions; the caller does not release it.
CFBundleRef CFBundleGetMainBundle() {
  Record("CFBundleGetMainBundle");
  if (!HasMainBundle()) return nullptr;
  return static_cast<CFBundleRef>(const_cast<void*>(Out(MainBundle())));
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) {
  Record("CFBundleGetBundleWithIdentifier");
  auto* s = In<StringObj>(identifier, Kind::String);
  if (s == nullptr) return nullptr;
  // The Carbon bundle is there even without a main bundle, since it does not depend on a folder.
  if (s->text == kCarbonBundleIdentifier)
    return static_cast<CFBundleRef>(const_cast<void*>(Out(CarbonBundle())));
  if (s->text == kMainBundleIdentifier && HasMainBundle())
    return static_cast<CFBundleRef>(const_cast<void*>(Out(MainBundle())));
  return nullptr;
}

namespace {
// Gives the bundle only when it has a location: null for Carbon, and null for a main bundle
// reference kept from before the location was emptied.
BundleObj* MainIfLive(CFBundleRef bundle) {
  auto* b = In<BundleObj>(bundle, Kind::Bundle);
  return (b != nullptr && !b->carbon && HasMainBundle()) ? b : nullptr;
}
}  // namespace

// A new URL at each call, owned by the caller. It is null when the location is not an absolute
// path.
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
  Record("CFBundleCopyBundleURL");
  if (MainIfLive(bundle) == nullptr) return nullptr;
  return static_cast<CFURLRef>(Out(NewFileURL(MainBundleLocation(), true)));
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
  Record("CFBundleCopyExecutableURL");
  if (MainIfLive(bundle) == nullptr) return nullptr;
  std::error_code ec;
  // On Linux this link leads to the running program's file, whatever the name or folder it was
  // started from.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  return static_cast<CFURLRef>(Out(NewFileURL(exe.string(), false)));
}

// The resources lie directly in the bundle's folder, so this is the same address as
// CFBundleCopyBundleURL gives.
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
  Record("CFBundleCopyResourcesDirectoryURL");
  if (MainIfLive(bundle) == nullptr) return nullptr;
  return static_cast<CFURLRef>(Out(NewFileURL(MainBundleLocation(), true)));
}

CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle) {
  Record("CFBundleCopyPrivateFrameworksURL");
  (void)bundle;  // the program bundles no frameworks
  return nullptr;
}

void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef name) {
  Record("CFBundleGetDataPointerForName");
  auto* b = In<BundleObj>(bundle, Kind::Bundle);
  auto* s = In<StringObj>(name, Kind::String);
  // Only the Carbon bundle has data symbols; a name outside the list below also gives null.
  if (b == nullptr || s == nullptr || !b->carbon) return nullptr;
  const std::string& n = s->text;
  const void* address = nullptr;
  if (n == "kCFTypeDictionaryKeyCallBacks") address = &kCFTypeDictionaryKeyCallBacks;
  if (n == "kCFTypeDictionaryValueCallBacks") address = &kCFTypeDictionaryValueCallBacks;
  if (n == "kCFTypeArrayCallBacks") address = &kCFTypeArrayCallBacks;
  // This is the address of the variable, not the Boolean object, so the client reads through it
  // once to get the reference.
  if (n == "kCFBooleanTrue") address = &kCFBooleanTrue;
  if (n == "kCFBooleanFalse") address = &kCFBooleanFalse;
  return const_cast<void*>(address);
}

// Lent from the bundle, so the caller does not release it.
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  Record("CFBundleGetIdentifier");
  auto* b = In<BundleObj>(bundle, Kind::Bundle);
  return b == nullptr ? nullptr : static_cast<CFStringRef>(Out(b->identifierString));
}

// The dictionary belongs to the bundle and is immutable, so the Set and Remove functions leave it
// alone.
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
  Record("CFBundleGetInfoDictionary");
  auto* b = In<BundleObj>(bundle, Kind::Bundle);
  return b == nullptr ? nullptr : static_cast<CFDictionaryRef>(Out(b->info));
}

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef text, CFURLRef base) {
  Record("CFURLCreateWithString");
  auto* s = In<StringObj>(text, Kind::String);
  if (s == nullptr) return nullptr;
  auto* b = In<URLObj>(base, Kind::URL);
  // A base that is given but is no live URL makes the call fail, rather than being ignored.
  if (base != nullptr && b == nullptr) return nullptr;
  QUrl parsed(QString::fromStdString(s->text), QUrl::StrictMode);
  // Characters that have to be percent-encoded are refused even where the parser accepts them: "a
  // b" gives null, "a%20b" passes.
  if (!parsed.isValid() || (s->text.find_first_of(" \t\r\n\"<>\\^`{|}") != std::string::npos)) return nullptr;
  // An empty text is meaningful only on a base, where it stands for the base itself.
  if (b == nullptr && parsed.isRelative() && s->text.empty()) return nullptr;
  URLObj* u = Make<URLObj>();
  u->text = s->text;
  if (b != nullptr && parsed.isRelative()) {
    RetainObject(b);
    u->base = b;
  }
  return static_cast<CFURLRef>(Out(u));
}

CFStringRef CFURLGetString(CFURLRef url) {
  Record("CFURLGetString");
  auto* u = In<URLObj>(url, Kind::URL);
  if (u == nullptr) return nullptr;
  // Made on first request and kept, so repeated calls return the same reference. It holds the text
  // as given, not resolved, and belongs to the URL.
  if (u->textString == nullptr) {
    u->textString = Make<StringObj>(u->text);
  }
  return static_cast<CFStringRef>(Out(u->textString));
}

CFStringRef CFURLCopyScheme(CFURLRef url) {
  Record("CFURLCopyScheme");
  auto* u = In<URLObj>(url, Kind::URL);
  if (u == nullptr) return nullptr;
  // Taken from the resolved URL, so a relative one reports the scheme of its base. Without any
  // scheme the result is null.
  QString scheme = Resolved(u).scheme();
  return scheme.isEmpty() ? nullptr : NewString(scheme.toStdString());
}

CFStringRef CFURLCopyNetLocation(CFURLRef url) {
  Record("CFURLCopyNetLocation");
  auto* u = In<URLObj>(url, Kind::URL);
  if (u == nullptr) return nullptr;
  QString location = Resolved(u).authority(QUrl::FullyEncoded);
  return location.isEmpty() ? nullptr : NewString(location.toStdString());
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
  Record("CFURLCopyAbsoluteURL");
  auto* u = In<URLObj>(url, Kind::URL);
  if (u == nullptr) return nullptr;
  // The result stands alone: the resolved address becomes its text and it has no base, even when
  // the source had one.
  URLObj* copy = Make<URLObj>();
  copy->text = Resolved(u).toString(QUrl::FullyEncoded).toStdString();
  return static_cast<CFURLRef>(Out(copy));
}

// The base is lent and lives at least as long as the URL that holds it.
CFURLRef CFURLGetBaseURL(CFURLRef url) {
  Record("CFURLGetBaseURL");
  auto* u = In<URLObj>(url, Kind::URL);
  return (u == nullptr || u->base == nullptr) ? nullptr : static_cast<CFURLRef>(Out(u->base));
}

Boolean CFURLCanBeDecomposed(CFURLRef url) {
  Record("CFURLCanBeDecomposed");
  auto* u = In<URLObj>(url, Kind::URL);
  if (u == nullptr) return 0;
  QUrl resolved = Resolved(u);
  if (resolved.isRelative()) return 1;
  // Decomposable URLs have a hierarchical part after the scheme ("scheme:/..." or "scheme://...").
  std::string text = resolved.toString(QUrl::FullyEncoded).toStdString();
  std::size_t colon = text.find(':');
  return (colon != std::string::npos && colon + 1 < text.size() && text[colon + 1] == '/') ? 1 : 0;
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, std::uint8_t* buffer,
                                         CFIndex maxBufLen) {
  Record("CFURLGetFileSystemRepresentation");
  auto* u = In<URLObj>(url, Kind::URL);
  if (u == nullptr || buffer == nullptr || maxBufLen <= 0) return 0;
  // Without resolving, a relative text has no file scheme and so fails the test for a local file
  // below.
  QUrl resolved = resolveAgainstBase != 0 ? Resolved(u) : QUrl(QString::fromStdString(u->text));
  if (!resolved.isLocalFile()) return 0;
  QByteArray path = resolved.toLocalFile().toUtf8();
  // The closing zero needs room too: a path of 10 bytes takes a buffer of 11. A path that does not
  // fit is refused whole, not cut short.
  if (path.size() + 1 > maxBufLen) return 0;
  std::memcpy(buffer, path.constData(), static_cast<std::size_t>(path.size()));
  buffer[path.size()] = 0;
  return 1;
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr) {
  Record("CFNumberCreate");
  // 32-bit integers and doubles are the two types supported; the pointer has to lead to a value of
  // the type named.
  if (valuePtr == nullptr || (type != kCFNumberSInt32Type && type != kCFNumberDoubleType)) return nullptr;
  NumberObj* n = Make<NumberObj>();
  n->isDouble = type == kCFNumberDoubleType;
  if (n->isDouble) {
    // Copied as bytes, so the caller's value need not be aligned.
    std::memcpy(&n->real, valuePtr, sizeof n->real);
  } else {
    std::memcpy(&n->integer, valuePtr, sizeof n->integer);
  }
  return static_cast<CFNumberRef>(Out(n));
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) {
  Record("CFNumberGetValue");
  auto* n = In<NumberObj>(number, Kind::Number);
  if (n == nullptr || valuePtr == nullptr) return 0;
  if (type == kCFNumberDoubleType) {
    double d = NumberAsDouble(n);
    std::memcpy(valuePtr, &d, sizeof d);
    return 1;
  }
  if (type == kCFNumberSInt32Type) {
    std::int32_t i = n->isDouble ? ToInt32(n->real) : n->integer;
    std::memcpy(valuePtr, &i, sizeof i);
    // The converted value is written even when it is not exact, and the result tells which: 2.5
    // writes 2 and returns 0, 2.0 writes 2 and returns 1.
    return (!n->isDouble || static_cast<double>(i) == n->real) ? 1 : 0;
  }
  return 0;
}

// The bytes are copied. A length of 0 gives an empty object and allows a null pointer.
CFDataRef CFDataCreate(CFAllocatorRef, const std::uint8_t* bytes, CFIndex length) {
  Record("CFDataCreate");
  if (length < 0 || (length > 0 && bytes == nullptr)) return nullptr;
  DataObj* d = Make<DataObj>();
  if (length > 0) d->bytes.assign(bytes, bytes + length);
  return static_cast<CFDataRef>(Out(d));
}

CFIndex CFDataGetLength(CFDataRef data) {
  Record("CFDataGetLength");
  auto* d = In<DataObj>(data, Kind::Data);
  return d == nullptr ? 0 : static_cast<CFIndex>(d->bytes.size());
}

// A reference that is no Boolean reads as false, so the result alone does not tell the two apart.
Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  Record("CFBooleanGetValue");
  auto* b = In<BooleanObj>(boolean, Kind::Boolean);
  return (b != nullptr && b->value) ? 1 : 0;
}

// The time is stored as given, without a check; Equal compares it exactly.
CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) {
  Record("CFDateCreate");
  return static_cast<CFDateRef>(Out(Make<DateObj>(at)));
}

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count,
                         const CFArrayCallBacks* callBacks) {
  Record("CFArrayCreate");
  if (count < 0 || (count > 0 && values == nullptr)) return nullptr;
  // Checked in full before the array is made, so no retains have to be taken back on failure.
  for (CFIndex i = 0; i < count; ++i)
    if (values[i] == nullptr) return nullptr;
  ArrayObj* a = Make<ArrayObj>();
  if (callBacks != nullptr) {
    a->hasCallBacks = true;
    a->callBacks = *callBacks;
  }
  for (CFIndex i = 0; i < count; ++i) {
    // Each value is retained once per position, so one that appears twice is retained twice and
    // the destructor's releases balance.
    if (a->hasCallBacks && a->callBacks.retain != nullptr) a->callBacks.retain(nullptr, values[i]);
    a->values.push_back(values[i]);
  }
  return static_cast<CFArrayRef>(Out(a));
}

// A shallow copy that takes its own references through the source's callbacks, so either array can
// be freed first.
CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array) {
  Record("CFArrayCreateCopy");
  auto* source = In<ArrayObj>(array, Kind::Array);
  if (source == nullptr) return nullptr;
  ArrayObj* a = Make<ArrayObj>();
  a->hasCallBacks = source->hasCallBacks;
  a->callBacks = source->callBacks;
  for (const void* v : source->values) {
    if (a->hasCallBacks && a->callBacks.retain != nullptr) a->callBacks.retain(nullptr, v);
    a->values.push_back(v);
  }
  return static_cast<CFArrayRef>(Out(a));
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  Record("CFArrayGetCount");
  auto* a = In<ArrayObj>(array, Kind::Array);
  return a == nullptr ? 0 : static_cast<CFIndex>(a->values.size());
}

// The value is lent. An index outside 0 to count less 1 gives null.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  Record("CFArrayGetValueAtIndex");
  auto* a = In<ArrayObj>(array, Kind::Array);
  if (a == nullptr || index < 0 || index >= static_cast<CFIndex>(a->values.size())) return nullptr;
  return a->values[static_cast<std::size_t>(index)];
}

// A copy of the counters at this moment; later calls do not change it.
CFCounters CFCount() { return Counters(); }

namespace detail {

// Makes the functions available by name under the Carbon framework. The helpers for C++ callers,
// such as CFStringText and SetMainBundleLocation, are left out.
void RegisterCoreFoundation(Registry& r) {
  const std::string lib = kCarbonFramework;
  r.Add(lib, "CFRetain", &CFRetain);
  r.Add(lib, "CFRelease", &CFRelease);
  r.Add(lib, "CFEqual", &CFEqual);
  r.Add(lib, "CFGetTypeID", &CFGetTypeID);
  r.Add(lib, "CFCopyDescription", &CFCopyDescription);
  r.Add(lib, "CFCopyTypeIDDescription", &CFCopyTypeIDDescription);
  r.Add(lib, "CFGetRetainCount", &CFGetRetainCount);
  r.Add(lib, "CFHash", &CFHash);
  r.Add(lib, "CFShow", &CFShow);
  r.Add(lib, "CFArrayGetTypeID", &CFArrayGetTypeID);
  r.Add(lib, "CFBooleanGetTypeID", &CFBooleanGetTypeID);
  r.Add(lib, "CFBundleGetTypeID", &CFBundleGetTypeID);
  r.Add(lib, "CFDataGetTypeID", &CFDataGetTypeID);
  r.Add(lib, "CFDictionaryGetTypeID", &CFDictionaryGetTypeID);
  r.Add(lib, "CFNumberGetTypeID", &CFNumberGetTypeID);
  r.Add(lib, "CFStringGetTypeID", &CFStringGetTypeID);
  r.Add(lib, "CFURLGetTypeID", &CFURLGetTypeID);
  r.Add(lib, "CFDateGetTypeID", &CFDateGetTypeID);
  r.Add(lib, "CFStringCreateWithCString", &CFStringCreateWithCString);
  r.Add(lib, "CFStringGetCStringPtr", &CFStringGetCStringPtr);
  r.Add(lib, "CFDictionaryCreate", &CFDictionaryCreate);
  r.Add(lib, "CFDictionaryCreateCopy", &CFDictionaryCreateCopy);
  r.Add(lib, "CFDictionaryCreateMutable", &CFDictionaryCreateMutable);
  r.Add(lib, "CFDictionaryCreateMutableCopy", &CFDictionaryCreateMutableCopy);
  r.Add(lib, "CFDictionaryGetValueIfPresent", &CFDictionaryGetValueIfPresent);
  r.Add(lib, "CFDictionaryContainsKey", &CFDictionaryContainsKey);
  r.Add(lib, "CFDictionaryContainsValue", &CFDictionaryContainsValue);
  r.Add(lib, "CFDictionaryGetCount", &CFDictionaryGetCount);
  r.Add(lib, "CFDictionaryGetKeysAndValues", &CFDictionaryGetKeysAndValues);
  r.Add(lib, "CFDictionaryRemoveAllValues", &CFDictionaryRemoveAllValues);
  r.Add(lib, "CFDictionaryRemoveValue", &CFDictionaryRemoveValue);
  r.Add(lib, "CFDictionarySetValue", &CFDictionarySetValue);
  r.Add(lib, "CFBundleGetMainBundle", &CFBundleGetMainBundle);
  r.Add(lib, "CFBundleGetBundleWithIdentifier", &CFBundleGetBundleWithIdentifier);
  r.Add(lib, "CFBundleCopyBundleURL", &CFBundleCopyBundleURL);
  r.Add(lib, "CFBundleCopyExecutableURL", &CFBundleCopyExecutableURL);
  r.Add(lib, "CFBundleCopyResourcesDirectoryURL", &CFBundleCopyResourcesDirectoryURL);
  r.Add(lib, "CFBundleCopyPrivateFrameworksURL", &CFBundleCopyPrivateFrameworksURL);
  r.Add(lib, "CFBundleGetDataPointerForName", &CFBundleGetDataPointerForName);
  r.Add(lib, "CFBundleGetIdentifier", &CFBundleGetIdentifier);
  r.Add(lib, "CFBundleGetInfoDictionary", &CFBundleGetInfoDictionary);
  r.Add(lib, "CFURLCreateWithString", &CFURLCreateWithString);
  r.Add(lib, "CFURLGetString", &CFURLGetString);
  r.Add(lib, "CFURLCopyScheme", &CFURLCopyScheme);
  r.Add(lib, "CFURLCopyNetLocation", &CFURLCopyNetLocation);
  r.Add(lib, "CFURLCopyAbsoluteURL", &CFURLCopyAbsoluteURL);
  r.Add(lib, "CFURLGetBaseURL", &CFURLGetBaseURL);
  r.Add(lib, "CFURLCanBeDecomposed", &CFURLCanBeDecomposed);
  r.Add(lib, "CFURLGetFileSystemRepresentation", &CFURLGetFileSystemRepresentation);
  r.Add(lib, "CFNumberCreate", &CFNumberCreate);
  r.Add(lib, "CFNumberGetValue", &CFNumberGetValue);
  r.Add(lib, "CFDataCreate", &CFDataCreate);
  r.Add(lib, "CFDataGetLength", &CFDataGetLength);
  r.Add(lib, "CFBooleanGetValue", &CFBooleanGetValue);
  r.Add(lib, "CFDateCreate", &CFDateCreate);
  r.Add(lib, "CFArrayCreate", &CFArrayCreate);
  r.Add(lib, "CFArrayCreateCopy", &CFArrayCreateCopy);
  r.Add(lib, "CFArrayGetCount", &CFArrayGetCount);
  r.Add(lib, "CFArrayGetValueAtIndex", &CFArrayGetValueAtIndex);
}

// Only the bundle location is forgotten, and the next question works out the default again. Live
// objects and counters stay as they are, since clients may still hold references.
void ResetCoreFoundation() { Bundles() = BundleState{}; }

}  // namespace detail
}  // namespace os
