// Line, rectangle, rounded rectangle and ellipse: the inverted preview in the
// window during the drag and the figure on the WorkSurface at the release.
#include <algorithm>
#include <ostream>
#include <string>

#include "AppFixture.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kBase = Rgb(20, 120, 220);
constexpr ColorRef kRed = Rgb(200, 30, 90);

// What the inverting mix makes of `old` under a figure of colour c.
constexpr ColorRef NotXor(ColorRef old, ColorRef c) {
  return ~(old ^ c) & 0xffffffu;
}

const char* ToolName(int tool) {
  switch (tool) {
    case ID_TOOL_LINE:
      return "line";
    case ID_TOOL_RECT:
      return "rectangle";
    case ID_TOOL_ROUNDRECT:
      return "rounded rectangle";
    default:
      return "ellipse";
  }
}

class ShapeTools : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo(240, 268);
    FillPicture(kBase);
  }

  // A fresh 120 by 100 picture of one colour at zoom 1.
  void FillPicture(ColorRef c) { BrivoFixture::FillPicture(c, 120, 100); }

  // The tool with its own fill mode; the selection derives the outline style.
  void SelectShape(int tool, int fillMode) {
    Settings().m_nRectFill = Settings().m_nRoundRectFill = Settings().m_nEllipseFill = fillMode;
    frame->SelectTool(tool);
  }
};

class EachShape : public ShapeTools, public ::testing::WithParamInterface<int> {};

// NOT(pixel XOR white) is the pixel itself: a white preview shows nothing,
// while the figure is still drawn in white at the release.
TEST_P(EachShape, AWhitePreviewIsInvisibleYetTheFigureIsWhite) {
  SelectShape(GetParam(), kFillOutline);
  Settings().m_nLineWidthIndex = 1;
  view->RelayoutCanvas();
  Settings().m_crColor = kWhite;
  const auto before = Copy(Window());
  Press(30, 30);
  Move(80, 70);
  Move(90, 60);
  EXPECT_FALSE(FirstDifference(Window(), *before, before->Bounds()));
  Release(90, 60);
  const Rect ink = WorkInk(kBase);
  ASSERT_FALSE(ink.IsEmpty());
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x)
      ASSERT_TRUE(view->WorkSurface()->PixelAt(x, y) == kBase ||
                  view->WorkSurface()->PixelAt(x, y) == kWhite);
  EXPECT_EQ(WindowInk(kBase), ink);
}

// The closed figures take their second corner from the release point, the
// line its end from the last move.
TEST_P(EachShape, ClosedFiguresEndAtTheReleaseAndTheLineAtTheLastMove) {
  const int tool = GetParam();
  SelectShape(tool, kFillOutline);
  Settings().m_crColor = kRed;
  Press(20, 20);
  Move(60, 40);
  if (tool != ID_TOOL_LINE) {
    EXPECT_EQ(WindowInk(kBase), (Rect{20, 20, 60, 40}));
  }
  Release(80, 70);
  // The one-pixel line leaves its end point out; its last step rounds half
  // up onto row 40.
  const Rect want = tool == ID_TOOL_LINE ? Rect{20, 20, 60, 41} : Rect{20, 20, 80, 70};
  EXPECT_EQ(WorkInk(kBase), want);
  EXPECT_EQ(WindowInk(kBase), want) << "the release wipes the last preview";
  EXPECT_EQ(view->WorkSurface()->PixelAt(20, 20),
            tool == ID_TOOL_LINE || tool == ID_TOOL_RECT ? kRed : kBase);
}

// A wheel scroll or a window resize in the middle of a drag composes the
// window afresh: the preview is drawn again on it, so no stray figure is
// ever seen, and the anchor stays on the picture point where it was pressed.
TEST_P(EachShape, ARebuildInTheMiddleOfADragRedrawsThePreview) {
  const int tool = GetParam();
  BrivoFixture::FillPicture(kBase, 300, 300);
  SelectShape(tool, kFillOutline);
  Settings().m_crColor = kRed;
  // The window as the picture alone shows it after each rebuild.
  view->OnScrollBy(10, 6);
  const auto scrolled = Copy(Window());
  view->OnScrollBy(-10, -6);
  SetClientSize(200, 230);
  const auto resized = Copy(Window());
  SetClientSize(240, 268);

  auto withPreview = [&](const Raster& clean, Point from, Point to) {
    auto s = Copy(clean);
    DrawContext dc(s.get());
    dc.SetMix(Mix::NotXorPen);
    dc.SelectPen({PenStyle::Solid, Settings().m_nLineWidth, kRed});
    dc.SelectFill(Fill::Hollow());
    const Rect r{from.x, from.y, to.x, to.y};
    if (tool == ID_TOOL_LINE) {
      dc.MoveTo(from);
      dc.LineTo(to);
    } else if (tool == ID_TOOL_RECT) {
      dc.Rectangle(r);
    } else if (tool == ID_TOOL_ROUNDRECT) {
      dc.RoundRect(r, 10, 10);
    } else {
      dc.Ellipse(r);
    }
    return s;
  };

  Press(30, 30);
  Move(80, 70);
  view->OnScrollBy(10, 6);
  EXPECT_FALSE(
      FirstDifference(Window(), *withPreview(*scrolled, {20, 24}, {80, 70}), scrolled->Bounds()))
      << "the preview is redrawn, its anchor scrolled with the picture";
  Move(90, 60);
  EXPECT_FALSE(
      FirstDifference(Window(), *withPreview(*scrolled, {20, 24}, {90, 60}), scrolled->Bounds()))
      << "the next move erases the preview it finds";
  Release(90, 60);
  EXPECT_FALSE(WindowAgainstPicture());
  const Rect ink = PictureInk(kBase);
  EXPECT_EQ(ink.left, 30);
  EXPECT_EQ(ink.top, 30);

  BrivoFixture::FillPicture(kBase, 300, 300);
  Press(30, 30);
  Move(80, 70);
  SetClientSize(200, 230);
  EXPECT_FALSE(
      FirstDifference(Window(), *withPreview(*resized, {30, 30}, {80, 70}), resized->Bounds()));
  Move(90, 60);
  EXPECT_FALSE(
      FirstDifference(Window(), *withPreview(*resized, {30, 30}, {90, 60}), resized->Bounds()));
  Release(90, 60);
  EXPECT_FALSE(WindowAgainstPicture());
}

