// The text box while it is written: what a keystroke repaints, the view
// following the caret, and the colours a box opened by either button
// writes in.
#include <QApplication>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <map>
#include <string>
#include <vector>

#include "TextBoxFixture.h"
#include "colors/CPaletteBar.h"
#include "platform/OwnerDrawButton.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kPaper = Rgb(120, 160, 200);
constexpr ColorRef kRed = Rgb(220, 20, 20);
constexpr ColorRef kBlue = Rgb(20, 20, 220);

std::vector<std::uint8_t> Bytes(const DibStore& s) {
  return {s.Bits(), s.Bits() + s.BitsSize()};
}

// The rectangles painted in the widgets it watches, in the view's
// viewport's coordinates.
class PaintLog : public QObject {
 public:
  PaintLog(QWidget* viewport, std::initializer_list<QWidget*> watched) : viewport_(viewport) {
    for (QWidget* w : watched) w->installEventFilter(this);
  }
  std::vector<QRect> painted;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      auto* w = static_cast<QWidget*>(o);
      const QPoint offset = w == viewport_ ? QPoint() : w->mapTo(viewport_, QPoint());
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) {
        painted.push_back(r.translated(offset));
      }
    }
    return false;
  }

 private:
  QWidget* viewport_;
};

class TextBox : public TextBoxFixture {
 protected:
  void SetUp() override { StartOnPaper(kPaper, 300, 200); }

  // The caret in the viewport's coordinates.
  static QRect Caret(CTextBox* box) {
    return box->inputMethodQuery(Qt::ImCursorRectangle)
        .toRectF()
        .toAlignedRect()
        .translated(box->pos());
  }

  void Commit(CTextBox* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
  }
};

TEST_F(TextBox, AKeystrokeAtALinesEndRepaintsThatLineNotTheBoxsHeight) {
  for (unsigned zoom : {1u, 4u}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    FillPicture(kPaper, 300, 200);
    SetZoom(zoom);
    frame->SelectTool(ID_TOOL_TEXT);
    CTextBox* box = ClickAt({2, 2});
    ASSERT_NE(box, nullptr);
    // Five lines, the last the widest: each letter typed there widens the
    // box.
    Commit(box, QStringLiteral("The lazy dog\nThe lazy dog\nThe lazy dog\nThe lazy dog\n"
                               "The lazy dogs."));
    QTest::keyClick(box, Qt::Key_X);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    const QRect caret = Caret(box);
    ASSERT_TRUE(view->viewport()->rect().contains(caret));
    PaintLog log(view->viewport(), {view->viewport(), box});
    const int widthBefore = box->Box().Width();
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(box, Qt::Key_X);
      QCoreApplication::processEvents();
      QTest::keyClick(box, Qt::Key_Backspace);
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(box->Text().endsWith(QStringLiteral("dogs.")));
    EXPECT_EQ(box->Box().Width(), widthBefore);
    ASSERT_FALSE(log.painted.empty());
    // Only the caret's line, and the frame's edge a few pixels under it.
    for (const QRect& r : log.painted) {
      EXPECT_GE(r.top(), caret.top()) << r.y() << " " << r.height();
      EXPECT_LE(r.bottom(), caret.bottom() + CTextBox::kFrame) << r.y() << " " << r.height();
    }
  }
}

TEST_F(TextBox, TheCaretScrollsTheViewToStayInSight) {
  FillPicture(kPaper, 600, 300);
  SetZoom(4);
  frame->SelectTool(ID_TOOL_TEXT);
  CTextBox* box = ClickAt({10, 10});
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(view->m_ptScroll, (Point{0, 0}));
  const auto inSight = [&] {
    // The box stands where the view now shows its place.
    EXPECT_EQ(box->pos() + QPoint(CTextBox::kFrame, CTextBox::kFrame),
              box->BoxInWindow().topLeft());
    return view->viewport()->rect().contains(Caret(box));
  };
  // Typing past the right edge.
  for (int i = 0; i < 10; ++i) {
    QTest::keyClicks(box, QStringLiteral("word "));
    EXPECT_TRUE(inSight()) << "letter " << 5 * i;
  }
  EXPECT_GT(view->m_ptScroll.x, 200 * 4);
  EXPECT_EQ(view->m_ptScroll.y, 0);
  // Enter past the bottom.
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(inSight()) << "line " << i + 2;
  }
  EXPECT_GT(view->m_ptScroll.y, 100 * 4);
  // Back to the first line's start: the view follows it back.
  QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_TRUE(inSight());
  EXPECT_LE(view->m_ptScroll.x, 10 * 4);
  EXPECT_LE(view->m_ptScroll.y, 10 * 4);
  // What is put down is where it was typed.
  frame->SelectTool(ID_TOOL_BRUSH);
  const Rect ink = PictureInk(kPaper);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_GT(ink.right, 10 + 350);
}

