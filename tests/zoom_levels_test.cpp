// Every zoom level: what the window shows against the picture rendered at
// that level by this test's own reckoning, strokes under the pointer, the
// zoom about a point, the grid, and the pinch.
#include <QAction>
#include <QFile>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <random>

#include "AppFixture.h"
#include "files/FileCommands.h"
#include "res/ResourceIds.h"
#include "settings/ZoomLevel.h"

namespace brivo::testing {
namespace {

ColorRef Varied(int x, int y) {
  return Rgb((x * 37 + y * 11) & 0xff, (x * x + y * 3) & 0xff, (x ^ (y * 7)) & 0xff);
}

class ZoomView : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(240, 200); }
  void Zoom(ZoomLevel z) {
    brivo::SetZoom(Settings(), z);
    view->RelayoutCanvas();
  }
  bool Dispatch(int id) { return frame->Router().Dispatch(id); }
};

TEST_F(ZoomView, TheWindowShowsThePictureAtEveryLevelAfterRandomStrokes) {
  std::mt19937 rng(21);
  for (const ZoomLevel z : brivo::ZoomLevels()) {
    SCOPED_TRACE(::testing::Message() << "zoom " << z.num << "/" << z.den);
    ImportPicture(97, 71, Varied);
    Zoom(z);
    EXPECT_EQ(view->m_sizeZoomed,
              (Size{(97 * z.num + z.den - 1) / z.den, (71 * z.num + z.den - 1) / z.den}));
    for (int tool : {ID_TOOL_PENCIL, ID_TOOL_BRUSH}) {
      frame->SelectTool(tool);
      Settings().m_crColor = Rgb(rng() & 0xff, rng() & 0xff, rng() & 0xff);
      std::uniform_int_distribution<int> x(0, 239), y(0, 199);
      Press(x(rng), y(rng));
      for (int i = 0; i < 4; ++i) Move(x(rng), y(rng));
      Release(x(rng), y(rng));
    }
    EXPECT_FALSE(WindowAgainstPicture());
    // Scrolled to the far end as well.
    view->OnScrollBy(100000, 100000);
    EXPECT_FALSE(WindowAgainstPicture());
  }
}

// Pointer → picture pixel is floor(window / zoom) at every level. (QTest
// takes (0, 0) for the widget's centre.)
TEST_F(ZoomView, APencilTapChangesThePicturePixelUnderThePointer) {
  struct Tap {
    ZoomLevel z;
    Point at;
    Point pixel;
  };
  const Tap taps[] = {{{16, 1}, {1, 1}, {0, 0}},   {{16, 1}, {15, 15}, {0, 0}},
                      {{16, 1}, {16, 31}, {1, 1}}, {{16, 1}, {200, 100}, {12, 6}},
                      {{1, 4}, {1, 1}, {4, 4}},    {{1, 4}, {10, 7}, {40, 28}},
                      {{2, 3}, {9, 10}, {13, 15}}, {{1, 8}, {11, 5}, {88, 40}},
                      {{32, 1}, {63, 64}, {1, 2}}, {{1, 3}, {20, 30}, {60, 90}}};
  for (const Tap& t : taps) {
    SCOPED_TRACE(::testing::Message()
                 << "zoom " << t.z.num << "/" << t.z.den << " at " << t.at.x << "," << t.at.y);
    FillPicture(kWhite, 400, 300);
    Zoom(t.z);
    frame->SelectTool(ID_TOOL_PENCIL);
    Settings().m_crColor = kBlack;
    Press(t.at.x, t.at.y);
    Release(t.at.x, t.at.y);
    EXPECT_EQ(PictureInk(kWhite), Rect::FromSize(t.pixel.x, t.pixel.y, 1, 1));
  }
}

