/*
 * Checks the widget layer from single pixels up to whole dialogs. A surface widget paints its edge
 * and client area into a retained surface, and the tests compare what Qt shows with that surface
 * and count how often the paint handler runs. The owner-drawn button adds callbacks for painting
 * and clicks on top of it. Window fitting and dialog units are plain arithmetic, checked against
 * tables. The last tests load templates by number and build one into real widgets: the template's
 * font gives the base units, and these turn each control's rectangle into pixels.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/DialogTemplate.h"
#include "platform/OwnerDrawButton.h"
#include "platform/Resources.h"
#include "platform/SurfaceWidget.h"
#include "platform/WindowFit.h"

namespace brivo {
namespace {

// Differs from every colour the edges use, so a pixel of this colour can only come from the client
// area.
constexpr ColorRef kPaint = Rgb(20, 200, 90);

// Fills its client area with `color`, or a one-pixel checkerboard of it and
// white, and counts its redraws.
class Swatch : public SurfaceWidget {
 public:
  using SurfaceWidget::SurfaceWidget;
  ColorRef color = kPaint;
  bool checker = false;
  int paints = 0;

 protected:
  void OnPaint(DrawContext& dc, const Rect& client) override {
    // Counting here tells a real redraw apart from the retained pixels merely being shown again.
    ++paints;
    for (int y = client.top; y < client.bottom; ++y)
      for (int x = client.left; x < client.right; ++x)
        dc.SetPixel({x, y}, checker && (x + y) % 2 ? kWhite : color);
  }
};

ColorRef At(const QImage& image, int x, int y) {
  // Brings Qt's pixel value into the same form as Surface::PixelAt returns, so that the two can be
  // compared directly.
  return FromPixel(image.pixel(x, y));
}

TEST(SurfaceWidget, PaintsTheEdgeAndEveryClientPixelAndShowsThemAsTheyAre) {
  Swatch w;
  w.SetEdge(SurfaceWidget::Edge::Sunken);
  w.resize(14, 12);
  w.show();
  // grab() renders the widget at once, without waiting for the event loop, so the retained surface
  // is looked at only after it.
  const QImage shown = w.grab().toImage();
  ASSERT_NE(w.Retained(), nullptr);
  // The sunken edge takes two pixels on each side: 14 by 12 leaves a client area of 10 by 8.
  EXPECT_EQ(w.ClientRect(), (Rect{2, 2, 12, 10}));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool client = w.ClientRect().Contains({x, y});
      // Checks both directions: each client pixel has the paint, and no edge pixel has it.
      EXPECT_EQ(client, At(shown, x, y) == kPaint) << x << "," << y;
      EXPECT_EQ(At(shown, x, y), w.Retained()->PixelAt(x, y)) << x << "," << y;
    }
  }
  // A sunken edge: dark above and left, light below and right.
  EXPECT_EQ(At(shown, 0, 0), kGrey);
  // Column 1 is the inner line of the left edge. Column 13 below is the outer line on the right,
  // and row 10 the inner line at the bottom.
  EXPECT_EQ(At(shown, 1, 5), kBlack);
  EXPECT_EQ(At(shown, 13, 5), kWhite);
  EXPECT_EQ(At(shown, 5, 10), kLightGrey);

  w.SetEdge(SurfaceWidget::Edge::Border);
  const QImage bordered = w.grab().toImage();
  // The plain border takes only one pixel on each side, so the client area grows when the edge
  // changes.
  EXPECT_EQ(w.ClientRect(), (Rect{1, 1, 13, 11}));
  EXPECT_EQ(At(bordered, 0, 0), kBlack);
  EXPECT_EQ(At(bordered, 13, 11), kBlack);
  EXPECT_EQ(At(bordered, 1, 1), kPaint);
  EXPECT_EQ(At(bordered, 12, 10), kPaint);
}

TEST(SurfaceWidget, DrawNowShowsAtOnceAndOnlyAnInvalidationRedraws) {
  Swatch w;
  w.resize(10, 10);
  w.show();
  // Lets the paint that show() asked for happen first; left pending, it could raise the count
  // after it was noted.
  QCoreApplication::processEvents();
  const int paintsBefore = w.paints;
  ASSERT_GE(paintsBefore, 1);
  w.DrawNow([](DrawContext& dc, const Rect& client) {
    dc.SelectPen({PenStyle::Null, 1, kBlack});
    dc.SelectFill(Fill::SolidColor(Rgb(1, 2, 3)));
    // The null pen draws no outline, and the extra pixel at the right and bottom makes up for the
    // edges the rectangle leaves out, so the fill reaches (9, 9).
    dc.Rectangle({client.left, client.top, client.right + 1, client.bottom + 1});
  });
  EXPECT_EQ(w.Retained()->PixelAt(9, 9), Rgb(1, 2, 3));
  // Exposed again: the retained pixels, not a redraw.
  EXPECT_EQ(At(w.grab().toImage(), 9, 9), Rgb(1, 2, 3));
  // DrawNow went straight to the retained surface: neither it nor the grab called OnPaint.
  EXPECT_EQ(w.paints, paintsBefore);

  w.Invalidate();
  // OnPaint fills the whole client area again, so what DrawNow left there is gone. Anything that
  // must last has to be drawn by OnPaint too.
  EXPECT_EQ(At(w.grab().toImage(), 9, 9), kPaint);
  EXPECT_EQ(w.paints, paintsBefore + 1);
  // A new size is a redraw at the new size.
  w.resize(20, 6);
  const QImage wide = w.grab().toImage();
  EXPECT_EQ(wide.size(), QSize(20, 6));
  EXPECT_EQ(At(wide, 19, 5), kPaint);
  EXPECT_EQ(w.Retained()->Width(), 20);
}

TEST(SurfaceWidget, AtDoubleDensityEveryPixelBecomesAnUnblendedBlock) {
  Swatch w;
  w.checker = true;
  w.resize(8, 6);
  QImage dense(16, 12, QImage::Format_RGB32);
  // At a ratio of 2 the 16 by 12 image stands for 8 by 6 widget pixels, exactly the widget's size.
  dense.setDevicePixelRatio(2.0);
  // Black is neither of the checkerboard's colours, so a pixel left unpainted fails the test.
  dense.fill(Qt::black);
  w.render(&dense);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Halving the coordinates finds the widget pixel behind a dense one: (2, 0), (3, 0), (2, 1)
      // and (3, 1) all belong to (1, 0), which is white. Smooth scaling would give mixed colours
      // between the blocks.
      const ColorRef want = (x / 2 + y / 2) % 2 ? kWhite : kPaint;
      ASSERT_EQ(At(dense, x, y), want) << x << "," << y;
    }
  }
}

TEST(OwnerDrawButton, ItsOwnerPaintsTheItemAndAClickEndsOverTheButton) {
  OwnerDrawButton b(1012);
  b.SetEdge(SurfaceWidget::Edge::Sunken);
  b.resize(12, 13);
  std::vector<Rect> items;
  std::vector<int> clicks;
  b.onDrawItem = [&](int id, DrawContext& dc, const Rect& item) {
    EXPECT_EQ(id, 1012);
    items.push_back(item);
    dc.SetPixel({item.left, item.top}, kPaint);
  };
  b.onClicked = [&](int id) { clicks.push_back(id); };
  b.show();
  const QImage shown = b.grab().toImage();
  ASSERT_FALSE(items.empty());
  // The item is the client area inside the sunken edge: 12 by 13 less two pixels on each side. The
  // last entry is taken because the button may have been painted more than once.
  EXPECT_EQ(items.back(), (Rect{2, 2, 10, 11}));
  EXPECT_EQ(At(shown, 2, 2), kPaint);

  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, (std::vector<int>{1012}));
  // Pressed, then released away from the button: no click.
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  // x = 30 lies outside the 12 pixels of the button's width.
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(30, 5));
  // A release without its press, and another button: no click either.
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  // onRightClicked isn't set yet, and the right button must not fall back to onClicked.
  QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, (std::vector<int>{1012}));
  QTest::keyClick(&b, Qt::Key_Space);
  EXPECT_EQ(clicks, (std::vector<int>{1012, 1012}));
  QTest::keyClick(&b, Qt::Key_Return);
  QTest::keyClick(&b, Qt::Key_Enter);
  // One click by mouse, then one each for Space, Return and Enter.
  EXPECT_EQ(clicks, (std::vector<int>(4, 1012)));

  // A double-click: the first press and release click, the second press
  // reports the double-click, and its release is no click of its own.
  std::vector<int> doubleClicks;
  b.onDoubleClicked = [&](int id) { doubleClicks.push_back(id); };
  clicks.clear();
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, (std::vector<int>{1012}));
  EXPECT_EQ(doubleClicks, (std::vector<int>{1012}));

  // The right button clicks on its own, as the left one does, once asked.
  std::vector<int> rightClicks;
  b.onRightClicked = [&](int id) { rightClicks.push_back(id); };
  clicks.clear();
  QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mousePress(&b, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(30, 5));
  QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseClick(&b, Qt::MiddleButton, {}, QPoint(5, 5));
  // Only the first right click counts: the next press was released outside, the release after it
  // had no press of its own, and the last click was the middle button's.
  EXPECT_EQ(rightClicks, (std::vector<int>{1012}));
  EXPECT_TRUE(clicks.empty());
}

TEST(WindowFit, TheWantedSizeWhereItFitsElseTheRoomWithTheFrameKeptInside) {
  // `at` and `fitted` leave the frame out; `frame` is what the title bar and borders add around
  // them, and it too must stay inside `available`.
  struct Case {
    const char* name;
    QSize minimum;
    QMargins frame;
    QRect available;
    QPoint at;
    QRect fitted;
  };
  const QSize wanted(800, 600);
  const QMargins titled(4, 30, 4, 4);
  // At x = 400 the window would end at 400 + 800 + 4 = 1204, so it moves to 1024 - 4 - 800 = 220.
  // In 512 by 384 the frame leaves 504 by 350. In the last case the room is only 192 wide, but the
  // minimum of 300 wins: the window starts at 10 + 4 = 14 and runs out of the area on the right
  // and below.
  const Case cases[] = {
      {"fits where it is", {}, titled, {0, 0, 1024, 768}, {4, 30}, {4, 30, 800, 600}},
      {"fits, moved in from the right",
       {},
       titled,
       {0, 0, 1024, 768},
       {400, 30},
       {220, 30, 800, 600}},
      {"below a panel", {}, titled, {0, 40, 1024, 728}, {4, 30}, {4, 70, 800, 600}},
      {"narrow and low", {}, titled, {0, 0, 512, 384}, {4, 30}, {4, 30, 504, 350}},
      {"a frame nothing told of", {}, {}, {0, 0, 682, 512}, {0, 0}, {0, 0, 682, 512}},
      {"never below its minimum",
       {300, 400},
       titled,
       {10, 0, 200, 300},
       {50, 50},
       {14, 30, 300, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitWindow(wanted, c.minimum, c.frame, c.available, c.at), c.fitted) << c.name;
  }
}

// The focus mark is shown over the client area's rim and never drawn into
// the surface: without the focus the widget shows exactly its surface.
TEST(SurfaceWidget, TheFocusMarkIsShownOverTheSurfaceAndGoesWithTheFocus) {
  QWidget window;
  Swatch w(&window);
  w.SetEdge(SurfaceWidget::Edge::Sunken);
  w.setFocusPolicy(Qt::TabFocus);
  w.resize(14, 12);
  window.show();
  window.activateWindow();
  // Qt gives the keyboard focus only within an active window, so without this wait setFocus()
  // might not show a mark.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Activating the window may already have handed the focus to the swatch; the plain picture needs
  // it gone.
  w.clearFocus();
  const QImage plain = w.grab().toImage();
  w.setFocus();
  const QImage marked = w.grab().toImage();
  w.clearFocus();
  const QImage after = w.grab().toImage();
  const Surface& surface = *w.Retained();
  int black = 0;
  int white = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 14; ++x) {
      ASSERT_EQ(At(plain, x, y), surface.PixelAt(x, y)) << x << "," << y;
      ASSERT_EQ(At(after, x, y), surface.PixelAt(x, y)) << x << "," << y;
      const bool rim =
          x >= 2 && y >= 2 && x < 12 && y < 10 && (x == 2 || y == 2 || x == 11 || y == 9);
      if (!rim) {
        ASSERT_EQ(At(marked, x, y), surface.PixelAt(x, y)) << x << "," << y;
        continue;
      }
      // Each comparison adds 0 or 1, so the two sums count the rim's pixels by colour.
      black += At(marked, x, y) == kBlack;
      white += At(marked, x, y) == kWhite;
    }
  }
  // Black and white by turns round the rim inside the bevel.
  EXPECT_EQ(black + white, 2 * (10 + 8) - 4);
  EXPECT_EQ(black, white);
  EXPECT_EQ(surface.PixelAt(2, 2), kPaint) << "the surface holds no mark";
}

TEST(DialogUnits, ConvertThroughTheFontsBaseUnitsRounded) {
  const DialogUnits u(6, 13);
  struct Case {
    Rect units;
    QRect pixels;
  };
  const Case cases[] = {
      // x * 6 / 4 and y * 13 / 8, rounded; sizes from the rounded edges.
      {Rect::FromSize(32, 4, 8, 8), QRect(48, 7, 12, 13)},
      {Rect::FromSize(40, 12, 8, 8), QRect(60, 20, 12, 13)},
      {Rect::FromSize(0, 0, 120, 24), QRect(0, 0, 180, 39)},
      {Rect::FromSize(1, 1, 1, 1), QRect(2, 2, 1, 1)},
  };
  // Edges are rounded first and the size is their difference. For the second units row, top 12
  // gives 19.5, so 20, and bottom 20 gives 32.5, so 33: height 13. In the last case x runs from
  // 1.5, so 2, to 3: width 1, where rounding 1.5 by itself would give 2.
  for (const Case& c : cases) EXPECT_EQ(u.ToPixels(c.units), c.pixels);
  // A bare size is rounded directly: 158 * 13 / 8 = 256.75 becomes 257.
  EXPECT_EQ(u.ToPixels(Size{158, 158}), QSize(237, 257));
}

TEST(DialogUnits, FollowTheFontAndTheOldFacesBecomeAnInstalledOne) {
  DialogTemplate t;
  t.fontFace = QStringLiteral("MS Sans Serif");
  t.pointSize = 8;
  const QFont small = DialogFont(t);
  EXPECT_EQ(small.pointSize(), 8);
  // QFontInfo tells the face Qt really matched, which can differ from the one the font asks for.
  const QString family = QFontInfo(small).family();
  EXPECT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
  t.fontFace = QStringLiteral("System");
  EXPECT_EQ(QFontInfo(DialogFont(t)).family(), family);

  t.pointSize = 16;
  const DialogUnits big(DialogFont(t));
  const DialogUnits eight(small);
  // Only lower bounds, since the exact metrics depend on the fonts installed on the machine.
  EXPECT_GT(eight.BaseWidth(), 2);
  EXPECT_GT(eight.BaseHeight(), 6);
  EXPECT_GT(big.BaseWidth(), eight.BaseWidth());
  EXPECT_GT(big.BaseHeight(), eight.BaseHeight());
  EXPECT_EQ(eight.BaseHeight(), QFontMetrics(small).height());
}

TEST(DialogTemplate, TheProgramsTemplatesLoadWithTheirControls) {
  // An unknown number gives an empty optional, so callers must test the result before using it.
  EXPECT_FALSE(Resources::LoadDialog(99999).has_value());
  const auto bar = Resources::LoadDialog(132);
  ASSERT_TRUE(bar.has_value());
  EXPECT_EQ(bar->units, (Size{120, 24}));
  EXPECT_EQ(bar->fontFace, QStringLiteral("System"));
  // An assertion and not an expectation, because the lines below index up to 22.
  ASSERT_EQ(bar->controls.size(), 23u);
  EXPECT_EQ(bar->controls[0].id, 1000);
  EXPECT_EQ(bar->controls[19].units, Rect::FromSize(104, 12, 8, 8));
  EXPECT_EQ(bar->controls[20].id, 1021);
  EXPECT_EQ(bar->controls[21].units, Rect::FromSize(12, 11, 8, 8));
  EXPECT_EQ(bar->controls[22].kind, ControlKind::GroupBox);
  EXPECT_EQ(bar->controls[22].id, -1);
  for (int i = 0; i < 22; ++i) {
    EXPECT_EQ(bar->controls[i].kind, ControlKind::OwnerDrawButton);
    EXPECT_TRUE(bar->controls[i].clientEdge);
  }

  const auto more = Resources::LoadDialog(102);
  ASSERT_TRUE(more.has_value());
  EXPECT_EQ(more->caption, QStringLiteral("More Color"));
  EXPECT_EQ(more->units, (Size{158, 158}));
  // Ids belong to one template: 1000 is a picture here and an owner-drawn button in template 132.
  ASSERT_NE(more->Find(1000), nullptr);
  EXPECT_EQ(more->Find(1000)->kind, ControlKind::Picture);
  EXPECT_EQ(more->Find(1000)->bitmap, 129);
  EXPECT_EQ(more->Find(1)->kind, ControlKind::DefaultPushButton);
  EXPECT_EQ(more->Find(1032)->text, QStringLiteral("Green"));
  EXPECT_EQ(more->Find(1006)->units, Rect::FromSize(130, 74, 20, 12));
}

TEST(DialogTemplate, BuildPlacesControlsInPixelsWithTheFirstInFront) {
  DialogTemplate t;
  t.units = {100, 40};
  t.controls = {
      {ControlKind::OwnerDrawButton, 7, {}, Rect::FromSize(8, 8, 8, 8), true, 0},
      {ControlKind::OwnerDrawButton, 8, {}, Rect::FromSize(12, 11, 8, 8), true, 0},
      {ControlKind::DefaultPushButton, 1, QStringLiteral("OK"), Rect::FromSize(40, 20, 30, 14)},
      {ControlKind::GroupBox, -1, {}, Rect::FromSize(2, 0, 24, 20)},
  };
  QWidget dialog;
  std::vector<int> made;
  // The callback may supply the widget for a control; where it answers null, BuildDialog makes a
  // standard one, as the push button below shows.
  const DialogControls built = BuildDialog(&dialog, t, [&](const DialogControl& c) -> QWidget* {
    made.push_back(c.id);
    if (c.kind != ControlKind::OwnerDrawButton) return nullptr;
    // The dialog is the parent and deletes the swatch with itself.
    auto* s = new Swatch(&dialog);
    s->SetEdge(c.clientEdge ? SurfaceWidget::Edge::Sunken : SurfaceWidget::Edge::None);
    return s;
  });
  EXPECT_EQ(made, (std::vector<int>{7, 8, 1, -1})) << "asked for every control";
  ASSERT_EQ(built.items.size(), 4u);
  // The dialog must carry the template's font, because the pixel positions are worked out from
  // that font's base units.
  EXPECT_EQ(dialog.font(), DialogFont(t));
  for (const auto& [control, widget] : built.items)
    EXPECT_EQ(widget->geometry(), built.units.ToPixels(control.units)) << control.id;
  EXPECT_EQ(built.size, built.units.ToPixels(t.units));
  auto* ok = qobject_cast<QPushButton*>(built.Find(1));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));

  // Where the two squares overlap, the first is in front; the frame lets
  // presses through.
  const QRect second = built.Find(8)->geometry();
  const QPoint overlap = second.topLeft() + QPoint(1, 1);
  ASSERT_TRUE(built.Find(7)->geometry().contains(overlap));
  // Qt stacks later siblings above earlier ones, and the controls are asked for in template order,
  // so BuildDialog has to turn the stacking round for the first to be in front.
  EXPECT_EQ(dialog.childAt(overlap), built.Find(7));
  // The last pixel of the second square lies beyond the first one, so here the second is hit.
  EXPECT_EQ(dialog.childAt(second.bottomRight()), built.Find(8));
  // The group box spans 2 to 26 by 0 to 20 units and so covers both squares. childAt() skips
  // widgets with this attribute, as mouse presses do.
  EXPECT_TRUE(built.Find(-1)->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace brivo
