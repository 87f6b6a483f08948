// Dictionaries, bundles and arrays of Core Foundation objects.
#include "platform/cfcollections.h"

#include "platform/cfvalues.h"

namespace zw {
namespace {

// The reference an operation passes on for a key or value wrapper (nil raises).
os::CFTypeRef RefOf(const CFTypePtr& w) { return fw::Deref(w).Ref(); }

// A URL wrapper adopting a copied URL, or nil when the platform gave none.
std::shared_ptr<CFURL> AdoptedURL(os::CFURLRef ref) {
  // The callers pass results of Copy functions, which already carry a reference for the caller.
  // Adopting takes that one over, so a Retain here would leak the URL.
  auto url = AdoptCF<CFURL>(ref);
  return CountsAsNil(url) ? nullptr : url;
}

os::CFBundleRef BundleRef(const CFType& w) {
  return static_cast<os::CFBundleRef>(const_cast<void*>(w.Ref()));
}
os::CFDictionaryRef DictRef(const CFType& w) { return static_cast<os::CFDictionaryRef>(w.Ref()); }
// The cast only changes the type. Core Foundation must have created the object as mutable for the
// calls that change it to be valid.
os::CFMutableDictionaryRef MutableRef(const CFType& w) {
  return static_cast<os::CFMutableDictionaryRef>(const_cast<void*>(w.Ref()));
}

}  // namespace

// The callback structures are exported data symbols, so they are looked up by name in the loaded
// bundle. A null result is passed on to the create call, where null callbacks mean that entries
// are neither retained nor compared by content.
const void* CFDictionary::DefaultCallbacks(const std::string& name) {
  if (name.empty()) return nullptr;
  std::shared_ptr<CFBundle> carbon = CFBundle::NewCFBundle(os::kCarbonBundleIdentifier);
  if (CountsAsNil(carbon)) return nullptr;
  return carbon->DataPointer(name);
}

CFDictionary::CFDictionary(const fw::Array<CFTypePtr>& keys, const fw::Array<CFTypePtr>& values) {
  if (keys.Ubound() != values.Ubound()) return;
  auto keyCallBacks =
      static_cast<const os::CFDictionaryKeyCallBacks*>(DefaultCallbacks("kCFTypeDictionaryKeyCallBacks"));
  auto valueCallBacks =
      static_cast<const os::CFDictionaryValueCallBacks*>(DefaultCallbacks("kCFTypeDictionaryValueCallBacks"));
  // An upper bound of -1 means no elements. The wrapper then holds a real dictionary with no
  // entries, unlike the length mismatch above, which leaves it without any reference.
  if (keys.Ubound() == -1) {
    Operator_Convert(CFFunction<os::CFDictionaryCreate>("CFDictionaryCreate")(nullptr, nullptr, nullptr, 0,
                                                                              keyCallBacks, valueCallBacks));
    return;
  }
  // Ubound is the last index, so an upper bound of 2 gives three entries.
  const std::size_t n = static_cast<std::size_t>(keys.Ubound()) + 1;
  std::vector<const void*> keyBlock(n, nullptr);  // one pointer-sized slot per entry
  std::vector<const void*> valueBlock(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    // The slots borrow the references; the wrappers in keys and values keep the objects alive
    // until the create call has taken them. A nil element raises here, before a dictionary exists
    // that would need releasing.
    keyBlock[i] = RefOf(keys(static_cast<std::int32_t>(i)));
    valueBlock[i] = RefOf(values(static_cast<std::int32_t>(i)));
  }
  // A Create result belongs to the caller. Operator_Convert stores it without another retain, and
  // the wrapper's destructor gives it back.
  Operator_Convert(CFFunction<os::CFDictionaryCreate>("CFDictionaryCreate")(
      nullptr, keyBlock.data(), valueBlock.data(), static_cast<os::CFIndex>(n), keyCallBacks,
      valueCallBacks));
}

CFDictionary::CFDictionary(const std::shared_ptr<CFDictionary>& other) {
  if (CountsAsNil(other)) return;
  Operator_Convert(
      CFFunction<os::CFDictionaryCreateCopy>("CFDictionaryCreateCopy")(nullptr, DictRef(*other)));
}

CFTypePtr CFDictionary::Value(const CFTypePtr& key) const {
  if (CountsAsNil(this) || !key) return nullptr;
  const void* value = nullptr;
  // A missing key and a stored null both come back as nil, so callers that must know whether the
  // key is there use HasKey.
  if (CFFunction<os::CFDictionaryGetValueIfPresent>("CFDictionaryGetValueIfPresent")(
          DictRef(*this), key->Ref(), &value) == 0 ||
      value == nullptr)
    return nullptr;
  auto wrapper = AdoptCF<CFType>(value);
  // The dictionary still owns the value it returned. The extra reference balances the release in
  // the wrapper's destructor and lets the wrapper outlive the dictionary.
  wrapper->Retain();
  return wrapper;
}

bool CFDictionary::HasKey(const CFTypePtr& key) const {
  if (CountsAsNil(this) || !key) return false;
  return CFFunction<os::CFDictionaryContainsKey>("CFDictionaryContainsKey")(DictRef(*this), key->Ref()) != 0;
}

std::optional<fw::Array<CFTypePtr>> CFDictionary::Keys() const {
  if (CountsAsNil(this)) return std::nullopt;
  fw::Array<CFTypePtr> result;
  const std::int32_t n = Count();
  // An empty dictionary gives an array without elements; nullopt is kept for a wrapper that holds
  // no dictionary.
  if (n <= 0) return result;
  std::vector<const void*> keyBlock(static_cast<std::size_t>(n), nullptr);  // Count pointer-sized slots
  // The null argument tells the call to skip the values.
  CFFunction<os::CFDictionaryGetKeysAndValues>("CFDictionaryGetKeysAndValues")(DictRef(*this),
                                                                               keyBlock.data(), nullptr);
  // NewObject retains each key for its wrapper. It gives nil for a class it does not know, so the
  // array has one element per key but an element can be nil.
  for (const void* key : keyBlock) result.Append(CFType::NewObject(key));
  return result;
}

bool CFDictionary::HasValue(const CFTypePtr& value) const {
  if (CountsAsNil(this) || !value) return false;
  return CFFunction<os::CFDictionaryContainsValue>("CFDictionaryContainsValue")(DictRef(*this),
                                                                                value->Ref()) != 0;
}

std::int32_t CFDictionary::Count() const {
  if (CountsAsNil(this)) return 0;
  return static_cast<std::int32_t>(
      CFFunction<os::CFDictionaryGetCount>("CFDictionaryGetCount")(DictRef(*this)));
}

// Type IDs are handed out at run time, so the ID is asked for instead of being a constant.
// NewObject compares against it to choose the wrapper class.
std::uint32_t CFDictionary::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFDictionaryGetTypeID>("CFDictionaryGetTypeID")());
}

