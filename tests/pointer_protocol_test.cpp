// The pointer protocol every tool shares: which input drives it, what each
// press, move and release does whatever the tool, and the differential
// bookkeeping that keeps commits and window copies exact.
#include <QTabletEvent>
#include <QTest>
#include <climits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "AppFixture.h"
#include "HistoryModel.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kBase = Rgb(20, 120, 220);
constexpr ColorRef kRed = Rgb(200, 30, 40);
constexpr ColorRef kBlue = Rgb(10, 40, 230);

constexpr int kAllTools[] = {ID_TOOL_SELECT,    ID_TOOL_ERASER, ID_TOOL_PICKER, ID_TOOL_ZOOM,
                             ID_TOOL_PENCIL,    ID_TOOL_BRUSH,  ID_TOOL_LINE,   ID_TOOL_RECT,
                             ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE};

std::string ToolName(int tool) {
  static const char* const kNames[] = {"select", "eraser", "picker", "magnifier", "pencil",
                                       "brush",  "line",   "rect",   "roundrect", "ellipse"};
  return IsToolId(tool) ? kNames[tool - kFirstTool] : "none";
}

// What the history holds, as far as the view shows it.
struct HistoryState {
  bool canUndo = false;
  bool canRedo = false;
  QString undo;
  QString redo;
  std::size_t edits = 0;
  std::size_t position = 0;
  bool operator==(const HistoryState&) const = default;
};

HistoryState HistoryOf(const CBrivoView& view) {
  const History& h = view.GetPicture().Edits();
  return {view.CanUndo(),  view.CanRedo(), view.UndoName(),
          view.RedoName(), h.Count(),      h.Position()};
}

// The program with the helpers every test here uses. It doubles as a second
// program beside the fixture's own in the differential comparison.
class Program : public BrivoFixture {
 public:
  void TestBody() override {}
  using BrivoFixture::StartBrivo;
  CBrivoView* View() const { return view; }
  CMainFrame* Frame() const { return frame; }
  DrawingSettings& S() { return Settings(); }
  const Surface& Shown() { return Window(); }

  using BrivoFixture::ImportPicture;
  using BrivoFixture::Move;
  using BrivoFixture::Press;
  using BrivoFixture::Release;
  using BrivoFixture::SetZoom;
  using BrivoFixture::SetZoomLevel;
  using BrivoFixture::WindowAgainstPicture;
  using BrivoFixture::WorkAgainstPicture;
  using BrivoFixture::Zoomed;
  // A fresh w by h picture of one colour at zoom 1.
  void FillPicture(ColorRef c, int w = 150, int h = 150) { BrivoFixture::FillPicture(c, w, h); }
  std::vector<std::uint8_t> PictureBytes() const {
    const DibStore& pic = *view->ImageSurface();
    return {pic.Bits(), pic.Bits() + pic.BitsSize()};
  }
};

class PointerProtocol : public Program {
 protected:
  void SetUp() override { StartBrivo(240, 268); }
};

// ---------------------------------------------------------------------------
// Input

TEST_F(PointerProtocol, AFingerDrawsThroughTheMouseEventsQtMakesOfIt) {
  frame->SelectTool(ID_TOOL_PENCIL);
  QPointingDevice* finger = QTest::createTouchDevice();
  QTest::touchEvent(view->viewport(), finger).press(0, QPoint(30, 30));
  EXPECT_TRUE(view->m_bButtonDown);
  QTest::touchEvent(view->viewport(), finger).move(0, QPoint(40, 30));
  QTest::touchEvent(view->viewport(), finger).release(0, QPoint(40, 30));
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_EQ(PictureInk(kWhite), (Rect{30, 30, 41, 31}));
}

// Qt turns pen input into mouse events when the widget leaves the tablet
// events unaccepted; the view must not take them itself.
TEST_F(PointerProtocol, APenReachesTheHandlersAsMouseEvents) {
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTabletEvents));
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents));
  frame->SelectTool(ID_TOOL_PENCIL);
  const std::unique_ptr<QPointingDevice> pen(new QPointingDevice(
      QStringLiteral("pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
      QInputDevice::Capability::Position, 1, 3));
  const std::pair<QEvent::Type, Qt::MouseButtons> strokes[] = {
      {QEvent::TabletPress, Qt::LeftButton},
      {QEvent::TabletMove, Qt::LeftButton},
      {QEvent::TabletRelease, Qt::NoButton}};
  for (const auto& [type, buttons] : strokes) {
    const QPointF at(50, 60);
    QTabletEvent event(type, pen.get(), at, view->viewport()->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0,
                       {}, Qt::LeftButton, buttons);
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_FALSE(event.isAccepted()) << event.type();
  }
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_TRUE(PictureInk(kWhite).IsEmpty()) << "no drawing besides the mouse events";
}

