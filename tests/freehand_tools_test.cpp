// Pencil, brush and eraser, driven by simulated mouse events on the canvas.
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kBase = Rgb(20, 120, 220);
constexpr ColorRef kRed = Rgb(200, 30, 40);
constexpr ColorRef kBlue = Rgb(10, 40, 230);

class FreehandTools : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(240, 268); }

  // A fresh 96 by 80 picture of one colour at zoom 1.
  void FillPicture(ColorRef c) { BrivoFixture::FillPicture(c, 96, 80); }

  // True when every pixel of r on s is c.
  static bool AllOf(const Raster& s, const Rect& r, ColorRef c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (s.PixelAt(x, y) != c) return false;
    return true;
  }
  bool PictureAllOf(const Rect& r, ColorRef c) const {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (view->ImageSurface()->PixelAt(x, y) != c) return false;
    return true;
  }
};

// A tap sets the picture pixel under the press point, and the window shows
// it as that pixel's block, at every place in the block. It stays there when
// the next stroke is committed.
struct PencilTap {
  unsigned zoom;
  Point press;
};
void PrintTo(const PencilTap& c, std::ostream* os) {
  *os << "zoom " << c.zoom << " at " << c.press.x << "," << c.press.y;
}

class PencilTaps : public FreehandTools, public ::testing::WithParamInterface<PencilTap> {};

TEST_P(PencilTaps, SetThePicturePixelUnderThePointerAndKeepIt) {
  const PencilTap& c = GetParam();
  const int z = static_cast<int>(c.zoom);
  frame->SelectTool(ID_TOOL_PENCIL);
  SetZoom(c.zoom);
  Settings().m_crColor = kRed;
  Press(c.press.x, c.press.y);
  Release(c.press.x, c.press.y);

  const Point pixel{c.press.x / z, c.press.y / z};
  const Rect block = Rect::FromSize(pixel.x * z, pixel.y * z, z, z);
  EXPECT_EQ(PictureInk(kWhite), Rect::FromSize(pixel.x, pixel.y, 1, 1));
  EXPECT_EQ(view->ImageSurface()->PixelAt(pixel.x, pixel.y), kRed);
  EXPECT_EQ(WindowInk(kWhite), block);
  EXPECT_TRUE(AllOf(Window(), block, kRed));

  // A stroke far from it, committed at each move.
  Settings().m_crColor = kBlue;
  Press(100, 120);
  Move(140, 120);
  Release(140, 120);
  EXPECT_EQ(view->ImageSurface()->PixelAt(pixel.x, pixel.y), kRed);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      EXPECT_EQ(view->ImageSurface()->PixelAt(pixel.x + dx, pixel.y + dy), kWhite) << dx << dy;
    }
  }
  EXPECT_TRUE(AllOf(Window(), block, kRed));
  EXPECT_FALSE(WindowAgainstPicture());
}

std::vector<PencilTap> EveryPlaceInABlock() {
  std::vector<PencilTap> taps{{1, {7, 9}}};
  for (unsigned zoom : {2u, 4u}) {
    const int z = static_cast<int>(zoom);
    for (int dy = 0; dy < z; ++dy)
      for (int dx = 0; dx < z; ++dx) taps.push_back({zoom, {3 * z + dx, 5 * z + dy}});
  }
  return taps;
}

INSTANTIATE_TEST_SUITE_P(Zooms, PencilTaps, ::testing::ValuesIn(EveryPlaceInABlock()));

