// Test helpers that read and write a file's bytes directly, to check what the game left on disk.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/base/files.h"

namespace zwtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadAll(const fw::FolderItem& f) {
  std::ifstream in(f.Path(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const fw::FolderItem& f, const Bytes& bytes) {
  std::ofstream out(f.Path(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zwtest
