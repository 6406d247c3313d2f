// Undo: one step back to the last press, with its zoom and, for the
// selection tool, its rectangle; disabled until the next press.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "AppFixture.h"
#include "PatternPictureFixture.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

class Undo : public PatternPictureFixture {
 protected:
  void Stroke(int tool, Point from, Point to, ColorRef c = Rgb(200, 0, 0)) {
    frame->SelectTool(tool);
    Settings().m_crColor = c;
    Drag(from, to);
  }
  bool UndoEnabled() const { return frame->Router().IsEnabled(ids::ID_EDIT_UNDO); }
  bool DoUndo() { return frame->Router().Dispatch(ids::ID_EDIT_UNDO); }
  // The WorkSurface's zoomed area, the window (but for the border around
  // `selection`, window coordinates) and the picture agree.
  void ExpectShownAsSaved(const Rect& selection = {}) {
    const Surface& w = Window();
    const auto strips = RectTracker::BorderStrips(selection);
    for (int y = 0; y < std::min(w.Height(), Zoomed().bottom); ++y)
      for (int x = 0; x < std::min(w.Width(), Zoomed().right); ++x) {
        if (std::any_of(strips.begin(), strips.end(), [&](const Rect& s) {
              return s.Contains({x, y});
            }))
          continue;
        const Point q = Point{x, y} + view->m_ptScroll;
        ASSERT_EQ(w.PixelAt(x, y), view->WorkSurface()->PixelAt(q.x, q.y)) << x << "," << y;
      }
    const int z = static_cast<int>(Settings().m_nZoom);
    for (int y = 0; y < view->m_sizePicture.cy; ++y)
      for (int x = 0; x < view->m_sizePicture.cx; ++x)
        ASSERT_EQ(view->ImageSurface()->PixelAt(x, y), view->WorkSurface()->PixelAt(x * z, y * z))
            << x << "," << y;
  }
};

TEST_F(Undo, PutsBackTheStrokeAndIsThenDisabled) {
  const PictureModel before(*view->ImageSurface());
  EXPECT_FALSE(UndoEnabled()) << "nothing to undo yet";
  EXPECT_FALSE(frame->Menus()->ActionFor(ids::ID_EDIT_UNDO)->isEnabled());
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 60});
  EXPECT_TRUE(UndoEnabled());
  frame->SetModified(false);
  EXPECT_TRUE(DoUndo());
  ExpectPicture(before);
  ExpectShownAsSaved();
  EXPECT_TRUE(frame->IsModified());
  EXPECT_FALSE(UndoEnabled());
  EXPECT_FALSE(DoUndo()) << "single level";
  Stroke(ID_TOOL_PENCIL, {5, 5}, {6, 5});
  EXPECT_TRUE(UndoEnabled()) << "until the next press";
}

TEST_F(Undo, CtrlZAndTheEditMenuReachTheView) {
  const PictureModel before(*view->ImageSurface());
  Stroke(ID_TOOL_RECT, {20, 20}, {80, 60});
  QAction* item = frame->Menus()->ActionFor(ids::ID_EDIT_UNDO);
  frame->Menus()->UpdateEnableStates();
  EXPECT_TRUE(item->isEnabled());
  QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
  ExpectPicture(before);
  frame->Menus()->UpdateEnableStates();
  EXPECT_FALSE(item->isEnabled());
  Stroke(ID_TOOL_RECT, {20, 20}, {80, 60});
  frame->Menus()->UpdateEnableStates();  // as the menu does when it opens
  item->trigger();
  ExpectPicture(before);
}

TEST_F(Undo, TwoPressesAndOneUndoLeaveTheFirst) {
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 20});
  const PictureModel first(*view->ImageSurface());
  Stroke(ID_TOOL_ELLIPSE, {10, 30}, {90, 90}, Rgb(0, 0, 255));
  DoUndo();
  ExpectPicture(first);
  ExpectShownAsSaved();
}

// A press that changes nothing still replaces the step; the picker's
// colour and the tool it returned to stay.
TEST_F(Undo, AfterAPickerClickKeepsThePickedColourAndTool) {
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 20});
  const PictureModel stroked(*view->ImageSurface());
  frame->SelectTool(ID_TOOL_LINE);
  frame->SelectTool(ID_TOOL_PICKER);
  Press(100, 90);
  Release(100, 90);
  ASSERT_EQ(Settings().m_crColor, PatternColor(100, 90));
  DoUndo();
  ExpectPicture(stroked);
  EXPECT_EQ(Settings().m_crColor, PatternColor(100, 90));
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
}

