#include "canvas/ReducedView.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Checkerboard.h"
#include "platform/RowBands.h"

namespace brivo {
namespace {

// The picture pixels one screen pixel covers along an axis, and how much of
// each, in units of 1/num of a picture pixel.
struct Cover {
  int first = 0;
  int count = 0;
  int weight[10] = {};
  int total = 0;
};

Cover CoverOf(int shown, int side, ZoomLevel z) {
  Cover c;
  const std::int64_t from = std::int64_t{shown} * z.den;
  const std::int64_t to = std::min(from + z.den, std::int64_t{side} * z.num);
  c.first = static_cast<int>(from / z.num);
  for (std::int64_t s = c.first; s * z.num < to && c.count < 10; ++s) {
    const auto w = static_cast<int>(std::min(to, (s + 1) * z.num) - std::max(from, s * z.num));
    c.weight[c.count++] = w;
    c.total += w;
  }
  return c;
}

// Picture row y from column x, n pixels, as the view holds them.
void FetchRow(const TiledSurface& work, const TiledSurface::Source& source, int x, int y, int n,
              std::uint32_t* out) {
  while (n > 0) {
    int run = 0;
    if (const std::uint32_t* held = work.HeldRun(x, y, n, &run)) {
      std::copy_n(held, run, out);
    } else {
      source({x, y, x + run, y + 1}, out, run);
    }
    x += run;
    out += run;
    n -= run;
  }
}

std::uint32_t MeanOf(std::uint64_t sum, std::uint64_t of) {
  return static_cast<std::uint32_t>(of ? (sum + of / 2) / of : 0);
}

// The rows fetched for one screen row (`span` pixels each) summed down each
// picture column, weighted as `down` covers them: per column the weight,
// then red, green and blue weighted by it. With `alpha` the weight is the
// alpha too, so a transparent pixel's colour does not tint its neighbours.
void SumDown(const std::uint32_t* rows, int span, const Cover& down, bool alpha,
             std::vector<std::uint32_t>& sums) {
  sums.assign(static_cast<std::size_t>(span) * 4, 0);
  for (int i = 0; i < down.count; ++i) {
    const std::uint32_t* row = rows + static_cast<std::ptrdiff_t>(i) * span;
    const auto w = static_cast<std::uint32_t>(down.weight[i]);
    std::uint32_t* s = sums.data();
    for (int j = 0; j < span; ++j, s += 4) {
      const std::uint32_t p = row[j];
      const std::uint32_t weight = alpha ? w * (p >> 24) : w;
      s[0] += weight;
      s[1] += weight * ((p >> 16) & 0xffu);
      s[2] += weight * ((p >> 8) & 0xffu);
      s[3] += weight * (p & 0xffu);
    }
  }
}

// The weighted mean of the picture pixels one screen pixel covers, from
// its columns' sums (`firstColumn` the first summed). With `alpha` the
// mean alpha is kept in the top byte; else the result is opaque.
std::uint32_t MeanAcross(const std::vector<std::uint32_t>& sums, const Cover& down,
                         const Cover& across, int firstColumn, bool alpha) {
  std::uint64_t a = 0, r = 0, g = 0, b = 0;
  const std::uint32_t* s =
      sums.data() + static_cast<std::ptrdiff_t>(across.first - firstColumn) * 4;
  for (int j = 0; j < across.count; ++j, s += 4) {
    const auto w = static_cast<std::uint64_t>(across.weight[j]);
    a += w * s[0];
    r += w * s[1];
    g += w * s[2];
    b += w * s[3];
  }
  const std::uint64_t area =
      static_cast<std::uint64_t>(down.total) * static_cast<std::uint64_t>(across.total);
  const std::uint64_t total = alpha ? a : area;
  const std::uint32_t top = alpha ? MeanOf(a, area) << 24 : 0xff000000u;
  return top | (MeanOf(r, total) << 16) | (MeanOf(g, total) << 8) | MeanOf(b, total);
}

// A third, a quarter or an eighth from the block means, except where a
// screen pixel reaches a tile the WorkSurface holds (a stroke in progress):
// those are averaged from their pixels.
void ComposeFromMeans(Surface& window, const Rect& target, Point scroll, const TiledSurface& work,
                      const TiledSurface::Source& source, const BlockMeans& means,
                      const std::vector<Cover>& columns, bool overBoard) {
  constexpr int kTile = TiledSurface::kTileSize;
  const int side = means.Side();
  const int firstColumn = columns.front().first;
  const int span =
      std::min(work.Width(), columns.back().first + columns.back().count) - firstColumn;
  if (span <= 0) return;
  const int firstTile = firstColumn / kTile;
  const int tiles = (firstColumn + span - 1) / kTile - firstTile + 1;
  // Rows outside every held tile, nearly all of them once a stroke is put
  // down, skip the tile by tile look.
  const Rect heldBounds =
      work.HeldBounds().Intersected({firstColumn, 0, firstColumn + span, work.Height()});
  const std::int64_t cost = std::int64_t{target.Width()} * target.Height();
  ForEachRowBand(target.Height(), cost, [&](int firstRow, int lastRow) {
    std::vector<char> held(static_cast<std::size_t>(tiles));
    std::vector<std::uint32_t> rows, columnSums;
    for (int y = target.top + firstRow; y < target.top + lastRow; ++y) {
      const Cover down = CoverOf(y + scroll.y, work.Height(), {1, side});
      bool any = false;
      const bool mayHold =
          down.first < heldBounds.bottom && down.first + down.count > heldBounds.top;
      // A tile may hold only part of itself; any pixel held in the rows
      // covered means the screen pixels reaching it are averaged from what
      // it holds.
      for (int t = 0; t < tiles && mayHold; ++t) {
        const int left = std::max(firstColumn, (firstTile + t) * kTile);
        const int right = std::min(firstColumn + span, (firstTile + t + 1) * kTile);
        bool holds = false;
        for (int i = 0; i < down.count && !holds; ++i)
          for (int x = left, run = 0; x < right && !holds; x += run)
            holds = work.HeldRun(x, down.first + i, right - x, &run) != nullptr;
        held[static_cast<std::size_t>(t)] = holds;
        any |= holds;
      }
      const auto reachesHeld = [&](const Cover& across) {
        const int from = across.first / kTile - firstTile;
        const int to = (across.first + across.count - 1) / kTile - firstTile;
        return held[static_cast<std::size_t>(from)] || held[static_cast<std::size_t>(to)];
      };
      if (any) {
        // Only the held tiles' columns are read, widened to the blocks
        // that cross their edges, their unheld parts from the picture.
        rows.resize(static_cast<std::size_t>(span) * down.count);
        const int end = firstColumn + span;
        for (int t = 0, fetched = firstColumn; t < tiles; ++t) {
          if (!held[static_cast<std::size_t>(t)]) continue;
          const int x = std::max({fetched, firstColumn, (firstTile + t) * kTile / side * side});
          const int right = std::min(end, ((firstTile + t + 1) * kTile + side - 1) / side * side);
          for (int i = 0; i < down.count && x < right; ++i)
            FetchRow(work, source, x, down.first + i, right - x,
                     rows.data() + static_cast<std::ptrdiff_t>(i) * span + (x - firstColumn));
          fetched = std::max(fetched, right);
        }
        SumDown(rows.data(), span, down, overBoard, columnSums);
      }
      std::uint32_t* out = window.Row(y) + target.left;
      std::copy_n(means.Row(firstColumn / side, down.first / side), target.Width(), out);
      if (any) {
        for (const Cover& across : columns) {
          if (reachesHeld(across))
            *out = MeanAcross(columnSums, down, across, firstColumn, overBoard);
          ++out;
        }
      }
      if (overBoard)
        BlendOverCheckerboard(window.Row(y) + target.left, target.Width(), target.left + scroll.x,
                              y + scroll.y);
    }
  });
}

// An opaque pixel's blue, green and red, each in 16 bits of its own, so
// that a few hundred of them sum in one addition.
std::uint64_t Spread(std::uint32_t p) {
  return (p & 0xffu) | (std::uint64_t{p & 0xff00u} << 8) | (std::uint64_t{p & 0xff0000u} << 16);
}

// Opaque pixels averaged with a kept reciprocal in place of a division
// each: a screen pixel's area repeats all along a row. Exact for sums under
// 2^16 and areas up to kMaxPackedArea.
constexpr int kMaxPackedArea = 257;

class PackedMeans {
 public:
  // SumDown's sums, packed by Spread: each column summed down in
  // registers, four at a time where SSE2 is at hand.
  void SumDown(const std::uint32_t* rows, int span, const Cover& down) {
    sums_.resize(static_cast<std::size_t>(span));
    std::uint64_t* s = sums_.data();
    int j = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    for (; j + 4 <= span; j += 4) {
      __m128i low = zero, high = zero;
      for (int i = 0; i < down.count; ++i) {
        const __m128i p = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(rows + static_cast<std::ptrdiff_t>(i) * span + j));
        const __m128i w = _mm_set1_epi16(static_cast<short>(down.weight[i]));
        low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w));
        high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s + j), _mm_and_si128(low, colours));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s + j + 2), _mm_and_si128(high, colours));
    }
