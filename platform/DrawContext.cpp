#include "platform/DrawContext.h"

#include <algorithm>
#include <utility>

#include "platform/FigureRaster.h"
#include "platform/SpanPainter.h"

namespace brivo {
namespace {

// Wider pens would cover any surface anyway; the cap keeps the stroke
// arithmetic within range.
constexpr int kMaxPenWidth = 1 << 16;

int PenWidth(const Pen& pen) {
  return std::clamp(pen.width, 1, kMaxPenWidth);
}

void PaintThinLine(SpanPainter& painter, Point from, Point to, ColorRef color, bool dotted) {
  ThinLine(from, to).ForEachPixel(painter.Clip(), [&](std::int64_t x, std::int64_t y) {
    // A dotted line paints the even steps from its start.
    const std::int64_t step =
        std::max(x > from.x ? x - from.x : from.x - x, y > from.y ? y - from.y : from.y - y);
    if (!dotted || step % 2 == 0) painter.Paint(y, {x, x + 1}, color);
  });
}

// Odd widths centre the stroke on pixel centres, even ones on pixel corners,
// so a horizontal or vertical stroke is exactly `width` pixels across.
void PaintWideLine(SpanPainter& painter, Point from, Point to, int width, ColorRef color) {
  const std::int64_t shift = width % 2;
  const HalfPoint a{2 * std::int64_t{from.x} + shift, 2 * std::int64_t{from.y} + shift};
  const HalfPoint b{2 * std::int64_t{to.x} + shift, 2 * std::int64_t{to.y} + shift};
  const Capsule stroke(a, b, width);
  const Box clip = painter.Clip();
  const std::int64_t top = std::max(stroke.TopRow(), clip.top);
  const std::int64_t bottom = std::min(stroke.BottomRow(), clip.bottom);
  for (std::int64_t y = top; y < bottom; ++y) painter.Paint(y, stroke.SpanAt(y), color);
}

enum class Corners { Square, Rounded, Elliptic };

// Interior of row y: the inset figure's span, kept off the outer figure's
// edge pixels and under its rows above and below, so that a thin outline
// stays closed wherever the inset figure would reach the edge.
Span InteriorSpan(Span inset, Span above, Span here, Span below) {
  Span s{std::max({inset.left, here.left + 1, above.left, below.left}),
         std::min({inset.right, here.right - 1, above.right, below.right})};
  return s.IsEmpty() ? Span{} : s;
}

// A closed figure with the pen inside its frame: the outline is the figure
// minus the figure of the box inset by the pen width, the interior is the
// latter. The two never overlap.
void PaintClosedFigure(DrawContext& context, const Rect& corners, Corners kind,
                       std::int64_t ellipseWidth, std::int64_t ellipseHeight) {
  if (!context.Target()) return;
  const Pen& pen = context.CurrentPen();
  const Fill& fill = context.CurrentFill();
  const bool outlined = pen.style != PenStyle::Null;
  const bool filled = fill.kind == FillKind::Solid;
  const bool dotted = pen.style == PenStyle::Dot && PenWidth(pen) == 1;
  const Rect n = corners.Normalized();
  Box box{n.left, n.top, n.right, n.bottom};
  if (!outlined) {
    --box.right;
    --box.bottom;
  }
  if (box.IsEmpty() || (!outlined && !filled)) return;
  if (kind == Corners::Square) {
    ellipseWidth = ellipseHeight = 0;
  } else if (kind == Corners::Elliptic) {
    ellipseWidth = box.Width();
    ellipseHeight = box.Height();
  }
  const RoundedBox outer(box, ellipseWidth, ellipseHeight);
  const std::int64_t inset = outlined ? PenWidth(pen) : 0;
  const RoundedBox inner(box.Inset(inset), ellipseWidth - 2 * inset, ellipseHeight - 2 * inset);

  SpanPainter painter(context);
  const Box clip = painter.Clip();
  const std::int64_t top = std::max(box.top, clip.top);
  const std::int64_t bottom = std::min(box.bottom, clip.bottom);
  if (top >= bottom) return;
  Span above = outer.SpanAt(top - 1);
  Span here = outer.SpanAt(top);
  for (std::int64_t y = top; y < bottom; ++y) {
    const Span below = outer.SpanAt(y + 1);
    const Span interior = outlined ? InteriorSpan(inner.SpanAt(y), above, here, below) : here;
    if (outlined) {
      const auto outline = [&](Span s) {
        if (dotted) {
          painter.PaintDotted(y, s, pen.color);
        } else {
          painter.Paint(y, s, pen.color);
        }
      };
      if (interior.IsEmpty()) {
        outline(here);
      } else {
        outline({here.left, interior.left});
        outline({interior.right, here.right});
      }
    }
    if (filled) painter.Paint(y, interior, fill.color);
    above = here;
    here = below;
  }
}

}  // namespace

Pen DrawContext::SelectPen(const Pen& pen) {
  return std::exchange(pen_, pen);
}

Fill DrawContext::SelectFill(const Fill& fill) {
  return std::exchange(fill_, fill);
}

Mix DrawContext::SetMix(Mix mix) {
  return std::exchange(mix_, mix);
}

Rect DrawContext::SetClip(const Rect& clip) {
  const Rect previous = clipped_ ? clip_ : (target_ ? target_->Bounds() : Rect{});
  clip_ = clip;
  clipped_ = true;
  return previous;
}

void DrawContext::LineTo(Point p) {
  const Point from = std::exchange(position_, p);
  if (!target_ || pen_.style == PenStyle::Null || from == p) return;
  SpanPainter painter(*this);
  const int width = PenWidth(pen_);
  if (width == 1) {
    PaintThinLine(painter, from, p, pen_.color, pen_.style == PenStyle::Dot);
  } else {
    PaintWideLine(painter, from, p, width, pen_.color);
  }
}

void DrawContext::Rectangle(const Rect& corners) {
  PaintClosedFigure(*this, corners, Corners::Square, 0, 0);
}

void DrawContext::RoundRect(const Rect& corners, int ellipseWidth, int ellipseHeight) {
  PaintClosedFigure(*this, corners, Corners::Rounded, ellipseWidth, ellipseHeight);
}

void DrawContext::Ellipse(const Rect& corners) {
  PaintClosedFigure(*this, corners, Corners::Elliptic, 0, 0);
}

void DrawContext::SetPixel(Point p, ColorRef c) {
  // Like the platform's pixel write, this ignores the mix.
  if (!target_ || !target_->Bounds().Contains(p) || (clipped_ && !clip_.Contains(p))) return;
  target_->SetPixelAt(p.x, p.y, c);
  touched_ = touched_.United({p.x, p.y, p.x + 1, p.y + 1});
}

ColorRef DrawContext::GetPixel(Point p) const {
  if (!target_ || !target_->Bounds().Contains(p)) return kInvalidColor;
  return target_->PixelAt(p.x, p.y);
}

Rect DrawContext::TakeTouched() {
  return std::exchange(touched_, Rect{});
}

}  // namespace brivo
