#pragma once

// A run of bytes copied in reverse order, a register at a time where SSE2
// is at hand: an indexed picture's row flipped end for end.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brivo {

// to[i] = from[n - 1 - i] for i in [0, n); the runs must not overlap.
inline void CopyReversedBytes(const std::uint8_t* from, std::size_t n, std::uint8_t* to) {
  std::size_t done = 0;
#if defined(__SSE2__)
  for (; done + 16 <= n; done += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - done - 16));
    // Words reversed, then the halves of each word, then its bytes.
    x = _mm_shuffle_epi32(x, _MM_SHUFFLE(0, 1, 2, 3));
    x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 3, 0, 1));
    x = _mm_shufflehi_epi16(x, _MM_SHUFFLE(2, 3, 0, 1));
    x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), x);
  }
#endif
  std::reverse_copy(from, from + (n - done), to + done);
}

}  // namespace brivo