TEST_F(PointerProtocol, TheSecondTapOfADoubleTapDrawsToo) {
  frame->SelectTool(ID_TOOL_PENCIL);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_TRUE(view->m_bButtonDown);
  Release(12, 10);
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 10), kBlack);
  EXPECT_EQ(view->ImageSurface()->PixelAt(12, 10), kBlack);
}

// The right button draws too, in the second colour (second_colour_test).
TEST_F(PointerProtocol, ButtonsOtherThanLeftAndRightDrawNothing) {
  frame->SelectTool(ID_TOOL_PENCIL);
  for (Qt::MouseButton button : {Qt::MiddleButton, Qt::BackButton}) {
    Press(10, 10, button);
    EXPECT_FALSE(view->m_bButtonDown);
    Release(10, 10, button);
  }
  EXPECT_FALSE(view->CanUndo());
  EXPECT_TRUE(PictureInk(kWhite).IsEmpty());
}

// ---------------------------------------------------------------------------
// Press, move and release for every tool

class EveryTool : public PointerProtocol, public ::testing::WithParamInterface<int> {};

TEST_P(EveryTool, MovesAndReleasesWithoutAPendingPressChangeNothing) {
  FillPicture(kBase);
  SetZoom(2);
  frame->SelectTool(GetParam());
  Settings().m_crColor = kRed;
  // A whole stroke first: its release ends the pending press.
  Press(20, 20);
  Move(40, 30);
  Release(40, 30);
  ASSERT_FALSE(view->m_bButtonDown);

  const auto work = Copy(*view->WorkSurface());
  const HistoryState history = HistoryOf(*view);
  const auto window = Copy(Window());
  const auto picture = PictureBytes();
  const DrawingSettings settings = Settings();
  const bool modified = frame->IsModified();
  const Point start = view->m_ptStart, prev = view->m_ptPrev;
  const Rect shape = view->m_rcShape;

  view->OnMouseMove({60, 70});
  view->OnLButtonUp({60, 70});
  Release(70, 80);
  view->OnLButtonUp({-5, 7});

  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *work, work->Bounds()));
  EXPECT_EQ(HistoryOf(*view), history);
  EXPECT_FALSE(FirstDifference(Window(), *window, window->Bounds()));
  EXPECT_EQ(PictureBytes(), picture);
  EXPECT_EQ(Settings().m_crColor, settings.m_crColor);
  EXPECT_EQ(Settings().m_nTool, settings.m_nTool);
  EXPECT_EQ(Settings().m_nZoom, settings.m_nZoom);
  EXPECT_EQ(frame->IsModified(), modified);
  EXPECT_EQ(view->m_ptStart, start);
  EXPECT_EQ(view->m_ptPrev, prev);
  EXPECT_EQ(view->m_rcShape, shape);
}

// Every press starts an undo step, whatever the tool: its Undo gives back
// the picture and the zoom of the press. Every press but the selection
// tool's removes the tracker.
TEST_P(EveryTool, APressStartsAnUndoStepAndRemovesTheTrackerOfAnotherTool) {
  const int tool = GetParam();
  FillPicture(kBase);
  SetZoom(2);
  EXPECT_FALSE(view->CanUndo());
  frame->SelectTool(ID_TOOL_BRUSH);
  Press(20, 20);
  Move(60, 50);
  Release(60, 50);
  const auto before = Copy(*view->WorkSurface());
  const auto picture = PictureBytes();
  const Rect zoomed = Zoomed();

  view->m_pTracker = std::make_unique<RectTracker>();
  frame->SelectTool(tool);
  Settings().m_crColor = kRed;
  Press(100, 100);
  EXPECT_TRUE(view->CanUndo());
  EXPECT_EQ(view->m_nUndoZoom, 2);
  EXPECT_EQ(view->m_pTracker != nullptr, tool == ID_TOOL_SELECT);
  Move(110, 120);
  Release(110, 120);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  EXPECT_EQ(Settings().m_nZoom, 2u);
  EXPECT_EQ(PictureBytes(), picture);
  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *before, zoomed));
  // The brush stroke is the next step back.
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  EXPECT_TRUE(PictureInk(kBase).IsEmpty());
  EXPECT_FALSE(view->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Tools, EveryTool, ::testing::ValuesIn(kAllTools),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return ToolName(info.param);
                         });

// ---------------------------------------------------------------------------
// The document's modified flag

struct ModifiedCase {
  int tool;
  bool moves;
  bool modifiedAfterMove;
  bool modifiedAfterRelease;
};
void PrintTo(const ModifiedCase& c, std::ostream* os) {
  *os << ToolName(c.tool);
}

