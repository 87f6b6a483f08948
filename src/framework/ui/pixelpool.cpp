// The pixel pool: blocks of whole huge pages, each lent out in pieces, first fit.
#include "framework/ui/pixelpool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace fw::pixelpool {

namespace {

// Pieces start on cache lines, so that no two images share one.
constexpr std::size_t kAlign = 64;
// Images smaller than this (a few rows of a small picture) stay where Qt puts them.
constexpr std::size_t kSmallest = 4096;

struct Block {
  unsigned char* base = nullptr;
  std::size_t bytes = 0;
  // Free pieces, as (offset, length), in order and apart.
  std::vector<std::pair<std::size_t, std::size_t>> free;
  std::size_t lent = 0;
};

// One piece lent out: handed to the image as its cleanup's argument.
struct Piece {
  Block* block;
  std::size_t offset;
  std::size_t bytes;
};

struct Pool {
  std::mutex mutex;
  std::vector<std::unique_ptr<Block>> blocks;
};

// Never destroyed: an image may outlive every static object, and its pixels with it.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// `bytes` (a multiple of kBlockBytes) of memory starting on a block boundary, asked to be backed
// by huge pages; null if the system has none to give.
unsigned char* MapBlock(std::size_t bytes) {
  const std::size_t span = bytes + kBlockBytes;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = RoundUp(start, kBlockBytes);
  const std::uintptr_t end = aligned + bytes;
  if (aligned > start) munmap(mapped, aligned - start);
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  // Advice only: without huge pages the block still works, with small ones.
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<unsigned char*>(aligned);
}

// A piece of `bytes` (a multiple of kAlign) from the block, or null where none is free.
Piece* TakeFrom(Block& block, std::size_t bytes) {
  for (auto it = block.free.begin(); it != block.free.end(); ++it) {
    if (it->second < bytes) continue;
    auto* piece = new Piece{&block, it->first, bytes};
    it->first += bytes;
    it->second -= bytes;
    if (it->second == 0) block.free.erase(it);
    block.lent += bytes;
    return piece;
  }
  return nullptr;
}

Piece* Take(std::size_t bytes) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  for (const auto& block : pool.blocks)
    if (Piece* piece = TakeFrom(*block, bytes)) return piece;
  auto block = std::make_unique<Block>();
  block->bytes = RoundUp(bytes, kBlockBytes);
  block->base = MapBlock(block->bytes);
  if (!block->base) return nullptr;
  block->free.push_back({0, block->bytes});
  Piece* piece = TakeFrom(*block, bytes);
  pool.blocks.push_back(std::move(block));
  return piece;
}

// The image's cleanup: the piece goes back to its block, and a block wholly free back to the
// system, but for a last one of one huge page, kept for the next image.
void Give(void* info) {
  std::unique_ptr<Piece> piece(static_cast<Piece*>(info));
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  Block& block = *piece->block;
  auto& free = block.free;
  auto at = std::lower_bound(free.begin(), free.end(), std::make_pair(piece->offset, std::size_t{0}));
  at = free.insert(at, {piece->offset, piece->bytes});
  if (auto next = at + 1; next != free.end() && at->first + at->second == next->first) {
    at->second += next->second;
    free.erase(next);
  }
  if (at != free.begin()) {
    auto before = at - 1;
    if (before->first + before->second == at->first) {
      before->second += at->second;
      free.erase(at);
    }
  }
  block.lent -= piece->bytes;
  if (block.lent > 0 || (pool.blocks.size() == 1 && block.bytes == kBlockBytes)) return;
  munmap(block.base, block.bytes);
  pool.blocks.erase(std::find_if(pool.blocks.begin(), pool.blocks.end(),
                                 [&](const std::unique_ptr<Block>& b) { return b.get() == &block; }));
}

bool ThirtyTwoBit(QImage::Format format) {
  switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return true;
    default:
      return false;
  }
}

// The bytes of an image of w by h that the pool would hold, 0 for one it leaves to Qt: one of
// another depth, too small to gain, or too large for an image at all.
std::size_t PooledBytes(int width, int height, QImage::Format format) {
  if (width <= 0 || height <= 0 || !ThirtyTwoBit(format)) return 0;
  const std::size_t bytes =
      std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  constexpr std::size_t kLargest = std::size_t{1} << 30;
  return bytes >= kSmallest && bytes <= kLargest ? bytes : 0;
}

}  // namespace

QImage New(int width, int height, QImage::Format format) {
  const std::size_t bytes = PooledBytes(width, height, format);
  Piece* piece = bytes > 0 ? Take(RoundUp(bytes, kAlign)) : nullptr;
  if (!piece) return QImage(width, height, format);
  return QImage(piece->block->base + piece->offset, width, height, qsizetype{4} * width, format, Give, piece);
}

QImage Copied(const QImage& image) {
  if (PooledBytes(image.width(), image.height(), image.format()) == 0) return image.copy();
  QImage out = New(image.width(), image.height(), image.format());
  const std::size_t line = std::size_t{4} * static_cast<std::size_t>(image.width());
  for (int y = 0; y < image.height(); ++y) std::memcpy(out.scanLine(y), image.constScanLine(y), line);
  out.setDevicePixelRatio(image.devicePixelRatio());
  out.setDotsPerMeterX(image.dotsPerMeterX());
  out.setDotsPerMeterY(image.dotsPerMeterY());
  return out;
}

QImage Moved(const QImage& image) {
  if (PooledBytes(image.width(), image.height(), image.format()) == 0 || Holds(image)) return image;
  return Copied(image);
}

bool Holds(const QImage& image) {
  if (image.isNull()) return false;
  const auto* bits = image.constBits();
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return std::any_of(pool.blocks.begin(), pool.blocks.end(), [&](const std::unique_ptr<Block>& b) {
    return bits >= b->base && bits < b->base + b->bytes;
  });
}

Usage CurrentUsage() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  Usage u;
  for (const auto& b : pool.blocks) {
    u.reserved += b->bytes;
    u.lent += b->lent;
  }
  return u;
}

}  // namespace fw::pixelpool
