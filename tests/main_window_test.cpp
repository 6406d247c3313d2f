/*
 * Drives the real main frame with simulated mouse input and checks what the user would see against
 * the drawing settings behind it. A click on a tool button or a call to SelectTool changes the
 * settings, and the pressed button and the options picture follow from them. A press on that
 * picture then picks a cell, which changes a setting and the picture again. Tests built on the
 * fixture start from a fresh window; those about creation, screen fit and language build their own
 * CBrivoApp, because they depend on how it starts.
 */
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <cstring>
#include <map>

#include "AppFixture.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"
#include "settings/OptionCells.h"
#include "settings/ToolRegistry.h"

namespace brivo::testing {
namespace {

// Fixture for the tests that need a running frame. Its helpers read the state back from the
// widgets themselves, so a test can compare what is on show with what Settings() holds.
class MainWindow : public BrivoFixture {
 protected:
  // Tall enough for the tool bar's seven rows and the options picture.
  void SetUp() override { StartBrivo(240, 300); }

  // Gives null for an id that has no button, such as ID_TOOL_OPTIONS, so tests that loop over ids
  // assert the pointer before using it.
  CommandButton* Button(int id) const { return frame->Buttons().ButtonFor(id); }
  // Collects every pressed button, so comparing the result with a list of one id also proves that
  // no other button looks pressed.
  std::vector<int> PressedButtons() const {
    std::vector<int> ids;
    for (CommandButton* b : frame->Buttons().Buttons())
      if (b->IsPressed()) ids.push_back(b->Id());
    return ids;
  }
  QImage Shown() const { return frame->OptionsPicture()->Image(); }
  static QImage Picture(int id) { return Resources::LoadBitmap(id); }
  // A press on the options picture at a picture pixel, as the stylus makes it.
  void PressOptions(int x, int y) {
    PixelPicture* picture = frame->OptionsPicture();
    // Test events take logical widget coordinates, while the cells are laid out in picture pixels.
    // The conversion uses the widget's own scale, so a press meant for a cell's edge lands on that
    // pixel on a scaled screen too.
    const QPoint at = PixelPicture::PointOnPixel({x, y}, picture->devicePixelRatioF());
    QTest::mousePress(picture, Qt::LeftButton, {}, at);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, at);
  }
  void ClickTool(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
  // Brings widgets with different parents into the frame's coordinates so that their edges can be
  // compared. QRect's right() and bottom() are the last pixel inside, hence the strict comparisons
  // between neighbours.
  QRect InFrame(QWidget* w) const { return QRect(w->mapTo(frame, QPoint(0, 0)), w->size()); }
};

TEST_F(MainWindow, StartsOnTheBrushPressedWithBlackAndTheBrushPicture) {
  EXPECT_EQ(PressedButtons(), std::vector<int>{ID_TOOL_BRUSH});
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH);
  EXPECT_EQ(Settings().m_nLastTool, ID_TOOL_BRUSH);
  EXPECT_EQ(Settings().m_crColor, kBlack);
  // 155 is the picture for brush shape 3: the nine brush pictures run from 152 to 160 in the order
  // of the shapes.
  EXPECT_EQ(Settings().m_hOptionsBitmap, 155);
  EXPECT_EQ(Shown(), Picture(155));
  EXPECT_EQ(frame->OptionsPicture()->toolTip(), "Brush options");
  EXPECT_EQ(frame->OptionsPicture()->accessibleName(), "Brush options");
}

// The selection at creation reaches the bar: nothing has to run later for
// the first paint to show it.
TEST(MainWindowCreation, TheBarShowsTheBrushBeforeAnyEventIsHandled) {
  // No events are processed between InitInstance and the checks, so a selection that was merely
  // posted for later would fail here.
  CBrivoApp app;
  ASSERT_TRUE(app.InitInstance({}, false));
  CMainFrame* frame = app.MainFrame();
  EXPECT_TRUE(frame->Buttons().ButtonFor(ID_TOOL_BRUSH)->IsPressed());
  EXPECT_FALSE(frame->Buttons().ButtonFor(ID_TOOL_PENCIL)->IsPressed());
  EXPECT_EQ(frame->OptionsPicture()->Image(), Resources::LoadBitmap(155));
}

// Whatever the screen's scale, the whole window is on it, 800 x 600 where
// that fits, and the first picture is four fifths of the view as shown.
TEST(MainWindowOnTheScreen, OpensWithinTheAvailableAreaAndSizesThePictureFromTheView) {
  CBrivoApp app;
  ASSERT_TRUE(app.InitInstance({}, true));
  CMainFrame* frame = app.MainFrame();
  QCoreApplication::processEvents();
  const QRect available = frame->screen()->availableGeometry();
  SCOPED_TRACE(::testing::Message()
               << "available " << available.width() << "x" << available.height());
  const QRect outer = frame->frameGeometry();
  EXPECT_TRUE(available.contains(outer)) << "the window at " << outer.x() << "," << outer.y()
                                         << ", " << outer.width() << "x" << outer.height();
  // What the title bar and borders add is taken off the available area, which leaves the largest
  // size the frame itself can have. With 800 x 600 available and a title bar 30 high, room is 800
  // x 570, and so is fitted.
  const QSize room = available.size() - (outer.size() - frame->size());
  // At a fractional scale the last logical pixel may be lost to rounding.
  const qreal scale = frame->devicePixelRatioF();
  const int rounding = scale == std::floor(scale) ? 0 : 1;
  const QSize fitted = QSize(800, 600).boundedTo(room);
  for (auto [got, want] :
       {std::pair(frame->width(), fitted.width()), std::pair(frame->height(), fitted.height())}) {
    EXPECT_LE(got, want);
    EXPECT_GE(got, want - rounding);
  }
  const QSize client = frame->ActiveView()->viewport()->size();
  // The product is formed before the division, so the result is rounded down once: a client width
  // of 701 gives 2804 / 5 = 560.
  EXPECT_EQ(frame->ActiveView()->m_sizePicture,
            (Size{client.width() * 4 / 5, client.height() * 4 / 5}));
}

TEST_F(MainWindow, ACommandBarBarHasTheSevenTooltipTextsWithoutSave) {
  const std::array<QString, 7> want = {"New", "File", "Help", "Cut", "Copy", "Paste", "About"};
  EXPECT_EQ(frame->ToolTips(), want);
  // The text for Save can still be loaded by its id although the list above leaves it out. An id
  // without a text gives an empty string.
  EXPECT_EQ(CMainFrame::LoadToolTipString(65003), "Save");
  EXPECT_TRUE(CMainFrame::LoadToolTipString(1).isEmpty());
  // The four buttons carry texts 4 to 7 and are disabled like their menu
  // items: no handler answers them.
  const std::pair<int, const char*> buttons[] = {{ids::ID_EDIT_CUT, "Cut"},
                                                 {ids::ID_EDIT_COPY, "Copy"},
                                                 {ids::ID_EDIT_PASTE, "Paste"},
                                                 {ids::ID_APP_ABOUT, "About"}};
  for (auto [id, tip] : buttons) {
    CommandButton* b = Button(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(b->parentWidget(), frame->CommandBar()) << id;
    EXPECT_EQ(b->toolTip(), tip);
    // Compared with the router rather than with a fixed value, so a button and its menu item
    // cannot disagree. The check on Cut after the loop pins the actual state for one of them.
    EXPECT_EQ(b->isEnabled(), frame->Router().IsEnabled(id)) << id;
    EXPECT_FALSE(b->icon().isNull()) << id;
  }
  EXPECT_FALSE(Button(ids::ID_EDIT_CUT)->isEnabled());
  EXPECT_EQ(frame->MenuBar()->parentWidget(), frame->CommandBar());
}

TEST_F(MainWindow, EveryToolButtonEnabledAndNamedForItsTool) {
  const int ids[] = {ID_TOOL_SELECT,    ID_TOOL_ERASER,  ID_TOOL_PICKER, ID_TOOL_ZOOM,
                     ID_TOOL_PENCIL,    ID_TOOL_BRUSH,   ID_TOOL_LINE,   ID_TOOL_RECT,
                     ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE, ID_TOOL_FILL,   ID_TOOL_AIRBRUSH,
                     ID_TOOL_TEXT};
  const char* names[] = {"Rectangular selection",
                         "Eraser",
                         "Colour picker",
                         "Magnifier",
                         "Pencil",
                         "Brush",
                         "Line",
                         "Rectangle",
                         "Rounded rectangle",
                         "Ellipse",
                         "Fill",
                         "Airbrush",
                         "Text"};
  // The three arrays run in parallel and share the index i, so a new tool needs an entry at the
  // same place in each, and a higher loop bound. For i = 2 the picker's tooltip is "Colour picker
  // (K)".
  const char keys[] = "SEKZPBLRUOFAT";
  for (int i = 0; i < 13; ++i) {
    CommandButton* b = Button(ids[i]);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isEnabled()) << names[i];
    // The tooltip names the key that chooses the tool.
    EXPECT_EQ(b->toolTip(), QStringLiteral("%1 (%2)").arg(names[i]).arg(QChar(keys[i])));
    EXPECT_EQ(b->accessibleName(), names[i]);
  }
  EXPECT_EQ(Button(ID_TOOL_OPTIONS), nullptr) << "the options slot is no button";
  EXPECT_EQ(frame->ToolBar()->ButtonCount(), 15);
  EXPECT_EQ(frame->OptionsPicture()->objectName(), "options32781");
}

// Six rows of two and a seventh of one, in the order above, the picture under them, the bar left of
// the canvas and below the command bar, the status bar under the canvas.
TEST_F(MainWindow, BarsAndCanvasKeepTheirPlacesAtEverySize) {
  for (QSize size : {QSize(800, 600), QSize(1000, 720), QSize(420, 380)}) {
    frame->resize(size);
    // The layout has to settle after the resize, or the rectangles below could still be those of
    // the previous size.
    QCoreApplication::processEvents();
    SCOPED_TRACE(size.width());
    const auto tools = ToolDescriptors();
    // The indexing below reaches tools[12], so a shorter list has to stop the test here.
    ASSERT_EQ(tools.size(), 13u);
    // Row r holds tools 2r and 2r + 1, so row 5 pairs tools 10 and 11, the fill and the airbrush.
    // From the second row on, the left button must start below the left button of the row before,
    // at index 2r - 2.
    for (std::size_t row = 0; row < 6; ++row) {
      const QRect left = InFrame(Button(tools[2 * row].id));
      const QRect right = InFrame(Button(tools[2 * row + 1].id));
      EXPECT_EQ(left.top(), right.top()) << row;
      EXPECT_LT(left.right(), right.left()) << row;
      if (row > 0) {
        EXPECT_GT(left.top(), InFrame(Button(tools[2 * row - 2].id)).bottom());
      }
    }
    EXPECT_EQ(tools[10].id, ID_TOOL_FILL);
    EXPECT_EQ(tools[11].id, ID_TOOL_AIRBRUSH);
    EXPECT_EQ(tools[12].id, ID_TOOL_TEXT);
    const QRect text = InFrame(Button(ID_TOOL_TEXT));
    EXPECT_EQ(text.left(), InFrame(Button(ID_TOOL_SELECT)).left());
    EXPECT_GT(text.top(), InFrame(Button(ID_TOOL_AIRBRUSH)).bottom());
    const QRect picture = InFrame(frame->OptionsPicture());
    // The picture is 40 x 63 of its own pixels; the size in the layout depends on the screen's
    // scale, so it is converted before comparing.
    EXPECT_EQ(picture.size(),
              PixelPicture::LogicalSize({40, 63}, frame->OptionsPicture()->devicePixelRatioF()));
    EXPECT_GT(picture.top(), text.bottom());
    const QRect bar = InFrame(frame->ToolBar());
    const QRect canvas = InFrame(view);
    const QRect command = InFrame(frame->CommandBar());
    const QRect status = InFrame(frame->statusBar());
    EXPECT_TRUE(bar.contains(picture));
    EXPECT_EQ(command.top(), 0);
    EXPECT_EQ(command.width(), frame->width());
    EXPECT_LT(command.bottom(), bar.top());
    EXPECT_EQ(bar.left(), 0);
    EXPECT_LT(bar.right(), canvas.left());
    EXPECT_LT(canvas.bottom(), status.top());
    EXPECT_EQ(status.bottom(), frame->height() - 1);
    // The canvas takes all the rest.
    EXPECT_EQ(canvas.right(), frame->width() - 1);
    EXPECT_EQ(canvas.top(), bar.top());
    EXPECT_EQ(canvas.bottom(), bar.bottom());
    // The tool bar reports the area in its own coordinates, so the rectangle measured in the frame
    // is moved back by the bar's corner.
    EXPECT_EQ(frame->ToolBar()->OptionsPictureArea(), picture.translated(-bar.topLeft()));
  }
}

TEST_F(MainWindow, AToolButtonSelectsItsToolAndOnlyTheSelectionSetsThePressedLook) {
  ClickTool(ID_TOOL_LINE);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
  EXPECT_EQ(PressedButtons(), std::vector<int>{ID_TOOL_LINE});
  EXPECT_EQ(Shown(), Picture(164));
  EXPECT_EQ(frame->OptionsPicture()->toolTip(), "Line options");
  ClickTool(ID_TOOL_LINE);  // no check button: a second click leaves it pressed
  EXPECT_EQ(PressedButtons(), std::vector<int>{ID_TOOL_LINE});
  ClickTool(ID_TOOL_ERASER);
  EXPECT_EQ(PressedButtons(), std::vector<int>{ID_TOOL_ERASER});
  // The last tool stays Line while the eraser is in use. The magnifier depends on this when it
  // returns to a tool after a zoom choice.
  EXPECT_EQ(Settings().m_nLastTool, ID_TOOL_LINE);
  EXPECT_EQ(Shown(), Picture(149));
  // A selection made in code, without a click, must move the pressed look in the same way.
  frame->SelectTool(ID_TOOL_ELLIPSE);
  EXPECT_EQ(PressedButtons(), std::vector<int>{ID_TOOL_ELLIPSE});
}

// The edges of the cells, pressed on the picture itself.
TEST_F(MainWindow, PressesOnThePictureChooseTheCellUnderThem) {
  struct Case {
    int tool;
    QPoint at;
    // A pointer to member lets one loop check a different setting for each case.
    int DrawingSettings::*field;
    int value;
    int picture;
  };
  // The brush cells form a grid of three by three. Columns begin to change at x = 15 and 27, rows
  // at y = 20 and 40, and the shape is 3 * row + column. A press at (26, 40) is row 2, column 1,
  // so shape 7 and picture 152 + 7 = 159. The line's cells are stacked, so y alone decides there.
  const Case cases[] = {
      {ID_TOOL_BRUSH, {14, 19}, &DrawingSettings::m_nBrushShape, 0, 152},
      {ID_TOOL_BRUSH, {15, 19}, &DrawingSettings::m_nBrushShape, 1, 153},
      {ID_TOOL_BRUSH, {27, 19}, &DrawingSettings::m_nBrushShape, 2, 154},
      {ID_TOOL_BRUSH, {14, 20}, &DrawingSettings::m_nBrushShape, 3, 155},
      {ID_TOOL_BRUSH, {15, 20}, &DrawingSettings::m_nBrushShape, 4, 156},
      {ID_TOOL_BRUSH, {27, 39}, &DrawingSettings::m_nBrushShape, 5, 157},
      {ID_TOOL_BRUSH, {14, 40}, &DrawingSettings::m_nBrushShape, 6, 158},
      {ID_TOOL_BRUSH, {26, 40}, &DrawingSettings::m_nBrushShape, 7, 159},
      {ID_TOOL_BRUSH, {39, 61}, &DrawingSettings::m_nBrushShape, 8, 160},
      {ID_TOOL_LINE, {20, 14}, &DrawingSettings::m_nLineWidthIndex, 0, 164},
      {ID_TOOL_LINE, {20, 15}, &DrawingSettings::m_nLineWidthIndex, 1, 165},
      {ID_TOOL_LINE, {20, 30}, &DrawingSettings::m_nLineWidthIndex, 2, 166},
      {ID_TOOL_LINE, {20, 43}, &DrawingSettings::m_nLineWidthIndex, 3, 167},
      {ID_TOOL_ERASER, {20, 25}, &DrawingSettings::m_nEraserSize, 2, 150},
      {ID_TOOL_RECT, {20, 45}, &DrawingSettings::m_nRectFill, kFillSolid, 148},
  };
  // The cases run in one window and their settings add up. The checks after the loop rely on that:
  // the filled rectangle comes last and leaves outline style 5, and the last brush case leaves
  // shape 8.
  for (const Case& c : cases) {
    frame->SelectTool(c.tool);
    PressOptions(c.at.x(), c.at.y());
    SCOPED_TRACE(::testing::Message() << c.tool << " at " << c.at.x() << "," << c.at.y());
    EXPECT_EQ(Settings().*c.field, c.value);
    EXPECT_EQ(Settings().m_hOptionsBitmap, c.picture);
    EXPECT_EQ(Shown(), Picture(c.picture));
    EXPECT_EQ(Settings().m_nTool, c.tool);
  }
  EXPECT_EQ(Settings().m_nOutlineStyle, 5);
  frame->SelectTool(ID_TOOL_BRUSH);
  EXPECT_EQ(Shown(), Picture(160)) << "the brush keeps its last tip";
}

// The zoom is chosen first because line width and brush size are worked out for the zoom in force.
// The expected values hold at 2x: 14 is 7 * 2 and 22 is 11 * 2.
TEST_F(MainWindow, SizesFollowTheZoomInForce) {
  frame->SelectTool(ID_TOOL_ZOOM);
  PressOptions(20, 30);
  ASSERT_EQ(Settings().m_nZoom, 2u);
  frame->SelectTool(ID_TOOL_LINE);
  PressOptions(20, 50);
  EXPECT_EQ(Settings().m_nLineWidth, 14);
  frame->SelectTool(ID_TOOL_BRUSH);
  PressOptions(39, 61);
  EXPECT_EQ(Settings().m_nBrushSize, 22);
}

TEST_F(MainWindow, AZoomChoiceRelaysTheCanvasAndReturnsToTheLastTool) {
  ClickTool(ID_TOOL_LINE);
  ClickTool(ID_TOOL_ERASER);
  // A stroke at zoom 1, then 4x through the magnifier's picture.
  Press(10, 10);
  Release(10, 10);
  // Set by hand to something other than zero, so that the return to (0, 0) after the zoom choice
  // can be seen.
  view->m_ptScroll = {3, 3};
  ClickTool(ID_TOOL_ZOOM);
  EXPECT_EQ(Shown(), Picture(143));
  PressOptions(20, 50);
  EXPECT_EQ(Settings().m_nZoom, 4u);
  EXPECT_EQ(view->m_sizeZoomed, (Size{4 * view->m_sizePicture.cx, 4 * view->m_sizePicture.cy}));
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(Settings().m_nLineWidth, 4) << "widths derived again at the new zoom";
  // The work surface holds the picture at the new zoom: the eraser's white
  // square of 8 picture pixels at (6, 6) is now 32 work pixels wide.
  const ColorRef picturePixel = view->ImageSurface()->PixelAt(20, 20);
  // At 4x, picture pixel 20 covers work pixels 80 to 83 in each direction. Reading (83, 83) checks
  // the far corner of that block.
  EXPECT_EQ(view->WorkSurface()->PixelAt(4 * 20 + 3, 4 * 20 + 3), picturePixel);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
  EXPECT_EQ(PressedButtons(), std::vector<int>{ID_TOOL_LINE});
  EXPECT_EQ(Shown(), Picture(164));
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusZoom), QString::fromUtf8("Zoom 400 %"));
}

