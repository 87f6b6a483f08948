// Numbers, URLs, data and Booleans of Core Foundation.
#include "platform/cfvalues.h"

#include <cstdio>

#include "platform/cfcollections.h"

namespace zw {
namespace {

// Builds and reads the CF number, URL, data and Boolean wrappers. Results of Create and Copy calls
// are adopted without a retain, while a borrowed reference, such as a base URL or a Boolean
// constant, is adopted and then retained so that the wrapper's final release balances. Value
// readers that go to the platform test CountsAsNil first and answer zero, false, empty text or nil
// for an empty wrapper. File URLs pass through a pair of text helpers, one percent-encoding a path
// and the other decoding it, which serve CFURL's item constructor and Item.
os::CFURLRef URLRef(const CFType& w) { return static_cast<os::CFURLRef>(w.Ref()); }

// Only for results of Copy functions, whose reference belongs to the caller. StringValue uses
// CFStringText instead, because CFURLGetString lends its string.
std::string TextOfCopy(os::CFStringRef copied) { return os::CFStringValue::Adopt(copied).Text(); }

// The slash is let through with the URL standard's unreserved characters so that path separators
// survive encoding.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string URLPathOf(const fw::FolderItem& item) {
  std::string path = std::filesystem::absolute(item.Path()).lexically_normal().string();
  std::string url = "file://";
  // The byte must be unsigned: a negative char would widen to an int that prints as more than two
  // hex digits.
  for (unsigned char c : path) {
    if (Unreserved(c)) {
      url += static_cast<char>(c);
    } else {
      // Room for a percent sign, two digits and the terminator; a space becomes "%20".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  // The prefix guarantees that back() has a character to read, and the root folder, already ending
  // in a slash, gets no second one.
  if (item.IsFolder() && url.back() != '/') url += '/';
  return url;
}

std::shared_ptr<fw::FolderItem> FolderItemFromURL(const std::string& url) {
  std::string rest;
  if (url.rfind("file:///", 0) == 0) {
    rest = url.substr(7);
  } else if (url.rfind("file://localhost/", 0) == 0) {
    rest = url.substr(16);
  } else {
    return nullptr;
  }
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A percent sign without two hex digits after it is kept literally. "%20" decodes as 2 * 16 +
    // 0 = 32, a space.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      const char decoded = static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      // A zero byte would end the path early in C string calls, so the whole URL is refused.
      if (decoded == '\0') return nullptr;
      path += decoded;
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      // A bare mark starts the query or fragment and ends the path; an escaped "%3F" was decoded
      // above and stays in the name.
      break;
    } else {
      path += rest[i];
    }
  }
  // Undoes the slash URLPathOf puts after a folder; the size test keeps the root "/" intact.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return std::make_shared<fw::FolderItem>(path);
}

CFNumber::CFNumber(double value) {
  Operator_Convert(
      CFFunction<os::CFNumberCreate>("CFNumberCreate")(nullptr, os::kCFNumberDoubleType, &value));
}

CFNumber::CFNumber(std::int32_t value) {
  Operator_Convert(
      CFFunction<os::CFNumberCreate>("CFNumberCreate")(nullptr, os::kCFNumberSInt32Type, &value));
}

std::int32_t CFNumber::IntegerValue() const {
  if (CountsAsNil(this)) return 0;
  std::int32_t result = 0;
  CFFunction<os::CFNumberGetValue>("CFNumberGetValue")(static_cast<os::CFNumberRef>(Ref()),
                                                       os::kCFNumberSInt32Type, &result);
  return result;
}

double CFNumber::DoubleValue() const {
  if (CountsAsNil(this)) return 0.0;
  double result = 0.0;
  CFFunction<os::CFNumberGetValue>("CFNumberGetValue")(static_cast<os::CFNumberRef>(Ref()),
                                                       os::kCFNumberDoubleType, &result);
  return result;
}

std::uint32_t CFNumber::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFNumberGetTypeID>("CFNumberGetTypeID")());
}

CFURL::CFURL(const std::string& text) : CFURL(std::shared_ptr<CFURL>(), text) {}

CFURL::CFURL(const std::shared_ptr<fw::FolderItem>& item) {
  if (!item) return;
  auto* create = CFFunction<os::CFURLCreateWithString>("CFURLCreateWithString");
  os::CFStringValue temporary(URLPathOf(*item));
  // The text is already percent-encoded, and the temporary string outlives the call that reads it.
  Operator_Convert(create(nullptr, temporary.Get(), nullptr));
}

CFURL::CFURL(const std::shared_ptr<CFURL>& base, const std::string& text) {
  auto* create = CFFunction<os::CFURLCreateWithString>("CFURLCreateWithString");
  os::CFStringValue temporary(text);
  // An empty base wrapper passes null, just like a nil one. A null result leaves this wrapper
  // empty.
  Operator_Convert(create(nullptr, temporary.Get(), base ? URLRef(*base) : nullptr));
}

std::string CFURL::StringValue() const {
  if (CountsAsNil(this)) return {};
  return os::CFStringText(CFFunction<os::CFURLGetString>("CFURLGetString")(URLRef(*this)));
}

