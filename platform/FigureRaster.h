#pragma once

#include <cstdint>

#include "platform/Geometry.h"

// Per-row pixel coverage of the figures the drawing context paints. Every
// figure here is convex along a row, so one span per row describes it. All
// arithmetic is 64-bit (128-bit where products need it), so coordinates
// anywhere in the int range cannot overflow.
namespace brivo {

// Pixels left..right-1 of one row.
struct Span {
  std::int64_t left = 0;
  std::int64_t right = 0;
  bool IsEmpty() const { return right <= left; }
};

// Columns left..right-1 by rows top..bottom-1.
struct Box {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  Box Inset(std::int64_t d) const { return {left + d, top + d, right - d, bottom - d}; }
};

// A box whose corners are quarters of an ellipse of the given size (clamped
// to the box): a plain rectangle for an empty ellipse, the inscribed ellipse
// for one as large as the box.
class RoundedBox {
 public:
  RoundedBox(const Box& box, std::int64_t ellipseWidth, std::int64_t ellipseHeight);
  const Box& Bounds() const { return box_; }
  // Empty for rows outside the box.
  Span SpanAt(std::int64_t y) const;

 private:
  Box box_;
  std::int64_t ellipseWidth_;
  std::int64_t ellipseHeight_;
};

// A point in half-pixel units: pixel (x, y) covers [2x, 2x + 2) by
// [2y, 2y + 2) and has its centre at (2x + 1, 2y + 1).
struct HalfPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// Pixels whose centres lie within a radius of a segment: a wide stroke with
// round ends. Ends and radius are in half-pixel units; the radius is at most
// 1 << 20, which keeps every product within 128 bits.
class Capsule {
 public:
  Capsule(HalfPoint a, HalfPoint b, std::int64_t radius);
  // Rows that can hold pixels: top..bottom-1.
  std::int64_t TopRow() const { return topRow_; }
  std::int64_t BottomRow() const { return bottomRow_; }
  Span SpanAt(std::int64_t y) const;

 private:
  HalfPoint a_;
  HalfPoint b_;
  std::int64_t radius_;
  std::int64_t reach_;  // floor(radius * |b - a|), the band's half-width times its length
  std::int64_t topRow_;
  std::int64_t bottomRow_;
};

// A one-pixel line: one pixel per step along the major axis, the minor
// coordinate rounded to the nearest, the end point itself left out.
class ThinLine {
 public:
  ThinLine(Point from, Point to);
  // Calls visit(x, y) for every pixel of the line inside clip, from the start.
  template <typename Visit>
  void ForEachPixel(const Box& clip, Visit&& visit) const;

 private:
  struct Steps {
    std::int64_t first = 0;  // steps first..last-1 fall inside the clip columns/rows
    std::int64_t last = 0;
    std::int64_t minor = 0;   // minor offset at step `first`
    std::int64_t remain = 0;  // rounding remainder, 0..2 * length - 1
  };
  Steps Clip(const Box& clip) const;

  std::int64_t x0_;
  std::int64_t y0_;
  std::int64_t dx_;
  std::int64_t dy_;
  std::int64_t length_;  // steps along the major axis
  bool xMajor_;
};

template <typename Visit>
void ThinLine::ForEachPixel(const Box& clip, Visit&& visit) const {
  Steps s = Clip(clip);
  const std::int64_t majorStep = (xMajor_ ? dx_ : dy_) < 0 ? -1 : 1;
  const std::int64_t minorDelta = 2 * (xMajor_ ? dy_ : dx_);
  const std::int64_t period = 2 * length_;
  for (std::int64_t k = s.first; k < s.last; ++k) {
    const std::int64_t major = majorStep * k;
    const std::int64_t x = x0_ + (xMajor_ ? major : s.minor);
    const std::int64_t y = y0_ + (xMajor_ ? s.minor : major);
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) visit(x, y);
    // |minorDelta| <= period, so one correction keeps the remainder in range.
    s.remain += minorDelta;
    if (s.remain >= period) {
      s.remain -= period;
      ++s.minor;
    } else if (s.remain < 0) {
      s.remain += period;
      --s.minor;
    }
  }
}

}  // namespace brivo
