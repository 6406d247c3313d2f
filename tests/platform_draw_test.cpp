/*
 * Draws with DrawContext and the block copies on small in-memory surfaces, then compares the
 * resulting pixels with a geometric rule, a slower reference computation or a second drawing. Most
 * tests build a Canvas, which owns a paper-coloured surface and a context on it, choose pen, fill
 * and mix through Use, draw, and read the result back. A Mask records which pixels meet a
 * condition and is used to compare shapes, while Words holds the raw surface words and is used
 * where exact contents matter. Randomised tests seed their generator with a constant, so a failing
 * step can be run again. Block copy tests skip the context and work on pairs of surfaces filled
 * with random words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/DrawContext.h"

namespace brivo {
namespace {

// Paper, ink and fill differ from one another and from white. The tests tell outline, interior and
// untouched surface apart by colour alone, so two equal values here would make several checks
// meaningless.
constexpr ColorRef kPaper = Rgb(10, 240, 120);
constexpr ColorRef kInk = Rgb(200, 30, 60);
constexpr ColorRef kFillColor = Rgb(40, 80, 250);

using Words = std::vector<std::uint32_t>;

// Which pixels of a surface satisfy some condition.
struct Mask {
  int width = 0;
  int height = 0;
  // Row-major, with pixel (x, y) at y * width + x. Entries are exactly 0 or 1 because Count adds
  // them up.
  std::vector<char> on;
  // Coordinates outside the mask read as unset, which lets callers probe mirrored positions
  // without a range check. For example, the RoundRect symmetry test asks for 29 - x with x up to
  // 31, so it reaches -2.
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x];
  }
  // Grows a default Rect by one unit box per set pixel, which gives tight bounds only as long as
  // United ignores an empty operand. A mask with nothing set returns that default Rect.
  Rect Bounds() const {
    Rect r;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y)) r = r.United({x, y, x + 1, y + 1});
    return r;
  }
  int Count() const {
    int n = 0;
    for (char c : on) n += c;
    return n;
  }
  friend bool operator==(const Mask&, const Mask&) = default;
};

// Calls pred once per pixel, row by row from the top, and stores 1 or 0 whatever type pred
// returns.
template <typename Pred>
Mask MaskOf(int width, int height, Pred pred) {
  Mask m{width, height, std::vector<char>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) m.on[y * width + x] = pred(x, y) ? 1 : 0;
  return m;
}

// Found by gtest when it prints a Mask in a failure message. The leading newline puts the first
// row of the grid in line with the others.
std::ostream& operator<<(std::ostream& os, const Mask& m) {
  os << "\n";
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) os << (m.At(x, y) ? '#' : '.');
    os << "\n";
  }
  return os;
}

// Right and bottom are exclusive, so {0, 0, 9, 9} marks 81 pixels. Parts of r beyond the mask are
// dropped, and an empty r gives an empty mask.
Mask BoxMask(int width, int height, const Rect& r) {
  return MaskOf(width, height, [&](int x, int y) { return r.Contains({x, y}); });
}

// A small surface with a drawing context on it.
struct Canvas {
  // The background goes straight to the surface rather than through dc, so TakeTouched later
  // reports just what the test itself drew.
  explicit Canvas(int w, int h, ColorRef background = kPaper)
      : surface(Surface::Create(w, h)), dc(surface.get()) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) surface->SetPixelAt(x, y, background);
  }
  // Copies width times height words starting at row 0, which relies on the rows lying back to back
  // without padding.
  Words Snapshot() const {
    const Surface& s = *surface;
    return Words(s.Row(0), s.Row(0) + static_cast<std::size_t>(s.Width()) * s.Height());
  }
  Mask Where(ColorRef c) const {
    return MaskOf(surface->Width(), surface->Height(),
                  [&](int x, int y) { return surface->PixelAt(x, y) == c; });
  }
  // Anything that differs from kPaper counts as drawn. This suits a canvas with the default
  // background, and a figure painted in kPaper would not show up.
  Mask Drawn() const {
    return MaskOf(surface->Width(), surface->Height(),
                  [&](int x, int y) { return surface->PixelAt(x, y) != kPaper; });
  }
  // Sets all three attributes on each call, so leaving out fill and mix goes back to a hollow fill
  // and plain copying instead of keeping the earlier choice.
  void Use(Pen pen, Fill fill = Fill::Hollow(), Mix mix = Mix::Copy) {
    dc.SelectPen(pen);
    dc.SelectFill(fill);
    dc.SetMix(mix);
  }
  // LineTo starts at the current position, so MoveTo has to come first. The pixel at b is not part
  // of a thin line.
  void Line(Point a, Point b) {
    dc.MoveTo(a);
    dc.LineTo(b);
  }
  // Must stay declared before dc: members are initialised in declaration order and dc is built
  // from this pointer. Destruction runs the other way, so the surface also outlives the context.
  std::unique_ptr<Surface> surface;
  DrawContext dc;
};

Pen SolidPen(int width, ColorRef c = kInk) {
  return {PenStyle::Solid, width, c};
}
// Carries a real width and the ink colour, so an outline drawn in spite of the null style would be
// visible to the masks.
const Pen kNullPen{PenStyle::Null, 1, kInk};

enum class Kind { Line, Rectangle, RoundRect, Ellipse };

// A figure by its kind and two corners (a line runs from the first to the
// second).
struct Figure {
  Kind kind;
  // Passed on as given and not normalised, so left may exceed right. For a line that order is its
  // direction.
  Rect r;
};

void Draw(DrawContext& dc, const Figure& f) {
  switch (f.kind) {
    case Kind::Line:
      dc.MoveTo({f.r.left, f.r.top});
      dc.LineTo({f.r.right, f.r.bottom});
      break;
    case Kind::Rectangle:
      dc.Rectangle(f.r);
      break;
    // The corner size stays 9 by 6 whatever the box, so small boxes also exercise corners larger
    // than the figure.
    case Kind::RoundRect:
      dc.RoundRect(f.r, 9, 6);
      break;
    case Kind::Ellipse:
      dc.Ellipse(f.r);
      break;
  }
}

// Both ends of the range can occur, and the corners come in no order, so the result may be
// reversed or empty. Braces evaluate left to right, which fixes which random number becomes which
// side.
Rect RandomRect(std::mt19937& rng, int lo, int hi) {
  std::uniform_int_distribution<int> d(lo, hi);
  return {d(rng), d(rng), d(rng), d(rng)};
}

const Kind kClosedKinds[] = {Kind::Rectangle, Kind::RoundRect, Kind::Ellipse};
// The touched-bounds test indexes this with i % 4, so adding or removing a kind means changing
// that test too.
const Kind kAllKinds[] = {Kind::Line, Kind::Rectangle, Kind::RoundRect, Kind::Ellipse};

// ---------------------------------------------------------------- lines

TEST(DrawLineTest, ThinLineStepsAlongMajorAxisAndLeavesEndOut) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 39);
  for (int i = 0; i < 300; ++i) {
    const Point a{coord(rng), coord(rng)};
    const Point b{coord(rng), coord(rng)};
    Canvas c(40, 40);
    c.Use(SolidPen(1));
    c.Line(a, b);
    const Mask m = c.Where(kInk);
    const long dx = b.x - a.x, dy = b.y - a.y;
    // The number of steps is the longer of the two distances, and the line has one pixel per step
    // with the end left out. From (0, 0) to (10, 3) that is 10 pixels, at x = 0 to 9.
    const long n = std::max(std::labs(dx), std::labs(dy));
    SCOPED_TRACE(testing::Message()
                 << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")" << m);
    ASSERT_EQ(m.Count(), n);
    // The start pixel is painted unless both points coincide, in which case n is 0 and nothing is
    // drawn.
    EXPECT_EQ(m.At(a.x, a.y), n > 0);
    EXPECT_FALSE(m.At(b.x, b.y));
    // One pixel per major step, each within half a pixel of the true line.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        if (!m.At(x, y)) continue;
        const bool xMajor = std::labs(dx) >= std::labs(dy);
        // k is the step number counted from a in the direction of travel, so it rises from 0 to n
        // - 1 for lines running left or up as well.
        const long k = xMajor ? (x - a.x) * (dx < 0 ? -1 : 1) : (y - a.y) * (dy < 0 ? -1 : 1);
        EXPECT_TRUE(k >= 0 && k < n) << x << "," << y;
        const long off = xMajor ? y - a.y : x - a.x;
        const long minor = xMajor ? dy : dx;
        // This is |off - k * minor / n| <= 1/2 multiplied by 2n to stay in integers. With n = 10,
        // minor = 3 and k = 5 the true offset is 1.5; offsets 1 and 2 both give a difference of 10
        // and pass, so a tie may round either way.
        EXPECT_LE(std::labs(2 * n * off - 2 * k * minor), n) << x << "," << y;
      }
  }
}

TEST(DrawLineTest, ZeroLengthAndNullPenDrawNothing) {
  const Pen pens[] = {SolidPen(1), SolidPen(2), SolidPen(3), SolidPen(8)};
  for (const Pen& pen : pens) {
    Canvas c(20, 20);
    c.Use(pen);
    // A wide pen leaves no dot here either, although a line of one diagonal step shows a full
    // pen-wide blob.
    c.Line({5, 5}, {5, 5});
    EXPECT_EQ(c.Drawn().Count(), 0) << pen.width;
    EXPECT_TRUE(c.dc.TakeTouched().IsEmpty());
  }
  Canvas c(20, 20);
  c.Use(kNullPen);
  c.Line({2, 3}, {15, 9});
  EXPECT_EQ(c.Drawn().Count(), 0);
  // A null pen paints nothing but still moves the current position, so a following LineTo starts
  // from the end of the unseen line.
  EXPECT_EQ(c.dc.CurrentPosition(), (Point{15, 9}));
}

TEST(DrawLineTest, AxisAlignedWideLineIsPenWide) {
  for (int w = 2; w <= 9; ++w) {
    Canvas c(40, 40);
    c.Use(SolidPen(w));
    // The two strokes are read where the other cannot interfere. At width 9 the vertical one
    // covers columns 16 to 24, so column 25 shows only the horizontal stroke, and row 8 lies well
    // above the horizontal one.
    c.Line({10, 20}, {30, 20});
    c.Line({20, 5}, {20, 15});
    const Mask m = c.Where(kInk);
    // Odd widths centre on the pixel, even ones on its top-left corner.
    const int first = 20 - w / 2;
    for (int k = 0; k < 40; ++k) {
      // With w = 5 the stroke starts at 18 and covers 18 to 22, centred on 20. With w = 4 it also
      // starts at 18 but covers 18 to 21, two pixels on either side of the corner at 20.
      const bool inStroke = k >= first && k < first + w;
      EXPECT_EQ(m.At(25, k), inStroke) << "w " << w << " row " << k << m;
      EXPECT_EQ(m.At(k, 8), inStroke) << "w " << w << " column " << k << m;
    }
  }
}

TEST(DrawLineTest, DiagonalStepLeavesDotAsWideAsPen) {
  for (int w = 2; w <= 11; ++w) {
    Canvas c(32, 32);
    c.Use(SolidPen(w));
    c.Line({10, 10}, {11, 11});
    const Mask m = c.Where(kInk);
    const Rect b = m.Bounds();
    // Two pen-wide discs one pixel apart diagonally.
    EXPECT_EQ(b.Width(), w + 1) << m;
    EXPECT_EQ(b.Height(), w + 1) << m;
    // A disc of diameter w covers about 0.785 * w * w pixels, so three quarters of the square is a
    // lower bound that a thin or hollow stroke would miss. For w = 4 it asks for 12 pixels.
    EXPECT_GE(m.Count(), (w * w * 3) / 4) << m;
    EXPECT_TRUE(m.At(10, 10) && m.At(11, 11));
    // The step runs along the main diagonal, so swapping x and y must give the same picture.
    EXPECT_EQ(m, MaskOf(32, 32, [&](int x, int y) { return m.At(y, x); })) << "not symmetric";
  }
}

// Pixel centres within w / 2 of the segment, odd widths about pixel centres
// and even ones about pixel corners, in half-pixel units.
bool NearSegment(int px, int py, Point a, Point b, int w) {
  // Doubling the coordinates keeps the whole test in integers. A pixel centre x + 1/2 becomes 2x +
  // 1 and the radius w / 2 becomes w, so squared distances are compared with w * w.
  const long s = w % 2;
  const long ax = 2L * a.x + s, ay = 2L * a.y + s, bx = 2L * b.x + s, by = 2L * b.y + s;
  const long qx = 2L * px + 1, qy = 2L * py + 1;
  const long dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  // Projection of the pixel centre onto the segment, scaled by len2. Values up to 0 lie before a
  // and values from len2 on lie beyond b; there the distance to the end point decides, which gives
  // round caps.
  const long t = (qx - ax) * dx + (qy - ay) * dy;
  const auto dist2 = [](long x, long y) { return x * x + y * y; };
  if (t <= 0) return dist2(qx - ax, qy - ay) <= long{w} * w;
  if (t >= len2) return dist2(qx - bx, qy - by) <= long{w} * w;
  // cross divided by the segment length is the distance from the line, so squaring and multiplying
  // by len2 avoids a root. For (0, 0) to (4, 0) with w = 2, pixel (2, 0) has cross 8 and 64 <=
  // 256, so it is covered; pixel (2, 1) has cross 24 and 576 > 256, so it is not.
  const long cross = dx * (qy - ay) - dy * (qx - ax);
  return cross * cross <= long{w} * w * len2;
}

TEST(DrawLineTest, WideLineCoversPixelsNearTheSegment) {
  std::mt19937 rng(11);
  // The range reaches past the 32-pixel surface on each side, so strokes that start or end outside
  // it are compared too.
  std::uniform_int_distribution<int> coord(-6, 37);
  for (int i = 0; i < 200; ++i) {
    const Point a{coord(rng), coord(rng)};
    const Point b{coord(rng), coord(rng)};
    // NearSegment would mark a round dot for a single point, while the context draws nothing for a
    // line of no length.
    if (a == b) continue;
    const int w = 2 + i % 9;
    Canvas c(32, 32);
    c.Use(SolidPen(w));
    c.Line(a, b);
    const Mask expected = MaskOf(32, 32, [&](int x, int y) { return NearSegment(x, y, a, b, w); });
    ASSERT_EQ(c.Where(kInk), expected)
        << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") w " << w;
  }
}

// ---------------------------------------------------------------- closed figures

TEST(DrawFigureTest, CornerOrderDoesNotMatter) {
  std::mt19937 rng(3);
  const Pen pens[] = {SolidPen(1), SolidPen(3), kNullPen};
  for (Kind kind : kClosedKinds)
    for (const Pen& pen : pens)
      for (int i = 0; i < 20; ++i) {
        const Rect r = RandomRect(rng, -4, 30);
        Words reference;
        // The same box named by its four possible corner pairs. The first drawing becomes the
        // reference for the other three.
        const Rect orders[] = {r,
                               {r.right, r.top, r.left, r.bottom},
                               {r.left, r.bottom, r.right, r.top},
                               {r.right, r.bottom, r.left, r.top}};
        for (const Rect& corners : orders) {
          Canvas c(28, 28);
          c.Use(pen, Fill::SolidColor(kFillColor));
          Draw(c.dc, {kind, corners});
          if (reference.empty()) reference = c.Snapshot();
          EXPECT_EQ(c.Snapshot(), reference) << static_cast<int>(kind) << " " << pen.width;
        }
      }
}

TEST(DrawFigureTest, FigureFillsItsBoxExceptRightAndBottomEdges) {
  std::mt19937 rng(5);
  for (Kind kind : kClosedKinds)
    for (int w : {1, 2, 4})
      for (int i = 0; i < 40; ++i) {
        // Normalised because the box is compared with the mask's bounds, which run from the
        // smaller to the larger coordinate. The range 0 to 24 keeps the figure on the surface, so
        // clipping cannot shrink those bounds.
        const Rect r = RandomRect(rng, 0, 24).Normalized();
        if (r.IsEmpty()) continue;
        Canvas c(24, 24);
        c.Use(SolidPen(w), Fill::SolidColor(kFillColor));
        Draw(c.dc, {kind, r});
        const Mask m = c.Drawn();
        EXPECT_EQ(m.Bounds(), r) << static_cast<int>(kind) << " w " << w << m;
        // A rectangle covers its box completely. For the other kinds the check on the bounds shows
        // just that the figure reaches all four sides.
        if (kind == Kind::Rectangle) {
          EXPECT_EQ(m, BoxMask(24, 24, r));
        }
      }
}

TEST(DrawFigureTest, NullPenFillsTheBoxLessRightColumnAndBottomRow) {
  Canvas c(12, 12);
  c.Use(kNullPen, Fill::SolidColor(kFillColor));
  c.dc.Rectangle({0, 0, 10, 10});
  // Without a pen the last column and row stay unpainted, so a box of 10 by 10 fills 9 by 9, the
  // 81 pixels counted next.
  EXPECT_EQ(c.Drawn(), BoxMask(12, 12, {0, 0, 9, 9}));
  EXPECT_EQ(c.Where(kFillColor).Count(), 81);
  // Any figure without a pen is that figure of the shrunk box, all fill.
  for (Kind kind : kClosedKinds) {
    Canvas bare(24, 24), outlined(24, 24);
    bare.Use(kNullPen, Fill::SolidColor(kFillColor));
    Draw(bare.dc, {kind, {3, 2, 21, 15}});
    // Outline and interior share one colour, so this canvas shows the full shape of the box that
    // is one pixel smaller in both directions.
    outlined.Use(SolidPen(1, kFillColor), Fill::SolidColor(kFillColor));
    Draw(outlined.dc, {kind, {3, 2, 20, 14}});
    EXPECT_EQ(bare.Snapshot(), outlined.Snapshot()) << static_cast<int>(kind);
    Canvas hollow(24, 24);
    hollow.Use(kNullPen, Fill::Hollow());
    Draw(hollow.dc, {kind, {3, 2, 21, 15}});
    EXPECT_EQ(hollow.Drawn().Count(), 0);
  }
}

TEST(DrawFigureTest, EmptyBoxDrawsNothing) {
  // The null pen rows look non-empty but vanish once the last column and row are taken off: {5, 5,
  // 6, 9} is one pixel wide, and {5, 9, 9, 8} is one pixel high after its sides are put in order.
  const struct {
    Pen pen;
    Rect r;
  } cases[] = {{SolidPen(1), {5, 5, 5, 9}},
               {SolidPen(3), {5, 5, 9, 5}},
               {kNullPen, {5, 5, 6, 9}},
               {kNullPen, {5, 9, 9, 8}},
               {SolidPen(2), {7, 7, 7, 7}}};
  for (const auto& t : cases)
    for (Kind kind : kClosedKinds) {
      Canvas c(16, 16);
      c.Use(t.pen, Fill::SolidColor(kFillColor));
      Draw(c.dc, {kind, t.r});
      EXPECT_EQ(c.Drawn().Count(), 0) << static_cast<int>(kind);
      EXPECT_TRUE(c.dc.TakeTouched().IsEmpty());
    }
}

TEST(DrawFigureTest, WideOutlineLiesInsideTheFrame) {
  const Rect box{2, 3, 22, 17};
  for (int w : {1, 2, 3, 6, 7, 12}) {
    Canvas c(24, 20);
    c.Use(SolidPen(w), Fill::SolidColor(kFillColor));
    c.dc.Rectangle(box);
    const Mask expected = MaskOf(24, 20, [&](int x, int y) {
      // Distance in pixels to the nearest side of the box: 0 on the frame itself and negative
      // outside. The outline therefore takes values 0 to w - 1, growing inwards only.
      const int edge = std::min({x - box.left, box.right - 1 - x, y - box.top, box.bottom - 1 - y});
      return edge >= 0 && edge < w;
    });
    EXPECT_EQ(c.Where(kInk), expected) << "w " << w;
    // The box is 14 rows high, so from w = 7 on the outline meets itself and this inner rectangle
    // is empty or reversed. Contains then matches no pixel, which is the wanted result.
    EXPECT_EQ(c.Where(kFillColor),
              BoxMask(24, 20, {box.left + w, box.top + w, box.right - w, box.bottom - w}));
  }
  // An ellipse's ring is pen-wide across its middle rows and columns.
  for (int w : {2, 3, 5}) {
    Canvas c(40, 40);
    c.Use(SolidPen(w), Fill::SolidColor(kFillColor));
    c.dc.Ellipse({4, 6, 35, 34});
    const Mask ink = c.Where(kInk);
    EXPECT_EQ(c.Drawn().Bounds(), (Rect{4, 6, 35, 34}));
    int row = 0, column = 0;
    for (int k = 0; k < 40; ++k) {
      // Row 20 and column 19 are the middle of the box {4, 6, 35, 34}. Each crosses the ring
      // twice, once per side, which makes 2 * w ink pixels.
      row += ink.At(k, 20);
      column += ink.At(19, k);
    }
    EXPECT_EQ(row, 2 * w) << ink;
    EXPECT_EQ(column, 2 * w) << ink;
  }
}

// With round corners the ring keeps the pen's width all the way round: every
// interior pixel is at least w from the outside, every outline pixel near it.
TEST(DrawFigureTest, WideOutlineKeepsItsWidthRoundCorners) {
  for (int w : {3, 5}) {
    for (Kind kind : {Kind::RoundRect, Kind::Ellipse}) {
      Canvas c(44, 44);
      c.Use(SolidPen(w), Fill::SolidColor(kFillColor));
      // Called directly because Draw's fixed 9 by 6 corners are too small to show how a wide ring
      // behaves along a long curve.
      if (kind == Kind::RoundRect) {
        c.dc.RoundRect({2, 4, 42, 38}, 24, 24);
      } else {
        c.dc.Ellipse({4, 4, 40, 40});
      }
      const Mask paper = c.Where(kPaper);
      // Squared distance to the nearest paper pixel by trying the whole canvas. The figures leave
      // a margin, so there is paper to find.
      const auto distance2 = [&](int x, int y) {
        int best = INT_MAX;
        for (int v = 0; v < 44; ++v)
          for (int u = 0; u < 44; ++u)
            if (paper.At(u, v)) best = std::min(best, (u - x) * (u - x) + (v - y) * (v - y));
        return best;
      };
      for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x) {
          const ColorRef p = c.surface->PixelAt(x, y);
          const int d2 = p == kPaper ? 0 : distance2(x, y);
          // For w = 3 an interior pixel needs a squared distance of at least 9 and an ink pixel
          // may have at most 11. The two ranges overlap slightly because a circle on a pixel grid
          // cannot keep an exact distance.
          ASSERT_TRUE(p != kFillColor || d2 >= w * w) << x << "," << y;
          ASSERT_TRUE(p != kInk || d2 <= w * w + 2) << x << "," << y;
        }
    }
  }
}

TEST(DrawFigureTest, EraserSquareColoursExactlyItsSide) {
  for (int d : {8, 16, 32}) {
    Canvas c(48, 48);
    c.Use(SolidPen(1, kWhite), Fill::StockWhite());
    c.dc.Rectangle({3, 5, 3 + d, 5 + d});
    // The outline lies inside the box, so a one-pixel pen adds nothing to the side: d = 8 colours
    // exactly 8 by 8 pixels.
    EXPECT_EQ(c.Drawn(), BoxMask(48, 48, {3, 5, 3 + d, 5 + d}));
    EXPECT_EQ(c.Where(kWhite), c.Drawn());
  }
}

TEST(DrawFigureTest, RoundRectRangesFromRectangleToEllipse) {
  std::mt19937 rng(9);
  for (int i = 0; i < 60; ++i) {
    const Rect r = RandomRect(rng, -2, 26);
    // Taken from the normalised box, since r may have its corners reversed and the corner size has
    // to be its true width and height.
    const int w = r.Normalized().Width(), h = r.Normalized().Height();
    const Pen pen = SolidPen(1 + i % 4);
    // Runs one drawing call on a fresh canvas with the same pen and fill, so two snapshots differ
    // only if the calls themselves paint differently.
    const auto drawn = [&](auto draw) {
      Canvas c(26, 26);
      c.Use(pen, Fill::SolidColor(kFillColor));
      draw(c.dc);
      return c.Snapshot();
    };
    const Words rect = drawn([&](DrawContext& dc) { dc.Rectangle(r); });
    const Words ellipse = drawn([&](DrawContext& dc) { dc.Ellipse(r); });
    EXPECT_EQ(drawn([&](DrawContext& dc) { dc.RoundRect(r, 0, 0); }), rect);
    EXPECT_EQ(drawn([&](DrawContext& dc) { dc.RoundRect(r, w, h); }), ellipse);
    // These corners exceed the box in both directions, and must act as if cut down to its size,
    // which makes the figure an ellipse.
    EXPECT_EQ(drawn([&](DrawContext& dc) { dc.RoundRect(r, 3 * w + 5, 2 * h + 9); }), ellipse);
  }
  // Rounded corners leave the box's corner pixels, straight edges keep theirs.
  Canvas c(32, 24);
  c.Use(SolidPen(1));
  c.dc.RoundRect({0, 0, 30, 20}, 10, 10);
  const Mask m = c.Where(kInk);
  EXPECT_FALSE(m.At(0, 0) || m.At(29, 0) || m.At(0, 19) || m.At(29, 19)) << m;
  EXPECT_TRUE(m.At(15, 0) && m.At(15, 19) && m.At(0, 10) && m.At(29, 10)) << m;
  // Half a turn about the centre of the 30 by 20 box. Pixels to the right of or below the box map
  // to negative coordinates, where At reports unset.
  EXPECT_EQ(m, MaskOf(32, 24, [&](int x, int y) { return m.At(29 - x, 19 - y); }));
}

TEST(DrawFigureTest, EllipseFollowsItsEquationAndSymmetries) {
  for (int w = 1; w <= 22; ++w)
    for (int h = 1; h <= 22; ++h) {
      Canvas c(24, 24);
      // Pen and fill share the ink colour, so the mask is the solid ellipse and does not depend on
      // where outline and interior meet.
      c.Use(SolidPen(1), Fill::SolidColor(kInk));
      c.dc.Ellipse({1, 1, 1 + w, 1 + h});
      const Mask m = c.Where(kInk);
      // Pixel centres inside the ellipse, in half-pixel units about the box
      // centre, plus the middle rows and columns so every side is reached.
      const Mask expected = MaskOf(24, 24, [&](int x, int y) {
        // X and Y are twice the offset of the pixel centre from the box centre. For w = 5 the
        // columns give -4, -2, 0, 2, 4, and for w = 4 they give -3, -1, 1, 3, so |X| <= 1 picks
        // one middle column or two.
        const long X = 2L * (x - 1) + 1 - w, Y = 2L * (y - 1) + 1 - h;
        if (x < 1 || y < 1 || x > w || y > h) return false;
        return std::labs(X) <= 1 || std::labs(Y) <= 1 ||
               X * X * h * h + Y * Y * w * w <= long{w} * w * h * h;
      });
      ASSERT_EQ(m, expected) << w << "x" << h;
      Canvas t(24, 24);
      t.Use(SolidPen(1), Fill::SolidColor(kInk));
      t.dc.Ellipse({1, 1, 1 + h, 1 + w});
      EXPECT_EQ(t.Where(kInk), MaskOf(24, 24, [&](int x, int y) { return m.At(y, x); }))
          << "transpose of " << w << "x" << h;
    }
}

// The outline encloses the interior: from outside, no interior pixel can be
// reached without crossing ink, and the ink is a single 8-connected curve.
void ExpectClosedOutline(const Canvas& c) {
  // ASSERT macros end this helper with a plain return, so it has to return void, and a failure
  // here does not stop the loop in the calling test.
  const Mask ink = c.Where(kInk);
  const int W = ink.width, H = ink.height;
  std::vector<char> seen(static_cast<std::size_t>(W) * H);
  // Flood fill with its own stack, returning the number of pixels newly marked in seen. Neighbours
  // are pushed unchecked and sorted out when popped, where the range test must come before seen is
  // indexed.
  const auto flood = [&](std::vector<Point> stack, bool diagonal, auto passable) {
    int count = 0;
    while (!stack.empty()) {
      const Point p = stack.back();
      stack.pop_back();
      if (p.x < 0 || p.y < 0 || p.x >= W || p.y >= H || seen[p.y * W + p.x] || !passable(p))
        continue;
      seen[p.y * W + p.x] = 1;
      ++count;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && (diagonal || !dx || !dy)) stack.push_back({p.x + dx, p.y + dy});
    }
    return count;
  };
  std::vector<Point> border;
  for (int k = 0; k < W; ++k) border.insert(border.end(), {{k, 0}, {k, H - 1}});
  for (int k = 0; k < H; ++k) border.insert(border.end(), {{0, k}, {W - 1, k}});
  // Steps go only sideways, up and down. An outline may be joined just at pixel corners, and a
  // flood with diagonal steps would slip through such a joint into an interior that is properly
  // enclosed.
  flood(border, false, [&](Point p) { return !ink.At(p.x, p.y); });
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      ASSERT_FALSE(c.surface->PixelAt(x, y) == kFillColor && seen[y * W + x])
          << x << "," << y << ink;
  std::fill(seen.begin(), seen.end(), 0);
  const Point start = {ink.Bounds().left, ink.Bounds().top};
  std::vector<Point> seed;
  // On a round figure the corner of the bounds is usually not ink, so look along the top row for
  // its first ink pixel.
  for (int x = start.x; x < W; ++x)
    if (ink.At(x, start.y)) {
      seed.push_back({x, start.y});
      break;
    }
  // Diagonal steps are allowed here. Reaching the full ink count from one seed shows that the
  // outline is a single connected piece.
  EXPECT_EQ(flood(seed, true, [&](Point p) { return ink.At(p.x, p.y); }), ink.Count()) << ink;
}

TEST(DrawFigureTest, OutlineIsClosed) {
  for (int w = 3; w <= 30; w += 3)
    for (int h = 3; h <= 30; h += 2)
      for (int pen : {1, 2})
        for (Kind kind : {Kind::Ellipse, Kind::RoundRect}) {
          SCOPED_TRACE(testing::Message() << w << "x" << h << " pen " << pen);
          Canvas c(34, 34);
          c.Use(SolidPen(pen), Fill::SolidColor(kFillColor));
          // The largest figure ends at 32 on a surface of 34, so there is a band of paper around
          // it for the outside flood to run through.
          Draw(c.dc, {kind, {2, 2, 2 + w, 2 + h}});
          ExpectClosedOutline(c);
        }
}

// ---------------------------------------------------------------- mixes

TEST(DrawMixTest, NotXorPenDrawnTwiceRestoresAndTouchesEachPixelOnce) {
  std::mt19937 rng(21);
  const Pen pens[] = {SolidPen(1), SolidPen(2), SolidPen(5), SolidPen(8), kNullPen};
  const Fill fills[] = {Fill::Hollow(), Fill::SolidColor(kFillColor), Fill::StockWhite()};
  for (Kind kind : kAllKinds)
    for (const Pen& pen : pens)
      for (const Fill& fill : fills)
        for (int i = 0; i < 8; ++i) {
          const Figure f{kind, RandomRect(rng, -6, 30)};
          SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " pen " << pen.width
                                          << " fill " << static_cast<int>(fill.kind));
          Canvas c(26, 26);
          std::uniform_int_distribution<std::uint32_t> colour(0, 0xffffff);
          for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x) c.surface->SetPixelAt(x, y, colour(rng));
          const Words before = c.Snapshot();
          c.Use(pen, fill, Mix::NotXorPen);
          Draw(c.dc, f);
          Draw(c.dc, f);
          // The mix computes the complement of destination xor pen, which undoes itself. With pen
          // byte 0x1e, 0xf0 becomes 0x11, and the second pass turns 0x11 back into 0xf0.
          EXPECT_EQ(c.Snapshot(), before);

          // On plain paper the inverting mix changes exactly what a copy
          // covers; a pixel touched twice would come back unchanged.
          Canvas copy(26, 26), inverted(26, 26);
          copy.Use(pen, fill, Mix::Copy);
          Draw(copy.dc, f);
          inverted.Use(pen, fill, Mix::NotXorPen);
          Draw(inverted.dc, f);
          const Mask covered = MaskOf(26, 26, [&](int x, int y) {
            const ColorRef p = copy.surface->PixelAt(x, y);
            // White is left out because a white fill under the inverting mix changes nothing,
            // although the copy does paint it.
            return p != kPaper && p != kWhite;
          });
          EXPECT_EQ(inverted.Drawn(), covered);
        }
}

TEST(DrawMixTest, WhiteNotXorPenLeavesSurfaceUnchanged) {
  for (Kind kind : kAllKinds) {
    Canvas c(20, 20);
    const Words before = c.Snapshot();
    c.Use(SolidPen(3, kWhite), Fill::StockWhite(), Mix::NotXorPen);
    Draw(c.dc, {kind, {2, 3, 17, 15}});
    EXPECT_EQ(c.Snapshot(), before) << static_cast<int>(kind);
  }
  // Black inverts, also on a surface never drawn on, whose words have alpha
  // 0: the result is opaque.
  Canvas c(8, 8);
  auto fresh = Surface::Create(8, 8);
  for (Surface* s : {c.surface.get(), fresh.get()}) {
    DrawContext dc(s);
    dc.SelectPen(kNullPen);
    dc.SelectFill(Fill::SolidColor(kBlack));
    dc.SetMix(Mix::NotXorPen);
    // The null pen shrinks this to the pixels 0 and 1 in both directions, so (1, 1) is painted and
    // (3, 3) keeps its old word.
    dc.Rectangle({0, 0, 3, 3});
  }
  EXPECT_EQ(c.dc.GetPixel({1, 1}), kPaper ^ 0xffffffu);
  // An all-zero word turns white, and its alpha is set to opaque.
  EXPECT_EQ(fresh->Row(1)[1], 0xffffffffu);
  EXPECT_EQ(fresh->Row(3)[3], 0u);
}

// ---------------------------------------------------------------- clipping

// A dotted pen paints every other pixel of what the solid pen paints: on
// the x + y grid for figures, so rows and columns line up at the corners;
// by steps from the start for lines, so a diagonal is dotted too. Wider
// dotted pens draw solid.
TEST(DrawDotTest, DottedPenPaintsEveryOtherPixelOfTheSolidFigure) {
  const Figure figures[] = {{Kind::Rectangle, {3, 2, 17, 12}},
                            {Kind::Ellipse, {1, 1, 19, 14}},
                            {Kind::RoundRect, {2, 3, 18, 15}}};
  for (const Figure& f : figures) {
    Canvas solid(20, 16), dotted(20, 16);
    solid.Use(SolidPen(1), Fill::SolidColor(kFillColor));
    dotted.Use({PenStyle::Dot, 1, kInk}, Fill::SolidColor(kFillColor));
    Draw(solid.dc, f);
    Draw(dotted.dc, f);
    const Mask outline = solid.Where(kInk);
    EXPECT_EQ(dotted.Where(kInk),
              MaskOf(20, 16, [&](int x, int y) { return outline.At(x, y) && (x + y) % 2 == 0; }));
    // The gaps between the dots are not filled in: the fill covers the same pixels as under a
    // solid outline, and the gaps keep the background.
    EXPECT_EQ(dotted.Where(kFillColor), solid.Where(kFillColor)) << "the interior is whole";
  }
  // A horizontal, a vertical, a diagonal and a steep line that runs from right to left, so both
  // major axes and a negative direction occur.
  const Rect lines[] = {{2, 5, 17, 5}, {4, 1, 4, 14}, {1, 1, 13, 13}, {18, 2, 3, 9}};
  for (const Rect& l : lines) {
    Canvas solid(20, 16), dotted(20, 16);
    solid.Use(SolidPen(1));
    dotted.Use({PenStyle::Dot, 1, kInk});
    solid.Line({l.left, l.top}, {l.right, l.bottom});
    dotted.Line({l.left, l.top}, {l.right, l.bottom});
    const Mask line = solid.Drawn();
    EXPECT_EQ(dotted.Drawn(), MaskOf(20, 16, [&](int x, int y) {
                // The larger distance from the start is the step number. On the diagonal from (1,
                // 1) the sum x + y is even at every pixel, so the grid rule would draw it solid;
                // by steps, (2, 2) is step 1 and is left out.
                return line.At(x, y) &&
                       std::max(std::abs(x - l.left), std::abs(y - l.top)) % 2 == 0;
              }));
  }
  Canvas solid(20, 16), wide(20, 16);
  solid.Use(SolidPen(3));
  wide.Use({PenStyle::Dot, 3, kInk});
  solid.dc.Rectangle({2, 2, 15, 12});
  wide.dc.Rectangle({2, 2, 15, 12});
  EXPECT_EQ(wide.Drawn(), solid.Drawn());
}

TEST(DrawMixTest, InvertFlipsEveryTouchedPixelWhateverThePenColour) {
  Canvas c(12, 10);
  // Gives one row within the rectangle a different colour per column, so the flip is checked on
  // more than plain paper.
  for (int x = 0; x < 12; ++x) c.surface->SetPixelAt(x, 4, Rgb(x * 20, 255 - x, 7));
  const Words before = c.Snapshot();
  c.Use(SolidPen(1, Rgb(90, 0, 200)), Fill::SolidColor(kFillColor), Mix::Invert);
  c.dc.Rectangle({1, 2, 11, 8});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const std::uint32_t was = before[static_cast<std::size_t>(y) * 12 + x];
      // Outline and interior are treated alike: the colour bits are complemented, neither pen nor
      // fill colour enters, and alpha stays opaque.
      const std::uint32_t want = Rect{1, 2, 11, 8}.Contains({x, y}) ? (~was | 0xff000000u) : was;
      ASSERT_EQ(c.surface->Row(y)[x], want) << x << "," << y;
    }
  }
  c.dc.Rectangle({1, 2, 11, 8});
  EXPECT_EQ(c.Snapshot(), before) << "inverting twice restores";
}

TEST(DrawClipTest, AClipRectangleKeepsEveryFigureInside) {
  const Rect clip{4, 3, 13, 9};
  for (Kind kind : kAllKinds) {
    Canvas whole(18, 14), clipped(18, 14);
    for (Canvas* c : {&whole, &clipped})
      c->Use(SolidPen(kind == Kind::Line ? 3 : 1), Fill::SolidColor(kFillColor));
    // SetClip returns the clip it replaces, which on a fresh context is the whole surface.
    EXPECT_EQ(clipped.dc.SetClip(clip), (Rect{0, 0, 18, 14})) << "the surface before";
    const Figure f{kind, {1, 1, 16, 12}};
    Draw(whole.dc, f);
    Draw(clipped.dc, f);
    // Point (2, 2) lies outside the clip and must be ignored, so it is set on the clipped canvas
    // alone. Point (5, 5) lies inside and is set on both to keep them comparable.
    clipped.dc.SetPixel({2, 2}, kInk);
    clipped.dc.SetPixel({5, 5}, kInk);
    whole.dc.SetPixel({5, 5}, kInk);
    const Mask inside = whole.Drawn();
    EXPECT_EQ(clipped.Drawn(), MaskOf(18, 14, [&](int x, int y) {
                return inside.At(x, y) && clip.Contains({x, y});
              }));
    EXPECT_EQ(clipped.dc.TakeTouched(), clipped.Drawn().Bounds()) << "nothing outside is noted";
  }
  Canvas empty(8, 8);
  empty.Use(SolidPen(1), Fill::SolidColor(kFillColor));
  // An empty clip rectangle blocks drawing altogether; it does not mean that clipping is off.
  empty.dc.SetClip({5, 5, 5, 9});
  empty.dc.Rectangle({0, 0, 8, 8});
  EXPECT_EQ(empty.Drawn().Count(), 0);
}

TEST(DrawClipTest, FarCoordinatesDrawOnlyWhatFallsInside) {
  constexpr int kFar = 1000000;
  // Also supplies the expected mask for the wide diagonals. The same line from -40 to 70 has its
  // round ends well off the surface, so it looks the same there as the far longer one.
  const auto drawn = [](Pen pen, Fill fill, Figure f) {
    Canvas c(30, 30);
    c.Use(pen, fill);
    Draw(c.dc, f);
    return c.Drawn();
  };
  const Fill solid = Fill::SolidColor(kFillColor);
  const Mask all = BoxMask(30, 30, {0, 0, 30, 30});
  const Mask none = BoxMask(30, 30, {});
  const Mask diagonal = MaskOf(30, 30, [](int x, int y) { return x == y; });
  const Mask row3 = BoxMask(30, 30, {0, 3, 30, 4});
  // Spans from INT_MIN to INT_MAX do not fit in an int, so these cases need wider arithmetic. A
  // huge hollow figure shows nothing because its outline is far away, while the same figure with a
  // fill covers the surface. The last rectangle is two rows high, so its outline alone fills rows
  // 10 and 11.
  const struct {
    Pen pen;
    Fill fill;
    Figure figure;
    Mask expected;
  } cases[] = {
      {SolidPen(1), {}, {Kind::Line, {-kFar, -kFar, kFar, kFar}}, diagonal},
      {SolidPen(1), {}, {Kind::Line, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, diagonal},
      {SolidPen(1), {}, {Kind::Line, {INT_MAX, 3, INT_MIN, 3}}, row3},
      {SolidPen(5),
       {},
       {Kind::Line, {-kFar, -kFar, kFar, kFar}},
       drawn(SolidPen(5), {}, {Kind::Line, {-40, -40, 70, 70}})},
      {SolidPen(4),
       {},
       {Kind::Line, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
       drawn(SolidPen(4), {}, {Kind::Line, {-40, -40, 70, 70}})},
      {SolidPen(INT_MAX), {}, {Kind::Line, {INT_MIN, 5, INT_MAX, 9}}, all},
      {SolidPen(1), {}, {Kind::Rectangle, {-kFar, -kFar, kFar, kFar}}, none},
      {SolidPen(1), solid, {Kind::Rectangle, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, all},
      {SolidPen(7), solid, {Kind::Ellipse, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, all},
      {SolidPen(1), {}, {Kind::Ellipse, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, none},
      {kNullPen, solid, {Kind::RoundRect, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}}, all},
      {SolidPen(INT_MAX), solid, {Kind::Ellipse, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, all},
      {SolidPen(3), solid, {Kind::Ellipse, {kFar, kFar, kFar + 90, kFar + 90}}, none},
      {SolidPen(1),
       solid,
       {Kind::Rectangle, {-kFar, 10, kFar, 12}},
       BoxMask(30, 30, {0, 10, 30, 12})},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(drawn(cases[i].pen, cases[i].fill, cases[i].figure), cases[i].expected)
        << "case " << i;
}

// ---------------------------------------------------------------- pixels and touched bounds

TEST(DrawTouchedTest, CoversEveryChangedPixel) {
  std::mt19937 rng(17);
  // One canvas serves all steps, so each drawing lands on the remains of earlier ones and is
  // judged against the snapshot taken just before it.
  Canvas c(40, 30);
  std::uniform_int_distribution<int> pick(0, 99);
  for (int i = 0; i < 300; ++i) {
    const Words before = c.Snapshot();
    const Pen pen = pick(rng) < 15 ? kNullPen : SolidPen(1 + pick(rng) % 9, Rgb(pick(rng), 0, i));
    c.Use(pen, pick(rng) < 50 ? Fill::Hollow() : Fill::SolidColor(Rgb(0, i, pick(rng))),
          pick(rng) < 50 ? Mix::Copy : Mix::NotXorPen);
    const Rect r = RandomRect(rng, -20, 60);
    if (i % 5 == 4) {
      c.dc.SetPixel({r.left, r.top}, Rgb(1, 2, i));
    } else {
      Draw(c.dc, {kAllKinds[i % 4], r});
    }
    const Rect touched = c.dc.TakeTouched();
    // Figures reach far outside the surface, but the touched rectangle must already be cut to it.
    EXPECT_EQ(touched, touched.Intersected(c.surface->Bounds()));
    const Words after = c.Snapshot();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_TRUE(before[y * 40 + x] == after[y * 40 + x] || touched.Contains({x, y}))
            << "step " << i << " pixel " << x << "," << y;
    // Taking the rectangle also clears it, which is why each step sees just its own drawing.
    EXPECT_TRUE(c.dc.TakeTouched().IsEmpty());
  }
}

TEST(DrawPixelTest, PixelAccessIsClippedAndIgnoresMix) {
  Canvas c(6, 4);
  c.dc.SetMix(Mix::NotXorPen);
  // One point just past each of the four sides, then the extreme values.
  for (Point p : {Point{-1, 0}, Point{0, -1}, Point{6, 0}, Point{0, 4}, Point{INT_MIN, INT_MAX}}) {
    EXPECT_EQ(c.dc.GetPixel(p), kInvalidColor);
    c.dc.SetPixel(p, kInk);
  }
  EXPECT_EQ(c.Drawn().Count(), 0);
  EXPECT_TRUE(c.dc.TakeTouched().IsEmpty());
  c.dc.SetPixel({5, 3}, kInk);
  // The pixel holds kInk itself although NotXorPen is selected, so SetPixel does not combine
  // colours.
  EXPECT_EQ(c.dc.GetPixel({5, 3}), kInk);
  EXPECT_EQ(c.dc.TakeTouched(), (Rect{5, 3, 6, 4}));
  // The top byte of a surface word is its alpha, and writing a pixel makes it opaque.
  EXPECT_EQ(c.surface->Row(3)[5] >> 24, 0xffu);
}

// ---------------------------------------------------------------- block copies

// Random words, some with alpha 0 as on a surface never drawn on.
std::unique_ptr<Surface> RandomSurface(std::mt19937& rng, int w, int h) {
  auto s = Surface::Create(w, h);
  std::uniform_int_distribution<std::uint32_t> word;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = word(rng);
      // The lowest random bit decides between alpha 255 and 0. The copies are expected to write
      // opaque words, which sources that are opaque already could not reveal.
      s->Row(y)[x] = (v & 1) ? (v | 0xff000000u) : (v & 0x00ffffffu);
    }
  return s;
}

Words WordsOf(const Surface& s) {
  return Words(s.Row(0), s.Row(0) + static_cast<std::size_t>(s.Width()) * s.Height());
}

// What a block copy should leave in dst: destination pixel (x, y) of dstRect
// takes source pixel sourceAt(i, j) for its offsets (i, j), when both exist.
template <typename SourceAt>
Words ReferenceCopy(const Surface& dst, const Rect& dstRect, const Surface& src, SourceAt sourceAt,
                    Rect* written) {
  // Starts from the present contents, so pixels without a source keep their word, alpha included.
  // It must therefore run before the copy under test changes dst.
  Words out = WordsOf(dst);
  *written = {};
  for (int y = std::max(dstRect.top, 0); y < std::min(dstRect.bottom, dst.Height()); ++y)
    for (int x = std::max(dstRect.left, 0); x < std::min(dstRect.right, dst.Width()); ++x) {
      // Offsets count from the corner of dstRect before clipping, so cutting off the left part
      // does not shift the picture. With dstRect.left = -3, destination column 0 takes source
      // offset 3.
      const Point s = sourceAt(x - dstRect.left, y - dstRect.top);
      if (!src.Bounds().Contains(s)) continue;
      out[y * dst.Width() + x] = src.Row(s.y)[s.x] | 0xff000000u;
      *written = written->United({x, y, x + 1, y + 1});
    }
  return out;
}

TEST(BlockCopyTest, CopyBlockMatchesReference) {
  std::mt19937 rng(31);
  // Positions can lie entirely off either surface, and extents include zero and negative sizes,
  // for which the reference loop writes nothing.
  std::uniform_int_distribution<int> side(1, 20), at(-25, 25), extent(-3, 32);
  for (int i = 0; i < 400; ++i) {
    auto src = RandomSurface(rng, side(rng), side(rng));
    auto dst = RandomSurface(rng, side(rng), side(rng));
    const Point dstAt{at(rng), at(rng)}, srcAt{at(rng), at(rng)};
    const Size size{extent(rng), extent(rng)};
    Rect expectedRect;
    const Words expected = ReferenceCopy(
        *dst, Rect::FromSize(dstAt.x, dstAt.y, size.cx, size.cy), *src,
        [&](int u, int v) {
          return Point{srcAt.x + u, srcAt.y + v};
        },
        &expectedRect);
    // The return value is the part of dst really written, after clipping against both surfaces.
    EXPECT_EQ(CopyBlock(*dst, dstAt, size, *src, srcAt), expectedRect) << i;
    EXPECT_EQ(WordsOf(*dst), expected) << i;
  }
}

TEST(BlockCopyTest, CopyBlockWithinOneSurfaceReadsBeforeWriting) {
  std::mt19937 rng(37);
  // The shifts go in different directions because no single scan order suits them all. Moving down
  // by 2 from the top, row 6 would be overwritten before row 8 reads it.
  for (Point shift : {Point{3, 2}, Point{-2, -3}, Point{4, -1}, Point{-1, 5}, Point{0, 1}}) {
    auto s = RandomSurface(rng, 16, 16);
    auto copy = Surface::Create(16, 16);
    CopyBlock(*copy, {0, 0}, {16, 16}, *s, {0, 0});
    auto expected = Surface::Create(16, 16);
    CopyBlock(*expected, {0, 0}, {16, 16}, *s, {0, 0});
    // Reads from a separate copy taken beforehand, so source and destination cannot overlap in the
    // reference.
    CopyBlock(*expected, Point{4, 4} + shift, {9, 8}, *copy, {4, 4});
    CopyBlock(*s, Point{4, 4} + shift, {9, 8}, *s, {4, 4});
    // Outside the moved block the reference has opaque words where s may not.
    const Words a = WordsOf(*s), b = WordsOf(*expected);
    for (std::size_t k = 0; k < a.size(); ++k)
      ASSERT_EQ(a[k] | 0xff000000u, b[k]) << shift.x << "," << shift.y << " word " << k;
  }
}

TEST(BlockCopyTest, CopyBlockScaledMatchesReference) {
  std::mt19937 rng(41);
  std::uniform_int_distribution<int> side(1, 24), at(-20, 20), extent(-2, 40);
  for (int i = 0; i < 600; ++i) {
    // The order in which function arguments draw from rng is unspecified, so compilers may produce
    // different cases. The check still holds because the expected result is worked out from the
    // same values.
    auto src = RandomSurface(rng, side(rng), side(rng));
    auto dst = RandomSurface(rng, side(rng), side(rng));
    Rect d = Rect::FromSize(at(rng), at(rng), extent(rng), extent(rng));
    Rect s = Rect::FromSize(at(rng), at(rng), extent(rng), extent(rng));
    // Integer zoom factors, as the canvas uses them, half of the time.
    if (i % 2 == 0) {
      // z runs through 1, 2 and 4. For example, i = 2 shrinks by 2, and i = 4 enlarges by 4.
      const int z = 1 << (i / 2 % 3);
      const int w = std::abs(s.Width()) % 12 + 1, h = std::abs(s.Height()) % 12 + 1;
      const bool enlarge = i % 4 == 0;
      s = Rect::FromSize(s.left, s.top, enlarge ? w : w * z, enlarge ? h : h * z);
      d = Rect::FromSize(d.left, d.top, enlarge ? w * z : w, enlarge ? h * z : h);
    }
    Rect expectedRect;
    Words expected;
    // Handled apart because an empty source rectangle would still yield source points in the
    // formula below, whereas the copy is expected to write nothing.
    if (d.IsEmpty() || s.IsEmpty()) {
      expected = WordsOf(*dst);
    } else {
      expected = ReferenceCopy(
          *dst, d, *src,
          [&](int u, int v) {
            // Picks the nearest source pixel by rounding down. Enlarging 4 to 8 reads columns 0,
            // 0, 1, 1, 2, 2, 3, 3, and shrinking 8 to 4 reads 0, 2, 4, 6. Multiplying before
            // dividing is essential, since u / d.Width() alone is 0 throughout.
            return Point{s.left + u * s.Width() / d.Width(), s.top + v * s.Height() / d.Height()};
          },
          &expectedRect);
    }
    EXPECT_EQ(CopyBlockScaled(*dst, d, *src, s), expectedRect) << i;
    EXPECT_EQ(WordsOf(*dst), expected) << i;
  }
}

}  // namespace
}  // namespace brivo
