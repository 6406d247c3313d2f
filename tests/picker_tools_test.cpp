/*
 * Drives the picker and the magnifier with simulated presses and releases, then checks the
 * palette, the settings, the scroll and the picture. A pick takes its colour at the release: a
 * colour found in a fixed palette slot selects that slot, another one goes into the custom slot,
 * and the last drawing tool then comes back. The magnifier does its work at the press instead.
 * PaletteColors is a table shared with the program, so the tests write to it directly to set up a
 * case.
 */
#include "AppFixture.h"
#include "colors/CPaletteBar.h"
#include "colors/PaletteColors.h"
#include "platform/OwnerDrawButton.h"

namespace brivo::testing {
namespace {

// In none of the fixed slots, so it can mark the custom slot as untouched or stand for a single
// recognisable pixel.
constexpr ColorRef kOdd = Rgb(12, 34, 56);

class Picker : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }
  CPaletteBar& Bar() { return *frame->PaletteBar(); }
  // A 100 by 100 picture, left half `left`, right half `right`.
  void Halves(ColorRef left, ColorRef right) {
    ImportPicture(100, 100, [=](int x, int) { return x < 50 ? left : right; });
  }
  void Pick(int x, int y) {
    frame->SelectTool(ID_TOOL_PICKER);
    Press(x, y);
    Release(x, y);
  }
  // Reads the surface the button retains, one pixel inside its client area, so this is the colour
  // drawn and not just the one stored.
  ColorRef IndicatorShows() {
    OwnerDrawButton* b = Bar().Button(IDC_CURRENT_COLOR);
    const Rect c = b->ClientRect();
    return b->Retained()->PixelAt(c.left + 1, c.top + 1);
  }
};

TEST_F(Picker, AFixedSwatchIsSelectedAndTheCustomSlotLeftAlone) {
  struct Case {
    ColorRef color;
    int slot;
  };
  // Exact values only: 248 is slot 12's red, (160, 160, 164) slot 11.
  const Case cases[] = {{kWhite, 10},
                        {Rgb(248, 0, 0), 12},
                        {Rgb(160, 160, 164), 11},
                        {Rgb(242, 128, 13), 19},
                        {kBlack, 0}};
  // The marker would be lost if a pick of a fixed colour also wrote the custom slot. Black comes
  // last in the cases because the program starts on slot 0, where picking it first would prove
  // nothing.
  PaletteColors[CUSTOM_SLOT] = kOdd;
  for (const Case& c : cases) {
    FillPicture(c.color, 60, 60);
    Pick(10, 10);
    EXPECT_EQ(Bar().m_nSelectedSlot, c.slot) << c.slot;
    EXPECT_EQ(Settings().m_crColor, c.color) << c.slot;
    EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kOdd) << c.slot;
    EXPECT_EQ(IndicatorShows(), c.color) << c.slot;
  }
}

TEST_F(Picker, AnyOtherColourFillsTheCustomSlotAndSelectsIt) {
  // Near misses: 255 is not slot 12's 248, and the grey has 160 for slot 11's 164 in blue. The
  // first colour returns at the end to show that a filled custom slot is overwritten again.
  for (ColorRef c : {Rgb(255, 0, 0), Rgb(160, 160, 160), Rgb(255, 0, 0)}) {
    FillPicture(c, 60, 60);
    // Moves the selection off the custom slot, which the round before left selected. SelectSlot
    // takes the button's id, not the slot number.
    frame->PaletteBar()->SelectSlot(ID_COLOR_FIRST + 4);
    Pick(20, 20);
    EXPECT_EQ(PaletteColors[CUSTOM_SLOT], c);
    EXPECT_EQ(Bar().m_nSelectedSlot, CUSTOM_SLOT);
    EXPECT_EQ(Settings().m_crColor, c);
    EXPECT_EQ(IndicatorShows(), c);
  }
}

TEST_F(Picker, OfTwoEqualSwatchesTheLowerWins) {
  const ColorRef saved = PaletteColors[15];
  PaletteColors[15] = PaletteColors[3];
  FillPicture(PaletteColors[3], 60, 60);
  Pick(5, 5);
  EXPECT_EQ(Bar().m_nSelectedSlot, 3);
  // The checks above are EXPECTs, which do not leave the test on failure, so the shared table is
  // restored either way.
  PaletteColors[15] = saved;
}

TEST_F(Picker, TakesTheColourAtTheReleaseNotThePress) {
  Halves(kWhite, Rgb(0, 0, 255));
  frame->SelectTool(ID_TOOL_PICKER);
  Press(10, 10);
  EXPECT_TRUE(view->m_bButtonDown);
  EXPECT_EQ(Settings().m_crColor, kBlack) << "nothing at the press";
  Move(70, 10);
  Release(70, 10);
  EXPECT_EQ(Settings().m_crColor, Rgb(0, 0, 255));
  EXPECT_EQ(Bar().m_nSelectedSlot, 16);
}