#endif
    for (; j < span; ++j) {
      std::uint64_t sum = 0;
      for (int i = 0; i < down.count; ++i)
        sum += Spread(rows[static_cast<std::ptrdiff_t>(i) * span + j]) *
               static_cast<std::uint64_t>(down.weight[i]);
      s[j] = sum;
    }
  }

  std::uint32_t MeanAcross(const Cover& down, const Cover& across, int firstColumn) {
    const std::uint64_t* s = sums_.data() + (across.first - firstColumn);
    std::uint64_t sum = 0;
    for (int j = 0; j < across.count; ++j)
      sum += s[j] * static_cast<std::uint64_t>(across.weight[j]);
    const auto area = static_cast<std::uint32_t>(down.total * across.total);
    if (area != area_) {
      area_ = area;
      reciprocal_ = area ? (std::uint64_t{1} << 32) / area + 1 : 0;
    }
    const auto mean = [this, area](std::uint64_t lane) {
      return static_cast<std::uint32_t>(((lane & 0xffffu) + area / 2) * reciprocal_ >> 32);
    };
    return 0xff000000u | mean(sum >> 32) << 16 | mean(sum >> 16) << 8 | mean(sum);
  }

 private:
  std::vector<std::uint64_t> sums_;
  std::uint32_t area_ = 0;
  std::uint64_t reciprocal_ = 0;
};

