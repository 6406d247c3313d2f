// The selection tool: marking a block with a rubber band, moving it, the
// tracker's border in the window, and how a gesture ends.
#include <QMouseEvent>
#include <QTest>
#include <functional>

#include "AppFixture.h"
#include "PatternPictureFixture.h"
#include "files/PictureResize.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

class SelectionTool : public PatternPictureFixture {
 protected:
  void SetUp() override {
    PatternPictureFixture::SetUp();
    frame->SelectTool(ID_TOOL_SELECT);
  }
  // The window as a full repaint composes it.
  std::unique_ptr<Surface> Repainted() {
    view->RequestFullRefresh();
    return Copy(Window());
  }
  // Where the window differs from the WorkSurface's visible block: the
  // border, and grey beyond the picture.
  Rect Marks() {
    const Surface& w = Window();
    Rect marks;
    for (int y = 0; y < w.Height(); ++y)
      for (int x = 0; x < w.Width(); ++x) {
        const Point q = Point{x, y} + view->m_ptScroll;
        if (!Zoomed().Contains(q)) continue;
        if (w.PixelAt(x, y) != view->WorkSurface()->PixelAt(q.x, q.y))
          marks = marks.United({x, y, x + 1, y + 1});
      }
    return marks;
  }
};

TEST_F(SelectionTool, ARubberBandLiftsTheBlockAndShowsItsBorderOnce) {
  const PictureModel before(*view->ImageSurface());
  Drag({20, 25}, {60, 50});
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_TRUE(view->m_bRubberBand);
  EXPECT_EQ(TrackerRect(), (Rect{20, 25, 60, 50}));
  const Surface& lifted = *view->SelectionSurface();
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(lifted.PixelAt(x, y), PatternColor(20 + x, 25 + y)) << x << "," << y;
  ExpectPicture(before);
  EXPECT_FALSE(frame->IsModified()) << "marking changes nothing";
  EXPECT_TRUE(view->CanUndo());
  EXPECT_EQ(Marks(), (Rect{19, 24, 61, 51})) << "the border, just outside the block";
  // m_bRubberBand keeps later paints from showing it.
  Repainted();
  EXPECT_TRUE(Marks().IsEmpty());
}

TEST_F(SelectionTool, ADragMovesTheBlockAndWhitensExactlyThePlaceItLeft) {
  PictureModel model(*view->ImageSurface());
  Drag({20, 25}, {60, 50});
  Drag({30, 30}, {80, 90});
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_FALSE(view->m_bRubberBand);
  EXPECT_EQ(view->m_rcShape, (Rect{20, 25, 60, 50}));
  EXPECT_EQ(view->m_rcUndoTracker, (Rect{20, 25, 60, 50}));
  EXPECT_EQ(TrackerRect(), (Rect{70, 85, 110, 110}));
  model.Move(PictureModel(model), {20, 25, 60, 50}, {70, 85});
  ExpectPicture(model);
  // The column right of the old place and the row below it keep their
  // pixels.
  EXPECT_EQ(view->ImageSurface()->PixelAt(60, 30), PatternColor(60, 30));
  EXPECT_EQ(view->ImageSurface()->PixelAt(30, 50), PatternColor(30, 50));
  EXPECT_TRUE(frame->IsModified());
  // Shown at once, with the tracker at its new place.
  EXPECT_EQ(Marks(), (Rect{69, 84, 111, 100}));
  EXPECT_EQ(Window().PixelAt(75, 90), PatternColor(25, 30));
}

TEST_F(SelectionTool, APressInsideWithoutMovementChangesNothingButTheUndoStep) {
  Drag({20, 25}, {60, 50});
  Drag({30, 30}, {40, 40});
  frame->SetModified(false);
  const auto picture = Copy(*view->WorkSurface());
  const PictureModel before(*view->ImageSurface());
  const Rect rect = TrackerRect();
  Press(50, 50);
  Release(50, 50);
  EXPECT_FALSE(view->m_bButtonDown);
  ExpectPicture(before);
  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *picture, Zoomed()));
  EXPECT_EQ(TrackerRect(), rect);
  EXPECT_EQ(view->m_rcUndoTracker, rect);
  EXPECT_TRUE(view->CanUndo());
  EXPECT_FALSE(frame->IsModified());
  // The step is new: its Undo changes no pixel and gives back the grab's
  // rectangle.
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  ExpectPicture(before);
  EXPECT_EQ(TrackerRect(), rect);
  EXPECT_FALSE(frame->IsModified());
}