// The base starts without a reference, so the one created below is the only one to release.
CFMutableDictionary::CFMutableDictionary() : CFDictionary(kCFEmpty) {
  auto* create = CFFunction<os::CFDictionaryCreateMutable>("CFDictionaryCreateMutable");
  auto keyCallBacks =
      static_cast<const os::CFDictionaryKeyCallBacks*>(DefaultCallbacks("kCFTypeDictionaryKeyCallBacks"));
  auto valueCallBacks =
      static_cast<const os::CFDictionaryValueCallBacks*>(DefaultCallbacks("kCFTypeDictionaryValueCallBacks"));
  // Capacity 0 means the dictionary may grow without a fixed limit.
  Operator_Convert(create(nullptr, 0, keyCallBacks, valueCallBacks));
}

CFMutableDictionary::CFMutableDictionary(const std::shared_ptr<CFDictionary>& other)
    : CFDictionary(kCFEmpty) {
  if (CountsAsNil(other)) return;
  // The copy takes its callbacks from the source dictionary, so none are looked up here. Keys and
  // values are shared with the source, not duplicated.
  Operator_Convert(CFFunction<os::CFDictionaryCreateMutableCopy>("CFDictionaryCreateMutableCopy")(
      nullptr, 0, DictRef(*other)));
}

