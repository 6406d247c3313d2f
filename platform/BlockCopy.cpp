#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/RowBands.h"

namespace brivo {
namespace {

__extension__ typedef __int128 Int128;

constexpr std::uint32_t kOpaque = 0xff000000u;

// Surfaces that were never drawn on hold alpha 0; copies make it opaque.
// Four words per step let the compiler turn this into vector code.
void MakeOpaque(std::uint32_t* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    p[i] |= kOpaque;
    p[i + 1] |= kOpaque;
    p[i + 2] |= kOpaque;
    p[i + 3] |= kOpaque;
  }
  for (; i < n; ++i) p[i] |= kOpaque;
}

void CopyRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
  std::memmove(dst, src, n * sizeof(std::uint32_t));
  MakeOpaque(dst, n);
}

// Offsets k in [first, last) of a run of `length` that land inside both
// [0, dstLimit) from dstAt and [0, srcLimit) from srcAt.
struct Overlap {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

Overlap ClipRun(std::int64_t dstAt, std::int64_t srcAt, std::int64_t length, std::int64_t dstLimit,
                std::int64_t srcLimit) {
  Overlap o{std::max({std::int64_t{0}, -dstAt, -srcAt}),
            std::min({length, dstLimit - dstAt, srcLimit - srcAt})};
  return o.first < o.last ? o : Overlap{};
}

Int128 CeilDiv(Int128 a, Int128 b) {  // b > 0
  Int128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

// One axis of a scaled copy: destination offset i takes source offset
// floor(i * srcLength / dstLength).
struct ScaledAxis {
  std::int64_t first = 0;  // destination offsets first..last-1 are written
  std::int64_t last = 0;
};

ScaledAxis ClipScaled(std::int64_t dstAt, std::int64_t dstLength, std::int64_t dstLimit,
                      std::int64_t srcAt, std::int64_t srcLength, std::int64_t srcLimit) {
  std::int64_t first = std::max<std::int64_t>(0, -dstAt);
  std::int64_t last = std::min(dstLength, dstLimit - dstAt);
  // srcAt + floor(i * s / d) >= 0  <=>  i >= ceil(-srcAt * d / s);
  // srcAt + floor(i * s / d) < srcLimit  <=>  i * s < (srcLimit - srcAt) * d.
  const Int128 low = CeilDiv(Int128{-srcAt} * dstLength, srcLength);
  const Int128 high = CeilDiv(Int128{srcLimit - srcAt} * dstLength, srcLength);
  first = static_cast<std::int64_t>(std::max<Int128>(first, low));
  last = static_cast<std::int64_t>(std::min<Int128>(last, high));
  return first < last ? ScaledAxis{first, last} : ScaledAxis{};
}

// Walks floor(i * s / d) for successive i without dividing at each step.
class SourceStepper {
 public:
  SourceStepper(std::int64_t start, std::int64_t s, std::int64_t d)
      : whole_(s / d), part_(s % d), d_(d) {
    const Int128 n = Int128{start} * s;
    q_ = static_cast<std::int64_t>(n / d);
    r_ = static_cast<std::int64_t>(n % d);
  }
  std::int64_t Value() const { return q_; }
  void Next() {
    q_ += whole_;
    r_ += part_;
    if (r_ >= d_) {
      r_ -= d_;
      ++q_;
    }
  }

 private:
  std::int64_t whole_;
  std::int64_t part_;
  std::int64_t d_;
  std::int64_t q_ = 0;
  std::int64_t r_ = 0;
};

}  // namespace

namespace {

// Row y of dst from dx takes `width` pixels of row sy of src from sx, run by
// run. The rasters differ.
void CopyRowRuns(Raster& dst, int dx, int dy, const Raster& src, int sx, int sy, int width) {
  ForEachWriteRun(dst, dx, dy, width, [&](std::uint32_t* out, int x, int n) {
    ForEachReadRun(src, sx + (x - dx), sy, n, [&](const std::uint32_t* in, int xs, int m) {
      CopyRow(out + (xs - sx - (x - dx)), in, static_cast<std::size_t>(m));
    });
  });
}

}  // namespace

Rect CopyBlock(Raster& dst, Point dstAt, Size size, const Raster& src, Point srcAt) {
  const Overlap xs = ClipRun(dstAt.x, srcAt.x, size.cx, dst.Width(), src.Width());
  const Overlap ys = ClipRun(dstAt.y, srcAt.y, size.cy, dst.Height(), src.Height());
  if (xs.first >= xs.last || ys.first >= ys.last) return {};
  const int dx = static_cast<int>(dstAt.x + xs.first);
  const int sx = static_cast<int>(srcAt.x + xs.first);
  const int dy = static_cast<int>(dstAt.y + ys.first);
  const int sy = static_cast<int>(srcAt.y + ys.first);
  const int width = static_cast<int>(xs.last - xs.first);
  const int height = static_cast<int>(ys.last - ys.first);
  const Rect written{dx, dy, dx + width, dy + height};
  if (&dst == &src) {
    // Within one raster, a block moving down is copied bottom row first so
    // that no source row is overwritten before it is read; each row goes
    // through a buffer, since its runs may overlap in any order.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(width));
    const bool upward = dy > sy;
    for (int i = 0; i < height; ++i) {
      const int row = upward ? height - 1 - i : i;
      ForEachReadRun(src, sx, sy + row, width, [&](const std::uint32_t* in, int x, int n) {
        std::memcpy(line.data() + (x - sx), in,
                    sizeof(std::uint32_t) * static_cast<std::size_t>(n));
      });
      ForEachWriteRun(dst, dx, dy + row, width, [&](std::uint32_t* out, int x, int n) {
        CopyRow(out, line.data() + (x - dx), static_cast<std::size_t>(n));
      });
    }
    return written;
  }
  src.Prepare({sx, sy, sx + width, sy + height}, false);
  dst.Prepare(written, true);
  ForEachRowBand(height, std::int64_t{width} * height, [&](int first, int last) {
    for (int row = first; row < last; ++row)
      CopyRowRuns(dst, dx, dy + row, src, sx, sy + row, width);
  });
  return written;
}

Rect CopyBlockScaled(Raster& dst, const Rect& dstRect, const Raster& src, const Rect& srcRect) {
  const std::int64_t dw = std::int64_t{dstRect.right} - dstRect.left;
  const std::int64_t dh = std::int64_t{dstRect.bottom} - dstRect.top;
  const std::int64_t sw = std::int64_t{srcRect.right} - srcRect.left;
  const std::int64_t sh = std::int64_t{srcRect.bottom} - srcRect.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return {};
  const ScaledAxis xs = ClipScaled(dstRect.left, dw, dst.Width(), srcRect.left, sw, src.Width());
  const ScaledAxis ys = ClipScaled(dstRect.top, dh, dst.Height(), srcRect.top, sh, src.Height());
  if (xs.first >= xs.last || ys.first >= ys.last) return {};

  const int left = static_cast<int>(dstRect.left + xs.first);
  const int top = static_cast<int>(dstRect.top + ys.first);
  const int width = static_cast<int>(xs.last - xs.first);
  const int height = static_cast<int>(ys.last - ys.first);
  // The source columns read, as offsets into the span of them fetched.
  SourceStepper column(xs.first, sw, dw);
  const int firstColumn = static_cast<int>(srcRect.left + column.Value());
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int& c : columns) {
    c = static_cast<int>(srcRect.left + column.Value()) - firstColumn;
    column.Next();
  }
  const int fetched = columns.back() + 1;
  std::vector<std::uint32_t> in(static_cast<std::size_t>(fetched));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width));

  SourceStepper rowStep(ys.first, sh, dh);
  int previousSource = -1;
  for (int i = 0; i < height; ++i, rowStep.Next()) {
    const int sourceRow = static_cast<int>(srcRect.top + rowStep.Value());
    // Enlarging repeats rows: the one just made is written again.
    if (sourceRow != previousSource) {
      previousSource = sourceRow;
      ForEachReadRun(src, firstColumn, sourceRow, fetched,
                     [&](const std::uint32_t* p, int x, int n) {
                       std::memcpy(in.data() + (x - firstColumn), p,
                                   sizeof(std::uint32_t) * static_cast<std::size_t>(n));
                     });
      for (int k = 0; k < width; ++k) out[static_cast<std::size_t>(k)] = in[columns[k]] | kOpaque;
    }
    ForEachWriteRun(dst, left, top + i, width, [&](std::uint32_t* p, int x, int n) {
      std::memcpy(p, out.data() + (x - left), sizeof(std::uint32_t) * static_cast<std::size_t>(n));
    });
  }
  return {left, top, left + width, top + height};
}

}  // namespace brivo
