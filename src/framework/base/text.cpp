// Text and integer helpers of the framework.
#include "framework/base/text.h"

#include <cctype>
#include <limits>
#include <vector>

namespace fw {

std::string Str(std::int64_t n) { return std::to_string(n); }

std::int32_t Val(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::int64_t{1} << 32) break;  // far past the range: stop before overflow
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string Format(std::int64_t n, const std::string& pattern) {
  const bool grouped = pattern.find(',') != std::string::npos;
  const bool negative = n < 0;
  // Work on the magnitude as unsigned so that the lowest value does not overflow.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t len = digits.size();
  for (std::size_t i = 0; i < len; ++i) {
    out += digits[i];
    const std::size_t left = len - i - 1;
    if (grouped && left > 0 && left % 3 == 0) out += ',';
  }
  return negative ? "-" + out : out;
}

std::string Left(const std::string& s, std::int32_t n) {
  if (n <= 0) return {};
  return s.substr(0, static_cast<std::size_t>(n));
}

std::string Right(const std::string& s, std::int32_t n) {
  if (n <= 0) return {};
  const auto count = static_cast<std::size_t>(n);
  return count >= s.size() ? s : s.substr(s.size() - count);
}

std::string Mid(const std::string& s, std::int32_t start, std::int32_t n) {
  if (start < 1) start = 1;
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= s.size()) return {};
  return n < 0 ? s.substr(from) : s.substr(from, static_cast<std::size_t>(n));
}

std::string CutUtf8(const std::string& s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t end = maxBytes;
  // Step back over continuation bytes so the cut falls on a character boundary.
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

std::string ShownName(const std::string& name) {
  constexpr std::size_t kMostCharacters = 100;
  constexpr std::size_t kEndCharacters = 48;
  // Where each character starts; a byte that is not UTF-8 counts as one.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() <= kMostCharacters) return name;
  return name.substr(0, starts[kEndCharacters]) + "\xE2\x80\xA6" +
         name.substr(starts[starts.size() - kEndCharacters]);
}

}  // namespace fw