void CFMutableDictionary::Clear() {
  if (CountsAsNil(this)) return;
  CFFunction<os::CFDictionaryRemoveAllValues>("CFDictionaryRemoveAllValues")(MutableRef(*this));
}

void CFMutableDictionary::Remove(const CFTypePtr& key) {
  if (CountsAsNil(this) || !key) return;
  // Removing a key that is not present does nothing.
  CFFunction<os::CFDictionaryRemoveValue>("CFDictionaryRemoveValue")(MutableRef(*this), key->Ref());
}

void CFMutableDictionary::SetValue(const CFTypePtr& key, const CFTypePtr& value) {
  if (CountsAsNil(this) || !key || !value) return;
  // Adds the entry or replaces the value already stored under an equal key.
  CFFunction<os::CFDictionarySetValue>("CFDictionarySetValue")(MutableRef(*this), key->Ref(), value->Ref());
}

CFBundle::CFBundle() {
  os::CFBundleRef main = CFFunction<os::CFBundleGetMainBundle>("CFBundleGetMainBundle")();
  if (main == nullptr) return;
  Operator_Convert(main);
  // The main bundle comes from a Get function and is only borrowed. Without this retain, the
  // destructor would release a reference that the wrapper never owned.
  Retain();
}

std::shared_ptr<CFURL> CFBundle::ExecutableFile() const {
  if (CountsAsNil(this)) return nullptr;
  return AdoptedURL(CFFunction<os::CFBundleCopyExecutableURL>("CFBundleCopyExecutableURL")(BundleRef(*this)));
}

std::shared_ptr<CFURL> CFBundle::Resource(const std::string&, const std::string&, const std::string&) const {
  return nullptr;
}

std::shared_ptr<CFURL> CFBundle::ResourcesDirectory() const {
  if (CountsAsNil(this)) return nullptr;
  return AdoptedURL(CFFunction<os::CFBundleCopyResourcesDirectoryURL>("CFBundleCopyResourcesDirectoryURL")(
      BundleRef(*this)));
}

void* CFBundle::DataPointer(const std::string& name) const {
  if (CountsAsNil(this)) return nullptr;
  auto* get = CFFunction<os::CFBundleGetDataPointerForName>("CFBundleGetDataPointerForName");
  // The temporary string must outlive the lookup, so it is a named local and not built inside a
  // nested expression.
  os::CFStringValue temporary(name);
  // The address points into the bundle's loaded image: the caller must not free it, and it is
  // valid only while that code stays loaded.
  return get(BundleRef(*this), temporary.Get());
}

std::string CFBundle::Identifier() const {
  if (CountsAsNil(this)) return {};
  return os::CFStringText(CFFunction<os::CFBundleGetIdentifier>("CFBundleGetIdentifier")(BundleRef(*this)));
}

std::shared_ptr<CFURL> CFBundle::URL() const {
  if (CountsAsNil(this)) return nullptr;
  return AdoptedURL(CFFunction<os::CFBundleCopyBundleURL>("CFBundleCopyBundleURL")(BundleRef(*this)));
}

std::shared_ptr<CFDictionary> CFBundle::InfoDictionary() const {
  if (CountsAsNil(this)) return nullptr;
  auto info = AdoptCF<CFDictionary>(
      CFFunction<os::CFBundleGetInfoDictionary>("CFBundleGetInfoDictionary")(BundleRef(*this)));
  // The info dictionary belongs to the bundle, so the adopting wrapper needs a reference of its
  // own, as in NewCFBundle.
  info->Retain();
  return info;
}

CFTypePtr CFBundle::InfoDictionaryValue(const std::shared_ptr<CFBundle>&, const std::string&) const {
  return nullptr;
}

std::shared_ptr<CFURL> CFBundle::FrameworksDirectory() const {
  if (CountsAsNil(this)) return nullptr;
  return AdoptedURL(
      CFFunction<os::CFBundleCopyPrivateFrameworksURL>("CFBundleCopyPrivateFrameworksURL")(BundleRef(*this)));
}