// At a half, each screen pixel of an opaque picture's two rows `top` and
// `bottom` the rounded mean of the two pixels across in each: n screen
// pixels from 2n picture pixels, four at a time where SSE2 is at hand.
void HalveRows(const std::uint32_t* top, const std::uint32_t* bottom, int n, std::uint32_t* out) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i two = _mm_set1_epi16(2);
  // Two screen pixels' sums from four picture pixels of each row.
  const auto pairs = [&](const std::uint32_t* a, const std::uint32_t* b) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
    const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
    const __m128i first = _mm_add_epi16(low, _mm_srli_si128(low, 8));
    const __m128i second = _mm_add_epi16(high, _mm_srli_si128(high, 8));
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), two), 2);
  };
  for (; i + 4 <= n; i += 4) {
    const std::ptrdiff_t at = std::ptrdiff_t{i} * 2;
    const __m128i means =
        _mm_packus_epi16(pairs(top + at, bottom + at), pairs(top + at + 4, bottom + at + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), means);
  }
#endif
  for (; i < n; ++i) {
    const std::uint64_t sum = Spread(top[2 * i]) + Spread(top[2 * i + 1]) + Spread(bottom[2 * i]) +
                              Spread(bottom[2 * i + 1]);
    const auto mean = [sum](int lane) {
      return static_cast<std::uint32_t>(((sum >> (16 * lane)) & 0xffffu) + 2) >> 2;
    };
    out[i] = 0xff000000u | mean(2) << 16 | mean(1) << 8 | mean(0);
  }
}

}  // namespace

