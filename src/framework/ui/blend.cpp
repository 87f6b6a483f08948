// Rectangles of premultiplied ARGB pixels drawn over one another without a painter.
#include "framework/ui/blend.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace fw::blend {
namespace {

// Each channel of x times a / 255, rounded as the raster painter rounds: the two channel pairs
// are multiplied side by side, and t / 255 is taken as (t + t / 256 + 128) / 256.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0x00ff00ffU) * a;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffU) + 0x00800080U) >> 8) & 0x00ff00ffU;
  std::uint32_t ag = ((x >> 8) & 0x00ff00ffU) * a;
  ag = (ag + ((ag >> 8) & 0x00ff00ffU) + 0x00800080U) & 0xff00ff00U;
  return ag | rb;
}

inline void OverPixel(std::uint32_t& d, std::uint32_t s) {
  if (s >= 0xff000000U)
    d = s;
  else if (s != 0)
    d = s + ByteMul(d, 255 - (s >> 24));
}

// The four-pixel and the eight-pixel steps share their arithmetic: per pixel, the pixel over
// what is there, d = s + d * (255 - alpha(s)) / 255 per channel, rounded as ByteMul rounds.
// Runs wholly opaque or wholly clear, most of a picture, are copied or skipped as they are.
#if defined(__SSE2__)
void OverRowSse2(std::uint32_t* dst, const std::uint32_t* src, int count) {
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000U));
  const __m128i pairMask = _mm_set1_epi32(0x00ff00ff);
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xff);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_sub_epi16(full, _mm_or_si128(a, _mm_slli_epi32(a, 16)));
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(d, pairMask), a);
    rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
    __m128i ag = _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(d, 8), pairMask), a);
    ag = _mm_andnot_si128(pairMask, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi32(s, _mm_or_si128(rb, ag)));
  }
  for (; i < count; ++i) OverPixel(dst[i], src[i]);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FW_BLEND_AVX2 1
__attribute__((target("avx2"))) void OverRowAvx2(std::uint32_t* dst, const std::uint32_t* src, int count) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000U));
  const __m256i pairMask = _mm256_set1_epi32(0x00ff00ff);
  const __m256i half = _mm256_set1_epi16(0x80);
  // Each pixel's alpha into both 16-bit halves of it.
  const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1,
                                          3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (_mm256_testc_si256(s, alphaMask)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    if (_mm256_testz_si256(s, s)) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i a = _mm256_xor_si256(_mm256_shuffle_epi8(s, spread), pairMask);  // 255 - alpha
    __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(d, pairMask), a);
    rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    __m256i ag = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(d, 8), pairMask), a);
    ag =
        _mm256_andnot_si256(pairMask, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_add_epi32(s, _mm256_or_si256(rb, ag)));
  }
  // The last pixels, fewer than eight, four and then one at a time: a masked store would cost
  // more than they do.
  OverRowSse2(dst + i, src + i, count - i);
}
#endif

void OverRowPlain(std::uint32_t* dst, const std::uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) OverPixel(dst[i], src[i]);
}

bool HasAvx2() {
#if defined(FW_BLEND_AVX2)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

using RowFunction = void (*)(std::uint32_t*, const std::uint32_t*, int);

RowFunction RowFunctionStepping(int step) {
#if defined(FW_BLEND_AVX2)
  if (step == 8 && HasAvx2()) return OverRowAvx2;
#endif
#if defined(__SSE2__)
  if (step == 4) return OverRowSse2;
#endif
  return OverRowPlain;
}

RowFunction ChooseOverRow() { return RowFunctionStepping(RowSteps().back()); }

// The widest step the processor has, chosen on first use.
RowFunction OverRowFunction() {
  static const RowFunction row = ChooseOverRow();
  return row;
}

}  // namespace

std::vector<int> RowSteps() {
  std::vector<int> steps{1};
#if defined(__SSE2__)
  steps.push_back(4);
#endif
  if (HasAvx2()) steps.push_back(8);
  return steps;
}

void OverRowStepping(int step, std::uint32_t* dst, const std::uint32_t* src, int count) {
  RowFunctionStepping(step)(dst, src, count);
}

bool Drawable(const QImage& image) {
  return image.format() == QImage::Format_ARGB32_Premultiplied && image.devicePixelRatio() == 1.0;
}

bool WorthPrefetching(const QRect& r) {
  constexpr qint64 kMostPixels = 16 * 1024;
  return qint64{r.width()} * r.height() <= kMostPixels;
}

void Prefetch(const QImage& image, const QRect& r) {
  if (r.isEmpty()) return;
  const qsizetype rowBytes = qsizetype{r.width()} * 4;
  const qsizetype stride = image.bytesPerLine();
  const uchar* row = image.constBits() + r.y() * stride + r.x() * qsizetype{4};
  // Every cache line of each row, the last one also where the row ends within it.
  for (int y = r.height(); y > 0; --y, row += stride)
    for (qsizetype at = 0; at < rowBytes + 63; at += 64) __builtin_prefetch(row + std::min(at, rowBytes - 1));
}

void Draw(QImage& dst, const QPoint& to, const QImage& src, const QRect& from, bool copy) {
  const qsizetype dstStride = dst.bytesPerLine();
  const qsizetype srcStride = src.bytesPerLine();
  uchar* d = dst.bits() + to.y() * dstStride + to.x() * qsizetype{4};
  const uchar* s = src.constBits() + from.y() * srcStride + from.x() * qsizetype{4};
  const int w = from.width();
  const RowFunction over = OverRowFunction();
  for (int y = from.height(); y > 0; --y, d += dstStride, s += srcStride) {
    if (copy)
      std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
    else
      over(reinterpret_cast<std::uint32_t*>(d), reinterpret_cast<const std::uint32_t*>(s), w);
  }
}

}  // namespace fw::blend
