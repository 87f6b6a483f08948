// Wrappers over Core Foundation numbers, URLs, data and Booleans.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/files.h"
#include "platform/cftype.h"

namespace zw {

// A block of bytes handed to CFData (nil is nullptr).
using MemoryBlock = std::vector<std::uint8_t>;

// A CF number, made and read as a signed 32-bit integer or a double.
class CFNumber : public CFType, public CFPropertyList {
 public:
  CFNumber() = default;
  explicit CFNumber(CFEmpty) {}
  explicit CFNumber(double value);
  explicit CFNumber(std::int32_t value);
  std::int32_t IntegerValue() const;
  double DoubleValue() const;
  os::CFTypeRef Ref() const override { return CFType::Ref(); }
  static std::uint32_t ClassID();
};

// A CF URL, possibly relative to a base URL.
class CFURL : public CFType {
 public:
  CFURL() = default;
  explicit CFURL(CFEmpty) {}
  explicit CFURL(const std::string& text);
  // The item's location written as a file URL; nil leaves the wrapper empty.
  explicit CFURL(const std::shared_ptr<fw::FolderItem>& item);
  CFURL(const std::shared_ptr<CFURL>& base, const std::string& text);

  virtual std::string StringValue() const;
  virtual std::string Scheme() const;
  virtual std::string NetLocation() const;
  virtual std::shared_ptr<CFURL> AbsoluteURL() const;
  virtual std::shared_ptr<CFURL> BaseURL() const;
  virtual bool IsDecomposable() const;
  // The file system's path of the URL; empty when it cannot be had.
  virtual std::string Path() const;
  virtual std::shared_ptr<fw::FolderItem> Item() const;
  static std::uint32_t ClassID();
};

// CF data: a copy of some bytes.
class CFData : public CFType, public CFPropertyList {
 public:
  CFData() = default;
  explicit CFData(CFEmpty) {}
  explicit CFData(const std::string& text);
  explicit CFData(const std::shared_ptr<MemoryBlock>& block);
  // Copies nothing out: always nil.
  virtual std::shared_ptr<MemoryBlock> Data() const;
  os::CFTypeRef Ref() const override { return CFType::Ref(); }
  static std::uint32_t ClassID();
};

// One of the two CF Boolean constants.
class CFBoolean : public CFType, public CFPropertyList {
 public:
  CFBoolean() = default;
  explicit CFBoolean(CFEmpty) {}
  // The conversion to Boolean; False when empty.
  virtual bool ToBoolean() const;
  os::CFTypeRef Ref() const override { return CFType::Ref(); }
  // The shared wrappers of true and false, made at their first call and kept for the run.
  static std::shared_ptr<CFBoolean> GetTrue();
  static std::shared_ptr<CFBoolean> GetFalse();
  // A new wrapper of the platform's constant, or a new empty wrapper; never nil.
  static std::shared_ptr<CFBoolean> Get(bool value);
  static std::uint32_t ClassID();
};

// The file URL of a folder item ("file://" and the percent-encoded path, a "/" after a folder).
std::string URLPathOf(const fw::FolderItem& item);
// The folder item a file URL names, or nil for any other text.
std::shared_ptr<fw::FolderItem> FolderItemFromURL(const std::string& url);

}  // namespace zw