class ModifiedFlag : public PointerProtocol, public ::testing::WithParamInterface<ModifiedCase> {};

TEST_P(ModifiedFlag, FollowsTheCommits) {
  const ModifiedCase& c = GetParam();
  FillPicture(kBase);
  frame->SelectTool(c.tool);
  ASSERT_FALSE(frame->IsModified());
  Press(20, 20);
  if (c.moves) {
    Move(30, 25);
    Move(60, 50);
  }
  EXPECT_EQ(frame->IsModified(), c.modifiedAfterMove);
  Release(60, 50);
  EXPECT_EQ(frame->IsModified(), c.modifiedAfterRelease);
}

INSTANTIATE_TEST_SUITE_P(Strokes, ModifiedFlag,
                         ::testing::Values(ModifiedCase{ID_TOOL_PENCIL, false, false, true},
                                           ModifiedCase{ID_TOOL_PENCIL, true, true, true},
                                           ModifiedCase{ID_TOOL_BRUSH, false, false, true},
                                           ModifiedCase{ID_TOOL_BRUSH, true, false, true},
                                           ModifiedCase{ID_TOOL_ERASER, true, false, true},
                                           ModifiedCase{ID_TOOL_LINE, true, false, true},
                                           ModifiedCase{ID_TOOL_RECT, true, false, true},
                                           ModifiedCase{ID_TOOL_ROUNDRECT, true, false, true},
                                           ModifiedCase{ID_TOOL_ELLIPSE, true, false, true},
                                           // Picking a colour changes no pixel.
                                           ModifiedCase{ID_TOOL_PICKER, false, false, false}),
                         [](const auto& info) {
                           return ToolName(info.param.tool) + "_" + std::to_string(info.index);
                         });

// ---------------------------------------------------------------------------
// Settings, scrolling and points outside the view

TEST_F(PointerProtocol, EveryEventDrawsWithTheSettingsInForceThen) {
  FillPicture(kBase);
  frame->SelectTool(ID_TOOL_BRUSH);
  Settings().m_crColor = kRed;
  Press(20, 20);
  Move(60, 20);
  Settings().m_crColor = kBlue;
  Settings().m_nBrushSize = 2;
  Move(60, 60);
  Release(60, 60);
  const Raster& work = *view->WorkSurface();
  EXPECT_EQ(work.PixelAt(40, 20), kRed);
  EXPECT_EQ(work.PixelAt(40, 22), kRed) << "six pixels wide";
  // Two pixels wide about the column boundary at x = 60.
  EXPECT_EQ(work.PixelAt(58, 40), kBase);
  EXPECT_EQ(work.PixelAt(59, 40), kBlue);
  EXPECT_EQ(work.PixelAt(60, 40), kBlue);
  EXPECT_EQ(work.PixelAt(61, 40), kBase);
  EXPECT_EQ(work.PixelAt(60, 60), kBlue) << "the release dot";

  frame->SelectTool(ID_TOOL_RECT);
  Settings().m_crColor = kRed;
  Press(80, 80);
  Move(100, 100);
  Settings().m_crColor = kBlue;
  Settings().m_nLineWidth = 3;
  Release(120, 110);
  EXPECT_EQ(work.PixelAt(100, 80), kBlue);
  EXPECT_EQ(work.PixelAt(100, 82), kBlue);
  EXPECT_EQ(work.PixelAt(100, 83), kBase);
}

// With the view scrolled, the pencil and the brush add the scroll position
// at the press, the eraser at each move and the closed figures at the
// release: all land under the pointer.
struct ScrolledCase {
  int tool;
  bool drags;
  Rect workInk;
  Rect windowInk;
  Rect pictureInk;
  Rect previewInk;  // in the window after the moves, for a figure
};
void PrintTo(const ScrolledCase& c, std::ostream* os) {
  *os << ToolName(c.tool);
}

class ScrolledDrags : public PointerProtocol, public ::testing::WithParamInterface<ScrolledCase> {};

