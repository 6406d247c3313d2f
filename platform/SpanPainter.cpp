/*
 * Writes single-row pixel spans to a raster, by copy or by bitwise mix. Surface, mix and clip box
 * are taken once at construction, so later changes to the context do not reach a live painter.
 * Both paint calls cut their span with ClipRow and pass the rest to PaintPixels, which grows the
 * painted bounds that the destructor hands to the context.
 */
#include "platform/SpanPainter.h"

#include <algorithm>

namespace brivo {

SpanPainter::SpanPainter(DrawContext& context)
    : context_(context), surface_(context.target_), mix_(context.mix_) {
  if (!surface_) return;
  clip_ = {0, 0, surface_->Width(), surface_->Height()};
  if (context.clipped_) {
    const Rect& c = context.clip_;
    clip_ = {std::max<std::int64_t>(clip_.left, c.left), std::max<std::int64_t>(clip_.top, c.top),
             std::min<std::int64_t>(clip_.right, c.right),
             std::min<std::int64_t>(clip_.bottom, c.bottom)};
    // Areas that do not meet would leave crossed edges; the default box replaces them.
    if (clip_.IsEmpty()) clip_ = {};
  }
}

SpanPainter::~SpanPainter() {
  // The context is written to here, so it must outlive the painter.
  context_.touched_ = context_.touched_.United(painted_);
}

Box SpanPainter::Clip() const {
  return clip_;
}

bool SpanPainter::ClipRow(std::int64_t y, Span span, int* left, int* right) const {
  if (!surface_ || y < clip_.top || y >= clip_.bottom) return false;
  *left = static_cast<int>(std::max(span.left, clip_.left));
  *right = static_cast<int>(std::min(span.right, clip_.right));
  return *left < *right;
}

void SpanPainter::Paint(std::int64_t y, Span span, ColorRef color) {
  int left = 0, right = 0;
  if (!ClipRow(y, span, &left, &right)) return;
  PaintPixels(static_cast<int>(y), left, right - left, 1, color);
}

void SpanPainter::PaintDotted(std::int64_t y, Span span, ColorRef color) {
  int left = 0, right = 0;
  if (!ClipRow(y, span, &left, &right)) return;
  // On row 3, columns 4 up to 9 (exclusive) start at 5, and (9 - 5 + 1) / 2 gives two pixels, 5
  // and 7.
  if ((left + y) % 2 != 0) ++left;
  if (left >= right) return;
  PaintPixels(static_cast<int>(y), left, (right - left + 1) / 2, 2, color);
}

void SpanPainter::PaintPixels(int row, int left, int count, int step, ColorRef color) {
  // One past the last pixel painted, which keeps the painted bounds tight: left 5, count 2, step 2
  // gives 8.
  const int right = left + (count - 1) * step + 1;
  // NOT(old XOR colour) is old XOR NOT colour; NOT old is old XOR all ones.
  // The alpha byte is forced.
  const std::uint32_t flip = mix_ == Mix::Invert ? 0x00ffffffu : (~ToPixel(color) & 0x00ffffffu);
  const auto mix = [flip](std::uint32_t& v) { v = (v ^ flip) | 0xff000000u; };
  ForEachWriteRun(*surface_, left, row, right - left, [&](std::uint32_t* p, int x, int length) {
    const std::size_t n = static_cast<std::size_t>(length);
    if (step == 1) {
      if (mix_ == Mix::Copy) {
        std::fill_n(p, n, ToPixel(color));
        return;
      }
      // Four words per step let the compiler turn this into vector code.
      std::size_t i = 0;
      for (; i + 4 <= n; i += 4) {
        mix(p[i]);
        mix(p[i + 1]);
        mix(p[i + 2]);
        mix(p[i + 3]);
      }
      for (; i < n; ++i) mix(p[i]);
      return;
    }
    // Every step-th pixel from `left`: the run's first one on that grid.
    const std::size_t stride = static_cast<std::size_t>(step);
    // A run may begin off the grid: with left 5 and step 2, one from x = 8 has offset 1 and starts
    // at i = 1, column 9.
    const std::size_t offset = static_cast<std::size_t>((x - left) % step);
    for (std::size_t i = offset == 0 ? 0 : stride - offset; i < n; i += stride) {
      if (mix_ == Mix::Copy) {
        p[i] = ToPixel(color);
      } else {
        mix(p[i]);
      }
    }
  });
  painted_ = painted_.United({left, row, right, row + 1});
}

}  // namespace brivo