// Left: the first colour on an opaque background of the second; right: the
// other way round. On a picture with a table both become table colours as
// the pencil's do.
TEST_F(TextBox, EachButtonWritesInItsColourOnTheOtherOneOpaqueOrNot) {
  const ColorRef table[] = {kBlack, kWhite, Rgb(255, 0, 0), Rgb(0, 0, 255), kPaper};
  for (int bits : {24, 8}) {
    for (bool opaque : {false, true}) {
      for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + (opaque ? "opaque, " : "transparent, ") +
                     (button == Qt::LeftButton ? "left" : "right"));
        if (bits == 24) {
          FillPicture(kPaper, 120, 80);
        } else {
          ASSERT_NO_FATAL_FAILURE(FillIndexedPicture(kPaper, 120, 80, bits, table, 5));
        }
        frame->SelectTool(ID_TOOL_TEXT);
        Settings().m_crColor = kRed;
        Settings().m_crSecondColor = kBlue;
        Settings().m_text.opaque = opaque;
        const DibStore& pic = *view->ImageSurface();
        const ColorRef first = pic.ColorWritten(0, 0, kRed);
        const ColorRef second = pic.ColorWritten(0, 0, kBlue);
        const ColorRef ink = button == Qt::LeftButton ? first : second;
        const ColorRef background = button == Qt::LeftButton ? second : first;
        const std::vector<std::uint8_t> before = Bytes(pic);
        CTextBox* box = ClickAt({10, 10}, button);
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, QStringLiteral("Hi"));
        const Rect area = box->Box();
        frame->SelectTool(ID_TOOL_BRUSH);
        std::map<ColorRef, int> seen;
        int outside = 0;
        for (int y = 0; y < pic.Height(); ++y)
          for (int x = 0; x < pic.Width(); ++x) {
            const ColorRef c = pic.PixelAt(x, y);
            ++seen[c];
            outside += !area.Contains({x, y}) && c != kPaper;
          }
        EXPECT_EQ(outside, 0);
        const auto count = [&seen](ColorRef c) { return seen.count(c) ? seen.at(c) : 0; };
        EXPECT_GT(count(ink), 10);
        EXPECT_EQ(pic.PixelAt(area.left, area.top), opaque ? background : kPaper);
        if (opaque) {
          EXPECT_EQ(count(kPaper), 120 * 80 - area.Width() * area.Height());
          EXPECT_GT(count(background), count(ink));
        } else {
          EXPECT_EQ(count(background), 0);
        }
        // Indexed: no smoothing, the two colours of the table only.
        if (bits == 8) {
          EXPECT_EQ(seen.size(), opaque ? 3u : 2u);
        }
        view->OnEditUndo();
        EXPECT_EQ(Bytes(pic), before);
      }
    }
  }
}

TEST_F(TextBox, ARightButtonDragOpensASizedBoxInTheSecondColour) {
  Settings().m_crColor = kRed;
  Settings().m_crSecondColor = kBlue;
  Press(20, 20, Qt::RightButton);
  Move(60, 60);
  Release(100, 70, Qt::RightButton);
  CTextBox* box = view->TextBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Box(), (Rect{20, 20, 101, 71}));
  QTest::keyClicks(box, QStringLiteral("Hi there"));
  frame->SelectTool(ID_TOOL_BRUSH);
  const DibStore& pic = *view->ImageSurface();
  int blue = 0;
  int red = 0;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      blue += pic.PixelAt(x, y) == kBlue;
      red += pic.PixelAt(x, y) == kRed;
    }
  EXPECT_GT(blue, 10);
  EXPECT_EQ(red, 0);
}

// The second colour chosen while a box is open: the box shows it at once,
// and what it shows is what it puts down.
TEST_F(TextBox, ASecondColourChosenWhileTypingShowsAtOnceAsItIsPutDown) {
  Settings().m_crColor = kBlack;
  Settings().m_text.opaque = true;
  CTextBox* box = ClickAt({6, 5});
  ASSERT_NE(box, nullptr);
  QTest::keyClicks(box, QStringLiteral("Wy"));
  QTest::mouseClick(frame->PaletteBar()->Button(ID_COLOR_FIRST + 4), Qt::RightButton, {},
                    QPoint(4, 4));
  ASSERT_EQ(view->TextBox(), box);
  ASSERT_EQ(Settings().m_crSecondColor, PaletteColors[4]);
  view->setFocus();
  const QRect area = box->BoxInWindow();
  const QImage shown =
      box->grab(area.translated(-box->pos())).toImage().convertToFormat(QImage::Format_RGB32);
  frame->SelectTool(ID_TOOL_BRUSH);
  const DibStore& pic = *view->ImageSurface();
  int differ = 0;
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      differ += shown.pixel(x, y) != ToPixel(pic.PixelAt(6 + x, 5 + y));
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(pic.PixelAt(6, 5), PaletteColors[4]);
}