TEST_P(ScrolledDrags, LandUnderThePointer) {
  const ScrolledCase& c = GetParam();
  FillPicture(kBase);
  SetZoom(2);
  frame->SelectTool(c.tool);
  Settings().m_crColor = kRed;
  view->OnScrollBy(30, 40);
  ASSERT_EQ(view->m_ptScroll, (Point{30, 40}));
  Press(10, 12);
  if (c.drags) {
    Move(30, 20);
    Move(50, 31);
  }
  // The scroll leaves the window to be composed again; the preview is drawn
  // over the composed window, not lost with the stale one.
  if (!c.previewInk.IsEmpty()) {
    EXPECT_EQ(WindowInk(kBase), c.previewInk);
  }
  Release(c.drags ? 50 : 10, c.drags ? 31 : 12);
  EXPECT_EQ(WorkInk(kBase), c.workInk);
  EXPECT_EQ(WindowInk(kBase), c.windowInk);
  EXPECT_EQ(PictureInk(kBase), c.pictureInk);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ScrolledDrags,
    ::testing::Values(
        // The tap's picture pixel, shown as its block.
        ScrolledCase{
            ID_TOOL_PENCIL, false, {40, 52, 42, 54}, {10, 12, 12, 14}, {20, 26, 21, 27}, {}},
        // A dot 12 + 1 wide about the work point (40, 52), in whole blocks.
        ScrolledCase{ID_TOOL_BRUSH, false, {34, 46, 48, 60}, {4, 6, 18, 20}, {17, 23, 24, 30}, {}},
        // Squares at the blocks of the work points (60, 60) and (80, 71).
        ScrolledCase{
            ID_TOOL_ERASER, true, {60, 60, 88, 78}, {30, 20, 58, 38}, {30, 30, 44, 39}, {}},
        // From the block of the work point (40, 52) to that of (80, 71),
        // which the right and bottom edges leave out, as at zoom 1.
        ScrolledCase{ID_TOOL_RECT,
                     true,
                     {40, 52, 80, 70},
                     {10, 12, 50, 30},
                     {20, 26, 40, 35},
                     {10, 12, 50, 30}}),
    [](const auto& info) { return ToolName(info.param.tool) + "_" + std::to_string(info.index); });

// Captured strokes go on far outside the view, up to the ends of the int
// range; the surfaces clip what lies outside them.
struct OutsideCase {
  int tool;
  Rect pictureInk;  // exactly, or
  bool within;      // only within it, touching its right column
};
void PrintTo(const OutsideCase& c, std::ostream* os) {
  *os << ToolName(c.tool);
}

class OutsideTheView : public PointerProtocol, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(OutsideTheView, StrokesAreClippedWithoutHarm) {
  const OutsideCase& c = GetParam();
  FillPicture(kBase, 120, 100);
  frame->SelectTool(c.tool);
  Press(30, 30);
  Move(-1000000, 30);
  view->OnMouseMove({INT_MIN, INT_MAX});
  view->OnMouseMove({INT_MAX, INT_MAX});
  view->OnMouseMove({-1000000, 60});
  Release(-1000000, 60);
  EXPECT_FALSE(view->m_bButtonDown);
  const Rect ink = PictureInk(kBase);
  if (c.within) {
    EXPECT_EQ(ink.Intersected(c.pictureInk), ink);
    EXPECT_EQ(ink.right, c.pictureInk.right);
  } else {
    EXPECT_EQ(ink, c.pictureInk);
  }
  EXPECT_EQ(WindowInk(kBase), ink);

  // A release far away, straight after a press.
  Press(30, 30);
  view->OnLButtonUp({INT_MAX, INT_MIN});
  EXPECT_FALSE(view->m_bButtonDown);
}

INSTANTIATE_TEST_SUITE_P(Tools, OutsideTheView,
                         ::testing::Values(OutsideCase{ID_TOOL_PENCIL, {0, 30, 31, 31}, false},
                                           OutsideCase{ID_TOOL_BRUSH, {0, 27, 33, 33}, false},
                                           OutsideCase{ID_TOOL_ERASER, {}, false},
                                           OutsideCase{ID_TOOL_LINE, {0, 30, 31, 31}, false},
                                           OutsideCase{ID_TOOL_RECT, {0, 30, 30, 60}, false},
                                           OutsideCase{ID_TOOL_ROUNDRECT, {0, 30, 30, 60}, false},
                                           OutsideCase{ID_TOOL_ELLIPSE, {0, 30, 30, 60}, true}),
                         [](const auto& info) {
                           return ToolName(info.param.tool) + "_" + std::to_string(info.index);
                         });

// ---------------------------------------------------------------------------
// Differential updates against whole ones

ColorRef Palette16(int i) {
  return Rgb((i * 53) & 0xff, (i * 97 + 40) & 0xff, (i * 29 + 200) & 0xff);
}

// An 8-bit picture with a 16-colour table, so that commits reduce colours.
void ImportIndexed(CBrivoView* view) {
  constexpr int kW = 70, kH = 50;
  BitmapInfo info = NewPictureHeader(kW, kH, 8);
  info.bmiHeader.biClrUsed = 16;
  for (int i = 0; i < 16; ++i) {
    const ColorRef c = Palette16(i);
    info.bmiColors[i] = {static_cast<std::uint8_t>(BlueOf(c)),
                         static_cast<std::uint8_t>(GreenOf(c)), static_cast<std::uint8_t>(RedOf(c)),
                         0};
  }
  const int stride = RowStride(kW, 8);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      bits[static_cast<std::size_t>(y) * stride + x] =
          static_cast<std::uint8_t>((x / 7 + y / 5) % 16);
  ASSERT_TRUE(view->ImportImage(&info, bits.data()));
}