TEST_F(ZoomView, AStrokeAtAQuarterLandsUnderThePointer) {
  FillPicture(kWhite, 2000, 1500);
  Zoom({1, 4});
  view->OnScrollBy(20, 12);
  const Point s = view->m_ptScroll;
  ASSERT_EQ(s, (Point{20, 12}));
  frame->SelectTool(ID_TOOL_PENCIL);
  Settings().m_crColor = kBlack;
  Press(10, 20);
  Move(50, 20);
  Release(50, 20);
  // Along the row from picture (4 * 30, 4 * 32) to (4 * 70, 4 * 32), both
  // ends included.
  EXPECT_EQ(PictureInk(kWhite), (Rect{120, 128, 281, 129}));
  // The window shows the reduced line where the pointer went.
  EXPECT_FALSE(WindowAgainstPicture());
  EXPECT_NE(Window().PixelAt(30, 20), kWhite);
}

// Below 100 % the picker and the fill reach every picture pixel, also those
// beyond the picture's shown size.
TEST_F(ZoomView, ThePickerAndTheFillReachFarPixelsAtAQuarter) {
  const ColorRef mark = Rgb(10, 200, 30);
  ImportPicture(2000, 1500, [&](int x, int y) { return x >= 1400 && y >= 1000 ? mark : kWhite; });
  Zoom({1, 4});
  view->OnScrollBy(100000, 100000);
  const Point s = view->m_ptScroll;
  // Beyond the shown size (500 by 375) in picture pixels.
  ASSERT_EQ(view->PictureAt({100, 100}), (Point{4 * (100 + s.x), 4 * (100 + s.y)}));
  ASSERT_GT(4 * (100 + s.x), 1400);
  ASSERT_GT(4 * (100 + s.y), 1000);
  frame->SelectTool(ID_TOOL_PICKER);
  Press(100, 100);
  Release(100, 100);
  EXPECT_EQ(Settings().m_crColor, mark);
  frame->SelectTool(ID_TOOL_FILL);
  Settings().m_crColor = kBlack;
  Press(100, 100);
  Release(100, 100);
  EXPECT_EQ(PictureInk(kWhite), (Rect{1400, 1000, 2000, 1500}));
  EXPECT_EQ(view->ImageSurface()->PixelAt(1999, 1499), kBlack);
}

TEST_F(ZoomView, CtrlWheelKeepsThePicturePixelUnderThePointer) {
  FillPicture(kWhite, 2000, 1500);
  view->OnScrollBy(800, 600);
  const Point pointer{131, 77};
  const Point under = view->PictureAt(pointer);
  const auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(pointer.x, pointer.y),
                      view->viewport()->mapToGlobal(QPointF(pointer.x, pointer.y)), {}, {0, delta},
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &event);
  };
  for (int i = 0; i < 5; ++i) {
    wheel(120);
    EXPECT_EQ(view->PictureAt(pointer), under) << view->Scale().num;
  }
  EXPECT_EQ(view->Scale(), (ZoomLevel{8, 1}));
  // Out again below 100 %: the screen pixel covers the point.
  for (int i = 0; i < 7; ++i) wheel(-120);
  ASSERT_EQ(view->Scale(), (ZoomLevel{1, 2}));
  const Point now = view->PictureAt(pointer);
  EXPECT_LE(std::abs(now.x - under.x), 2);
  EXPECT_LE(std::abs(now.y - under.y), 2);
}

