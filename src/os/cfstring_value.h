// The framework's value type for a Core Foundation string: it holds one reference of its own.
#pragma once

#include <string>
#include <utility>

#include "os/corefoundation.h"

namespace os {

// Holds one reference to a CF string (or none): taken when assigned, given back when dropped.
// Text converts to it and back with every character kept (UTF-8).
class CFStringValue {
 public:
  CFStringValue() = default;
  // A new string made from the text; the value owns it.
  explicit CFStringValue(const std::string& text)
      : ref_(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8)) {}
  // Takes over a reference the caller owns (from a Create or Copy function).
  static CFStringValue Adopt(CFStringRef ref) {
    CFStringValue v;
    v.ref_ = ref;
    return v;
  }
  CFStringValue(const CFStringValue& other) : ref_(other.ref_) {
    if (ref_ != nullptr) CFRetain(ref_);
  }
  CFStringValue(CFStringValue&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  CFStringValue& operator=(CFStringValue other) noexcept {
    std::swap(ref_, other.ref_);
    return *this;
  }
  ~CFStringValue() {
    if (ref_ != nullptr) CFRelease(ref_);
  }

  CFStringRef Get() const { return ref_; }
  std::string Text() const { return CFStringText(ref_); }

 private:
  CFStringRef ref_ = nullptr;
};

}  // namespace os