// The right and bottom edges lie outside the rectangle.
TEST_F(SelectionTool, APressOnTheRightOrBottomEdgeStartsANewSelection) {
  const struct {
    Point press;
    bool grabs;
  } cases[] = {{{60, 30}, false}, {{30, 50}, false}, {{59, 49}, true}, {{20, 25}, true}};
  for (const auto& c : cases) {
    Press(110, 90);  // away from any selection: none is left
    Release(110, 90);
    Drag({20, 25}, {60, 50});
    Press(c.press.x, c.press.y);
    EXPECT_EQ(view->m_bRubberBand, !c.grabs) << c.press.x << "," << c.press.y;
    EXPECT_EQ(TrackerRect(), c.grabs ? (Rect{20, 25, 60, 50})
                                     : (Rect{c.press.x, c.press.y, c.press.x, c.press.y}));
    Release(c.press.x, c.press.y);
  }
}

TEST_F(SelectionTool, ABlockDraggedTwiceMovesTheSameBlockAndWhitensBothPlaces) {
  PictureModel model(*view->ImageSurface());
  const PictureModel original(model);
  Drag({10, 10}, {40, 30});
  Settings().m_crColor = Rgb(255, 0, 0);
  Drag({15, 15}, {65, 25});  // to (60, 20)
  Drag({65, 25}, {65, 75});  // to (60, 70)
  EXPECT_EQ(TrackerRect(), (Rect{60, 70, 90, 90}));
  model.Fill({10, 10, 40, 30}, kWhite);
  model.Fill({60, 20, 90, 40}, kWhite);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      model.Fill(Rect::FromSize(60 + x, 70 + y, 1, 1), original.At(10 + x, 10 + y));
  ExpectPicture(model);
}

// White first, the paste second: only the uncovered part of the old place
// stays white.
TEST_F(SelectionTool, AnOverlappingMovePastesOverTheWhitenedPlace) {
  PictureModel model(*view->ImageSurface());
  Drag({20, 20}, {60, 50});
  Drag({30, 30}, {37, 34});
  model.Move(PictureModel(model), {20, 20, 60, 50}, {27, 24});
  ExpectPicture(model);
  EXPECT_EQ(view->ImageSurface()->PixelAt(22, 30), kWhite);
  EXPECT_EQ(view->ImageSurface()->PixelAt(40, 22), kWhite);
  EXPECT_EQ(view->ImageSurface()->PixelAt(27, 24), PatternColor(20, 20));
}

TEST_F(SelectionTool, ABlockMovedPartlyBeyondThePictureLosesThatPart) {
  PictureModel model(*view->ImageSurface());
  Drag({20, 20}, {60, 50});
  const PictureModel original(model);
  Drag({25, 25}, {100, 85});  // to (95, 80): 25 columns and 20 rows stay inside
  model.Move(original, {20, 20, 60, 50}, {95, 80});
  ExpectPicture(model);
  EXPECT_EQ(view->m_sizePicture, (Size{120, 100}));
  EXPECT_EQ(Window().PixelAt(125, 90), kGrey) << "nothing shows beyond the picture";
  // Each move pastes the block lifted by the band, whole: dragged back, it
  // is all there again.
  Drag({100, 85}, {25, 25});
  model.Fill({95, 80, 120, 100}, kWhite);
  for (int y = 20; y < 50; ++y)
    for (int x = 20; x < 60; ++x) model.Fill(Rect::FromSize(x, y, 1, 1), original.At(x, y));
  ExpectPicture(model);
}

// The window beyond the picture, and beyond the window, holds no picture:
// what a rubber band takes from there is white.
TEST_F(SelectionTool, ABandBeyondThePictureLiftsWhiteThere) {
  PictureModel model(*view->ImageSurface());
  Press(100, 80);
  Move(130, 90);
  view->OnMouseMove({300, 400});  // outside the window
  Release(140, 110);
  EXPECT_EQ(TrackerRect(), (Rect{100, 80, 140, 110}));
  Drag({105, 85}, {15, 15});
  model.Move(PictureModel(model), {100, 80, 140, 110}, {10, 10});
  ExpectPicture(model);
  EXPECT_EQ(view->ImageSurface()->PixelAt(40, 20), kWhite) << "lifted from beyond the picture";
}

