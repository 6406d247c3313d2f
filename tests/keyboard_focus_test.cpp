#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "AppFixture.h"
#include "colors/CMoreColorDlg.h"
#include "colors/CPaletteBar.h"
#include "platform/OwnerDrawButton.h"
#include "platform/PixelArt.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

// The main window with the keyboard: every stop Tab reaches, what Space,
// Enter and the arrows do there, and the mark that shows where it is.
class KeyboardFocus : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }
  static QWidget* Focus() { return QApplication::focusWidget(); }
  static void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
  }
  QWidget* Square(int id) const { return frame->PaletteBar()->Button(id); }
  QWidget* Tool(int id) const { return frame->Buttons().ButtonFor(id); }
  // Tabs until the canvas has the focus again, the stops on the way.
  std::vector<QWidget*> TabRound() {
    std::vector<QWidget*> stops;
    for (int i = 0; i < 60; ++i) {
      Key(Qt::Key_Tab);
      if (Focus() == view) return stops;
      stops.push_back(Focus());
    }
    ADD_FAILURE() << "Tab never came back to the canvas";
    return stops;
  }
  void TabTo(QWidget* stop) {
    for (int i = 0; i < 60 && Focus() != stop; ++i) Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), stop);
  }
};

TEST_F(KeyboardFocus, TabGoesRoundEveryControlThatActsAndNoOther) {
  EXPECT_EQ(Focus(), view) << "the keyboard starts on the canvas";
  std::vector<QWidget*> want;
  for (int id = ID_COLOR_FIRST; id < ID_COLOR_FIRST + 20; ++id) want.push_back(Square(id));
  want.push_back(Square(IDC_CURRENT_COLOR));
  want.push_back(Tool(ID_TOOL_BRUSH));  // the tool bar: one stop, the tool in use
  want.push_back(frame->OptionsPicture());
  EXPECT_EQ(TabRound(), want);
  // Backwards the same way.
  std::vector<QWidget*> back;
  for (std::size_t i = 0; i < want.size(); ++i) {
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    back.insert(back.begin(), Focus());
  }
  EXPECT_EQ(back, want);
  // A tool without options leaves the picture out.
  frame->SelectTool(ID_TOOL_PENCIL);
  want.pop_back();
  want.back() = Tool(ID_TOOL_PENCIL);
  view->setFocus();
  EXPECT_EQ(TabRound(), want);
}

TEST_F(KeyboardFocus, SpaceOrEnterOnAColourSquareSelectsItsColour) {
  TabTo(Square(ID_COLOR_FIRST + 12));
  Key(Qt::Key_Space);
  EXPECT_EQ(frame->PaletteBar()->m_nSelectedSlot, 12);
  EXPECT_EQ(Settings().m_crColor, Rgb(248, 0, 0));
  Key(Qt::Key_Tab);
  Key(Qt::Key_Return);
  EXPECT_EQ(frame->PaletteBar()->m_nSelectedSlot, 13);
}

// Space or Enter on the indicator opens More Color; its OK makes the mixed
// colour the custom and the drawing colour, Cancel changes nothing.
TEST_F(KeyboardFocus, SpaceOrEnterOnTheIndicatorOpensMoreColor) {
  QWidget* indicator = Square(IDC_CURRENT_COLOR);
  TabTo(indicator);
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<CMoreColorDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      opened = true;
      if (key == Qt::Key_Space) {
        QTest::keyClicks(dialog->GreenEdit(), QStringLiteral("7"));
        dialog->OkButton()->click();
      } else {
        dialog->CancelButton()->click();
      }
    });
    QTest::keyClick(indicator, key);
    EXPECT_TRUE(opened) << key;
    EXPECT_EQ(frame->PaletteBar()->m_nSelectedSlot, CUSTOM_SLOT);
    EXPECT_EQ(Settings().m_crColor, Rgb(0, 7, 0));
  }
}

TEST_F(KeyboardFocus, ArrowsMoveAmongTheToolsAndSpaceOrEnterSelectsOne) {
  TabTo(Tool(ID_TOOL_BRUSH));
  const std::pair<int, int> moves[] = {
      {Qt::Key_Left, ID_TOOL_PENCIL}, {Qt::Key_Down, ID_TOOL_LINE}, {Qt::Key_Right, ID_TOOL_RECT},
      {Qt::Key_Right, ID_TOOL_RECT},  {Qt::Key_Up, ID_TOOL_BRUSH},  {Qt::Key_Up, ID_TOOL_ZOOM},
      {Qt::Key_Up, ID_TOOL_ERASER},   {Qt::Key_Up, ID_TOOL_ERASER}, {Qt::Key_Left, ID_TOOL_SELECT}};
  for (auto [key, tool] : moves) {
    Key(key);
    EXPECT_EQ(Focus(), Tool(tool)) << tool;
  }
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH) << "an arrow only moves the focus";
  Key(Qt::Key_Return);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_SELECT);
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_ERASER);
  EXPECT_TRUE(frame->Buttons().ButtonFor(ID_TOOL_ERASER)->IsPressed());
}