TEST_F(MainWindow, WithoutOptionsOrOutsideTheCellsAPressChangesNothing) {
  for (int tool : {ID_TOOL_PENCIL, ID_TOOL_SELECT, ID_TOOL_PICKER}) {
    frame->SelectTool(tool);
    // A copy of all settings, taken after the selection because selecting a tool changes them
    // itself. The comparison then catches a change in any field that the equality covers.
    const DrawingSettings before = Settings();
    PressOptions(20, 30);
    PressOptions(5, 5);
    EXPECT_TRUE(before == Settings()) << tool;
    EXPECT_EQ(Shown(), Picture(141));
  }
  frame->SelectTool(ID_TOOL_BRUSH);
  const DrawingSettings before = Settings();
  PressOptions(20, 62);  // the picture's last row lies below every cell
  // Sent to the tool bar itself, four pixels below the picture, so the press does not go through
  // the picture widget at all.
  QTest::mousePress(frame->ToolBar(), Qt::LeftButton, {},
                    frame->ToolBar()->OptionsPictureArea().bottomRight() + QPoint(0, 4));
  EXPECT_TRUE(before == Settings());
  EXPECT_EQ(Shown(), Picture(155));
}

// The shared style follows the tool in use and is worked out again on selection. It goes 5 for the
// filled rectangle, 0 for the ellipse, 5 on return to the rectangle and 0 for the line, while each
// shape keeps its own fill setting.
TEST_F(MainWindow, TheLineAndTheShapesShareOneOutlineStyle) {
  ClickTool(ID_TOOL_RECT);
  PressOptions(20, 50);  // filled, no outline
  EXPECT_EQ(Settings().m_nOutlineStyle, 5);
  ClickTool(ID_TOOL_ELLIPSE);
  EXPECT_EQ(Settings().m_nOutlineStyle, 0) << "the ellipse draws its own outline";
  ClickTool(ID_TOOL_RECT);
  EXPECT_EQ(Settings().m_nOutlineStyle, 5);
  ClickTool(ID_TOOL_LINE);
  PressOptions(20, 5);
  EXPECT_EQ(Settings().m_nOutlineStyle, 0);
  EXPECT_EQ(Settings().m_nRectFill, kFillSolid);
  EXPECT_EQ(Settings().m_nEllipseFill, kFillOutline);
}

