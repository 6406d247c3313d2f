// The pen on the canvas through tablet events: its pressure sets the
// brush's and the airbrush's size while Pen Pressure is on, its eraser end
// erases whatever tool is current, and the choice is kept between runs.
#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "platform/CommandMenus.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kBase = Rgb(20, 120, 220);

// The settings of every test here live in one folder of their own, set
// before the program first reads them.
void UseScratchSettings() {
  static QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
}

std::unique_ptr<QPointingDevice> MakePen(QPointingDevice::PointerType type, bool pressure) {
  QInputDevice::Capabilities caps = QInputDevice::Capability::Position;
  if (pressure) caps |= QInputDevice::Capability::Pressure;
  return std::make_unique<QPointingDevice>(QStringLiteral("pen"), 7,
                                           QInputDevice::DeviceType::Stylus, type, caps, 1, 3);
}

class Pen : public BrivoFixture {
 protected:
  void SetUp() override {
    UseScratchSettings();
    StartBrivo();
    FillPicture(kBase, 160, 120);
    Settings().m_crColor = kBlack;
    pen = MakePen(QPointingDevice::PointerType::Pen, true);
    eraser = MakePen(QPointingDevice::PointerType::Eraser, true);
  }

  // True when the view took the event (Qt then makes no mouse event of it).
  bool Send(const QPointingDevice* device, QEvent::Type type, QPointF at, double pressure,
            Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : button;
    QTabletEvent event(type, device, at, view->viewport()->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                       {}, type == QEvent::TabletMove ? Qt::NoButton : button, buttons);
    QApplication::sendEvent(view->viewport(), &event);
    return event.isAccepted();
  }
  void Hover(const QPointingDevice* device, QPointF at) {
    QTabletEvent event(QEvent::TabletMove, device, at, view->viewport()->mapToGlobal(at), 0, 0, 0,
                       0, 0, 0, {}, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(view->viewport(), &event);
  }
  // A stroke along y = 60 from x = 20 to 140, the pressure ramping from 0
  // to 1; every event must be taken.
  void RampStroke() {
    EXPECT_TRUE(Send(pen.get(), QEvent::TabletPress, {20, 60}, 0));
    for (int x = 22; x <= 140; x += 2) {
      EXPECT_TRUE(Send(pen.get(), QEvent::TabletMove, {double(x), 60}, (x - 20) / 120.0));
    }
    EXPECT_TRUE(Send(pen.get(), QEvent::TabletRelease, {140, 60}, 0));
  }
  // Picture rows inked in column x.
  int InkHeight(int x) const {
    int rows = 0;
    for (int y = 0; y < view->ImageSurface()->Height(); ++y)
      rows += view->ImageSurface()->PixelAt(x, y) != kBase;
    return rows;
  }
  std::vector<std::uint8_t> PictureBytes() const {
    const DibStore& pic = *view->ImageSurface();
    return {pic.Bits(), pic.Bits() + pic.BitsSize()};
  }
  QAction* PressureItem() const { return frame->Menus()->ActionFor(ids::ID_PEN_PRESSURE); }

  std::unique_ptr<QPointingDevice> pen;
  std::unique_ptr<QPointingDevice> eraser;
};

TEST_F(Pen, WithPenPressureTheBrushWidthFollowsThePressureRampAndTheStrokeIsOneEdit) {
  frame->SelectTool(ID_TOOL_BRUSH);
  Settings().m_nBrushShape = 8;  // 11 pixels
  for (unsigned zoom : {1u, 2u}) {
    SCOPED_TRACE(zoom);
    FillPicture(kBase, 160, 120);
    SetZoom(zoom);
    DeriveZoomWidths(Settings());
    Settings().m_bPenPressure = true;
    const auto before = PictureBytes();
    const std::size_t edits = view->GetPicture().Edits().Count();
    RampStroke();
    EXPECT_FALSE(view->m_bButtonDown);
    EXPECT_EQ(view->GetPicture().Edits().Count(), edits + 1);
    EXPECT_FALSE(WindowAgainstPicture());
    // Measured at picture columns along the ramp: 1 + pressure * 10 pixels.
    const int z = static_cast<int>(zoom);
    int last = 0;
    for (int x : {24, 40, 60, 80, 100, 120, 136}) {
      const double pressure = (x - 20) / 120.0;
      const int want = 1 + static_cast<int>(std::lround(pressure * 10));
      const int height = InkHeight(x / z);
      EXPECT_NEAR(height, want, 1) << "at x " << x;
      EXPECT_GE(height, last) << "at x " << x;
      last = height;
    }
    view->OnEditUndo();
    EXPECT_EQ(PictureBytes(), before);

    // Off, the same ramp from the mouse Qt makes of it: one width all along.
    Settings().m_bPenPressure = false;
    EXPECT_FALSE(Send(pen.get(), QEvent::TabletPress, {20, 60}, 0));
    EXPECT_FALSE(view->m_bButtonDown);
    EXPECT_FALSE(Send(pen.get(), QEvent::TabletRelease, {20, 60}, 0));
    Press(20, 60);
    for (int x = 22; x <= 140; x += 2) Move(x, 60);
    Release(140, 60);
    for (int x : {24, 60, 100, 136}) EXPECT_EQ(InkHeight(x / z), 11) << "at x " << x;
  }
}

TEST_F(Pen, APenWithoutPressureOrAMouseKeepsTheOneWidth) {
  frame->SelectTool(ID_TOOL_BRUSH);
  Settings().m_bPenPressure = true;
  const auto plain = MakePen(QPointingDevice::PointerType::Pen, false);
  EXPECT_FALSE(Send(plain.get(), QEvent::TabletPress, {20, 60}, 0.1));
  EXPECT_FALSE(Send(plain.get(), QEvent::TabletRelease, {20, 60}, 0));
  EXPECT_FALSE(view->m_bButtonDown);
  Press(20, 60);
  Move(60, 60);
  Release(60, 60);
  EXPECT_EQ(InkHeight(40), Settings().m_nBrushSize);
}

// The pen's side button is the right one: the second colour; another
// draws nothing.
TEST_F(Pen, ThePensRightButtonDrawsTheSecondColour) {
  frame->SelectTool(ID_TOOL_BRUSH);
  Settings().m_bPenPressure = true;
  Settings().m_crSecondColor = kWhite;
  const std::size_t edits = view->GetPicture().Edits().Count();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    EXPECT_TRUE(Send(pen.get(), QEvent::TabletPress, {20, 60}, 1, button));
    EXPECT_TRUE(Send(pen.get(), QEvent::TabletMove, {60, 60}, 1, button));
    EXPECT_TRUE(Send(pen.get(), QEvent::TabletRelease, {60, 60}, 0, button));
  }
  EXPECT_FALSE(view->m_bButtonDown);
  const Rect ink = PictureInk(kBase);
  EXPECT_FALSE(ink.IsEmpty());
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) {
      const ColorRef c = view->ImageSurface()->PixelAt(x, y);
      ASSERT_TRUE(c == kBase || c == kWhite) << x << "," << y;
    }
  EXPECT_EQ(view->GetPicture().Edits().Count(), edits + 1) << "the side button's stroke alone";
}

