#include "canvas/ReducedView.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The weighted mean of the picture pixels one screen pixel covers, from the
// rows fetched for it (`span` pixels each, from column `firstColumn`). With
// `alpha` the colours are weighted by their alpha too, so a transparent
// pixel's colour does not tint its neighbours, and the mean alpha is kept in
// the top byte; else the result is opaque.
std::uint32_t Mean(const std::uint32_t* rows, int span, const Cover& down, const Cover& across,
                   int firstColumn, bool alpha) {
  std::uint64_t r = 0, g = 0, b = 0, a = 0;
  for (int i = 0; i < down.count; ++i) {
    const std::uint32_t* row =
        rows + static_cast<std::ptrdiff_t>(i) * span + (across.first - firstColumn);
    for (int j = 0; j < across.count; ++j) {
      std::uint64_t weight =
          static_cast<std::uint64_t>(down.weight[i]) * static_cast<std::uint64_t>(across.weight[j]);
      if (alpha) {
        const std::uint64_t opacity = row[j] >> 24;
        a += weight * opacity;
        weight *= opacity;
      }
      r += weight * ((row[j] >> 16) & 0xffu);
      g += weight * ((row[j] >> 8) & 0xffu);
      b += weight * (row[j] & 0xffu);
    }
  }
  const std::uint64_t area =
      static_cast<std::uint64_t>(down.total) * static_cast<std::uint64_t>(across.total);
  const std::uint64_t total = alpha ? a : area;
  const auto mean = [](std::uint64_t sum, std::uint64_t of) {
    return static_cast<std::uint32_t>(of ? (sum + of / 2) / of : 0);
  };
  const std::uint32_t top = alpha ? mean(a, area) << 24 : 0xff000000u;
  return top | (mean(r, total) << 16) | (mean(g, total) << 8) | mean(b, total);
}

}  // namespace

Size ShownSize(Size picture, ZoomLevel z) {
  const auto side = [&z](int v) {
    return static_cast<int>((std::int64_t{v} * z.num + z.den - 1) / z.den);
  };
  return {side(picture.cx), side(picture.cy)};
}

void ComposeReduced(Surface& window, const Rect& target, Point scroll, ZoomLevel z,
                    const TiledSurface& work, const TiledSurface::Source& source, bool overBoard) {
  if (target.IsEmpty()) return;
  const int w = work.Width();
  const int h = work.Height();
  std::vector<Cover> columns(static_cast<std::size_t>(target.Width()));
  for (int x = target.left; x < target.right; ++x)
    columns[static_cast<std::size_t>(x - target.left)] = CoverOf(x + scroll.x, w, z);
  const int firstColumn = columns.front().first;
  const Cover& last = columns.back();
  const int span = std::min(w, last.first + last.count) - firstColumn;
  if (span <= 0) return;
  // Each screen pixel reads (den / num)² picture pixels: a whole picture's
  // worth at an eighth, so the rows are shared among a few threads.
  const std::int64_t sources = std::int64_t{span} * target.Height() * z.den / z.num;
  ForEachRowBand(target.Height(), sources, [&](int firstRow, int lastRow) {
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(span) * 10);
    for (int y = target.top + firstRow; y < target.top + lastRow; ++y) {
      const Cover down = CoverOf(y + scroll.y, h, z);
      for (int i = 0; i < down.count; ++i)
        FetchRow(work, source, firstColumn, down.first + i, span,
                 rows.data() + static_cast<std::ptrdiff_t>(i) * span);
      std::uint32_t* out = window.Row(y) + target.left;
      for (const Cover& across : columns)
        *out++ = Mean(rows.data(), span, down, across, firstColumn, overBoard);
      if (overBoard)
        BlendOverCheckerboard(window.Row(y) + target.left, target.Width(), target.left + scroll.x,
                              y + scroll.y);
    }
  });
}

}  // namespace brivo