TEST_F(FreehandTools, AOnePixelPencilStrokeColoursThePressAndTheMovePoints) {
  frame->SelectTool(ID_TOOL_PENCIL);
  Settings().m_crColor = kRed;
  Press(20, 20);
  Move(25, 20);
  Move(25, 24);
  // The release sets the last move point again, with the colour it reads.
  Settings().m_crColor = kBlue;
  Release(30, 30);

  std::map<std::pair<int, int>, ColorRef> want;
  for (int x = 20; x <= 25; ++x) want[{x, 20}] = kRed;
  for (int y = 21; y <= 23; ++y) want[{25, y}] = kRed;
  want[{25, 24}] = kBlue;
  const DibStore& pic = *view->ImageSurface();
  const Surface& win = Window();
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const auto it = want.find({x, y});
      const ColorRef expected = it == want.end() ? kWhite : it->second;
      ASSERT_EQ(pic.PixelAt(x, y), expected) << x << "," << y;
      ASSERT_EQ(win.PixelAt(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(PictureInk(kWhite), (Rect{20, 20, 26, 25}));
}

// Press at A, move to B, release at B: exactly the pixels of the closed
// segment A-B, both ends, at every zoom, on a full-colour and an indexed
// picture, and one Undo takes them all back.
struct PencilSegment {
  Point a;  // picture pixels, even, to be reachable at 1/2
  Point b;
};

// One pixel per step along the major axis, the minor coordinate rounded to
// the nearest; the cases keep clear of halves.
std::set<std::pair<int, int>> ClosedSegment(Point a, Point b) {
  std::set<std::pair<int, int>> pixels;
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int n = std::max(std::abs(dx), std::abs(dy));
  for (int t = 0; t <= n; ++t) {
    const auto along = [&](int d) {
      return static_cast<int>(std::lround(static_cast<double>(d) * t / std::max(n, 1)));
    };
    pixels.insert({a.x + along(dx), a.y + along(dy)});
  }
  return pixels;
}

// A 60 by 50 white picture: 24-bit, or 8-bit with black, white and red.
void WhitePicture(CBrivoView* view, bool indexed) {
  constexpr int kW = 60, kH = 50;
  const int bits = indexed ? 8 : 24;
  BitmapInfo info = NewPictureHeader(kW, kH, bits);
  if (indexed) {
    info.bmiHeader.biClrUsed = 3;
    info.bmiColors[0] = {255, 255, 255, 0};
    info.bmiColors[1] = {0, 0, 0, 0};
    info.bmiColors[2] = {40, 30, 200, 0};
  }
  const int stride = RowStride(kW, bits);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * kH, indexed ? 0 : 0xff);
  ASSERT_TRUE(view->ImportImage(&info, pixels.data()));
}

TEST_F(FreehandTools, APencilStrokePaintsTheClosedSegmentFromPressToRelease) {
  const PencilSegment segments[] = {{{4, 6}, {30, 6}},   {{30, 8}, {4, 8}},  {{10, 4}, {10, 40}},
                                    {{4, 4}, {30, 30}},  {{30, 4}, {4, 30}}, {{4, 10}, {32, 22}},
                                    {{32, 40}, {4, 28}}, {{12, 4}, {24, 32}}};
  const ZoomLevel zooms[] = {{1, 2}, {1, 1}, {2, 1}, {4, 1}};
  for (const bool indexed : {false, true}) {
    for (const ZoomLevel z : zooms) {
      // Chosen at 100 %: one work pixel wide; at the zoom: one block.
      for (const bool atZoom : {false, true}) {
        for (const PencilSegment& s : segments) {
          SCOPED_TRACE(::testing::Message()
                       << (indexed ? "8" : "24") << " bits, zoom " << z.num << "/" << z.den
                       << (atZoom ? ", chosen there" : ", chosen at 100 %") << ", " << s.a.x << ","
                       << s.a.y << " to " << s.b.x << "," << s.b.y);
          WhitePicture(view, indexed);
          SetZoomLevel(atZoom ? z : ZoomLevel{1, 1});
          frame->SelectTool(ID_TOOL_PENCIL);
          SetZoomLevel(z);
          Settings().m_crColor = kRed;
          const auto window = [&](Point p) {
            return Point{(p.x * z.num + z.num / 2) / z.den, (p.y * z.num + z.num / 2) / z.den};
          };
          const Point a = window(s.a), b = window(s.b);
          ASSERT_EQ(view->PictureAt(a), s.a);
          ASSERT_EQ(view->PictureAt(b), s.b);
          Press(a.x, a.y);
          Move(b.x, b.y);
          Release(b.x, b.y);

          const auto want = ClosedSegment(s.a, s.b);
          const DibStore& pic = *view->ImageSurface();
          EXPECT_NE(pic.PixelAt(s.a.x, s.a.y), kWhite) << "the press point";
          EXPECT_NE(pic.PixelAt(s.b.x, s.b.y), kWhite) << "the release point";
          // Above 100 % a sloped line, and any line of a pen wider than one
          // work pixel, is drawn on the blocks' grid: its ends and its bounds
          // are the segment's.
          const bool straight = s.a.x == s.b.x || s.a.y == s.b.y ||
                                std::abs(s.b.x - s.a.x) == std::abs(s.b.y - s.a.y);
          if (z.num > z.den && (atZoom || !straight)) {
            EXPECT_EQ(PictureInk(kWhite),
                      (Rect{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y),
                            std::max(s.a.x, s.b.x) + 1, std::max(s.a.y, s.b.y) + 1}));
          } else {
            int wrong = 0;
            for (int y = 0; y < pic.Height(); ++y) {
              for (int x = 0; x < pic.Width(); ++x) {
                const bool inked = pic.PixelAt(x, y) != kWhite;
                if (inked != want.contains({x, y}) && ++wrong <= 3) {
                  ADD_FAILURE() << "picture pixel " << x << "," << y
                                << (inked ? " painted" : " left white");
                }
              }
            }
          }
          EXPECT_EQ(pic.PixelAt(s.a.x, s.a.y), pic.PixelAt(s.b.x, s.b.y));
          EXPECT_FALSE(WindowAgainstPicture());
          ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
          EXPECT_TRUE(PictureInk(kWhite).IsEmpty());
          EXPECT_FALSE(view->CanUndo());
        }
      }
    }
  }
}