std::string CFURL::Scheme() const {
  if (CountsAsNil(this)) return {};
  return TextOfCopy(CFFunction<os::CFURLCopyScheme>("CFURLCopyScheme")(URLRef(*this)));
}

std::string CFURL::NetLocation() const {
  if (CountsAsNil(this)) return {};
  return TextOfCopy(CFFunction<os::CFURLCopyNetLocation>("CFURLCopyNetLocation")(URLRef(*this)));
}

std::shared_ptr<CFURL> CFURL::AbsoluteURL() const {
  if (CountsAsNil(this)) return nullptr;
  auto url = AdoptCF<CFURL>(CFFunction<os::CFURLCopyAbsoluteURL>("CFURLCopyAbsoluteURL")(URLRef(*this)));
  return CountsAsNil(url) ? nullptr : url;
}

std::shared_ptr<CFURL> CFURL::BaseURL() const {
  if (CountsAsNil(this)) return nullptr;
  os::CFURLRef base = CFFunction<os::CFURLGetBaseURL>("CFURLGetBaseURL")(URLRef(*this));
  if (base == nullptr) return nullptr;
  auto url = AdoptCF<CFURL>(base);
  // CFURLGetBaseURL lends its reference, so without this retain the wrapper would release one it
  // does not own.
  url->Retain();
  return url;
}

bool CFURL::IsDecomposable() const {
  if (CountsAsNil(this)) return false;
  return CFFunction<os::CFURLCanBeDecomposed>("CFURLCanBeDecomposed")(URLRef(*this)) != 0;
}

std::string CFURL::Path() const {
  if (CountsAsNil(this)) return {};
  constexpr std::size_t kFirstSize = 128;
  constexpr std::size_t kLimit = 131072;
  // Failure does not tell a short buffer from a URL without a path, so sizes double from 128 to
  // 65536 before giving up.
  for (std::size_t size = kFirstSize; size < kLimit; size *= 2) {
    std::vector<std::uint8_t> block(size, 0);
    if (CFFunction<os::CFURLGetFileSystemRepresentation>("CFURLGetFileSystemRepresentation")(
            URLRef(*this), 1, block.data(), static_cast<os::CFIndex>(block.size())) != 0) {
      // Read up to the first zero byte, never past the block.
      std::size_t end = 0;
      while (end < block.size() && block[end] != 0) ++end;
      return std::string(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  // No attempt succeeded: there is no path to report.
  return {};
}

std::shared_ptr<fw::FolderItem> CFURL::Item() const {
  if (CountsAsNil(this)) return nullptr;
  // Works on the URL's own text without resolving the base, so a relative URL gives nil.
  return FolderItemFromURL(StringValue());
}

std::uint32_t CFURL::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFURLGetTypeID>("CFURLGetTypeID")());
}

CFData::CFData(const std::string& text) {
  Operator_Convert(CFFunction<os::CFDataCreate>("CFDataCreate")(
      nullptr, reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<os::CFIndex>(text.size())));
}

CFData::CFData(const std::shared_ptr<MemoryBlock>& block) {
  if (!block) return;
  Operator_Convert(CFFunction<os::CFDataCreate>("CFDataCreate")(nullptr, block->data(),
                                                                static_cast<os::CFIndex>(block->size())));
}

std::shared_ptr<MemoryBlock> CFData::Data() const { return nullptr; }

std::uint32_t CFData::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFDataGetTypeID>("CFDataGetTypeID")());
}

bool CFBoolean::ToBoolean() const {
  if (CountsAsNil(this)) return false;
  return CFFunction<os::CFBooleanGetValue>("CFBooleanGetValue")(static_cast<os::CFBooleanRef>(Ref())) != 0;
}

std::shared_ptr<CFBoolean> CFBoolean::GetTrue() {
  // Kept to the end of the run and never destroyed, so its reference is never given back.
  static const auto* shared = new std::shared_ptr<CFBoolean>(Get(true));
  return *shared;
}

std::shared_ptr<CFBoolean> CFBoolean::GetFalse() {
  static const auto* shared = new std::shared_ptr<CFBoolean>(Get(false));
  return *shared;
}

std::shared_ptr<CFBoolean> CFBoolean::Get(bool value) {
  std::shared_ptr<CFBundle> carbon = CFBundle::NewCFBundle(os::kCarbonBundleIdentifier);
  if (CountsAsNil(carbon)) return std::make_shared<CFBoolean>(kCFEmpty);
  // The symbol is a variable holding the constant's reference, hence the extra dereference when
  // adopting it.
  auto* address =
      static_cast<const os::CFBooleanRef*>(carbon->DataPointer(value ? "kCFBooleanTrue" : "kCFBooleanFalse"));
  if (address == nullptr) return std::make_shared<CFBoolean>(kCFEmpty);
  auto wrapper = AdoptCF<CFBoolean>(*address);
  wrapper->Retain();
  return wrapper;
}

std::uint32_t CFBoolean::ClassID() {
  return static_cast<std::uint32_t>(CFFunction<os::CFBooleanGetTypeID>("CFBooleanGetTypeID")());
}

}  // namespace zw
