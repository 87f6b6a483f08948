// A libFuzzer target for the preferences reader: any bytes give nothing or four settings whose
// 16 written bytes are the input's first 16.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/base/files.h"
#include "storage/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zw::storage;
  auto in = fw::BinaryStream::FromBytes(std::vector<std::uint8_t>(data, data + size));
  const std::optional<Preferences> prefs = decodeprefs(in);
  if (!prefs) return 0;
  if (size < 16) std::abort();
  auto out = fw::BinaryStream::InMemory();
  encodeprefs(out, *prefs);
  const std::vector<std::uint8_t> written = out.Bytes();
  if (written.size() != 16) std::abort();
  // Booleans are written as 0 or 1, whatever nonzero byte was read.
  for (std::size_t i = 0; i < 16; ++i) {
    const bool boolean = i >= 9 && i < 12;
    const std::uint8_t expected = boolean ? (data[i] != 0 ? 1 : 0) : data[i];
    if (written[i] != expected) std::abort();
  }
  auto again = fw::BinaryStream::FromBytes(written);
  if (decodeprefs(again) != prefs) std::abort();
  return 0;
}
