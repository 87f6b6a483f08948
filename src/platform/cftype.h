// Wrappers over Core Foundation objects: the base CFType, the CFPropertyList marker and CFString.
// Each wrapper holds one reference and reaches every CF function by name at the moment of the call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/base/array.h"
#include "framework/base/runtime.h"
#include "os/cfstring_value.h"
#include "os/corefoundation.h"
#include "os/registry.h"

namespace zw {

// Looks the CF function F up by `name` in "Carbon.framework", raising the function-not-found
// exception when it is missing. Nothing is cached.
template <auto& F>
auto* CFFunction(const char* name) {
  return os::Lookup<std::remove_reference_t<decltype(F)>>(os::kCarbonFramework, name);
}

// Makes a wrapper that holds no reference (no constructor work, no platform call).
struct CFEmpty {};
inline constexpr CFEmpty kCFEmpty{};

class CFType;
using CFTypePtr = std::shared_ptr<CFType>;

// Marks the wrappers of the property-list types; its one operation gives the reference.
class CFPropertyList {
 public:
  virtual ~CFPropertyList() = default;
  virtual os::CFTypeRef Ref() const = 0;
};

// The base wrapper: holds one Core Foundation reference in Ref (null while empty) and gives it
// back when destroyed. A wrapper counts as nil when it is nil or its Ref is null.
class CFType {
 public:
  CFType() = default;
  explicit CFType(CFEmpty) {}
  virtual ~CFType();
  CFType(const CFType&) = delete;
  CFType& operator=(const CFType&) = delete;

  // Adopts ref: stores it unchanged, without a retain.
  void Operator_Convert(os::CFTypeRef ref) { ref_ = ref; }
  // Core Foundation equality; with nil, whether this wrapper counts as nil.
  virtual bool Equals(const CFTypePtr& other) const;
  virtual std::uint32_t TypeID() const;
  virtual std::string Description() const;
  virtual std::string TypeDescription() const;
  virtual std::int32_t RefCount() const;
  virtual std::uint32_t Hash() const;
  // The reference (the conversion to a pointer).
  virtual os::CFTypeRef Ref() const { return ref_; }
  virtual void Show() const;
  // Takes one reference more; it is the caller's to give back with Release.
  virtual void Retain();
  // Gives one reference back; Ref keeps its value.
  virtual void Release();
  // Orders two wrappers by their references: 0 when both hold the same one, or when other
  // counts as nil and this one is empty; with nil, 0 exactly when this one is empty.
  virtual std::int32_t Operator_Compare(const CFTypePtr& other) const;

  // The full-width comparison of two references behind Operator_Compare: -1, 0 or 1.
  static std::int32_t CompareRefs(std::uintptr_t a, std::uintptr_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
  // Wraps ref in the wrapper class of its type (retaining it), the shared wrapper of a
  // Boolean, or nil for null and for types outside the family.
  static CFTypePtr NewObject(os::CFTypeRef ref);

 private:
  os::CFTypeRef ref_ = nullptr;
};

// True when the wrapper is nil or holds no reference.
inline bool CountsAsNil(const CFType* w) { return w == nullptr || w->Operator_Compare(nullptr) == 0; }
inline bool CountsAsNil(const CFTypePtr& w) { return CountsAsNil(w.get()); }

// A new wrapper of class T converted from ref (adopted; no constructor work).
template <class T>
std::shared_ptr<T> AdoptCF(os::CFTypeRef ref) {
  auto w = std::make_shared<T>(kCFEmpty);
  w->Operator_Convert(ref);
  return w;
}

// A CF string.
class CFString : public CFType, public CFPropertyList {
 public:
  CFString() = default;
  explicit CFString(CFEmpty) {}
  // The conversion from a CFStringRef: the wrapper takes a reference of its own.
  static std::shared_ptr<CFString> FromCFStringRef(const os::CFStringValue& str);
  // A wrapper made from text; it holds the only reference the program keeps.
  static std::shared_ptr<CFString> FromText(const std::string& text);
  // The conversion to a CFStringRef (which holds its own reference); an empty string when empty.
  os::CFStringValue ToCFStringRef() const;
  os::CFTypeRef Ref() const override { return CFType::Ref(); }
  static std::uint32_t ClassID();
};

}  // namespace zw