// At zoom 2 the block is measured in work pixels and can be larger than
// the SelectionSurface: what does not fit is put down white, and nothing is
// read outside the surface.
TEST_F(SelectionTool, WhatDoesNotFitTheSelectionSurfaceIsPastedWhite) {
  SetZoom(2);
  // 150 by 120 work pixels; the surface is 120 by 100.
  Drag({1, 1}, {151, 121});
  EXPECT_EQ(TrackerRect(), (Rect{1, 1, 151, 121}));
  Drag({10, 10}, {40, 50});  // to (31, 41)
  const DibStore& picture = *view->ImageSurface();
  // Work pixel (31 + x, 41 + y) holds the block's (x, y), lifted from work
  // pixel (1 + x, 1 + y); picture pixel (px, py) takes work pixel (2 px, 2 py).
  EXPECT_EQ(picture.PixelAt(16, 21), PatternColor(1, 1));
  EXPECT_EQ(picture.PixelAt(75, 70), PatternColor(60, 50)) << "the last block pixel that fits";
  EXPECT_EQ(picture.PixelAt(76, 40), kWhite) << "block column 120 and beyond";
  EXPECT_EQ(picture.PixelAt(40, 71), kWhite) << "block row 100 and beyond";
  EXPECT_EQ(picture.PixelAt(85, 75), kWhite) << "outside the old place too";
  EXPECT_EQ(picture.PixelAt(95, 20), PatternColor(95, 20)) << "right of the new place";
}

// Undo after a new band gives back the rectangle of the last grab, which
// can be larger than the block lifted since: the rest of it is put down
// white, never what the SelectionSurface held before (on a new picture,
// nothing at all).
TEST_F(SelectionTool, OnlyTheLiftedBlockIsPastedWhateverTheRectangle) {
  Drag({20, 20}, {60, 50});
  Drag({30, 30}, {30, 31});               // grabbed: (20, 21)-(60, 51) is the rectangle saved
  ImportPicture(120, 100, PatternColor);  // a fresh SelectionSurface
  Drag({25, 26}, {35, 36});               // a 10 by 10 block
  frame->Router().Dispatch(ids::ID_EDIT_UNDO);
  ASSERT_EQ(TrackerRect(), (Rect{20, 20, 60, 50}));
  Drag({40, 40}, {80, 60});  // to (60, 40)
  const DibStore& picture = *view->ImageSurface();
  EXPECT_EQ(picture.PixelAt(60, 40), PatternColor(25, 26)) << "the lifted block";
  EXPECT_EQ(picture.PixelAt(69, 49), PatternColor(34, 35));
  for (Point p : {Point{70, 40}, Point{99, 69}, Point{60, 50}})
    EXPECT_EQ(picture.PixelAt(p.x, p.y), kWhite) << p.x << "," << p.y;
}

TEST_F(SelectionTool, AClickOfAnotherToolDestroysTheSelection) {
  Drag({20, 20}, {60, 50});
  Drag({30, 30}, {50, 40});
  ASSERT_FALSE(Marks().IsEmpty());
  frame->SelectTool(ID_TOOL_PENCIL);
  Press(100, 5);
  Release(100, 5);
  EXPECT_EQ(view->m_pTracker, nullptr);
  EXPECT_TRUE((Marks().Intersected({0, 0, 95, 95})).IsEmpty()) << "the border left the window";
  frame->SelectTool(ID_TOOL_SELECT);
  Repainted();
  EXPECT_TRUE(Marks().IsEmpty());
  // A press where the selection was starts a new one.
  Press(45, 35);
  EXPECT_TRUE(view->m_bRubberBand);
  Release(45, 35);
}

// Choosing another tool keeps the selection; it is shown again, and can be
// grabbed, once the selection tool is back.
TEST_F(SelectionTool, ChoosingAnotherToolHidesTheSelectionUntilItsToolIsBack) {
  Drag({20, 20}, {60, 50});
  Drag({30, 30}, {50, 40});
  frame->SelectTool(ID_TOOL_BRUSH);
  Repainted();
  EXPECT_TRUE(Marks().IsEmpty());
  frame->SelectTool(ID_TOOL_SELECT);
  Repainted();
  EXPECT_EQ(Marks(), (Rect{39, 29, 81, 61}));
  Drag({45, 35}, {46, 35});
  EXPECT_EQ(TrackerRect(), (Rect{41, 30, 81, 60}));
}