TEST_F(FreehandTools, ThePencilKeepsTheWidthOfTheZoomItWasSelectedAt) {
  for (unsigned zoomAtSelection : {1u, 4u}) {
    SCOPED_TRACE(zoomAtSelection);
    FillPicture(kWhite);
    SetZoom(zoomAtSelection);
    frame->SelectTool(ID_TOOL_PENCIL);
    SetZoom(1);
    Press(20, 50);
    Move(60, 50);
    Release(60, 50);
    EXPECT_EQ(WorkInk(kWhite).Height(), static_cast<int>(zoomAtSelection));
  }
}

// A brush tap is a one-pixel diagonal step with the brush pen: a dot a pixel
// wider than the pen in each direction, around the press point. At zoom 2
// and 4 the dot is whole picture pixels about the one under the pointer.
TEST_F(FreehandTools, ABrushTapLeavesADotOfThePenWidth) {
  const Point p{40, 50};
  for (unsigned zoom : {1u, 2u, 4u}) {
    for (int tip = 0; tip <= 8; ++tip) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " tip " << tip);
      FillPicture(kWhite);
      Settings().m_nBrushShape = tip;
      SetZoom(zoom);
      frame->SelectTool(ID_TOOL_BRUSH);
      const int w = static_cast<int>(zoom) * (tip + 3);
      ASSERT_EQ(Settings().m_nBrushSize, w);
      Press(p.x, p.y);
      Release(p.x, p.y);
      EXPECT_EQ(WindowInk(kWhite), WorkInk(kWhite));
      EXPECT_FALSE(WindowAgainstPicture());
      if (zoom == 1) {
        const int left = p.x - w / 2;
        const int top = p.y - w / 2;
        EXPECT_EQ(WorkInk(kWhite), (Rect{left, top, left + w + 1, top + w + 1}));
        EXPECT_TRUE(AllOf(*view->WorkSurface(), {left + 1, p.y, left + w, p.y + 1}, kBlack));
        EXPECT_TRUE(AllOf(*view->WorkSurface(), {p.x, top + 1, p.x + 1, top + w}, kBlack));
        continue;
      }
      // k = tip + 3 picture pixels from k / 2 before the pointer's one, and
      // the step's extra one where the commit reads it (zoom 2).
      const int z = static_cast<int>(zoom);
      const int k = tip + 3;
      const int left = p.x / z - k / 2;
      const int top = p.y / z - k / 2;
      const int across = zoom == 2 ? k + 1 : k;
      EXPECT_EQ(PictureInk(kWhite), (Rect{left, top, left + across, top + across}));
      EXPECT_TRUE(PictureAllOf({left, p.y / z, left + across, p.y / z + 1}, kBlack));
      EXPECT_TRUE(PictureAllOf({p.x / z, top, p.x / z + 1, top + across}, kBlack));
    }
  }
}