std::shared_ptr<CFBundle> CFBundle::NewCFBundle(const std::string& identifier) {
  // The search covers bundles already known to this process and does not look on disk, so a
  // framework that has not been loaded gives nil.
  auto* get = CFFunction<os::CFBundleGetBundleWithIdentifier>("CFBundleGetBundleWithIdentifier");
  os::CFBundleRef ref = nullptr;
  {
    os::CFStringValue temporary(identifier);
    ref = get(temporary.Get());
  }
  if (ref == nullptr) return nullptr;
  auto bundle = AdoptCF<CFBundle>(ref);
  // Balances the destructor's release, since a Get function passes no ownership to the caller.
  bundle->Retain();
  return bundle;
}

std::uint32_t CFBundle::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFBundleGetTypeID>("CFBundleGetTypeID")());
}

const void* CFArray::DefaultCallbacks() {
  std::shared_ptr<CFBundle> carbon = CFBundle::NewCFBundle(os::kCarbonBundleIdentifier);
  if (CountsAsNil(carbon)) return nullptr;
  return carbon->DataPointer("kCFTypeArrayCallBacks");
}

std::optional<std::vector<const void*>> CFArray::GetValuesAsCArray(const fw::Array<CFTypePtr>& values) {
  // No block is needed for an empty array; the constructor reads nullopt as a count of zero.
  if (values.Ubound() == -1) return std::nullopt;
  // One slot of the platform's pointer size per element.
  std::vector<const void*> block(static_cast<std::size_t>(values.Ubound()) + 1, nullptr);
  for (std::int32_t i = 0; i <= values.Ubound(); ++i) {
    // An element that counts as nil cannot be held: the array retains every element.
    if (CountsAsNil(values(i))) throw fw::NilObjectException("nil element in a CFArray");
    // Borrowed: the pointers stay valid only as long as the wrappers in values do, so the block
    // must be used before those go away.
    block[static_cast<std::size_t>(i)] = values(i)->Ref();
  }
  return block;
}

CFArray::CFArray(const fw::Array<CFTypePtr>& values) {
  auto* create = CFFunction<os::CFArrayCreate>("CFArrayCreate");
  // The elements are checked before anything is created, so a nil element raises without leaving
  // an array behind.
  std::optional<std::vector<const void*>> list = GetValuesAsCArray(values);
  auto callBacks = static_cast<const os::CFArrayCallBacks*>(DefaultCallbacks());
  if (!list) {
    // The wrapper holds a real array of no elements here, so it can still be passed to calls that
    // need one.
    Operator_Convert(create(nullptr, nullptr, 0, callBacks));
    return;
  }
  Operator_Convert(create(nullptr, list->data(), static_cast<os::CFIndex>(list->size()), callBacks));
}

std::shared_ptr<CFArray> CFArray::Clone() const {
  if (CountsAsNil(this)) return std::make_shared<CFArray>(kCFEmpty);
  // The Create result is adopted as it is; the copy shares its elements with this array.
  return AdoptCF<CFArray>(
      CFFunction<os::CFArrayCreateCopy>("CFArrayCreateCopy")(nullptr, static_cast<os::CFArrayRef>(Ref())));
}

CFTypePtr CFArray::Value(std::int32_t index) const {
  // Count is 0 for an empty wrapper, so even index 0 fails, being greater than -1, and the call
  // below is never made with a null array.
  if (index < 0 || index > Count() - 1)
    throw fw::OutOfBoundsException("CFArray index " + std::to_string(index));
  // The element is borrowed from the array and NewObject retains it. An element of a class
  // NewObject does not know comes back as nil.
  return CFType::NewObject(CFFunction<os::CFArrayGetValueAtIndex>("CFArrayGetValueAtIndex")(
      static_cast<os::CFArrayRef>(Ref()), index));
}

std::int32_t CFArray::Count() const {
  if (CountsAsNil(this)) return 0;
  return static_cast<std::int32_t>(
      CFFunction<os::CFArrayGetCount>("CFArrayGetCount")(static_cast<os::CFArrayRef>(Ref())));
}

std::uint32_t CFArray::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFArrayGetTypeID>("CFArrayGetTypeID")());
}

}  // namespace zw