TEST_F(MainWindow, TheStatusBarShowsThePointerInPicturePixelsSizeAndZoom) {
  // 192 x 240 is four fifths of the 240 x 300 passed to StartBrivo. That is why x = 200 further
  // down lies beyond the picture and clears the position text.
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSize),
            QString::fromUtf8("192 × 240 pixels, 24-bit"));
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusZoom), QString::fromUtf8("Zoom 100 %"));
  Move(30, 41);
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusPosition), "30, 41  R 255 G 255 B 255");
  Move(200, 41);  // grey beyond the picture
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusPosition), "");
  SetZoom(2);
  // The scroll offset is added before dividing by the zoom, and the result is rounded down: (30 +
  // 10) / 2 = 20 and (41 + 6) / 2 = 23.
  view->OnScrollBy(10, 6);
  Move(30, 41);
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusPosition), "20, 23  R 255 G 255 B 255");
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusZoom), QString::fromUtf8("Zoom 200 %"));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(view->viewport(), &leave);
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusPosition), "");
}

TEST_F(MainWindow, NoMenuOffersToHideABar) {
  frame->DockUnderCommandBar(new QWidget);
  // The caller owns the menu that createPopupMenu returns, and Qt may return null. Null passes the
  // test, since no menu means nothing to hide a bar with.
  std::unique_ptr<QMenu> popup(frame->createPopupMenu());
  if (popup) {
    for (QAction* a : popup->actions()) EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
  }
  EXPECT_TRUE(frame->ToolBar()->isVisible());
}

