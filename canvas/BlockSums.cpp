/*
 * Keeps the sum of each channel per square block of the picture, so that a screen pixel spanning
 * one or more blocks gets its mean from the sums without reading picture pixels again. Build
 * allocates, flags every area stale and sums them all at once; later changes go through MarkStale,
 * and Refresh has SumArea redo the flagged areas. Means does not look at the flags, so Refresh
 * must run after a change and before Means. Opaque pictures use rgb_ with three sums a block,
 * those with alpha use argb_ with four.
 */
#include "canvas/BlockSums.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/RowBands.h"

namespace brivo {
namespace {

constexpr int kArea = TiledSurface::kTileSize;
// The stale areas hold whole blocks of 4 or 8.
static_assert(kArea % 8 == 0);
// Sized for the smaller side, 4; blocks of 8 need half as many.
constexpr int kMostBlocksPerArea = kArea / 4;

#if defined(__x86_64__) || defined(__i386__)
// The means of whole blocks, eight at a time: each sum plus half shifted in
// its lane, narrowed to a byte and put in pixel order. How many it made.
__attribute__((target("ssse3"))) int WholeMeansSsse3(const std::uint16_t* s, int n,
                                                     std::uint32_t half, int shift,
                                                     std::uint32_t* out) {
  // Sixteen bits are enough: an 8 × 8 block sums to at most 64 × 255 = 16320, and half adds 32.
  const __m128i add = _mm_set1_epi16(static_cast<short>(half));
  const __m128i count = _mm_cvtsi32_si128(shift);
  // Red, green, blue in the sums; blue, green, red, then the alpha in a pixel.
  const __m128i order = _mm_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
  // The -128 entries of the shuffle leave the top byte of each pixel zero, and this fills it.
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  // Eight sums to rounded means, each at most 255 ((16320 + 32) >> 6), so the narrowing to bytes
  // below never clips.
  const auto means = [&](const std::uint16_t* at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_srl_epi16(_mm_add_epi16(v, add), count);
  };
  int i = 0;
  // Eight pixels take 24 sums, three registers of eight. Pixels left over are the caller's to
  // finish.
  for (; i + 8 <= n; i += 8, s += 24) {
    const __m128i first = _mm_packus_epi16(means(s), means(s + 8));
    const __m128i rest = _mm_packus_epi16(means(s + 16), means(s + 16));
    const __m128i low = _mm_shuffle_epi8(first, order);
    // Pixel 4 starts at byte 12 of first and pixel 5 runs on into rest, so the two are joined and
    // shifted by 12 bytes before the shuffle.
    const __m128i high = _mm_shuffle_epi8(_mm_alignr_epi8(rest, first, 12), order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(low, opaque));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_or_si128(high, opaque));
  }
  return i;
}
#endif

}  // namespace

bool BlockSums::Build(Size size, bool alpha, const TiledSurface::Source& source) {
  Clear();
  if (side_ != 4 && side_ != 8) return false;
  if (size.cx <= 0 || size.cy <= 0) return false;
  const int columns = (size.cx + side_ - 1) / side_;
  const int rows = (size.cy + side_ - 1) / side_;
  const int areaColumns = (size.cx + kArea - 1) / kArea;
  const int areaRows = (size.cy + kArea - 1) / kArea;
  const auto blocks = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  try {
    // Only the vector for this kind of picture is filled; Clear has emptied the other.
    alpha ? argb_.assign(blocks * 4, 0) : rgb_.assign(blocks * 3, 0);
    stale_.assign(static_cast<std::size_t>(areaColumns) * static_cast<std::size_t>(areaRows), 1);
  } catch (const std::bad_alloc&) {
    // The sums may already be allocated when stale_ fails, so everything is dropped together.
    Clear();
    return false;
  }
  size_ = size;
  alpha_ = alpha;
  columns_ = columns;
  rows_ = rows;
  areaColumns_ = areaColumns;
  staleCount_ = static_cast<int>(stale_.size());
  // Comes last because Refresh and SumArea read the fields set above.
  Refresh(source);
  return true;
}

