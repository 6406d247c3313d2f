#include "platform/FigureRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brivo {
namespace {

// Products of two coordinates need more than 64 bits.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Stands for "no limit" in a span; far beyond any surface, far from overflow.
constexpr std::int64_t kUnbounded = std::int64_t{1} << 62;

bool FitsInt64(Int128 v) {
  return v >= INT64_MIN && v <= INT64_MAX;
}

Int128 FloorDiv(Int128 a, Int128 b) {
  // 128-bit division is a slow library call; most operands fit in 64 bits.
  if (FitsInt64(a) && FitsInt64(b) && a != INT64_MIN) {
    const auto a64 = static_cast<std::int64_t>(a), b64 = static_cast<std::int64_t>(b);
    std::int64_t q = a64 / b64;
    if (a64 % b64 != 0 && ((a64 < 0) != (b64 < 0))) --q;
    return q;
  }
  Int128 q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

Int128 CeilDiv(Int128 a, Int128 b) {
  return -FloorDiv(-a, b);
}

std::int64_t Bounded(Int128 v) {
  return static_cast<std::int64_t>(std::clamp<Int128>(v, -kUnbounded, kUnbounded));
}

// Largest s with s * s <= v, for v well below 2^126.
UInt128 ISqrt(UInt128 v) {
  UInt128 s = static_cast<UInt128>(std::sqrt(static_cast<double>(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

Span Intersect(Span a, Span b) {
  return {std::max(a.left, b.left), std::min(a.right, b.right)};
}

Span Hull(Span a, Span b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::max(a.right, b.right)};
}

// Integers i with lo <= a * i <= hi.
Span SolveLinear(Int128 a, Int128 lo, Int128 hi) {
  if (a == 0) return lo <= 0 && hi >= 0 ? Span{-kUnbounded, kUnbounded} : Span{};
  if (a > 0) return {Bounded(CeilDiv(lo, a)), Bounded(FloorDiv(hi, a) + 1)};
  return {Bounded(CeilDiv(hi, a)), Bounded(FloorDiv(lo, a) + 1)};
}

// Row ey of the ellipse inscribed in a w by h box (both at least 2), as
// columns of that box. Pixel centres are tested against the ellipse equation
// in half-pixel units about the box centre; the centre rows and columns are
// always kept, so the figure reaches every side of its box however thin.
Span EllipseRow(std::int64_t w, std::int64_t h, std::int64_t ey) {
  const std::int64_t y = 2 * ey + 1 - h;
  if (y >= -1 && y <= 1) return {0, w};
  const UInt128 w2 = static_cast<UInt128>(w) * static_cast<UInt128>(w);
  const UInt128 h2 = static_cast<UInt128>(h) * static_cast<UInt128>(h);
  const UInt128 y2 = static_cast<UInt128>(y) * static_cast<UInt128>(y);
  // x * x * h2 <= w2 * (h2 - y2) for the half-unit column offset x.
  std::int64_t k = static_cast<std::int64_t>(ISqrt(w2 * (h2 - y2) / h2));
  // Offsets 2c + 1 - w share the parity of w - 1.
  if (((k - (w - 1)) & 1) != 0) --k;
  k = std::max<std::int64_t>(k, w % 2 == 0 ? 1 : 0);
  return {(w - 1 - k) / 2, (w - 1 + k) / 2 + 1};
}

// Pixels of row centre y (half units) whose centres lie within r of c.
Span DiskRow(HalfPoint c, std::int64_t r, std::int64_t y) {
  const std::int64_t dy = y - c.y;
  if (dy < -r || dy > r) return {};
  const std::int64_t h = static_cast<std::int64_t>(ISqrt(static_cast<UInt128>(r * r - dy * dy)));
  return {Bounded(CeilDiv(c.x - h - 1, 2)), Bounded(FloorDiv(c.x + h - 1, 2) + 1)};
}

}  // namespace

RoundedBox::RoundedBox(const Box& box, std::int64_t ellipseWidth, std::int64_t ellipseHeight)
    : box_(box),
      ellipseWidth_(box.IsEmpty() ? 0 : std::clamp<std::int64_t>(ellipseWidth, 0, box.Width())),
      ellipseHeight_(box.IsEmpty() ? 0 : std::clamp<std::int64_t>(ellipseHeight, 0, box.Height())) {
}

Span RoundedBox::SpanAt(std::int64_t y) const {
  if (box_.IsEmpty() || y < box_.top || y >= box_.bottom) return {};
  const Span full{box_.left, box_.right};
  const std::int64_t w = ellipseWidth_;
  const std::int64_t h = ellipseHeight_;
  // An ellipse one pixel wide or high covers its whole box.
  if (w <= 1 || h <= 1) return full;
  // The ellipse's upper rows round the top corners, its lower rows the
  // bottom ones; the rows between stay straight.
  const std::int64_t upper = h / 2;
  std::int64_t ey;
  if (y < box_.top + upper) {
    ey = y - box_.top;
  } else if (y >= box_.bottom - (h - upper)) {
    ey = y - (box_.bottom - h);
  } else {
    return full;
  }
  const Span e = EllipseRow(w, h, ey);
  return {box_.left + e.left, box_.right - (w - e.right)};
}

Capsule::Capsule(HalfPoint a, HalfPoint b, std::int64_t radius)
    : a_(a),
      b_(b),
      radius_(radius),
      reach_(static_cast<std::int64_t>(ISqrt(static_cast<UInt128>(
          Int128{radius} * radius *
          (Int128{b.x - a.x} * (b.x - a.x) + Int128{b.y - a.y} * (b.y - a.y)))))),
      topRow_(Bounded(CeilDiv(std::min(a.y, b.y) - radius - 1, 2))),
      bottomRow_(Bounded(FloorDiv(std::max(a.y, b.y) + radius - 1, 2) + 1)) {}

Span Capsule::SpanAt(std::int64_t row) const {
  const std::int64_t y = 2 * row + 1;
  Span span = Hull(DiskRow(a_, radius_, y), DiskRow(b_, radius_, y));
  const Int128 dx = b_.x - a_.x;
  const Int128 dy = b_.y - a_.y;
  if (dx == 0 && dy == 0) return span;
  // The band between the two end discs. A pixel centre at X = 2i + 1 is
  // offset by 2i + base from a_; ey is the row's offset.
  const Int128 base = 1 - a_.x;
  const Int128 ey = y - a_.y;
  const Int128 length2 = dx * dx + dy * dy;
  // The cross product is an integer, so comparing it with the floor of
  // radius * length is exact.
  const Int128 reach = reach_;
  // Its projection on the segment lies within [0, length2] ...
  const Span along = SolveLinear(2 * dx, -dx * base - dy * ey, length2 - dx * base - dy * ey);
  // ... and its distance from the centre line within the radius.
  const Span across =
      SolveLinear(-2 * dy, -reach - dx * ey + dy * base, reach - dx * ey + dy * base);
  return Hull(span, Intersect(along, across));
}

ThinLine::ThinLine(Point from, Point to)
    : x0_(from.x),
      y0_(from.y),
      dx_(std::int64_t{to.x} - from.x),
      dy_(std::int64_t{to.y} - from.y),
      length_(std::max(dx_ < 0 ? -dx_ : dx_, dy_ < 0 ? -dy_ : dy_)),
      xMajor_((dx_ < 0 ? -dx_ : dx_) >= (dy_ < 0 ? -dy_ : dy_)) {}

ThinLine::Steps ThinLine::Clip(const Box& clip) const {
  Steps s;
  if (length_ == 0) return s;
  const std::int64_t origin = xMajor_ ? x0_ : y0_;
  const std::int64_t low = xMajor_ ? clip.left : clip.top;
  const std::int64_t high = xMajor_ ? clip.right : clip.bottom;
  const bool forward = (xMajor_ ? dx_ : dy_) > 0;
  std::int64_t first = forward ? low - origin : origin - high + 1;
  std::int64_t last = forward ? high - origin : origin - low + 1;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, length_);
  if (first >= last) return s;
  s.first = first;
  s.last = last;
  // Minor offset at step k: floor((2 * k * delta + length) / (2 * length)),
  // the nearest integer to k * delta / length with halves rounded up.
  const Int128 period = Int128{2} * length_;
  const Int128 numerator = Int128{2} * first * (xMajor_ ? dy_ : dx_) + length_;
  const Int128 minor = FloorDiv(numerator, period);
  s.minor = static_cast<std::int64_t>(minor);
  s.remain = static_cast<std::int64_t>(numerator - minor * period);
  return s;
}

}  // namespace brivo