Size ShownSize(Size picture, ZoomLevel z) {
  const auto side = [&z](int v) {
    return static_cast<int>((std::int64_t{v} * z.num + z.den - 1) / z.den);
  };
  return {side(picture.cx), side(picture.cy)};
}

void ComposeReduced(Surface& window, const Rect& target, Point scroll, ZoomLevel z,
                    const TiledSurface& work, const TiledSurface::Source& source, bool overBoard,
                    const BlockMeans* means) {
  if (target.IsEmpty()) return;
  const int w = work.Width();
  const int h = work.Height();
  std::vector<Cover> columns(static_cast<std::size_t>(target.Width()));
  for (int x = target.left; x < target.right; ++x)
    columns[static_cast<std::size_t>(x - target.left)] = CoverOf(x + scroll.x, w, z);
  if (means && ServedByMeans(z) && z.den == means->Side()) {
    ComposeFromMeans(window, target, scroll, work, source, *means, columns, overBoard);
    return;
  }
  const int firstColumn = columns.front().first;
  const Cover& last = columns.back();
  const int span = std::min(w, last.first + last.count) - firstColumn;
  if (span <= 0) return;
  // Each screen pixel reads (den / num)² picture pixels, each fetched,
  // summed down and weighed across: several copies' worth of work a pixel,
  // so the rows are shared among a few threads from a third of a window.
  constexpr int kCopiesPerSource = 16;
  const std::int64_t sources = std::int64_t{span} * target.Height() * z.den / z.num;
  // Over the board each pixel weighs by its alpha, past what 16 bits hold.
  const bool packed = !overBoard && z.den * z.den <= kMaxPackedArea;
  // At a half every screen pixel but a last one at an odd edge covers two
  // whole pixels across.
  const bool halves = packed && z.num == 1 && z.den == 2;
  const int wholeHalves = last.count == 2 ? target.Width() : target.Width() - 1;
  ForEachRowBand(target.Height(), sources * kCopiesPerSource, [&](int firstRow, int lastRow) {
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(span) * 10), columnSums;
    PackedMeans means;
    for (int y = target.top + firstRow; y < target.top + lastRow; ++y) {
      const Cover down = CoverOf(y + scroll.y, h, z);
      for (int i = 0; i < down.count; ++i)
        FetchRow(work, source, firstColumn, down.first + i, span,
                 rows.data() + static_cast<std::ptrdiff_t>(i) * span);
      std::uint32_t* out = window.Row(y) + target.left;
      if (halves && down.count == 2) {
        HalveRows(rows.data(), rows.data() + span, wholeHalves, out);
        if (wholeHalves < target.Width()) {
          means.SumDown(rows.data(), span, down);
          out[wholeHalves] = means.MeanAcross(down, columns.back(), firstColumn);
        }
      } else if (packed) {
        means.SumDown(rows.data(), span, down);
        for (const Cover& across : columns) *out++ = means.MeanAcross(down, across, firstColumn);
      } else {
        SumDown(rows.data(), span, down, overBoard, columnSums);
        for (const Cover& across : columns)
          *out++ = MeanAcross(columnSums, down, across, firstColumn, overBoard);
      }
      if (overBoard)
        BlendOverCheckerboard(window.Row(y) + target.left, target.Width(), target.left + scroll.x,
                              y + scroll.y);
    }
  });
}

}  // namespace brivo
