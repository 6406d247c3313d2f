#pragma once

#include <cstdint>

#include "platform/DrawContext.h"
#include "platform/FigureRaster.h"

namespace brivo {

// Paints row spans onto a drawing context's surface with its mix, clipped to
// the surface, and adds what it painted to the context's touched bounds when
// it goes out of scope.
class SpanPainter {
 public:
  explicit SpanPainter(DrawContext& context);
  ~SpanPainter();
  SpanPainter(const SpanPainter&) = delete;
  SpanPainter& operator=(const SpanPainter&) = delete;

  // The surface's pixels as a box; nothing outside it is painted.
  Box Clip() const;
  void Paint(std::int64_t y, Span span, ColorRef color);
  // Only the pixels of the span whose x + y is even: a dotted row that
  // lines up with dotted columns.
  void PaintDotted(std::int64_t y, Span span, ColorRef color);

 private:
  DrawContext& context_;
  Raster* surface_;
  Mix mix_;
  Box clip_;
  Rect painted_;
  // The span's columns inside the clip on row y, or false.
  bool ClipRow(std::int64_t y, Span span, int* left, int* right) const;
  void PaintPixels(int row, int left, int count, int step, ColorRef color);
};

}  // namespace brivo