// With the view scrolled, the block is lifted, vacated and pasted under the
// pointer: the scroll position is added to every window rectangle.
TEST_F(SelectionTool, InAScrolledViewEveryRectangleLiesUnderThePointer) {
  SetZoom(4);
  view->OnScrollBy(30, 40);
  ASSERT_EQ(view->m_ptScroll, (Point{30, 40}));
  Drag({10, 20}, {50, 60});
  EXPECT_EQ(TrackerRect(), (Rect{40, 60, 80, 100}));
  EXPECT_EQ(Marks(), (Rect{9, 19, 51, 61})) << "the border around the band, in the window";
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(view->SelectionSurface()->PixelAt(x, y), PatternColor((40 + x) / 4, (60 + y) / 4));
  Drag({20, 30}, {60, 70});
  EXPECT_EQ(TrackerRect(), (Rect{80, 100, 120, 140}));
  EXPECT_EQ(view->m_ptScroll, (Point{30, 40})) << "the refresh keeps the scroll position";
  // Picture pixel (px, py) takes work pixel (4 px, 4 py).
  const DibStore& picture = *view->ImageSurface();
  EXPECT_EQ(picture.PixelAt(20, 25), PatternColor(10, 15)) << "the block's top-left";
  EXPECT_EQ(picture.PixelAt(29, 34), PatternColor(19, 24));
  EXPECT_EQ(picture.PixelAt(10, 15), kWhite) << "the place it left";
  EXPECT_EQ(picture.PixelAt(19, 24), kWhite);
  EXPECT_EQ(picture.PixelAt(20, 15), PatternColor(20, 15));
  EXPECT_EQ(Marks(), (Rect{49, 59, 91, 101}));
  EXPECT_EQ(Window().PixelAt(50, 60), PatternColor(10, 15));
}

// While a gesture runs only the dotted outline follows the pointer. The
// composition draws it, so partial recomposition never wipes or doubles it:
// the window always equals a full repaint.
TEST_F(SelectionTool, TheFeedbackFollowsThePointerAndEqualsAFullRepaint) {
  Press(20, 20);
  for (Point p : {Point{80, 70}, Point{40, 90}, Point{5, 5}, Point{60, 30}}) {
    Move(p.x, p.y);
    EXPECT_EQ(Marks(), Rect::FromSize(std::min(20, p.x) - 1, std::min(20, p.y) - 1,
                                      std::abs(p.x - 20) + 2, std::abs(p.y - 20) + 2));
    const auto shown = Copy(Window());
    EXPECT_FALSE(FirstDifference(*shown, *Repainted(), shown->Bounds()));
  }
  Release(60, 30);
  Press(30, 25);
  Move(70, 65);
  EXPECT_EQ(Marks(), (Rect{59, 59, 101, 71})) << "the moving outline only";
  EXPECT_EQ(Window().PixelAt(30, 25), PatternColor(30, 25)) << "the block stays until the release";
  const auto shown = Copy(Window());
  EXPECT_FALSE(FirstDifference(*shown, *Repainted(), shown->Bounds()));
  Release(70, 65);
}

TEST_F(SelectionTool, EscapeCancelsAGestureAndTheReleaseThenDoesNothing) {
  const PictureModel before(*view->ImageSurface());
  Drag({20, 20}, {60, 50});
  const auto shown = Copy(Window());
  Press(30, 30);
  Move(90, 80);
  QTest::keyClick(view->viewport(), Qt::Key_Escape);
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_FALSE(view->SelectionGestureActive());
  EXPECT_FALSE(FirstDifference(Window(), *shown, shown->Bounds())) << "the window as before";
  Move(95, 85);
  Release(95, 85);
  EXPECT_EQ(TrackerRect(), (Rect{20, 20, 60, 50}));
  ExpectPicture(before);
  EXPECT_FALSE(frame->IsModified());

  // A band cancelled leaves no selection.
  Press(5, 60);
  Move(50, 90);
  QTest::keyClick(view->viewport(), Qt::Key_Escape);
  Release(50, 90);
  EXPECT_TRUE(TrackerRect().IsEmpty());
  EXPECT_TRUE(Marks().IsEmpty());
}