// One random step, applied alike to both programs.
struct Step {
  enum Kind {
    kPress,
    kMove,
    kRelease,
    kTool,
    kColor,
    kOption,
    kZoom,
    kScroll,
    kUndo,  // a: how many in a row
    kRedo,
    kEscape
  } kind;
  Point p;
  int a = 0;
  int b = 0;
  std::string Describe() const {
    std::ostringstream s;
    static const char* const kKinds[] = {"press", "move",   "release", "tool", "colour", "option",
                                         "zoom",  "scroll", "undo",    "redo", "escape"};
    s << kKinds[kind] << " (" << p.x << ", " << p.y << ") " << a << " " << b;
    if (kind == kTool) s << " " << ToolName(a);
    return s.str();
  }
};

class StepMaker {
 public:
  StepMaker(unsigned seed, Size client, bool selection = false)
      : rng_(seed), client_(client), selection_(selection) {}

  // `selection`: the selection's rectangle in the window, which presses
  // aim at half the time when the steps are mostly the selection tool's.
  Step Next(const Rect& selection = {}) {
    return selection_ ? NextForSelection(selection) : NextOfAnyKind();
  }

 private:
  // Mostly the selection tool: bands, grabs and moves, with Undo, Escape
  // and the lost releases that other tools' presses and zoom changes make.
  Step NextForSelection(const Rect& selection) {
    const int r = Uniform(0, 99);
    if (r < 18) {
      if (selection.IsEmpty() || Uniform(0, 9) < 3) return {Step::kPress, NearPoint()};
      return {Step::kPress,
              {Uniform(selection.left, selection.right - 1),
               Uniform(selection.top, selection.bottom - 1)}};
    }
    if (r < 62) return {Step::kMove, AnyPoint()};
    if (r < 80) return {Step::kRelease, AnyPoint()};
    if (r < 84) return {Step::kUndo, Point(), Uniform(1, 3)};
    if (r < 86) return {Step::kRedo, Point(), Uniform(1, 3)};
    if (r < 88) return {Step::kEscape, Point()};
    if (r < 93) {
      static const int kToolMix[] = {ID_TOOL_SELECT, ID_TOOL_SELECT, ID_TOOL_SELECT, ID_TOOL_SELECT,
                                     ID_TOOL_BRUSH,  ID_TOOL_PENCIL, ID_TOOL_ZOOM,   ID_TOOL_RECT};
      Step s{Step::kTool, Point()};
      s.a = kToolMix[Uniform(0, static_cast<int>(std::size(kToolMix)) - 1)];
      return s;
    }
    if (r < 96) return ZoomStep();
    if (r < 98) {
      Step s{Step::kColor, Point()};
      s.a = static_cast<int>(Uniform(0, 1) ? kRed : kBlue);
      return s;
    }
    Step s{Step::kScroll, Point()};
    s.a = Uniform(-80, 80);
    s.b = Uniform(-80, 80);
    return s;
  }

  Step NextOfAnyKind() {
    const int r = Uniform(0, 99);
    Step s{Step::kMove, Point(), 0, 0};
    if (r < 12) {
      s = {Step::kPress, NearPoint()};
    } else if (r < 58) {
      s = {Step::kMove, AnyPoint()};
    } else if (r < 70) {
      s = {Step::kRelease, AnyPoint()};
    } else if (r < 74) {
      s = {Step::kUndo, Point(), Uniform(1, 5)};
    } else if (r < 76) {
      s = {Step::kRedo, Point(), Uniform(1, 3)};
    } else if (r < 82) {
      // Every tool, the pencil (which renders the picture back at its
      // release) and the eraser most often; also in the middle of strokes.
      static const int kToolMix[] = {
          ID_TOOL_SELECT, ID_TOOL_ERASER, ID_TOOL_PICKER, ID_TOOL_ZOOM,      ID_TOOL_PENCIL,
          ID_TOOL_BRUSH,  ID_TOOL_LINE,   ID_TOOL_RECT,   ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE,
          ID_TOOL_PENCIL, ID_TOOL_PENCIL, ID_TOOL_PENCIL, ID_TOOL_ERASER,    ID_TOOL_BRUSH};
      s.kind = Step::kTool;
      s.a = kToolMix[Uniform(0, static_cast<int>(std::size(kToolMix)) - 1)];
    } else if (r < 85) {
      static const ColorRef kColors[] = {kBlack,           kWhite,       kRed,         kBlue,
                                         Rgb(255, 255, 0), Palette16(3), Palette16(11)};
      s.kind = Step::kColor;
      s.a = static_cast<int>(kColors[Uniform(0, 6)]);
    } else if (r < 91) {
      s.kind = Step::kOption;
      s.a = Uniform(0, 5);
      s.b = Uniform(0, 8);
    } else if (r < 95) {
      s = ZoomStep();
    } else {
      s.kind = Step::kScroll;
      s.a = Uniform(-80, 80);
      s.b = Uniform(-80, 80);
    }
    return s;
  }