TEST_F(Undo, AfterAMagnifierClickRestoresTheZoom) {
  SetZoom(2);
  Stroke(ID_TOOL_PENCIL, {21, 21}, {81, 21});
  const auto work = Copy(*view->WorkSurface());
  view->OnScrollBy(10, 0);
  frame->SelectTool(ID_TOOL_ZOOM);
  Press(50, 50);
  Release(50, 50);
  ASSERT_EQ(Settings().m_nZoom, 1u);
  DoUndo();
  EXPECT_EQ(Settings().m_nZoom, 2u);
  EXPECT_EQ(view->m_sizeZoomed, (Size{240, 200}));
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(Settings().m_nLineWidth, 2) << "the widths follow the zoom";
  // The saved copy at zoom scale comes back whole, details the picture
  // could not keep included, and the picture is committed from it.
  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *work, Zoomed()));
  EXPECT_EQ(view->WorkSurface()->PixelAt(41, 21), Rgb(200, 0, 0));
  ExpectShownAsSaved();
}

// The tiles a stroke changed are kept for Undo, and only those: once the
// view has scrolled away and the WorkSurface has let the stroke's tiles go,
// Undo still puts the stroke's place back as it was.
TEST_F(Undo, PutsBackAStrokeScrolledOutOfSight) {
  const struct {
    int tool;
    Point from, to;
  } strokes[] = {{ID_TOOL_BRUSH, {20, 20}, {100, 60}},
                 {ID_TOOL_PENCIL, {30, 90}, {110, 10}},
                 {ID_TOOL_ERASER, {10, 10}, {60, 80}},
                 {ID_TOOL_LINE, {5, 100}, {120, 5}},
                 {ID_TOOL_RECT, {15, 15}, {90, 110}}};
  for (const auto& c : strokes) {
    SCOPED_TRACE(c.tool);
    SetZoom(4);
    const PictureModel before(*view->ImageSurface());
    Stroke(c.tool, c.from, c.to);
    Point at;
    ASSERT_FALSE(before.Matches(*view->ImageSurface(), &at)) << "the stroke changed the picture";
    // Only tiles the stroke reached were saved: those the window showed.
    const Rect reach{0, 0, 2 * TiledSurface::kTileSize, 3 * TiledSurface::kTileSize};
    EXPECT_GT(view->UndoSurface()->TilesHeld(), 0);
    EXPECT_EQ(view->UndoSurface()->HeldBounds().United(reach), reach);
    view->OnScrollBy(1000, 1000);
    Window();
    const Rect seen = Rect::FromSize(view->m_ptScroll.x, view->m_ptScroll.y, view->ClientSize().cx,
                                     view->ClientSize().cy);
    EXPECT_TRUE(view->WorkSurface()->HeldBounds().Intersected({0, 0, 128, 128}).IsEmpty())
        << "the stroke's first tile is out of sight and gone";
    EXPECT_FALSE(view->WorkSurface()->HeldBounds().Intersected(seen).IsEmpty());
    ASSERT_TRUE(DoUndo());
    ExpectPicture(before);
    ExpectShownAsSaved();
  }
}

class SelectionUndo : public Undo {
 protected:
  void SetUp() override {
    Undo::SetUp();
    frame->SelectTool(ID_TOOL_SELECT);
  }
};

// Right after a move the picture and the rectangle go back; the view stays
// where it was scrolled.
TEST_F(SelectionUndo, AfterAMovePutsBackThePictureAndTheRectangle) {
  SetZoom(4);
  view->OnScrollBy(30, 40);
  Drag({10, 20}, {50, 60});
  const auto work = Copy(*view->WorkSurface());
  const PictureModel before(*view->ImageSurface());
  Drag({20, 30}, {60, 70});
  ASSERT_EQ(TrackerRect(), (Rect{80, 100, 120, 140}));
  DoUndo();
  EXPECT_EQ(TrackerRect(), (Rect{40, 60, 80, 100}));
  EXPECT_EQ(view->m_ptScroll, (Point{30, 40}));
  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *work, Zoomed()));
  ExpectPicture(before);
  ExpectShownAsSaved(TrackerRect().Offset(-30, -40));
  // The restored selection is shown, and moves again from its old place.
  EXPECT_NE(Window().PixelAt(9, 19), view->WorkSurface()->PixelAt(39, 59)) << "its border";
  Drag({15, 25}, {16, 25});
  EXPECT_EQ(TrackerRect(), (Rect{41, 60, 81, 100}));
}