TEST_F(Picker, ReadsTheWorkSurfaceAtTheReleasePointPlusTheScroll) {
  // One odd picture pixel at (30, 40); zoom 4 and scrolled.
  ImportPicture(100, 100, [](int x, int y) { return x == 30 && y == 40 ? kOdd : kWhite; });
  SetZoom(4);
  view->OnScrollBy(100, 120);
  ASSERT_EQ(view->m_ptScroll, (Point{100, 120}));
  // At zoom 4 pixel (30, 40) covers columns 120 to 123 and rows 160 to 163 of the work surface.
  // Less the scroll, this point is (22, 43), inside it; the next pick, at (24, 43), reads column
  // 124, which is pixel 31.
  Pick(4 * 30 - 100 + 2, 4 * 40 - 120 + 3);
  EXPECT_EQ(Settings().m_crColor, kOdd);
  Pick(4 * 30 - 100 + 4, 4 * 40 - 120 + 3);
  EXPECT_EQ(Settings().m_crColor, kWhite);
}

TEST_F(Picker, ReturnsToTheLastDrawingToolFromAnyTool) {
  FillPicture(kWhite, 60, 60);
  for (int before : {ID_TOOL_SELECT, ID_TOOL_ERASER, ID_TOOL_ZOOM, ID_TOOL_LINE}) {
    // Gives the picker a known drawing tool to return to. The selection, eraser and zoom tools do
    // not replace it; the line does.
    frame->SelectTool(ID_TOOL_ELLIPSE);
    frame->SelectTool(before);
    Pick(10, 10);
    EXPECT_EQ(Settings().m_nTool, before == ID_TOOL_LINE ? ID_TOOL_LINE : ID_TOOL_ELLIPSE)
        << before;
  }
}

TEST_F(Picker, AReleaseOffThePicturePicksNothingButStillReturns) {
  FillPicture(Rgb(0, 0, 255), 60, 60);
  PaletteColors[CUSTOM_SLOT] = kOdd;
  frame->PaletteBar()->SelectSlot(ID_COLOR_FIRST + 12);
  // Over the grey beside the picture, then far beyond the window.
  for (Point p : {Point{200, 30}, Point{30, 200}, Point{5000, -300}}) {
    frame->SelectTool(ID_TOOL_PICKER);
    // The handlers are called directly, so the release point may lie far outside the window.
    view->OnLButtonDown({10, 10});
    view->OnLButtonUp(p);
    EXPECT_EQ(Settings().m_crColor, Rgb(248, 0, 0)) << p.x;
    EXPECT_EQ(Bar().m_nSelectedSlot, 12) << p.x;
    EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kOdd) << p.x;
    EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH) << p.x;
    EXPECT_FALSE(view->m_bButtonDown);
  }
}

TEST_F(Picker, ThePressStillTakesTheUndoSnapshotAndThePictureStays) {
  FillPicture(kWhite, 60, 60);
  SetZoom(2);
  frame->SelectTool(ID_TOOL_PICKER);
  ASSERT_FALSE(view->CanUndo());
  Press(10, 10);
  EXPECT_TRUE(view->CanUndo());
  EXPECT_EQ(view->m_nUndoZoom, 2);
  Release(10, 10);
  EXPECT_TRUE(PictureInk(kWhite).IsEmpty());
  EXPECT_FALSE(frame->IsModified());
}

class Magnifier : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }
};

TEST_F(Magnifier, APressGoesBackToZoomOneTheCornerAndTheLastTool) {
  FillPicture(kWhite, 100, 100);
  frame->SelectTool(ID_TOOL_RECT);
  SetZoom(4);
  view->OnScrollBy(60, 80);
  ASSERT_EQ(view->m_ptScroll, (Point{60, 80}));
  frame->SelectTool(ID_TOOL_ZOOM);
  Press(30, 30);
  EXPECT_EQ(Settings().m_nZoom, 1u);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_RECT);
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(view->m_sizeZoomed, (Size{100, 100}));
  // The press leaves no gesture open, which is why the later move and release have nothing to act
  // on.
  EXPECT_FALSE(view->m_bButtonDown);
  // The undo snapshot knows the zoom before the press.
  EXPECT_TRUE(view->CanUndo());
  EXPECT_EQ(view->m_nUndoZoom, 4);
  // Widths derived afresh at zoom 1: the start-up tip 3 is 6 pixels wide.
  EXPECT_EQ(Settings().m_nBrushShape, 3);
  EXPECT_EQ(Settings().m_nBrushSize, 6);
  // Moves and the release after it do nothing.
  Move(60, 60);
  Release(60, 60);
  EXPECT_TRUE(PictureInk(kWhite).IsEmpty());
}

TEST_F(Magnifier, APressAtZoomOneStillScrollsBackToTheCorner) {
  // A picture larger than the window, scrolled.
  FillPicture(kWhite, 600, 600);
  view->OnScrollBy(120, 90);
  ASSERT_EQ(view->m_ptScroll, (Point{120, 90}));
  frame->SelectTool(ID_TOOL_LINE);
  frame->SelectTool(ID_TOOL_ZOOM);
  // The zoom is 1 already, so the return to the corner must not depend on the zoom changing.
  Press(10, 10);
  EXPECT_EQ(Settings().m_nZoom, 1u);
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
}

}  // namespace
}  // namespace brivo::testing