TEST_F(Pen, WithPenPressureTheAirbrushSpraysFromOnePixelToItsSize) {
  frame->SelectTool(ID_TOOL_AIRBRUSH);
  Settings().m_nAirbrushSize = 24;
  Settings().m_bPenPressure = true;
  view->SeedRandom(3);
  EXPECT_TRUE(Send(pen.get(), QEvent::TabletPress, {40, 40}, 0));
  EXPECT_TRUE(Send(pen.get(), QEvent::TabletRelease, {40, 40}, 0));
  EXPECT_EQ(PictureInk(kBase), (Rect{40, 40, 41, 41})) << "one pixel with no pressure";

  FillPicture(kBase, 160, 120);
  EXPECT_TRUE(Send(pen.get(), QEvent::TabletPress, {80, 60}, 1));
  for (int beat = 0; beat < 20; ++beat) view->OnGestureTick();
  EXPECT_TRUE(Send(pen.get(), QEvent::TabletRelease, {80, 60}, 0));
  const Rect full = PictureInk(kBase);
  EXPECT_GT(full.Width(), 12);
  EXPECT_LE(full.Width(), 23);
  EXPECT_GT(full.Height(), 12);
  EXPECT_LE(full.Height(), 23);
}

TEST_F(Pen, TheEraserEndErasesWithTheEraserSizeAndTheToolComesBack) {
  frame->SelectTool(ID_TOOL_LINE);
  frame->SelectTool(ID_TOOL_BRUSH);
  Settings().m_nEraserSize = 2;  // 16 pixels
  Settings().m_bPenPressure = true;
  const auto before = PictureBytes();
  const std::size_t edits = view->GetPicture().Edits().Count();
  Hover(eraser.get(), {30, 30});
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_ERASER) << "the tool bar shows the eraser";
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletPress, {30, 30}, 0.3));
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletMove, {50, 30}, 0.8));
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletMove, {70, 30}, 0.1));
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletRelease, {70, 30}, 0));
  // A square of the eraser's side at each move, whatever the pressure.
  EXPECT_EQ(PictureInk(kBase), (Rect{50, 30, 86, 46}));
  for (int x = 50; x < 86; ++x) {
    const ColorRef want = x < 66 || x >= 70 ? kWhite : kBase;
    for (int y = 30; y < 46; ++y) ASSERT_EQ(view->ImageSurface()->PixelAt(x, y), want) << x;
  }
  EXPECT_EQ(view->GetPicture().Edits().Count(), edits + 1);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_ERASER);

  // The pen turned back: the brush again, and the picker still returns to it.
  Hover(pen.get(), {30, 30});
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH);
  EXPECT_EQ(Settings().m_nLastTool, ID_TOOL_BRUSH);
  view->OnEditUndo();
  EXPECT_EQ(PictureBytes(), before);

  // Pressed at once, without hovering first: it erases all the same.
  frame->SelectTool(ID_TOOL_PENCIL);
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletPress, {100, 80}, 1));
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletMove, {101, 80}, 1));
  EXPECT_TRUE(Send(eraser.get(), QEvent::TabletRelease, {101, 80}, 0));
  EXPECT_EQ(PictureInk(kBase), (Rect{101, 80, 117, 96}));
  EXPECT_EQ(view->ImageSurface()->PixelAt(101, 80), kWhite);
  Hover(pen.get(), {30, 30});
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_PENCIL);

  // A tool chosen while the eraser end is down stays when the pen turns.
  Hover(eraser.get(), {30, 30});
  frame->SelectTool(ID_TOOL_LINE);
  Hover(pen.get(), {30, 30});
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
}

