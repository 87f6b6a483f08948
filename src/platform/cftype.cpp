// The base wrapper, the factory NewObject and the string wrapper.
#include "platform/cftype.h"

#include "platform/cfcollections.h"
#include "platform/cfvalues.h"

namespace zw {

// Holds one Core Foundation reference per wrapper and gives it back on destruction, so whatever
// goes into ref_ must already be owned. Results of Copy and Create calls are adopted as they are;
// borrowed ones need a Retain, which is what NewObject adds when it picks the wrapper class by
// type ID. An empty wrapper answers queries with zero or empty text and makes no platform call.
// CFString converts between text, platform strings and wrappers under the same ownership rule.
CFType::~CFType() {
  if (ref_ == nullptr) return;
  try {
    CFFunction<os::CFRelease>("CFRelease")(ref_);
  } catch (...) {
    // A destructor cannot raise; without CFRelease the reference stays taken.
  }
  ref_ = nullptr;
}

bool CFType::Equals(const CFTypePtr& other) const {
  // Nil and an empty wrapper count as equal.
  if (!other) return CountsAsNil(this);
  // Equality needs two objects: an empty side is equal only to another empty side.
  if (ref_ == nullptr || other->Ref() == nullptr) return ref_ == other->Ref();
  // Compares by content, so two separate strings with the same text are equal, although
  // Operator_Compare tells them apart.
  return CFFunction<os::CFEqual>("CFEqual")(ref_, other->Ref()) != 0;
}

std::uint32_t CFType::TypeID() const {
  if (CountsAsNil(this)) return 0;
  return static_cast<std::uint32_t>(CFFunction<os::CFGetTypeID>("CFGetTypeID")(ref_));
}

std::string CFType::Description() const {
  if (CountsAsNil(this)) return {};
  // The copied description is owned here; adopting it lets the local release it on return.
  os::CFStringValue copy =
      os::CFStringValue::Adopt(CFFunction<os::CFCopyDescription>("CFCopyDescription")(ref_));
  return copy.Text();
}

std::string CFType::TypeDescription() const {
  if (CountsAsNil(this)) return {};
  const std::uint32_t type = TypeID();
  os::CFStringValue copy =
      os::CFStringValue::Adopt(CFFunction<os::CFCopyTypeIDDescription>("CFCopyTypeIDDescription")(type));
  return copy.Text();
}

std::int32_t CFType::RefCount() const {
  if (CountsAsNil(this)) return 0;
  return static_cast<std::int32_t>(CFFunction<os::CFGetRetainCount>("CFGetRetainCount")(ref_));
}

std::uint32_t CFType::Hash() const {
  if (CountsAsNil(this)) return 0;
  return static_cast<std::uint32_t>(CFFunction<os::CFHash>("CFHash")(ref_));
}

void CFType::Show() const {
  if (CountsAsNil(this)) return;
  CFFunction<os::CFShow>("CFShow")(ref_);
}

void CFType::Retain() {
  if (CountsAsNil(this)) return;
  CFFunction<os::CFRetain>("CFRetain")(ref_);
}

// Gives up one reference but leaves ref_ set, and the destructor still releases once more. Call it
// only to undo an earlier Retain.
void CFType::Release() {
  if (CountsAsNil(this)) return;
  CFFunction<os::CFRelease>("CFRelease")(ref_);
}

// Orders by address, not by content. Nil and empty count as address 0, so they sort below any real
// object.
std::int32_t CFType::Operator_Compare(const CFTypePtr& other) const {
  const auto mine = reinterpret_cast<std::uintptr_t>(ref_);
  if (other && other->Ref() != nullptr)
    return CompareRefs(mine, reinterpret_cast<std::uintptr_t>(other->Ref()));
  return CompareRefs(mine, 0);
}

CFTypePtr CFType::NewObject(os::CFTypeRef ref) {
  if (ref == nullptr) return nullptr;
  const auto type = static_cast<std::uint32_t>(CFFunction<os::CFGetTypeID>("CFGetTypeID")(ref));
  auto retained = [](auto wrapper) -> CFTypePtr {
    wrapper->Retain();
    return wrapper;
  };
  if (type == CFArray::ClassID()) return retained(AdoptCF<CFArray>(ref));
  if (type == CFBoolean::ClassID()) {
    std::shared_ptr<CFBoolean> shared = CFBoolean::GetTrue();
    // With no shared true constant to compare against, the value itself decides.
    if (shared->Ref() == nullptr)
      return CFFunction<os::CFBooleanGetValue>("CFBooleanGetValue")(static_cast<os::CFBooleanRef>(ref)) != 0
                 ? shared
                 : CFBoolean::GetFalse();
    // Core Foundation has just two boolean objects, so comparing addresses is enough: anything but
    // the true constant is false.
    return ref == shared->Ref() ? shared : CFBoolean::GetFalse();
  }
  if (type == CFBundle::ClassID()) return retained(AdoptCF<CFBundle>(ref));
  if (type == CFData::ClassID()) return retained(AdoptCF<CFData>(ref));
  // Mutable and immutable dictionaries share one type ID, so a mutable one also comes back as a
  // plain CFDictionary.
  if (type == CFDictionary::ClassID()) return retained(AdoptCF<CFDictionary>(ref));
  if (type == CFNumber::ClassID()) return retained(AdoptCF<CFNumber>(ref));
  if (type == CFString::ClassID()) return retained(AdoptCF<CFString>(ref));
  if (type == CFURL::ClassID()) return retained(AdoptCF<CFURL>(ref));
  return nullptr;
}

std::shared_ptr<CFString> CFString::FromCFStringRef(const os::CFStringValue& str) {
  auto wrapper = std::make_shared<CFString>(kCFEmpty);
  // A null string leaves the wrapper empty: there is nothing to retain.
  if (str.Get() == nullptr) return wrapper;
  // CFRetain returns its argument. The wrapper gets its own reference while str keeps the one it
  // holds.
  wrapper->Operator_Convert(CFFunction<os::CFRetain>("CFRetain")(str.Get()));
  return wrapper;
}

std::shared_ptr<CFString> CFString::FromText(const std::string& text) {
  return FromCFStringRef(os::CFStringValue(text));
}

os::CFStringValue CFString::ToCFStringRef() const {
  if (Ref() == nullptr) return os::CFStringValue(std::string());
  // The retain pays for the reference that the adopted value will release, so this wrapper's own
  // stays intact.
  return os::CFStringValue::Adopt(static_cast<os::CFStringRef>(CFFunction<os::CFRetain>("CFRetain")(Ref())));
}

std::uint32_t CFString::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFStringGetTypeID>("CFStringGetTypeID")());
}

}  // namespace zw