TEST_F(ZoomView, KeysStepTheLevelsFitAndActualSize) {
  FillPicture(kWhite, 4000, 3000);
  QWidget* w = frame;
  QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
  // Too large to fit even at the smallest level: that level.
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 8}));
  EXPECT_EQ(view->m_sizeZoomed, (Size{500, 375}));
  // The largest level that shows all of it: 200 by 150 at 1/4 in 240 by 200.
  FillPicture(kWhite, 800, 600);
  QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 4}));
  EXPECT_EQ(view->m_sizeZoomed, (Size{200, 150}));
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  FillPicture(kWhite, 400, 300);
  QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 2}));
  // Ctrl with Shift and = on a real keyboard arrives as Ctrl and plus
  // (zoom_levels_xvfb types it).
  QTest::keyClick(w, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{2, 3}));
  QTest::keyClick(w, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 1}));
  QTest::keyClick(w, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{2, 1}));
  QTest::keyClick(w, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 1}));
  for (int i = 0; i < 20; ++i) Dispatch(ids::ID_VIEW_ZOOM_IN);
  EXPECT_EQ(view->Scale(), (ZoomLevel{32, 1}));
  QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 1}));
  // A small picture is never blown up to fit.
  FillPicture(kWhite, 20, 10);
  Dispatch(ids::ID_VIEW_ZOOM_FIT);
  EXPECT_EQ(view->Scale(), (ZoomLevel{1, 1}));
}

// Below 100 % a shape's preview is drawn reduced, where the shape will be.
TEST_F(ZoomView, AShapesPreviewAtHalfSizeStandsWhereTheShapeWill) {
  FillPicture(kWhite, 400, 300);
  Zoom({1, 2});
  frame->SelectTool(ID_TOOL_LINE);
  Settings().m_crColor = kBlack;
  Press(10, 10);
  Move(50, 10);
  const Surface& w = Window();
  EXPECT_NE(w.PixelAt(45, 10), kWhite);
  // Where picture coordinates would put it, nothing.
  EXPECT_EQ(w.PixelAt(90, 10), kWhite);
  Release(50, 10);
  EXPECT_EQ(PictureInk(kWhite), (Rect{20, 20, 100, 21}));
  EXPECT_FALSE(WindowAgainstPicture());
}

TEST_F(ZoomView, TheGridIsShownFrom400PercentAndNeverSaved) {
  ImportPicture(40, 30, Varied);
  QTemporaryDir dir;
  const QString before = dir.filePath(QStringLiteral("before.bmp"));
  const QString after = dir.filePath(QStringLiteral("after.bmp"));
  ASSERT_TRUE(FileCommands(*view).WriteBmpFile(before));
  QAction* item = frame->Menus()->ActionFor(ids::ID_VIEW_GRID);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(Settings().m_bGrid);
  frame->Menus()->UpdateEnableStates();
  EXPECT_TRUE(item->isCheckable());
  EXPECT_TRUE(item->isChecked());
  for (const ZoomLevel z : {ZoomLevel{3, 1}, ZoomLevel{4, 1}, ZoomLevel{8, 1}}) {
    Zoom(z);
    const Surface& w = Window();
    const ColorRef corner = w.PixelAt(0, 0), inside = w.PixelAt(z.num - 1, z.num - 1);
    if (z.num < 4) {
      EXPECT_FALSE(WindowAgainstPicture()) << z.num;
    } else {
      // The first row and column of each block are the line.
      EXPECT_NE(corner, Varied(0, 0)) << z.num;
      EXPECT_EQ(inside, Varied(0, 0)) << z.num;
      EXPECT_NE(w.PixelAt(z.num, 1), Varied(1, 0)) << z.num;
      EXPECT_EQ(w.PixelAt(z.num + 1, 1), Varied(1, 0)) << z.num;
    }
  }
  ASSERT_TRUE(FileCommands(*view).WriteBmpFile(after));
  QFile a(before), b(after);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  Dispatch(ids::ID_VIEW_GRID);
  EXPECT_FALSE(WindowAgainstPicture());
}