  // 100, 200 and 400 % most often, and a level of each other kind: reduced
  // by a whole number and by two thirds, and a block of 8.
  Step ZoomStep() {
    static const ZoomLevel kLevels[] = {{1, 1}, {2, 1}, {4, 1}, {1, 1}, {2, 1},
                                        {4, 1}, {1, 2}, {2, 3}, {1, 3}, {8, 1}};
    const ZoomLevel z = kLevels[Uniform(0, static_cast<int>(std::size(kLevels)) - 1)];
    return {Step::kZoom, Point(), z.num, z.den};
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  Point NearPoint() { return {Uniform(-20, client_.cx + 20), Uniform(-20, client_.cy + 20)}; }
  Point AnyPoint() {
    const int r = Uniform(0, 99);
    if (r < 4) {
      static const int kFar[] = {INT_MIN, -1000000000, -3000000, 3000000, 1000000000, INT_MAX};
      return {kFar[Uniform(0, 5)], Uniform(0, 2) == 0 ? kFar[Uniform(0, 5)] : Uniform(0, 100)};
    }
    if (r < 20) return {Uniform(-300, client_.cx + 300), Uniform(-300, client_.cy + 300)};
    return NearPoint();
  }
  std::mt19937 rng_;
  Size client_;
  bool selection_;
};

void Apply(Program& program, const Step& s) {
  CBrivoView* view = program.View();
  DrawingSettings& settings = program.S();
  // Points a screen cannot hold go straight to the handlers.
  const bool far = std::abs(static_cast<long long>(s.p.x)) > 2000000 ||
                   std::abs(static_cast<long long>(s.p.y)) > 2000000;
  switch (s.kind) {
    case Step::kPress:
      program.Press(s.p.x, s.p.y);
      break;
    case Step::kMove:
      if (far) {
        view->OnMouseMove(s.p);
      } else {
        program.Move(s.p.x, s.p.y);
      }
      break;
    case Step::kRelease:
      if (far) {
        view->OnLButtonUp(s.p);
      } else {
        program.Release(s.p.x, s.p.y);
      }
      break;
    case Step::kTool:
      program.Frame()->SelectTool(s.a);
      break;
    case Step::kColor:
      settings.m_crColor = static_cast<ColorRef>(s.a);
      break;
    case Step::kOption:
      switch (s.a) {
        case 0:
          settings.m_nLineWidthIndex = s.b % 4;
          DeriveZoomWidths(settings);
          break;
        case 1:
          settings.m_nBrushShape = s.b;
          DeriveZoomWidths(settings);
          break;
        case 2:
          settings.m_nEraserSize = 1 + s.b % 3;
          break;
        case 3:
          settings.m_nRectFill = s.b % 3;
          break;
        case 4:
          settings.m_nRoundRectFill = s.b % 3;
          break;
        default:
          settings.m_nEllipseFill = s.b % 3;
          settings.m_nOutlineStyle = s.b % 2 == 0 ? 0 : 5;
          break;
      }
      break;
    case Step::kZoom:
      program.SetZoomLevel({s.a, s.b});
      break;
    case Step::kScroll:
      view->OnScrollBy(s.a, s.b);
      break;
    case Step::kUndo:
    case Step::kRedo:
      program.Frame()->Router().Dispatch(s.kind == Step::kUndo ? ids::ID_EDIT_UNDO
                                                               : ids::ID_EDIT_REDO);
      break;
    case Step::kEscape:
      QTest::keyClick(view->viewport(), Qt::Key_Escape);
      break;
  }
}

// Why two programs differ, or nothing.
std::optional<std::string> Difference(Program& a, Program& b) {
  CBrivoView* va = a.View();
  CBrivoView* vb = b.View();
  std::ostringstream why;
  if (va->m_sizeZoomed != vb->m_sizeZoomed || va->m_ptScroll != vb->m_ptScroll ||
      va->m_bButtonDown != vb->m_bButtonDown) {
    return std::string("the layout or the stroke state");
  }
  const auto tracker = [](CBrivoView* v) {
    return v->m_pTracker ? v->m_pTracker->m_rect : Rect{-1, -1, -1, -1};
  };
  if (tracker(va) != tracker(vb) || va->m_bRubberBand != vb->m_bRubberBand ||
      HistoryOf(*va) != HistoryOf(*vb) || va->m_rcUndoTracker != vb->m_rcUndoTracker ||
      (va->CanUndo() && va->m_nUndoZoom != vb->m_nUndoZoom) || a.S().m_nZoom != b.S().m_nZoom) {
    return std::string("the selection, the zoom or the undo state");
  }
  const Rect zoomed = a.Zoomed();
  const struct {
    const char* name;
    const Raster& x;
    const Raster& y;
    Rect area;
  } surfaces[] = {{"window", a.Shown(), b.Shown(), va->WindowImage()->Bounds()},
                  {"WorkSurface", *va->WorkSurface(), *vb->WorkSurface(), zoomed}};
  for (const auto& s : surfaces) {
    if (auto at = FirstDifference(s.x, s.y, s.area)) {
      why << s.name << " at " << at->x << "," << at->y << ": " << std::hex
          << s.x.PixelAt(at->x, at->y) << " against " << s.y.PixelAt(at->x, at->y);
      return why.str();
    }
  }
  const auto pa = a.PictureBytes(), pb = b.PictureBytes();
  if (pa != pb) {
    const DibStore& pic = *va->ImageSurface();
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        if (pic.PixelAt(x, y) != vb->ImageSurface()->PixelAt(x, y)) {
          why << "ImageSurface pixel " << x << "," << y << ": " << std::hex << pic.PixelAt(x, y)
              << " against " << vb->ImageSurface()->PixelAt(x, y);
          return why.str();
        }
    return std::string("the ImageSurface bytes");
  }
  return std::nullopt;
}

// The fixture's program updates differentially, a second one whole.
class TwoPrograms : public Program {
 protected:
  void SetUp() override {
    StartBrivo(150, 120);
    whole.StartBrivo(150, 120);
    whole.View()->SetDifferentialUpdates(false);
    // Side by side, not stacked: Qt drops a pointer move to the screen
    // point it last reported, so two windows in one place would see
    // different moves.
    whole.Frame()->move(frame->frameGeometry().right() + 40, 0);
    QCoreApplication::processEvents();
  }
  Program whole;
};

// A tool changed in the middle of a stroke: the pencil's release renders
// the picture back over a brush stroke that was never committed.
TEST_F(TwoPrograms, StayAlikeWhenTheToolChangesMidStroke) {
  for (Program* p : {static_cast<Program*>(this), &whole}) {
    p->Frame()->SelectTool(ID_TOOL_BRUSH);
    p->Press(20, 20);
    p->Move(40, 40);
    p->Frame()->SelectTool(ID_TOOL_PENCIL);
    p->Release(40, 40);
    p->Press(60, 60);
    p->Move(70, 60);
    p->Release(70, 60);
  }
  const auto why = Difference(*this, whole);
  EXPECT_FALSE(why) << *why;
}

// The clearing paint whitens a picture imported after New; a picture of
// fewer bits holds the white reduced to its depth, and the WorkSurface gets
// that back at the pencil's release.
TEST_F(TwoPrograms, StayAlikeWhenTheClearingPaintFindsAnIndexedPicture) {
  for (Program* p : {static_cast<Program*>(this), &whole}) {
    p->View()->OnNewDocument();
    ImportIndexed(p->View());
    p->Shown();
    p->Frame()->SelectTool(ID_TOOL_PENCIL);
    p->Press(20, 20);
    p->Release(20, 20);
  }
  const auto why = Difference(*this, whole);
  EXPECT_FALSE(why) << *why;
}

// The same random steps on both programs: strokes of every tool with points
// inside, around and far outside the view, changes of tool, colour, options
// and zoom, and scrolling, compared after every step. Whenever no stroke is
// pending, the window and the WorkSurface show the picture rendered at the
// zoom: what Save writes.
struct RandomCase {
  unsigned seed;
  bool indexed;
  unsigned zoom;           // at the start
  bool selection = false;  // mostly selection moves and Undo
  bool large = false;      // a picture of many tiles, larger than the window
};
void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << "seed " << c.seed << (c.indexed ? ", 8-bit picture" : ", 24-bit picture") << ", zoom "
      << c.zoom << (c.selection ? ", selection and Undo" : "")
      << (c.large ? ", larger than the window" : "");
}