// Below 100 % a click opens the box at the picture pixel under the pointer,
// its border drags it by what the pointer's way covers of the picture, and
// the box shows what the view will show once it is put down; what it puts
// down is what it puts down at 100 % at the same place.
TEST_F(TextBox, BelowFullSizeTheBoxStandsUnderThePointerAndShowsThePutDownPictureReduced) {
  const auto pattern = [](int x, int y) {
    return Rgb((x * 7 + y * 3) & 0xff, ((x * 5) ^ (y * 2)) & 0xff, 120 + (x + y) % 90);
  };
  const QString text = QStringLiteral("Wyvern");
  Settings().m_crColor = kBlack;
  Settings().m_text.size = 28;
  const QPoint click(31, 27);
  // At two thirds the view scrolls by two screen pixels.
  const Point scroll{6, 4};
  const QPoint drag(12, 6);
  for (const ZoomLevel z : {ZoomLevel{1, 2}, ZoomLevel{1, 4}, ZoomLevel{2, 3}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << z.num << "/" << z.den);
    ImportPicture(2400, 1600, pattern);
    SetZoomLevel(z);
    view->OnScrollBy(scroll.x, scroll.y);
    ASSERT_EQ(view->m_ptScroll, scroll);
    frame->SelectTool(ID_TOOL_TEXT);
    Press(click.x(), click.y());
    Release(click.x(), click.y());
    CTextBox* box = view->TextBox();
    ASSERT_NE(box, nullptr);
    const Point at{(click.x() + scroll.x) * z.den / z.num, (click.y() + scroll.y) * z.den / z.num};
    EXPECT_EQ((Point{box->Box().left, box->Box().top}), at);
    QTest::keyClicks(box, text);
    // The frame's top edge, between its corners, drags the box.
    const QRect frameRect = box->ShownInWindow().adjusted(-CTextBox::kFrame, -CTextBox::kFrame,
                                                          CTextBox::kFrame, CTextBox::kFrame);
    const QPoint grip = frameRect.topLeft() - box->pos() + QPoint(frameRect.width() / 2, 2);
    QTest::mousePress(box, Qt::LeftButton, {}, grip);
    QTest::mouseMove(box, grip + drag);
    QTest::mouseRelease(box, Qt::LeftButton, {}, grip + drag);
    const Point moved{at.x + drag.x() * z.den / z.num, at.y + drag.y() * z.den / z.num};
    ASSERT_EQ((Point{box->Box().left, box->Box().top}), moved);
    // Without the keyboard the box shows no caret.
    view->setFocus();
    const QRect area = box->BoxInWindow();
    EXPECT_EQ(area.topLeft(),
              QPoint(moved.x * z.num / z.den - scroll.x, moved.y * z.num / z.den - scroll.y));
    const QImage shown =
        box->grab(area.translated(-box->pos())).toImage().convertToFormat(QImage::Format_RGB32);
    frame->SelectTool(ID_TOOL_BRUSH);
    int differ = 0;
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x)
        differ += !Near(FromPixel(shown.pixel(x, y)),
                        ReducedColor(area.x() + x, area.y() + y, z, scroll));
    EXPECT_EQ(differ, 0);
    EXPECT_FALSE(WindowAgainstPicture());
    const std::vector<std::uint8_t> reduced = Bytes(*view->ImageSurface());

    // The same text put down at 100 % at the same place.
    ImportPicture(2400, 1600, pattern);
    SetZoom(1);
    frame->SelectTool(ID_TOOL_TEXT);
    ASSERT_NE(ClickAt(moved), nullptr);
    QTest::keyClicks(view->TextBox(), text);
    frame->SelectTool(ID_TOOL_BRUSH);
    const std::vector<std::uint8_t> full = Bytes(*view->ImageSurface());
    EXPECT_EQ(reduced, full);
    ImportPicture(2400, 1600, pattern);
    EXPECT_NE(Bytes(*view->ImageSurface()), full);
  }
}

}  // namespace
}  // namespace brivo::testing