TEST_F(ZoomView, TwoFingersPinchAboutTheirCentreAndOneDraws) {
  FillPicture(kWhite, 400, 300);
  QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
  QWidget* vp = view->viewport();
  const Point centre{120, 100};
  const Point under = view->PictureAt(centre);
  QTest::touchEvent(vp, screen).press(0, {100, 100}).press(1, {140, 100});
  QTest::touchEvent(vp, screen).move(0, {80, 100}).move(1, {160, 100});
  QTest::touchEvent(vp, screen).move(0, {60, 100}).move(1, {180, 100});
  QTest::touchEvent(vp, screen).release(0, {60, 100}).release(1, {180, 100});
  // The spread tripled: levels up, the centre's pixel still there.
  EXPECT_GT(view->Scale().num, 2);
  EXPECT_EQ(view->PictureAt(centre), under);
  EXPECT_EQ(PictureInk(kWhite), Rect{});
  // Spread back together: levels down.
  const int up = view->Scale().num;
  QTest::touchEvent(vp, screen).press(0, {60, 100}).press(1, {180, 100});
  QTest::touchEvent(vp, screen).move(0, {110, 100}).move(1, {130, 100});
  QTest::touchEvent(vp, screen).release(0, {110, 100}).release(1, {130, 100});
  EXPECT_LT(view->Scale().num, up);
  // One finger draws.
  Zoom({1, 1});
  frame->SelectTool(ID_TOOL_PENCIL);
  Settings().m_crColor = kBlack;
  QTest::touchEvent(vp, screen).press(0, {10, 10});
  QTest::touchEvent(vp, screen).move(0, {30, 10});
  QTest::touchEvent(vp, screen).release(0, {30, 10});
  EXPECT_EQ(PictureInk(kWhite), (Rect{10, 10, 31, 11}));
}

TEST_F(ZoomView, AMiddleDragAndSpaceWithALeftDragPan) {
  FillPicture(kWhite, 800, 600);
  frame->SelectTool(ID_TOOL_PENCIL);
  Press(100, 100, Qt::MiddleButton);
  QTest::mouseMove(view->viewport(), QPoint(60, 70));
  Release(60, 70, Qt::MiddleButton);
  EXPECT_EQ(view->m_ptScroll, (Point{40, 30}));
  view->setFocus();
  QTest::keyPress(view, Qt::Key_Space);
  Press(100, 100);
  Move(120, 110);
  Release(120, 110);
  QTest::keyRelease(view, Qt::Key_Space);
  EXPECT_EQ(view->m_ptScroll, (Point{20, 20}));
  EXPECT_EQ(PictureInk(kWhite), Rect{});
}

}  // namespace
}  // namespace brivo::testing

namespace brivo::testing {
namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A zoom change paints the window's picture area once, and a scroll bar
// only when its range or page changed.
TEST_F(ZoomView, AZoomChangePaintsTheCanvasOnceAndUnchangedBarsNever) {
  FillPicture(kWhite, 2000, 1500);
  Zoom({1, 1});
  QCoreApplication::processEvents();
  PaintCounter canvas(view->viewport());
  PaintCounter across(view->horizontalScrollBar());
  PaintCounter down(view->verticalScrollBar());
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  Dispatch(ids::ID_VIEW_ZOOM_IN);
  settle();
  EXPECT_EQ(canvas.paints, 1);
  EXPECT_EQ(across.paints, 1);  // a new range
  EXPECT_EQ(down.paints, 1);
  // At the largest level Zoom In changes nothing.
  for (int i = 0; i < 20; ++i) Dispatch(ids::ID_VIEW_ZOOM_IN);
  settle();
  canvas.paints = across.paints = down.paints = 0;
  Dispatch(ids::ID_VIEW_ZOOM_IN);
  settle();
  EXPECT_EQ(canvas.paints + across.paints + down.paints, 0);
  // Laid out again as it stands (scrolled home already): the bars keep
  // their range, page and place, and are left alone.
  Zoom({4, 1});
  settle();
  canvas.paints = across.paints = down.paints = 0;
  view->RelayoutCanvas();
  settle();
  EXPECT_EQ(across.paints, 0);
  EXPECT_EQ(down.paints, 0);
  EXPECT_EQ(canvas.paints, 1);
}

}  // namespace
}  // namespace brivo::testing