TEST_F(Pen, PenPressureIsAMenuItemWithAKeyKeptBetweenRuns) {
  QAction* item = PressureItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked()) << "off at first";
  EXPECT_FALSE(Settings().m_bPenPressure);
  EXPECT_EQ(item->text(), QStringLiteral("&Pen Pressure\tCtrl+Shift+P"));

  item->trigger();
  EXPECT_TRUE(Settings().m_bPenPressure);
  EXPECT_TRUE(item->isChecked());
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Settings().m_bPenPressure);
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(Settings().m_bPenPressure);

  // What the next run finds, in the file and in the program.
  QFile file(QSettings().fileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << QSettings().fileName().toStdString();
  EXPECT_TRUE(file.readAll().contains("pressure=true"));
  {
    CBrivoApp next;
    ASSERT_TRUE(next.InitInstance({}, false));
    EXPECT_TRUE(next.MainFrame()->Settings().m_bPenPressure);
    EXPECT_TRUE(next.MainFrame()->Menus()->ActionFor(ids::ID_PEN_PRESSURE)->isChecked());
    next.MainFrame()->Menus()->ActionFor(ids::ID_PEN_PRESSURE)->trigger();
  }
  CBrivoApp third;
  ASSERT_TRUE(third.InitInstance({}, false));
  EXPECT_FALSE(third.MainFrame()->Settings().m_bPenPressure);
}

}  // namespace
}  // namespace brivo::testing
