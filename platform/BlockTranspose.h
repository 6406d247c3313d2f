#pragma once

// Square blocks of pixels transposed: pixel k of row i of the block goes to
// pixel i of row k. A quarter turn is such a transposition with its rows
// taken in one order or the other, and its speed is this block's.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brivo {

// The side of the block transposed at once for pixels of `Bytes` bytes: a
// register's width where SSE2 is at hand, 4 for three-byte pixels.
template <int Bytes>
constexpr int TransposeSide() {
#if defined(__SSE2__)
  if constexpr (Bytes != 3) return 16 / Bytes;
#endif
  return Bytes == 3 ? 4 : 8;
}

#if defined(__SSE2__)
namespace transpose {

// One round: each pair of rows within groups of 16 / W rows interleaved in
// units of W bytes, the low halves to the group's first half.
template <int Side, int W>
[[gnu::always_inline]] inline void Interleave(const __m128i* from, __m128i* to) {
  constexpr int group = 16 / W;
#pragma GCC unroll 16
  for (int g = 0; g < Side; g += group) {
#pragma GCC unroll 8
    for (int j = 0; j < group / 2; ++j) {
      const __m128i x = from[g + 2 * j];
      const __m128i y = from[g + 2 * j + 1];
      __m128i& lo = to[g + j];
      __m128i& hi = to[g + group / 2 + j];
      if constexpr (W == 1) {
        lo = _mm_unpacklo_epi8(x, y), hi = _mm_unpackhi_epi8(x, y);
      } else if constexpr (W == 2) {
        lo = _mm_unpacklo_epi16(x, y), hi = _mm_unpackhi_epi16(x, y);
      } else if constexpr (W == 4) {
        lo = _mm_unpacklo_epi32(x, y), hi = _mm_unpackhi_epi32(x, y);
      } else {
        lo = _mm_unpacklo_epi64(x, y), hi = _mm_unpackhi_epi64(x, y);
      }
    }
  }
}

// The rounds from units of a pixel up to eight bytes; returns where the
// transposed rows are.
template <int Side, int W>
[[gnu::always_inline]] inline const __m128i* Rounds(__m128i* a, __m128i* b) {
  Interleave<Side, W>(a, b);
  if constexpr (W == 8) {
    return b;
  } else {
    return Rounds<Side, W * 2>(b, a);
  }
}

}  // namespace transpose
#endif

// Row k of the block at `out` receives pixel k of each row of the block at
// `in`, in turn; rows lie `inStep` and `outStep` bytes apart (either may be
// negative). Inlined, so that the rows' addresses stay in registers.
template <int Bytes>
[[gnu::always_inline]] inline void TransposeBlock(const std::uint8_t* in, std::ptrdiff_t inStep,
                                                  std::uint8_t* out, std::ptrdiff_t outStep) {
  constexpr int side = TransposeSide<Bytes>();
#if defined(__SSE2__)
  if constexpr (Bytes != 3) {
    __m128i a[side];
    __m128i b[side];
#pragma GCC unroll 16
    for (int i = 0; i < side; ++i)
      a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * inStep));
    const __m128i* rows = transpose::Rounds<side, Bytes>(a, b);
#pragma GCC unroll 16
    for (int k = 0; k < side; ++k)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * outStep), rows[k]);
    return;
  }
#endif
  if constexpr (Bytes == 3 && std::endian::native == std::endian::little) {
    // Four pixels of three bytes are twelve: two loads a row, the pixels
    // taken apart by shifts and put together the other way.
    std::uint64_t p[4][4];
    for (int i = 0; i < 4; ++i) {
      std::uint64_t lo;
      std::uint32_t hi;
      std::memcpy(&lo, in + i * inStep, 8);
      std::memcpy(&hi, in + i * inStep + 8, 4);
      p[i][0] = lo & 0xffffff;
      p[i][1] = (lo >> 24) & 0xffffff;
      p[i][2] = ((lo >> 48) | (std::uint64_t{hi} << 16)) & 0xffffff;
      p[i][3] = hi >> 8;
    }
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t lo = p[0][k] | p[1][k] << 24 | p[2][k] << 48;
      const auto hi = static_cast<std::uint32_t>(p[2][k] >> 16 | p[3][k] << 8);
      std::memcpy(out + k * outStep, &lo, 8);
      std::memcpy(out + k * outStep + 8, &hi, 4);
    }
    return;
  }
  for (int k = 0; k < side; ++k) {
    for (int i = 0; i < side; ++i)
      std::memcpy(out + k * outStep + i * Bytes, in + i * inStep + k * Bytes, Bytes);
  }
}

}  // namespace brivo