// A bar docked under the command bar spans the width above the tool bar
// and the canvas.
TEST_F(MainWindow, AFullWidthBarFitsUnderTheCommandBar) {
  auto* strip = new QWidget;
  // An empty widget has no size of its own to ask for; the minimum gives the row a height that can
  // be measured.
  strip->setMinimumSize(200, 30);
  QToolBar* row = frame->DockUnderCommandBar(strip);
  QCoreApplication::processEvents();
  const QRect r = InFrame(row);
  EXPECT_GT(r.top(), InFrame(frame->CommandBar()).bottom());
  EXPECT_LT(r.bottom(), InFrame(frame->ToolBar()).top());
  EXPECT_LT(r.bottom(), InFrame(view).top());
  EXPECT_EQ(r.width(), frame->width());
  EXPECT_TRUE(r.contains(InFrame(strip)));
  // A second one takes the next row.
  QToolBar* next = frame->DockUnderCommandBar(new QWidget);
  QCoreApplication::processEvents();
  EXPECT_GT(InFrame(next).top(), InFrame(row).bottom());
  EXPECT_EQ(InFrame(next).width(), frame->width());
}

// Takes the frame's calls in place of the real tool bar and keeps the last state reported for each
// id, so a test can see what a newly installed bar is told.
class RecordingBar : public ToolSelectionUi {
 public:
  int ButtonCount() const override { return 12; }
  void SetButtonPressed(int id, bool pressed) override { pressed_[id] = pressed; }
  void ShowOptionsPicture(int id) override { shown = id; }
  std::map<int, bool> pressed_;
  int shown = 0;
};