INSTANTIATE_TEST_SUITE_P(Tools, EachShape,
                         ::testing::Values(ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT,
                                           ID_TOOL_ELLIPSE),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = ToolName(info.param);
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The fill modes, in the preview and in the final figure, probed on the left
// edge, the right edge and the centre of a figure bounded by (30, 30) and
// (90, 60). Its rows 44 and 45 reach both sides for every closed figure.
struct FillCase {
  int tool;
  int fillMode;
};
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << ToolName(c.tool) << ", fill mode " << c.fillMode;
}

class FillModes : public ShapeTools, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillModes, ShowTheirOutlineAndInteriorInPreviewAndFigure) {
  const FillCase& c = GetParam();
  SelectShape(c.tool, c.fillMode);
  Settings().m_crColor = kRed;
  const Point left{30, 44}, right{89, 44}, centre{60, 45};
  const ColorRef inverted = NotXor(kBase, kRed);
  // Without an outline the right column and bottom row stay unfilled.
  const bool outlined = c.fillMode != kFillSolid;

  Press(30, 30);
  Move(70, 50);
  Move(90, 60);
  const Surface& preview = Window();
  EXPECT_EQ(preview.PixelAt(left.x, left.y), inverted);
  EXPECT_EQ(preview.PixelAt(right.x, right.y), outlined ? inverted : kBase);
  EXPECT_EQ(preview.PixelAt(centre.x, centre.y), c.fillMode == kFillSolid ? inverted : kBase)
      << "a white interior is invisible in the preview";
  // On the first preview's right side, inside the second one.
  EXPECT_EQ(preview.PixelAt(outlined ? 69 : 68, 39), c.fillMode == kFillSolid ? inverted : kBase)
      << "the first preview was erased";

  Release(90, 60);
  const Raster& work = *view->WorkSurface();
  EXPECT_EQ(work.PixelAt(left.x, left.y), kRed);
  EXPECT_EQ(work.PixelAt(right.x, right.y), outlined ? kRed : kBase);
  const ColorRef interior[] = {kBase, kRed, kWhite};
  EXPECT_EQ(work.PixelAt(centre.x, centre.y), interior[c.fillMode]);
  EXPECT_EQ(WorkInk(kBase), (Rect{30, 30, outlined ? 90 : 89, outlined ? 60 : 59}));
}

INSTANTIATE_TEST_SUITE_P(ToolsAndModes, FillModes,
                         ::testing::Values(FillCase{ID_TOOL_RECT, kFillOutline},
                                           FillCase{ID_TOOL_RECT, kFillSolid},
                                           FillCase{ID_TOOL_RECT, kFillOutlineWhite},
                                           FillCase{ID_TOOL_ROUNDRECT, kFillOutline},
                                           FillCase{ID_TOOL_ROUNDRECT, kFillSolid},
                                           FillCase{ID_TOOL_ROUNDRECT, kFillOutlineWhite},
                                           FillCase{ID_TOOL_ELLIPSE, kFillOutline},
                                           FillCase{ID_TOOL_ELLIPSE, kFillSolid},
                                           FillCase{ID_TOOL_ELLIPSE, kFillOutlineWhite}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                           std::string name = ToolName(info.param.tool);
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name + "_fill" + std::to_string(info.param.fillMode);
                         });

