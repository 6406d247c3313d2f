#include "platform/SpanPainter.h"

#include <algorithm>

namespace brivo {

SpanPainter::SpanPainter(DrawContext& context)
    : context_(context), surface_(context.target_), mix_(context.mix_) {}

SpanPainter::~SpanPainter() {
  context_.touched_ = context_.touched_.United(painted_);
}

Box SpanPainter::Clip() const {
  if (!surface_) return {};
  return {0, 0, surface_->Width(), surface_->Height()};
}

void SpanPainter::Paint(std::int64_t y, Span span, ColorRef color) {
  if (!surface_ || y < 0 || y >= surface_->Height()) return;
  const int left = static_cast<int>(std::max<std::int64_t>(span.left, 0));
  const int right = static_cast<int>(std::min<std::int64_t>(span.right, surface_->Width()));
  if (left >= right) return;
  const int row = static_cast<int>(y);
  std::uint32_t* p = surface_->Row(row) + left;
  const std::size_t count = static_cast<std::size_t>(right - left);
  if (mix_ == Mix::Copy) {
    std::fill_n(p, count, ToPixel(color));
  } else {
    // NOT(old XOR colour) is old XOR NOT colour; the alpha byte is forced.
    const std::uint32_t flip = ~ToPixel(color) & 0x00ffffffu;
    const auto mix = [flip](std::uint32_t& v) { v = (v ^ flip) | 0xff000000u; };
    // Four words per step let the compiler turn this into vector code.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
      mix(p[i]);
      mix(p[i + 1]);
      mix(p[i + 2]);
      mix(p[i + 3]);
    }
    for (; i < count; ++i) mix(p[i]);
  }
  painted_ = painted_.United({left, row, right, row + 1});
}

}  // namespace brivo