TEST_F(MainWindow, ABarInstalledLaterIsShownTheCurrentSelection) {
  frame->SelectTool(ID_TOOL_ERASER);
  RecordingBar bar;
  // Installing the bar must be enough to bring it up to date; no selection is made after this
  // call.
  frame->SetToolSelectionUi(&bar);
  EXPECT_EQ(bar.shown, 149);
  EXPECT_TRUE(bar.pressed_[ID_TOOL_ERASER]);
  EXPECT_FALSE(bar.pressed_[ID_TOOL_BRUSH]);
  // Looking up an absent id with operator[] adds it as false, so this count includes the two ids
  // looked up above.
  EXPECT_EQ(bar.pressed_.size(), 12u);
  // The local bar is destroyed when the test body ends, before the fixture is torn down, so the
  // frame is given its own tool bar back first.
  frame->SetToolSelectionUi(frame->ToolBar());
}

// Tests pin the locale: Chinese shows the resource's captions as written,
// any other locale (English is the fixture's default) shows them in English.
TEST(MainWindowLanguage, MenusFollowTheLocale) {
  struct Case {
    QLocale locale;
    const char* file;
    const char* open;
  };
  const Case cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "&File", "&Open...\tCtrl+O"},
      {QLocale(QLocale::French, QLocale::France), "&File", "&Open...\tCtrl+O"},
      {QLocale(QLocale::Chinese, QLocale::China), "文件(&F)", "打开(&O)...\tCtrl+O"}};
  for (const Case& c : cases) {
    // Declared before the app so that the menus are created under this locale. Destruction runs in
    // reverse, so the app is gone before the locale's scope ends.
    const ScopedLocale locale(c.locale);
    CBrivoApp app;
    ASSERT_TRUE(app.InitInstance({}, false));
    const auto menus = app.MainFrame()->MenuBar()->actions();
    ASSERT_EQ(menus.size(), 6);
    EXPECT_EQ(menus[0]->text(), QString::fromUtf8(c.file));
    // Found by command id, so the check depends neither on the item's position in the menu nor on
    // its translated text.
    EXPECT_EQ(app.MainFrame()->Menus()->ActionFor(ids::ID_FILE_OPEN)->text(),
              QString::fromUtf8(c.open));
  }
}

}  // namespace
}  // namespace brivo::testing