// The corners are never reordered, yet a drag up and to the left gives the
// figure of the drag down and to the right, in the preview and at the end.
TEST_F(ShapeTools, ADragUpLeftGivesTheFigureOfTheDragDownRight) {
  const Point a{25, 30}, b{95, 71};
  for (int tool : {ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE}) {
    for (int lineWidthIndex : {0, 2}) {
      for (int fillMode : {kFillOutline, kFillSolid, kFillOutlineWhite}) {
        SCOPED_TRACE(::testing::Message() << ToolName(tool) << ", width index " << lineWidthIndex
                                          << ", fill " << fillMode);
        Settings().m_nLineWidthIndex = lineWidthIndex;
        std::unique_ptr<Surface> previews[2], figures[2];
        for (int way = 0; way < 2; ++way) {
          FillPicture(kBase);
          SelectShape(tool, fillMode);
          Settings().m_crColor = kRed;
          const Point from = way == 0 ? a : b;
          const Point to = way == 0 ? b : a;
          Press(from.x, from.y);
          Move(60, 50);
          Move(to.x, to.y);
          previews[way] = Copy(Window());
          Release(to.x, to.y);
          figures[way] = Copy(*view->WorkSurface());
        }
        EXPECT_FALSE(FirstDifference(*previews[0], *previews[1], previews[0]->Bounds()));
        EXPECT_FALSE(FirstDifference(*figures[0], *figures[1], {0, 0, 120, 100}));
        EXPECT_FALSE(Ink(*figures[0], {0, 0, 120, 100}, kBase).IsEmpty());
      }
    }
  }
}

// What a commit at `zoom` leaves of a figure drawn on s: each block the
// colour of the pixel the commit reads, (z - 1) / 2 from its top-left corner.
std::unique_ptr<Surface> AsCommitted(const Raster& s, int zoom, const Rect& zoomed) {
  auto out = Copy(s);
  const int at = (zoom - 1) / 2;
  for (int y = zoomed.top; y < zoomed.bottom; ++y)
    for (int x = zoomed.left; x < zoomed.right; ++x)
      out->SetPixelAt(x, y, s.PixelAt(x / zoom * zoom + at, y / zoom * zoom + at));
  return out;
}

// The rounded rectangle rounds its corners with a 10 by 10 ellipse in the
// preview and a 15 by 15 one in the figure, in work pixels at every zoom.
TEST_F(ShapeTools, RoundedCornersAreTenInThePreviewAndFifteenInTheFigure) {
  for (unsigned zoom : {1u, 2u}) {
    SCOPED_TRACE(zoom);
    FillPicture(kBase);
    SetZoom(zoom);
    SelectShape(ID_TOOL_ROUNDRECT, kFillOutline);
    Settings().m_crColor = kRed;
    const Pen pen{PenStyle::Solid, static_cast<int>(zoom), kRed};
    const Rect figure{20, 24, 90, 74};  // on the zoom-2 grid

    auto drawn = [&](const Raster& before, int corner, Mix mix) {
      auto s = Copy(before);
      DrawContext dc(s.get());
      dc.SetMix(mix);
      dc.SelectPen(pen);
      dc.SelectFill(Fill::Hollow());
      dc.RoundRect(figure, corner, corner);
      return s;
    };
    const auto window = Copy(Window());
    const auto work = Copy(*view->WorkSurface());
    Press(figure.left, figure.top);
    Move(figure.right, figure.bottom);
    const Rect shown = window->Bounds();
    EXPECT_FALSE(FirstDifference(Window(), *drawn(*window, 10, Mix::NotXorPen), shown));
    EXPECT_TRUE(FirstDifference(Window(), *drawn(*window, 15, Mix::NotXorPen), shown));
    Release(figure.right, figure.bottom);
    const Rect zoomed{0, 0, view->m_sizeZoomed.cx, view->m_sizeZoomed.cy};
    const int z = static_cast<int>(zoom);
    EXPECT_FALSE(FirstDifference(*view->WorkSurface(),
                                 *AsCommitted(*drawn(*work, 15, Mix::Copy), z, zoomed), zoomed));
    EXPECT_TRUE(FirstDifference(*view->WorkSurface(),
                                *AsCommitted(*drawn(*work, 10, Mix::Copy), z, zoomed), zoomed));
  }
}

// The outline follows the line width, already a multiple of the zoom.
TEST_F(ShapeTools, TheOutlineIsTheLineWidthInWorkPixels) {
  for (unsigned zoom : {1u, 4u}) {
    for (int index : {0, 3}) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " index " << index);
      FillPicture(kBase);
      Settings().m_nLineWidthIndex = index;
      SetZoom(zoom);
      SelectShape(ID_TOOL_RECT, kFillOutline);
      // Corners on the zoom-4 grid.
      Press(12, 12);
      Release(200, 148);
      const int w = static_cast<int>(zoom) * (2 * index + 1);
      const Raster& work = *view->WorkSurface();
      EXPECT_EQ(work.PixelAt(60, 12 + w - 1), kBlack);
      EXPECT_EQ(work.PixelAt(60, 12 + w), kBase);
      EXPECT_EQ(work.PixelAt(12 + w - 1, 60), kBlack);
      EXPECT_EQ(work.PixelAt(12 + w, 60), kBase);
    }
  }
}

}  // namespace
}  // namespace brivo::testing
