// Undo: one step back to the last press, with its zoom and, for the
// selection tool, its rectangle; disabled until the next press.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "PatternPictureFixture.h"
#include "files/FileCommands.h"
#include "files/PictureResize.h"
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
    // The edit holds the picture tiles the stroke changed.
    const Edit* edit = view->GetPicture().Edits().NextUndo();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->tiles.empty());
    const Rect ink = before.Differences(*view->ImageSurface());
    EXPECT_EQ(edit->area.United(ink), edit->area);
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

// A picture built afresh (New, Open) starts an empty history: Undo waits for
// the next press.
struct RebuildCase {
  const char* name;
  std::function<void(Undo&, CBrivoView*, CBrivoApp&, const QString&)> rebuild;
};

class UndoAfterRebuild : public Undo, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(UndoAfterRebuild, IsDisabledUntilTheNextPress) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.bmp"));
  ASSERT_TRUE(FileCommands(*view).WriteBmpFile(file));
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
                                             const QString& f) { FileCommands(*v).OpenPath(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Many steps: Ctrl+Z back as far as the history goes, Ctrl+Y and
// Ctrl+Shift+Z forward again, each item enabled exactly when it can act.
TEST_F(Undo, StepsBackAndForthThroughTheHistoryWithTheKeys) {
  std::vector<PictureModel> states{PictureModel(*view->ImageSurface())};
  const ColorRef colours[] = {Rgb(200, 0, 0), Rgb(0, 150, 0), Rgb(0, 0, 220)};
  for (int i = 0; i < 3; ++i) {
    const int y = 20 + 25 * i;
    Stroke(ID_TOOL_BRUSH, {10, y}, {100, y + 10}, colours[i]);
    states.emplace_back(*view->ImageSurface());
  }
  const auto enabled = [this] {
    frame->Menus()->UpdateEnableStates();
    return std::pair{frame->Menus()->ActionFor(ids::ID_EDIT_UNDO)->isEnabled(),
                     frame->Menus()->ActionFor(ids::ID_EDIT_REDO)->isEnabled()};
  };
  EXPECT_EQ(enabled(), std::pair(true, false));
  for (int i = 2; i >= 0; --i) {
    QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
    ExpectPicture(states[static_cast<std::size_t>(i)]);
    ExpectShownAsSaved();
    EXPECT_EQ(enabled(), std::pair(i > 0, true)) << i;
  }
  QTest::keyClick(frame, Qt::Key_Y, Qt::ControlModifier);
  ExpectPicture(states[1]);
  QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  ExpectPicture(states[2]);
  ExpectShownAsSaved();
  EXPECT_EQ(enabled(), std::pair(true, true));
  // A new edit drops what could be redone.
  Stroke(ID_TOOL_PENCIL, {5, 95}, {60, 95});
  const PictureModel newest(*view->ImageSurface());
  EXPECT_EQ(enabled(), std::pair(true, false));
  EXPECT_FALSE(frame->Router().Dispatch(ids::ID_EDIT_REDO));
  ExpectPicture(newest);
  DoUndo();
  ExpectPicture(states[2]);
}

// Each item names the edit it would take back or do again, in the
// interface language.
TEST(UndoNames, TheItemsNameTheirEditInEnglishAndInChinese) {
  const QLocale pinned;
  const struct {
    QLocale locale;
    const char* undo;
    const char* redo;
  } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "&Undo Brush Stroke\tCtrl+Z",
                "&Redo Move Selection\tCtrl+Y"},
               {QLocale(QLocale::Chinese, QLocale::China), "撤销画笔笔画(&U)\tCtrl+Z",
                "重做移动选区(&R)\tCtrl+Y"}};
  const auto text = [](CMainFrame* frame, int id) {
    frame->Menus()->UpdateEnableStates();
    return frame->Menus()->ActionFor(id)->text();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    CBrivoApp app;
    ASSERT_TRUE(app.InitInstance({}, false));
    CMainFrame* frame = app.MainFrame();
    CBrivoView* view = frame->ActiveView();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    view->viewport()->repaint();
    ASSERT_NE(view->ImageSurface(), nullptr);
    const auto drag = [view](int tool, Point from, Point to) {
      view->Host()->SelectTool(tool);
      view->OnLButtonDown(from);
      view->OnMouseMove(to);
      view->OnLButtonUp(to);
    };
    drag(ID_TOOL_BRUSH, {12, 12}, {38, 30});
    drag(ID_TOOL_SELECT, {10, 10}, {40, 40});
    drag(ID_TOOL_SELECT, {20, 20}, {50, 30});
    drag(ID_TOOL_BRUSH, {60, 60}, {90, 70});
    EXPECT_EQ(text(frame, ids::ID_EDIT_UNDO), QString::fromUtf8(c.undo));
    frame->Router().Dispatch(ids::ID_EDIT_UNDO);
    frame->Router().Dispatch(ids::ID_EDIT_UNDO);
    EXPECT_EQ(text(frame, ids::ID_EDIT_REDO), QString::fromUtf8(c.redo));
    // Nothing to redo: the item shows its own caption, disabled.
    drag(ID_TOOL_BRUSH, {60, 60}, {90, 70});
    const QString caption = text(frame, ids::ID_EDIT_REDO);
    EXPECT_FALSE(frame->Menus()->ActionFor(ids::ID_EDIT_REDO)->isEnabled());
    EXPECT_EQ(caption, MenuCaption(QString::fromUtf8("重做(&R)\tCtrl+Y")));
  }
  QLocale::setDefault(pinned);
}

