#pragma once

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo {

// Dot paints every other pixel of a one-pixel outline or line; a wider dotted
// pen draws solid, as styled pens do on common platforms.
enum class PenStyle { Solid = 0, Dot = 2, Null = 5 };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  ColorRef color = kBlack;
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class FillKind { Solid, Hollow };

struct Fill {
  FillKind kind = FillKind::Hollow;
  ColorRef color = kWhite;
  friend bool operator==(const Fill&, const Fill&) = default;

  static Fill SolidColor(ColorRef c) { return {FillKind::Solid, c}; }
  static Fill StockWhite() { return {FillKind::Solid, kWhite}; }
  static Fill StockLightGrey() { return {FillKind::Solid, kLightGrey}; }
  static Fill StockGrey() { return {FillKind::Solid, kGrey}; }
  static Fill Hollow() { return {FillKind::Hollow, kWhite}; }
  static Fill Null() { return Hollow(); }
};

// Copy puts the figure colour; NotXorPen makes each touched pixel
// NOT(old XOR figure colour) over the 24-bit value, so drawing the same figure
// twice restores what was there. Invert makes each touched pixel NOT old,
// whatever the figure colour: feedback that shows on any picture.
enum class Mix { Copy, NotXorPen, Invert };

// Read from outside a surface.
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;

// Figure drawing on a surface with a selected pen, fill and mix. Every figure
// touches each of its pixels exactly once (outline and interior never
// overlap), which keeps the NotXorPen mix its own inverse. Everything is
// clipped to the surface.
class DrawContext {
 public:
  explicit DrawContext(Raster* target) : target_(target) {}

  Pen SelectPen(const Pen& pen);
  Fill SelectFill(const Fill& fill);
  Mix SetMix(Mix mix);
  // Figures paint only inside the clip rectangle (and the surface); the
  // default is the whole surface. Returns the previous clip.
  Rect SetClip(const Rect& clip);
  const Pen& CurrentPen() const { return pen_; }
  const Fill& CurrentFill() const { return fill_; }
  Mix CurrentMix() const { return mix_; }

  void MoveTo(Point p) { position_ = p; }
  Point CurrentPosition() const { return position_; }
  // Segment from the current position to p, which becomes the current
  // position. A one-pixel pen leaves p's own pixel out; a wider pen draws a
  // round-ended stroke. A zero-length segment draws nothing.
  void LineTo(Point p);

  // Closed figures bounded by two corners in either order, right and bottom
  // edges excluded. With a null pen the right column and bottom row stay
  // unfilled.
  void Rectangle(const Rect& corners);
  void RoundRect(const Rect& corners, int ellipseWidth, int ellipseHeight);
  void Ellipse(const Rect& corners);

  void SetPixel(Point p, ColorRef c);
  ColorRef GetPixel(Point p) const;

  // Bounds of every pixel changed since the last call, then reset.
  Rect TakeTouched();
  Raster* Target() const { return target_; }
  // The target when it is a plain surface, whose rows lie together, as
  // routines drawing through Qt need; else nullptr.
  Surface* TargetSurface() const { return dynamic_cast<Surface*>(target_); }

 private:
  Raster* target_;
  Pen pen_;
  Fill fill_;
  Mix mix_ = Mix::Copy;
  Rect clip_;
  bool clipped_ = false;
  Point position_;
  Rect touched_;
  friend class SpanPainter;
};

// Plain block copy, clipped to both surfaces. Returns the rectangle written
// in dst.
Rect CopyBlock(Raster& dst, Point dstAt, Size size, const Raster& src, Point srcAt);

// Scaled copy without averaging: every destination pixel takes one source
// pixel, the top-left one of its block when shrinking. Clipped to both
// surfaces. Returns the rectangle written in dst.
Rect CopyBlockScaled(Raster& dst, const Rect& dstRect, const Raster& src, const Rect& srcRect);

}  // namespace brivo