class RandomSteps : public TwoPrograms, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomSteps, KeepBothProgramsAlike) {
  const RandomCase& c = GetParam();
  if (c.indexed) {
    ImportIndexed(view);
    ImportIndexed(whole.View());
  }
  // Across tile edges at every zoom, scrolled, with tiles dropped out of
  // sight and rendered again.
  if (c.large) {
    ImportPicture(330, 270, PatternColor);
    whole.ImportPicture(330, 270, PatternColor);
  }
  SetZoom(c.zoom);
  whole.SetZoom(c.zoom);
  ASSERT_FALSE(Difference(*this, whole));
  HistoryModel model;
  model.Start(*view->ImageSurface());
  StepMaker steps(c.seed, view->ClientSize(), c.selection);
  int undos = 0;
  int redos = 0;
  std::size_t deepest = 0;
  int moves = 0;
  int strokes = 0;
  std::map<int, int> compared;  // by the zoom in tenths of a percent
  // The selection's steps spend more on Undo and Redo: more of them.
  const int count = c.selection ? 2000 : 1500;
  for (int i = 0; i < count; ++i) {
    const Rect selected = view->m_pTracker ? view->m_pTracker->m_rect : Rect{};
    const Step step =
        steps.Next(selected.Normalized().Offset(-view->m_ptScroll.x, -view->m_ptScroll.y));
    const bool history = step.kind == Step::kUndo || step.kind == Step::kRedo;
    // Undo and Redo run one at a time, `a` of them in a row.
    for (int k = 0; k < (history ? step.a : 1); ++k) {
      const Step& s = step;
      const bool wasDown = view->m_bButtonDown;
      if (history) {
        const bool undo = s.kind == Step::kUndo;
        const bool enabled = undo ? view->CanUndo() : view->CanRedo();
        // The command ends a pending gesture first, as the router does.
        if (enabled && wasDown) {
          view->EndPendingGesture();
          whole.View()->EndPendingGesture();
          model.GestureEnded(*view->ImageSurface());
        }
        Apply(*this, s);
        Apply(whole, s);
        if (enabled) {
          undo ? model.Undo() : model.Redo();
          undos += undo;
          redos += !undo;
        }
      } else {
        Apply(*this, s);
        moves += view->m_pTracker && !view->m_bRubberBand && view->m_pTracker->m_rect != selected;
        Apply(whole, s);
        // A gesture pending ends; a press may also end its own at once.
        const bool down = view->m_bButtonDown;
        const int ended =
            (wasDown && (!down || s.kind == Step::kPress)) + (s.kind == Step::kPress && !down);
        for (int e = 0; e < ended; ++e) model.GestureEnded(*view->ImageSurface());
      }
      deepest = std::max(deepest, model.Depth());
      strokes += wasDown && !view->m_bButtonDown;
      const auto why = Difference(*this, whole);
      ASSERT_FALSE(why) << "after step " << i << ", " << s.Describe() << ": " << *why;
      if (view->m_bButtonDown) continue;
      ASSERT_TRUE(HistoryModel::Of(*view->ImageSurface()) == model.Current())
          << "after step " << i << ", " << s.Describe() << ": the picture is not the one kept";
      ASSERT_EQ(view->CanUndo(), model.CanUndo()) << "after step " << i << ", " << s.Describe();
      ASSERT_EQ(view->CanRedo(), model.CanRedo()) << "after step " << i << ", " << s.Describe();
      if (!wasDown && !history && s.kind != Step::kZoom && s.kind != Step::kScroll) continue;
      const auto shown = WindowAgainstPicture();
      ASSERT_FALSE(shown) << "after step " << i << ", " << s.Describe() << ": window at "
                          << shown->x << "," << shown->y;
      const auto work = WorkAgainstPicture();
      ASSERT_FALSE(work) << "after step " << i << ", " << s.Describe() << ": WorkSurface at "
                         << work->x << "," << work->y;
      ++compared[view->Scale().PerMille()];
    }
  }
  EXPECT_GT(strokes, 40) << "the steps end strokes";
  EXPECT_GT(compared[static_cast<int>(c.zoom) * 1000], 10)
      << "the picture was compared at the starting zoom";
  EXPECT_GT(compared[500] + compared[667] + compared[333], 0) << "and below 100 %";
  EXPECT_GT(undos, 20) << "the steps undo";
  EXPECT_GT(redos, 3) << "the steps redo";
  EXPECT_GT(deepest, 3u) << "the history grows deep";
  if (c.selection) {
    EXPECT_GT(moves, 15) << "the steps move selections";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomSteps,
    ::testing::Values(RandomCase{1, false, 1}, RandomCase{2, true, 1}, RandomCase{3, false, 2},
                      RandomCase{4, true, 2}, RandomCase{5, false, 4}, RandomCase{6, true, 4},
                      RandomCase{7, false, 2}, RandomCase{8, false, 4},
                      RandomCase{9, false, 1, true}, RandomCase{10, true, 1, true},
                      RandomCase{11, false, 2, true}, RandomCase{17, true, 4, true},
                      RandomCase{13, false, 1, false, true}, RandomCase{14, false, 4, false, true},
                      RandomCase{15, false, 1, true, true}, RandomCase{16, false, 2, true, true}));

}  // namespace
}  // namespace brivo::testing