// An 8-bit picture whose table repeats a colour: a move and its Undo give
// back the index bytes themselves, not others of the same colour.
TEST_F(Undo, AnIndexedPictureWithRepeatedEntriesGetsItsOwnBytesBack) {
  constexpr int kW = 90, kH = 70;
  BitmapInfo info = NewPictureHeader(kW, kH, 8);
  info.bmiHeader.biClrUsed = 8;
  for (int i = 0; i < 8; ++i) {
    const std::uint8_t v = static_cast<std::uint8_t>((i % 4) * 60);  // entries i and i + 4 alike
    info.bmiColors[i] = {v, static_cast<std::uint8_t>(255 - v), v, 0};
  }
  const int stride = RowStride(kW, 8);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      bits[static_cast<std::size_t>(y) * stride + x] = static_cast<std::uint8_t>((x / 3 + y) % 8);
  ASSERT_TRUE(view->ImportImage(&info, bits.data()));
  const auto bytes = [this] {
    const DibStore& p = *view->ImageSurface();
    return std::vector<std::uint8_t>(p.Bits(), p.Bits() + p.BitsSize());
  };
  frame->SelectTool(ID_TOOL_SELECT);
  for (unsigned zoom : {1u, 2u}) {
    SCOPED_TRACE(zoom);
    SetZoom(zoom);
    const auto before = bytes();
    // A new band away from the last one, then a move of it.
    const Point at{zoom == 1 ? 10 : 100, zoom == 1 ? 10 : 60};
    Drag(at, at + Point{40, 30});
    Drag(at + Point{10, 10}, at + Point{35, 22});
    const auto moved = bytes();
    ASSERT_NE(moved, before);
    ASSERT_TRUE(DoUndo());  // the move
    EXPECT_EQ(bytes(), before);
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_REDO));
    EXPECT_EQ(bytes(), moved);
    ASSERT_TRUE(DoUndo());
    EXPECT_EQ(bytes(), before);
  }
}

// The title's "*" follows the history: back at the state saved or opened
// it goes, anywhere else it is there.
TEST_F(Undo, TheModifiedMarkFollowsTheHistoryAroundASave) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.bmp"));
  ASSERT_TRUE(FileCommands(*view).WriteBmpFile(file));
  ASSERT_TRUE(FileCommands(*view).OpenPath(file));
  const auto star = [this] { return frame->isWindowModified(); };
  EXPECT_FALSE(star());
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 20});
  EXPECT_TRUE(star());
  DoUndo();
  EXPECT_FALSE(star()) << "back at the state opened";
  EXPECT_FALSE(frame->IsModified());
  prompts->saveAnswers = {SaveChoice::Cancel};
  EXPECT_TRUE(frame->SaveModified()) << "no question for an unmodified picture";
  EXPECT_EQ(prompts->saveQuestions, 0);
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  EXPECT_TRUE(star());
  // Saved in the middle: that state is now the unmodified one.
  Stroke(ID_TOOL_BRUSH, {20, 40}, {80, 40});
  frame->Router().Dispatch(ids::ID_FILE_SAVE);
  frame->Document()->Files().WaitForSaves();
  EXPECT_FALSE(star());
  Stroke(ID_TOOL_BRUSH, {20, 60}, {80, 60});
  EXPECT_TRUE(star());
  DoUndo();
  EXPECT_FALSE(star());
  DoUndo();
  EXPECT_TRUE(star()) << "the state opened is no longer the one saved";
  DoUndo();
  EXPECT_TRUE(star());
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  EXPECT_FALSE(star());
}

