// Wrappers over Core Foundation dictionaries, bundles and arrays.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cftype.h"

namespace zw {

class CFURL;
class CFDictionary;

// An immutable dictionary of CF objects, made with the CF-type callbacks.
class CFDictionary : public CFType, public CFPropertyList {
 public:
  CFDictionary() = default;
  explicit CFDictionary(CFEmpty) {}
  // A dictionary of keys(i) -> values(i); arrays of different lengths leave the wrapper empty.
  CFDictionary(const fw::Array<CFTypePtr>& keys, const fw::Array<CFTypePtr>& values);
  // A copy of other; nil or empty other leaves the wrapper empty.
  explicit CFDictionary(const std::shared_ptr<CFDictionary>& other);

  // The value for key as a plain CFType (retained), or nil.
  virtual CFTypePtr Value(const CFTypePtr& key) const;
  virtual bool HasKey(const CFTypePtr& key) const;
  // The keys as wrappers of their classes; none (nullopt) when the wrapper is empty.
  virtual std::optional<fw::Array<CFTypePtr>> Keys() const;
  virtual bool HasValue(const CFTypePtr& value) const;
  std::int32_t Count() const;
  os::CFTypeRef Ref() const override { return CFType::Ref(); }
  static std::uint32_t ClassID();

 protected:
  // The address of a dictionary callback structure of the Carbon framework, or null.
  static const void* DefaultCallbacks(const std::string& name);
};

// A mutable dictionary.
class CFMutableDictionary : public CFDictionary {
 public:
  // A new empty mutable dictionary with the CF-type callbacks.
  CFMutableDictionary();
  explicit CFMutableDictionary(CFEmpty) : CFDictionary(kCFEmpty) {}
  // An immutable dictionary, as the inherited constructor makes.
  CFMutableDictionary(const fw::Array<CFTypePtr>& keys, const fw::Array<CFTypePtr>& values)
      : CFDictionary(keys, values) {}
  // A mutable copy of other; nil or empty other leaves the wrapper empty.
  explicit CFMutableDictionary(const std::shared_ptr<CFDictionary>& other);

  virtual void Clear();
  virtual void Remove(const CFTypePtr& key);
  // The assignment form of Value: sets key -> value; nothing for an empty wrapper, nil key or value.
  virtual void SetValue(const CFTypePtr& key, const CFTypePtr& value);
};

// A bundle: the application's main bundle or a framework's bundle.
class CFBundle : public CFType {
 public:
  // The main bundle, retained; empty when there is none.
  CFBundle();
  explicit CFBundle(CFEmpty) {}

  virtual std::shared_ptr<CFURL> ExecutableFile() const;
  virtual std::shared_ptr<CFURL> Resource(const std::string& name, const std::string& type,
                                          const std::string& subfolder) const;
  virtual std::shared_ptr<CFURL> ResourcesDirectory() const;
  // The address of the bundle's data symbol `name`, or null.
  virtual void* DataPointer(const std::string& name) const;
  virtual std::string Identifier() const;
  virtual std::shared_ptr<CFURL> URL() const;
  virtual std::shared_ptr<CFDictionary> InfoDictionary() const;
  virtual CFTypePtr InfoDictionaryValue(const std::shared_ptr<CFBundle>& bundle,
                                        const std::string& key) const;
  virtual std::shared_ptr<CFURL> FrameworksDirectory() const;

  // The bundle with this identifier, retained, or nil.
  static std::shared_ptr<CFBundle> NewCFBundle(const std::string& identifier);
  static std::uint32_t ClassID();
};

// An array of CF objects, made with the CF-type callbacks.
class CFArray : public CFType, public CFPropertyList {
 public:
  CFArray() = default;
  explicit CFArray(CFEmpty) {}
  explicit CFArray(const fw::Array<CFTypePtr>& values);

  // A new wrapper of a copy (empty when there is nothing to copy).
  virtual std::shared_ptr<CFArray> Clone() const;
  // The element at index as a wrapper of its class; OutOfBoundsException outside 0..Count-1.
  virtual CFTypePtr Value(std::int32_t index) const;
  std::int32_t Count() const;
  os::CFTypeRef Ref() const override { return CFType::Ref(); }
  static std::uint32_t ClassID();

 private:
  static const void* DefaultCallbacks();
  // The elements' references, one pointer-sized slot each; none for an empty array.
  static std::optional<std::vector<const void*>> GetValuesAsCArray(const fw::Array<CFTypePtr>& values);
};

}  // namespace zw