TEST_F(KeyboardFocus, ArrowsMoveAmongTheOptionsAndSpaceOrEnterChoosesOne) {
  frame->SelectTool(ID_TOOL_LINE);
  PixelPicture* picture = frame->OptionsPicture();
  TabTo(picture);
  EXPECT_EQ(picture->MarkedCell(), 0) << "the mark starts on the current choice";
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Down);
  EXPECT_EQ(Settings().m_nLineWidthIndex, 0);
  Key(Qt::Key_Return);
  EXPECT_EQ(Settings().m_nLineWidthIndex, 3);
  EXPECT_EQ(Settings().m_nLineWidth, 7);
  EXPECT_EQ(picture->Image(), Resources::LoadBitmap(167));
  EXPECT_EQ(picture->MarkedCell(), 3);

  // The magnifier's choice goes back to the last tool, the keyboard stays on
  // its options.
  frame->SelectTool(ID_TOOL_ZOOM);
  EXPECT_EQ(picture->MarkedCell(), 0);
  Key(Qt::Key_Down);
  Key(Qt::Key_Space);
  EXPECT_EQ(Settings().m_nZoom, 2u);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
  EXPECT_EQ(Focus(), picture);
  EXPECT_EQ(picture->MarkedCell(), 3);

  // The brush's grid, and a tool without options that sends the focus on.
  frame->SelectTool(ID_TOOL_BRUSH);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Space);
  EXPECT_EQ(Settings().m_nBrushShape, 7);
  EXPECT_EQ(Settings().m_nBrushSize, 2 * 10);
  frame->SelectTool(ID_TOOL_PICKER);
  EXPECT_NE(Focus(), picture);
}

// Each stop shows the mark while it has the focus and is shown exactly as
// before once the focus has gone; a colour square's pixels are its own.
TEST_F(KeyboardFocus, EveryStopShowsTheMarkOnlyWhileItHasTheFocus) {
  std::vector<QWidget*> stops = {Square(ID_COLOR_FIRST),    Square(ID_COLOR_FIRST + 10),
                                 Square(IDC_CURRENT_COLOR), Tool(ID_TOOL_BRUSH),
                                 frame->OptionsPicture(),   view};
  for (std::size_t i = 0; i < stops.size(); ++i) {
    QWidget* stop = stops[i];
    SCOPED_TRACE(i);
    TabTo(stop == view ? Square(ID_COLOR_FIRST + 5) : view);
    const QImage plain = stop->grab().toImage();
    TabTo(stop);
    const QImage marked = stop->grab().toImage();
    int dots = 0;
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) {
        if (marked.pixel(x, y) == plain.pixel(x, y)) continue;
        ++changed;
        dots += marked.pixel(x, y) == qRgb(0, 0, 0) || marked.pixel(x, y) == qRgb(255, 255, 255);
      }
    // Only the mark's dots change, and on a black or white square its
    // other colour still shows.
    EXPECT_GT(changed, 4);
    EXPECT_EQ(dots, changed);
    Key(Qt::Key_Tab);
    EXPECT_EQ(stop->grab().toImage(), plain);
  }
  // A square without the focus: every client pixel its colour.
  view->setFocus();
  auto* black = static_cast<OwnerDrawButton*>(Square(ID_COLOR_FIRST));
  const QImage shown = black->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The bevel is two surface pixels, each a block of the art scale.
  const int edge = 2 * ArtScale(black->devicePixelRatioF());
  for (int y = edge; y < shown.height() - edge; ++y)
    for (int x = edge; x < shown.width() - edge; ++x) ASSERT_EQ(shown.pixel(x, y), qRgb(0, 0, 0));
}

// The canvas's mark lies beside the picture, never over it: the canvas
// shows the same with the focus and without.
TEST_F(KeyboardFocus, TheCanvasMarkLeavesThePictureAsItIs) {
  ASSERT_EQ(Focus(), view);
  const QImage focused = view->viewport()->grab().toImage();
  const QImage rim = view->grab().toImage();
  Key(Qt::Key_Tab);
  ASSERT_NE(Focus(), view);
  EXPECT_EQ(view->viewport()->grab().toImage(), focused);
  EXPECT_NE(view->grab().toImage(), rim) << "the rim shows the mark";
  const Surface& window = Window();
  EXPECT_EQ(QSize(window.Width(), window.Height()), view->viewport()->size());
  if (view->devicePixelRatioF() == 1.0) {
    const QImage shown = focused.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        ASSERT_EQ(FromPixel(shown.pixel(x, y)), window.PixelAt(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace brivo::testing
