// Text and integer helpers of the framework: Str, Val, Format, and 32-bit wrapping arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

// The end-of-line text the framework inserts into multi-line texts.
inline constexpr const char* EndOfLine = "\n";

// Decimal text of n, "-" before negatives.
std::string Str(std::int64_t n);
// The leading whole number of a text (blanks before it skipped, a sign allowed), else 0;
// saturates at the Integer range.
std::int32_t Val(const std::string& text);
// Formats n with a pattern of '#' digits and ',' group marks, as "###,###,###": digits are
// grouped by three for any length, 0 gives "0", and a negative keeps its "-".
std::string Format(std::int64_t n, const std::string& pattern);

// Length in bytes, and the framework's substring helpers (clamped, never throwing).
inline std::int32_t Len(const std::string& s) { return static_cast<std::int32_t>(s.size()); }
std::string Left(const std::string& s, std::int32_t n);
std::string Right(const std::string& s, std::int32_t n);
// Mid with a 1-based start, as the framework counts; n < 0 means to the end.
std::string Mid(const std::string& s, std::int32_t start, std::int32_t n = -1);
// Cuts a UTF-8 text to at most maxBytes bytes without splitting a character.
std::string CutUtf8(const std::string& s, std::size_t maxBytes);
// A name (of a file, say) as a message shows it: over 100 characters, its first and last 48
// around "…", so that a name thousands of characters long leaves the message readable.
std::string ShownName(const std::string& name);

// 32-bit Integer arithmetic that wraps like the framework's instead of overflowing.
inline std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t Mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace fw
