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

 private:
  DrawContext& context_;
  Surface* surface_;
  Mix mix_;
  Rect painted_;
};

}  // namespace brivo
