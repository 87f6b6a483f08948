// A libFuzzer target for the saved-game reader: any bytes are refused with a message or read
// into a document that the writer writes back byte for byte and that commits unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/module1.h"
#include "framework/base/files.h"
#include "storage/savedgame.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zw::Module1::InitArrays();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zw::storage;
  auto in = fw::BinaryStream::FromBytes(std::vector<std::uint8_t>(data, data + size));
  const ReadResult result = readgame(in);
  Check(result.ok() == (result.fault == ReadFault::kNone));
  if (!result.ok()) {
    Check(!result.message.empty());
    return 0;
  }
  const GameDocument& game = *result.game;
  Check(checkgame(game).empty());

  // The document is the input's first bytes: the writer gives them back exactly.
  auto out = fw::BinaryStream::InMemory();
  encodegame(out, game);
  const std::vector<std::uint8_t> written = out.Bytes();
  Check(written.size() <= size);
  for (std::size_t i = 0; i < written.size(); ++i) Check(written[i] == data[i]);

  // Committed into the game state, it is captured back unchanged.
  commitgame(game);
  Check(capturegame() == game);
  return 0;
}