// A press that changes no pixel never marks the picture modified, not even
// through its Undo; it does not bury the edits before it either.
TEST_F(Undo, APressThatChangesNoPixelLeavesTheTitleAndTheEditsBelow) {
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 20});
  const PictureModel stroked(*view->ImageSurface());
  frame->SetModified(false);
  SetZoom(2);
  for (int i = 0; i < 2; ++i) {
    frame->SelectTool(ID_TOOL_PICKER);
    Press(30, 30);
    Release(30, 30);
  }
  EXPECT_FALSE(frame->isWindowModified());
  QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(frame->isWindowModified());
  EXPECT_FALSE(frame->IsModified());
  ExpectPicture(stroked);
  EXPECT_EQ(Settings().m_nZoom, 2u) << "the zoom of the picker's press";
  // Two clicks left one step: the next Undo is the stroke's.
  QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Settings().m_nZoom, 1u) << "the zoom of the stroke's press";
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_FALSE(UndoEnabled());
}

// Resize is an edit: Undo gives back the picture at its old size with the
// strokes before it, which stay undoable; Redo the resized one.
TEST_F(Undo, AResizeIsUndoneAndRedoneBetweenStrokes) {
  const PictureModel start(*view->ImageSurface());
  Stroke(ID_TOOL_BRUSH, {20, 20}, {80, 60});
  const PictureModel stroked(*view->ImageSurface());
  view->m_nNewWidth = 70;
  view->m_nNewHeight = 130;
  ASSERT_TRUE(ResizeImage(*view));
  Stroke(ID_TOOL_PENCIL, {5, 120}, {60, 120});
  const PictureModel last(*view->ImageSurface());
  DoUndo();
  DoUndo();
  EXPECT_EQ(view->m_sizePicture, (Size{120, 100}));
  EXPECT_EQ(view->m_nNewWidth, 120);
  ExpectPicture(stroked);
  ExpectShownAsSaved();
  DoUndo();
  ExpectPicture(start);
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  EXPECT_EQ(view->m_sizePicture, (Size{70, 130}));
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  ExpectPicture(last);
  ExpectShownAsSaved();
  // The same size again changes nothing and is no edit.
  view->m_nNewWidth = 70;
  view->m_nNewHeight = 130;
  ASSERT_TRUE(ResizeImage(*view));
  DoUndo();
  EXPECT_EQ(view->m_sizePicture, (Size{70, 130}));
  DoUndo();
  EXPECT_EQ(view->m_sizePicture, (Size{120, 100}));
}

// Past the budget the oldest edits go; one larger than the whole budget is
// still undone once.
TEST_F(Undo, TheBudgetDropsTheOldestStrokesAndKeepsAnOversizeOneOnce) {
  Stroke(ID_TOOL_BRUSH, {5, 10}, {110, 12});
  History& history = app.Document()->GetPicture().Edits();
  history.SetBudget(history.Bytes() * 5 / 2);
  std::vector<PictureModel> states{PictureModel(*view->ImageSurface())};
  for (int i = 0; i < 4; ++i) {
    Stroke(ID_TOOL_BRUSH, {5, 30 + 15 * i}, {110, 32 + 15 * i}, Rgb(0, 40 * i, 200));
    states.emplace_back(*view->ImageSurface());
  }
  const std::size_t kept = history.Count();
  EXPECT_GE(kept, 2u);
  EXPECT_LT(kept, 5u) << "the oldest went";
  for (std::size_t i = 0; i < kept; ++i) DoUndo();
  ExpectPicture(states[states.size() - 1 - kept]);
  EXPECT_FALSE(UndoEnabled());
  for (std::size_t i = 0; i < kept; ++i) frame->Router().Dispatch(ids::ID_EDIT_REDO);
  ExpectPicture(states.back());
  history.SetBudget(1);
  EXPECT_EQ(history.Count(), 1u);
  const PictureModel before(*view->ImageSurface());
  Stroke(ID_TOOL_RECT, {1, 1}, {119, 99}, Rgb(9, 9, 9));
  ASSERT_TRUE(DoUndo());
  ExpectPicture(before);
  EXPECT_FALSE(UndoEnabled());
}

}  // namespace
}  // namespace brivo::testing