// After a new band (no move) the picture stays and the rectangle becomes
// the one saved at the last grab.
TEST_F(SelectionUndo, AfterANewBandTakesTheRectangleOfTheLastGrab) {
  Drag({10, 10}, {40, 40});
  Drag({20, 20}, {30, 20});
  const Rect grabbed = view->m_rcUndoTracker;
  Drag({60, 60}, {90, 90});
  const PictureModel before(*view->ImageSurface());
  DoUndo();
  ExpectPicture(before);
  EXPECT_EQ(TrackerRect(), grabbed);
}

// A zoom chosen in the options after the press, while the selection
// survived: the copy was taken at another zoom, so Undo lays the canvas out
// at the copy's zoom rather than pasting it into the other layout.
TEST_F(SelectionUndo, AfterAZoomChangeThroughTheOptionsLaysOutAtTheSavedZoom) {
  Drag({10, 10}, {40, 40});
  const PictureModel before(*view->ImageSurface());
  const auto work = Copy(*view->WorkSurface());
  Drag({20, 20}, {70, 50});
  const PictureModel moved(*view->ImageSurface());
  SetZoom(2);  // as the options panel does
  ASSERT_NE(view->m_pTracker, nullptr);
  DoUndo();
  EXPECT_EQ(Settings().m_nZoom, 1u);
  EXPECT_EQ(view->m_sizeZoomed, (Size{120, 100}));
  EXPECT_EQ(TrackerRect(), (Rect{10, 10, 40, 40}));
  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *work, Zoomed()));
  ExpectPicture(before);
  ExpectShownAsSaved(TrackerRect());
}

// Undo in the middle of a drag puts the block down first, then undoes it.
TEST_F(SelectionUndo, DuringADragUndoesTheWholeMove) {
  Drag({10, 10}, {40, 40});
  const PictureModel before(*view->ImageSurface());
  Press(20, 20);
  Move(60, 50);
  DoUndo();
  EXPECT_FALSE(view->m_bButtonDown);
  ExpectPicture(before);
  EXPECT_EQ(TrackerRect(), (Rect{10, 10, 40, 40}));
  Release(60, 50);
  ExpectPicture(before);
}

// A picture built or resized after the last press no longer matches the
// saved step: Undo waits for the next press.
struct RebuildCase {
  const char* name;
  std::function<void(Undo&, CBrivoView*, CBrivoApp&, const QString&)> rebuild;
};

class UndoAfterRebuild : public Undo, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(UndoAfterRebuild, IsDisabledUntilTheNextPress) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.bmp"));
  ASSERT_TRUE(view->WriteBmpFile(file));
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 60});
  ASSERT_TRUE(UndoEnabled());
  frame->SetModified(false);
  GetParam().rebuild(*this, view, app, file);
  Window();
  EXPECT_FALSE(UndoEnabled());
  const PictureModel rebuilt(*view->ImageSurface());
  QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
  view->OnEditUndo();
  ExpectPicture(rebuilt);
  Stroke(ID_TOOL_BRUSH, {10, 10}, {30, 10});
  EXPECT_TRUE(UndoEnabled());
  DoUndo();
  ExpectPicture(rebuilt);
}

INSTANTIATE_TEST_SUITE_P(
    Rebuilds, UndoAfterRebuild,
    ::testing::Values(RebuildCase{"New", [](Undo&, CBrivoView*, CBrivoApp& a,
                                            const QString&) { a.OnFileNew(); }},
                      RebuildCase{"Open", [](Undo&, CBrivoView* v, CBrivoApp&,
                                             const QString& f) { v->OpenPath(f); }},
                      RebuildCase{"Resize",
                                  [](Undo&, CBrivoView* v, CBrivoApp&, const QString&) {
                                    v->m_nNewWidth = 90;
                                    v->m_nNewHeight = 110;
                                    v->ResizeImage();
                                  }},
                      RebuildCase{"ResizeToTheSameSize",
                                  [](Undo&, CBrivoView* v, CBrivoApp&, const QString&) {
                                    v->m_nNewWidth = 120;
                                    v->m_nNewHeight = 100;
                                    v->ResizeImage();
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivo::testing