void BlockSums::Clear() {
  rgb_ = {};
  argb_ = {};
  stale_ = {};
  staleCount_ = 0;
  size_ = {};
  columns_ = rows_ = areaColumns_ = 0;
}

// Says only that sums exist for such a picture; some of them may still be stale.
bool BlockSums::Holds(Size size, bool alpha) const {
  return !stale_.empty() && size_ == size && alpha_ == alpha;
}

void BlockSums::MarkStale(const Rect& area) {
  // Limits the flags to areas that exist; a cleared object has an empty size and returns at the
  // next line.
  const Rect r = area.Intersected({0, 0, size_.cx, size_.cy});
  if (r.IsEmpty()) return;
  for (int y = r.top / kArea; y <= (r.bottom - 1) / kArea; ++y)
    for (int x = r.left / kArea; x <= (r.right - 1) / kArea; ++x) {
      std::uint8_t& s = stale_[static_cast<std::size_t>(y) * areaColumns_ + x];
      // Adds 1 only for a flag not yet set. Refresh relies on this count to return early and to
      // reserve its list.
      staleCount_ += !s;
      s = 1;
    }
}

void BlockSums::MarkAllStale() {
  MarkStale({0, 0, size_.cx, size_.cy});
}

Rect BlockSums::AreaRect(int index) const {
  const int x = index % areaColumns_ * kArea;
  const int y = index / areaColumns_ * kArea;
  return Rect{x, y, x + kArea, y + kArea}.Intersected({0, 0, size_.cx, size_.cy});
}

// Redoes every stale area, wherever it lies in the picture.
void BlockSums::Refresh(const TiledSurface::Source& source) {
  if (!staleCount_) return;
  std::vector<int> stale;
  stale.reserve(static_cast<std::size_t>(staleCount_));
  for (std::size_t i = 0; i < stale_.size(); ++i)
    if (stale_[i]) stale.push_back(static_cast<int>(i));
  // Each area writes its own blocks, so the areas share a few threads.
  ForEachRowBand(static_cast<int>(stale.size()), std::int64_t{kArea} * kArea * staleCount_,
                 [&](int first, int last) {
                   // Each band has its own scratch, since bands may run side by side.
                   std::vector<std::uint32_t> scratch(std::size_t{kArea} * kArea);
                   for (int i = first; i < last; ++i)
                     SumArea(stale[static_cast<std::size_t>(i)], source, scratch.data());
                 });
  // The flags are cleared after all areas are summed, not by the bands themselves.
  std::fill(stale_.begin(), stale_.end(), 0);
  staleCount_ = 0;
}

void BlockSums::SumArea(int index, const TiledSurface::Source& source, std::uint32_t* scratch) {
  const Rect area = AreaRect(index);
  const int w = area.Width();
  source(area, scratch, w);
  // Rounded up: at the picture's right edge the last block may be narrower than side_.
  const int across = (w + side_ - 1) / side_;
  for (int y = 0; y < area.Height(); y += side_) {
    // Per block: alpha (or nothing), then red, green and blue.
    std::array<std::uint32_t, std::size_t{kMostBlocksPerArea} * 4> acc{};
    // Pixels are read row by row, adding to all blocks of the row in turn; acc starts at zero for
    // each row of blocks.
    for (int row = y; row < std::min(y + side_, area.Height()); ++row) {
      const std::uint32_t* p = scratch + static_cast<std::ptrdiff_t>(row) * w;
      for (int x = 0; x < w; ++x) {
        std::uint32_t* s = &acc[static_cast<std::size_t>(x / side_) * 4];
        // Colours are weighted by alpha, so transparent pixels add nothing to them.
        const std::uint32_t a = alpha_ ? p[x] >> 24 : 1;
        s[0] += a;
        s[1] += a * ((p[x] >> 16) & 0xffu);
        s[2] += a * ((p[x] >> 8) & 0xffu);
        s[3] += a * (p[x] & 0xffu);
      }
    }
    // Areas start on a block boundary, so both divisions are exact and no two areas write the same
    // block.
    const std::size_t first =
        static_cast<std::size_t>((area.top + y) / side_) * columns_ + area.left / side_;
    for (int b = 0; b < across; ++b) {
      const std::uint32_t* s = &acc[static_cast<std::size_t>(b) * 4];
      if (alpha_) {
        std::copy_n(s, 4, &argb_[(first + b) * 4]);
      } else {
        // Skips s[0], a mere pixel count here. The cast loses nothing, as a sum is at most 16320.
        for (int c = 0; c < 3; ++c)
          rgb_[(first + b) * 3 + c] = static_cast<std::uint16_t>(s[c + 1]);
      }
    }
  }
}