// The eraser stamps a white square whose top-left corner is the pointer, at
// each move only; the colour plays no part.
struct EraserCase {
  int size;
  unsigned zoom;
  ColorRef color;
  Point move;
  Rect workSquare;
  Rect pictureSquare;
};
void PrintTo(const EraserCase& c, std::ostream* os) {
  *os << "size " << c.size << " zoom " << c.zoom << " at " << c.move.x << "," << c.move.y;
}

class EraserStamps : public FreehandTools, public ::testing::WithParamInterface<EraserCase> {};

TEST_P(EraserStamps, WhitenTheSquareBelowAndRightOfThePointer) {
  const EraserCase& c = GetParam();
  FillPicture(kBase);
  SetZoom(c.zoom);
  frame->SelectTool(ID_TOOL_ERASER);
  Settings().m_nEraserSize = c.size;
  Settings().m_crColor = c.color;

  Press(150, 150);
  Release(150, 150);
  EXPECT_TRUE(WorkInk(kBase).IsEmpty()) << "a tap erases nothing";
  EXPECT_TRUE(PictureInk(kBase).IsEmpty());

  Press(150, 150);
  Move(c.move.x, c.move.y);
  EXPECT_EQ(WorkInk(kBase), c.workSquare);
  EXPECT_TRUE(AllOf(*view->WorkSurface(), c.workSquare, kWhite));
  EXPECT_EQ(WindowInk(kBase), c.workSquare);
  EXPECT_TRUE(PictureInk(kBase).IsEmpty()) << "the picture waits for the release";
  Release(170, 170);
  EXPECT_EQ(WorkInk(kBase), c.workSquare);
  EXPECT_EQ(PictureInk(kBase), c.pictureSquare);
  EXPECT_TRUE(PictureAllOf(c.pictureSquare, kWhite));
}

INSTANTIATE_TEST_SUITE_P(
    SizesZoomsColours, EraserStamps,
    ::testing::Values(EraserCase{1, 1, kBlack, {10, 10}, {10, 10, 18, 18}, {10, 10, 18, 18}},
                      EraserCase{2, 1, kRed, {10, 10}, {10, 10, 26, 26}, {10, 10, 26, 26}},
                      EraserCase{3, 1, kBlue, {5, 7}, {5, 7, 37, 39}, {5, 7, 37, 39}},
                      // 8 by 8 work pixels on the grid are 2 by 2 picture pixels.
                      EraserCase{1, 4, kRed, {16, 16}, {16, 16, 24, 24}, {4, 4, 6, 6}},
                      // Off the grid the square starts at the pointer's block.
                      EraserCase{1, 2, kWhite, {11, 11}, {10, 10, 18, 18}, {5, 5, 9, 9}},
                      EraserCase{1, 4, kRed, {19, 22}, {16, 20, 24, 28}, {4, 5, 6, 7}}));

// Moves far apart: the pencil and the brush join them with straight
// segments, the eraser does not. Only the pencil reaches the picture before
// the release.
struct DragCase {
  int tool;
  bool joinsMoves;
  bool committedAtEachMove;
};
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << (c.tool == ID_TOOL_PENCIL ? "pencil" : c.tool == ID_TOOL_BRUSH ? "brush" : "eraser");
}

class FreehandDrags : public FreehandTools, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FreehandDrags, JoinMovesAndReachThePictureAsEachToolDoes) {
  const DragCase& c = GetParam();
  FillPicture(kBase);
  frame->SelectTool(c.tool);
  Settings().m_crColor = kRed;
  Press(10, 40);
  Move(12, 40);
  Move(80, 40);
  const Rect between{20, 40, 70, 41};
  EXPECT_EQ(AllOf(Window(), between, kBase), !c.joinsMoves);
  EXPECT_FALSE(WindowInk(kBase).IsEmpty());
  EXPECT_EQ(PictureInk(kBase).IsEmpty(), !c.committedAtEachMove);
  Release(80, 40);
  EXPECT_FALSE(PictureInk(kBase).IsEmpty());
  EXPECT_EQ(PictureInk(kBase), WorkInk(kBase));
}

INSTANTIATE_TEST_SUITE_P(Tools, FreehandDrags,
                         ::testing::Values(DragCase{ID_TOOL_PENCIL, true, true},
                                           DragCase{ID_TOOL_BRUSH, true, false},
                                           DragCase{ID_TOOL_ERASER, false, false}));

}  // namespace
}  // namespace brivo::testing