// A release that never comes (the button lifted elsewhere, the window left)
// ends the gesture as the view learns of it: a move at the last point, a
// rubber band cancelled. A new press is such news too.
TEST_F(SelectionTool, AGestureWhoseReleaseNeverCameEndsAtTheLastPoint) {
  PictureModel model(*view->ImageSurface());
  Drag({20, 20}, {60, 50});
  Press(30, 30);
  Move(50, 45);
  view->EndSelectionGesture();
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_EQ(TrackerRect(), (Rect{40, 35, 80, 65}));
  model.Move(PictureModel(model), {20, 20, 60, 50}, {40, 35});
  ExpectPicture(model);
  Release(50, 45);  // late: it does nothing
  ExpectPicture(model);

  Press(45, 40);
  Move(60, 60);
  Press(100, 90);  // the release was lost; this press grabs nothing
  EXPECT_EQ(TrackerRect(), (Rect{100, 90, 100, 90}));
  model.Move(PictureModel(model), {40, 35, 80, 65}, {55, 55});
  ExpectPicture(model);
  Move(110, 95);
  view->EndSelectionGesture();
  EXPECT_TRUE(TrackerRect().IsEmpty()) << "a band is cancelled";
  EXPECT_TRUE(Marks().IsEmpty());
  ExpectPicture(model);
}

// The view's one way of ending a gesture whose release is lost serves the
// selection too: a move without the button, a tool chosen on the bar, the
// window losing activation.
TEST_F(SelectionTool, EveryWayOfLosingTheReleaseEndsTheGesture) {
  const struct {
    const char* how;
    std::function<void()> lose;
  } ways[] = {{"a move without the button",
               [this] {
                 QMouseEvent unheld(QEvent::MouseMove, QPointF(90, 90),
                                    view->viewport()->mapToGlobal(QPointF(90, 90)), Qt::NoButton,
                                    Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(view->viewport(), &unheld);
               }},
              {"a tool chosen", [this] { frame->SelectTool(ID_TOOL_BRUSH); }},
              {"the window deactivated", [this] {
                 QEvent deactivate(QEvent::WindowDeactivate);
                 QApplication::sendEvent(view, &deactivate);
               }}};
  for (const auto& w : ways) {
    frame->SelectTool(ID_TOOL_SELECT);
    ImportPicture(120, 100, PatternColor);
    Drag({20, 20}, {50, 40});
    Press(30, 30);
    Move(35, 32);
    w.lose();
    EXPECT_FALSE(view->m_bButtonDown) << w.how;
    EXPECT_FALSE(view->SelectionGestureActive()) << w.how;
    EXPECT_EQ(TrackerRect(), (Rect{25, 22, 55, 42})) << w.how << ": put down at the last point";
    EXPECT_EQ(view->ImageSurface()->PixelAt(25, 22), PatternColor(20, 20)) << w.how;

    frame->SelectTool(ID_TOOL_SELECT);
    Press(100, 80);
    Move(110, 90);
    w.lose();
    EXPECT_FALSE(view->SelectionGestureActive()) << w.how;
    EXPECT_TRUE(TrackerRect().IsEmpty()) << w.how << ": a band is cancelled";
  }
}

// A picture built or resized afresh takes the selection with it: its block
// was lifted from a picture that is gone.
TEST_F(SelectionTool, ANewOrResizedPictureHasNoSelection) {
  for (int i = 0; i < 2; ++i) {
    Drag({20, 20}, {60, 50});
    Drag({30, 30}, {40, 40});
    ASSERT_NE(view->m_pTracker, nullptr);
    if (i == 0) {
      ImportPicture(120, 100, PatternColor);
    } else {
      view->m_nNewWidth = 130;
      view->m_nNewHeight = 90;
      ASSERT_TRUE(ResizeImage(*view));
    }
    EXPECT_EQ(view->m_pTracker, nullptr);
    EXPECT_TRUE(Marks().IsEmpty());
    Press(45, 35);
    EXPECT_TRUE(view->m_bRubberBand) << "a press there marks anew";
    Release(45, 35);
  }
}

}  // namespace
}  // namespace brivo::testing