void BlockSums::Means(int bx, int by, int k, int n, std::uint32_t* out) const {
  const int rowsEnd = std::min(by + k, rows_);
  // Height in picture pixels, less than k * side_ where the bottom edge cuts the blocks.
  const int down = std::min(size_.cy, rowsEnd * side_) - by * side_;
  // A screen pixel of whole blocks divides by a power of two.
  const auto full = static_cast<std::uint32_t>(k * k * side_ * side_);
  // The shift equals a division by full only when k is a power of two too: side 8 and k = 1 give
  // 64 and a shift of 6.
  const int shift = std::countr_zero(full);
  const auto mean = [full, shift](std::uint32_t sum, std::uint32_t of) -> std::uint32_t {
    if (of == full) return (sum + of / 2) >> shift;
    return of ? (sum + of / 2) / of : 0;
  };
  int i = 0;
  // One whole block a screen pixel, as at both levels the sums serve: the
  // mean is a shift of its sums, with no loop or edge to check per pixel.
  if (k == 1 && !alpha_ && by < size_.cy / side_) {
    // Blocks of full width from bx on: a picture 100 wide at side 8 has 12, so bx = 10 and n = 3
    // give 2, and the cut third block falls to the general loop.
    const int whole = std::clamp(size_.cx / side_ - bx, 0, n);
    const std::uint16_t* s = rgb_.data() + (static_cast<std::size_t>(by) * columns_ + bx) * 3;
    const std::uint32_t half = full / 2;
#if defined(__x86_64__) || defined(__i386__)
    // The vector routine may run only on a processor with SSSE3; the static asks once.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
      i = WholeMeansSsse3(s, whole, half, shift, out);
      s += 3 * i;
    }
#endif
    // Takes what the vector routine left, or the whole run without it.
    for (; i < whole; ++i, s += 3)
      out[i] = 0xff000000u | ((s[0] + half) >> shift) << 16 | ((s[1] + half) >> shift) << 8 |
               ((s[2] + half) >> shift);
  }
  // Handles the rest: alpha, several blocks a pixel, and blocks cut by an edge, whose mean divides
  // by the pixels really covered.
  for (; i < n; ++i) {
    const int x0 = bx + i * k;
    const int x1 = std::min(x0 + k, columns_);
    const auto area =
        static_cast<std::uint32_t>((std::min(size_.cx, x1 * side_) - x0 * side_) * down);
    // With alpha, 32 bits hold these totals for screen pixels of up to 256 picture pixels a side.
    std::uint32_t a = 0, r = 0, g = 0, b = 0;
    for (int y = by; y < rowsEnd; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * columns_ + x0;
      if (alpha_) {
        const std::uint32_t* s = argb_.data() + at * 4;
        for (const std::uint32_t* end = s + (x1 - x0) * 4; s < end; s += 4) {
          a += s[0];
          r += s[1];
          g += s[2];
          b += s[3];
        }
      } else {
        const std::uint16_t* s = rgb_.data() + at * 3;
        for (const std::uint16_t* end = s + (x1 - x0) * 3; s < end; s += 3) {
          r += s[0];
          g += s[1];
          b += s[2];
        }
      }
    }
    // The alpha sum divides the colours, undoing their weighting; where it is 0 the pixel is 0
    // throughout.
    if (alpha_) {
      out[i] = mean(a, area) << 24 |
               (a ? ((r + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 | ((b + a / 2) / a) : 0);
    } else {
      out[i] = 0xff000000u | mean(r, area) << 16 | mean(g, area) << 8 | mean(b, area);
    }
  }
}

}  // namespace brivo
