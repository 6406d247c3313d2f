// The second colour: chosen with the right button on the palette, shown
// behind the indicator, drawn with by a right-button drag of every drawing
// tool, filled with and picked into by the right button.
#include <QTest>
#include <set>
#include <vector>

#include "AppFixture.h"
#include "colors/CPaletteBar.h"
#include "colors/PaletteColors.h"
#include "platform/OwnerDrawButton.h"

namespace brivo::testing {
namespace {

// The three colours differ from one another and from white, so the set Drawn() returns tells which
// of them a tool put down.
constexpr ColorRef kBase = Rgb(20, 120, 220);
constexpr ColorRef kFirst = Rgb(200, 30, 40);
constexpr ColorRef kSecond = Rgb(10, 200, 30);

class SecondColour : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo();
    // Every test starts from this plain 80 x 80 picture; Drawn() relies on it, since it counts as
    // drawn whatever is not kBase.
    FillPicture(kBase, 80, 80);
    Settings().m_crColor = kFirst;
    Settings().m_crSecondColor = kSecond;
    view->SeedRandom(7);
  }

  // The colours of the picture other than the base.
  std::set<ColorRef> Drawn() const {
    // Colours are compared exactly, so a blend of the tool's colour with the base would be an
    // entry of its own. Comparing with a set of one colour therefore fails on a mixed edge, and
    // also when nothing was drawn.
    std::set<ColorRef> colours;
    const DibStore& pic = *view->ImageSurface();
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        if (pic.PixelAt(x, y) != kBase) colours.insert(pic.PixelAt(x, y));
    return colours;
  }
  std::vector<std::uint8_t> PictureBytes() const {
    const DibStore& pic = *view->ImageSurface();
    // The bytes are copied out, so a result taken before a stroke stays as it was while the
    // picture changes.
    return {pic.Bits(), pic.Bits() + pic.BitsSize()};
  }
  // The points are in viewport coordinates, so a caller at another zoom scales them first. The
  // stop halfway gives the tool a move before the one that reaches the end.
  void Drag(Qt::MouseButton button, QPoint from, QPoint to) {
    QTest::mousePress(view->viewport(), button, {}, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), button, {}, to);
  }
  CPaletteBar& Bar() { return *frame->PaletteBar(); }
  // A mouse event with the buttons given, past QTest's own record of them.
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // `button` is the one that changed and `buttons` those held after the event: a press lists its
    // own button in both, a release no longer has it in `buttons`, and a move passes NoButton for
    // the first.
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
};

TEST_F(SecondColour, ARightDragOfEachDrawingToolDrawsTheSecondColourAndTheLeftTheFirst) {
  for (int tool : {ID_TOOL_PENCIL, ID_TOOL_BRUSH, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT,
                   ID_TOOL_ELLIPSE, ID_TOOL_AIRBRUSH}) {
    for (unsigned zoom : {1u, 2u}) {
      SCOPED_TRACE(::testing::Message() << "tool " << tool << ", zoom " << zoom);
      // The left stroke that ends each round is not undone, so the next round needs a fresh
      // picture.
      FillPicture(kBase, 80, 80);
      SetZoom(zoom);
      frame->SelectTool(tool);
      const auto before = PictureBytes();
      const int z = static_cast<int>(zoom);
      // Scaling by the zoom keeps the stroke on the same picture pixels: at zoom 2 the drag runs
      // from (40, 40) to (100, 90) in the window, still (20, 20) to (50, 45) in the picture.
      Drag(Qt::RightButton, QPoint(20, 20) * z, QPoint(50, 45) * z);
      EXPECT_FALSE(view->m_bButtonDown);
      EXPECT_EQ(Drawn(), std::set<ColorRef>{kSecond});
      EXPECT_FALSE(WindowAgainstPicture());
      ASSERT_TRUE(view->CanUndo());
      // One undo has to take back the whole drag; a stroke kept as several steps would leave some
      // of it in the bytes compared next.
      view->OnEditUndo();
      EXPECT_EQ(PictureBytes(), before) << "undo gives the picture back";
      EXPECT_FALSE(frame->IsModified());

      Drag(Qt::LeftButton, QPoint(20, 20) * z, QPoint(50, 45) * z);
      EXPECT_EQ(Drawn(), std::set<ColorRef>{kFirst});
    }
  }
}

TEST_F(SecondColour, TheEraserWhitensForBothButtons) {
  frame->SelectTool(ID_TOOL_ERASER);
  for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
    FillPicture(kBase, 80, 80);
    const auto before = PictureBytes();
    Drag(button, {10, 10}, {40, 30});
    // White is neither of the two chosen colours, so this fails if the eraser draws with one of
    // them.
    EXPECT_EQ(Drawn(), std::set<ColorRef>{kWhite}) << button;
    view->OnEditUndo();
    EXPECT_EQ(PictureBytes(), before);
  }
}

TEST_F(SecondColour, TheFillFillsWithTheSecondColourOnARightClick) {
  frame->SelectTool(ID_TOOL_FILL);
  const auto before = PictureBytes();
  Press(30, 30, Qt::RightButton);
  Release(30, 30, Qt::RightButton);
  EXPECT_EQ(PictureInk(kSecond), Rect{}) << "the whole picture";
  EXPECT_FALSE(WindowAgainstPicture());
  view->OnEditUndo();
  EXPECT_EQ(PictureBytes(), before);
  Press(30, 30);
  Release(30, 30);
  EXPECT_EQ(PictureInk(kFirst), Rect{});
}

TEST_F(SecondColour, ThePickersRightClickTakesTheColourIntoTheSecondColour) {
  // Columns 0 to 39 hold one colour and 40 to 79 another, so the clicks at x = 10 and x = 60 must
  // pick different ones.
  ImportPicture(80, 80, [](int x, int) { return x < 40 ? Rgb(1, 2, 3) : PaletteColors[12]; });
  // Choosing the line first gives the picker a known tool to go back to, checked below. As a pick
  // leaves the picker, it is selected again before the left click.
  frame->SelectTool(ID_TOOL_LINE);
  frame->SelectTool(ID_TOOL_PICKER);
  Press(10, 10, Qt::RightButton);
  Release(10, 10, Qt::RightButton);
  EXPECT_EQ(Settings().m_crSecondColor, Rgb(1, 2, 3));
  EXPECT_EQ(Settings().m_crColor, kFirst) << "the drawing colour stays";
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kBlack) << "and so does the custom colour";
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE) << "the tool comes back";
  const OwnerDrawButton* swatch = Bar().Button(IDC_BACK_SWATCH);
  EXPECT_TRUE(Ink(*swatch->Retained(), swatch->ClientRect(), Rgb(1, 2, 3)).IsEmpty());
  EXPECT_FALSE(frame->IsModified()) << "no edit";

  frame->SelectTool(ID_TOOL_PICKER);
  Press(60, 10);
  Release(60, 10);
  EXPECT_EQ(Settings().m_crColor, PaletteColors[12]);
  EXPECT_EQ(Settings().m_crSecondColor, Rgb(1, 2, 3));
}

TEST_F(SecondColour, ARightClickOnASquareSetsItAndTheIndicatorShowsBothColours) {
  // This reads a newly made DrawingSettings because SetUp has already overwritten the second
  // colour in the fixture's own.
  EXPECT_EQ(DrawingSettings{}.m_crSecondColor, kWhite);
  // With slot 12 chosen first, a right click on slot 4 that also moved the first colour or the
  // selected slot would be seen.
  Bar().SelectSlot(ID_COLOR_FIRST + 12);
  OwnerDrawButton* square = Bar().Button(ID_COLOR_FIRST + 4);
  QTest::mouseClick(square, Qt::RightButton, {}, QPoint(4, 4));
  EXPECT_EQ(Settings().m_crSecondColor, PaletteColors[4]);
  EXPECT_EQ(Settings().m_crColor, PaletteColors[12]) << "the first colour stays";
  EXPECT_EQ(Bar().m_nSelectedSlot, 12);

  QCoreApplication::processEvents();
  const QImage shown = Bar().grab().toImage();
  const OwnerDrawButton* front = Bar().Button(IDC_CURRENT_COLOR);
  const OwnerDrawButton* back = Bar().Button(IDC_BACK_SWATCH);
  auto colourAt = [&](const OwnerDrawButton* b, int x, int y) {
    // Adding pos() takes the button's parent to share the bar's origin, and the grabbed image to
    // have one pixel for each widget unit.
    return FromPixel(shown.pixel(b->pos() + QPoint(x, y)));
  };
  // The first colour over the whole indicator, in front.
  const Rect f = front->ClientRect();
  for (int y = f.top; y < f.bottom; ++y)
    for (int x = f.left; x < f.right; ++x) ASSERT_EQ(colourAt(front, x, y), PaletteColors[12]);
  // The second behind it, offset to the lower right, where it shows.
  const Rect b = back->ClientRect();
  EXPECT_GT(back->x(), front->x());
  EXPECT_GT(back->y(), front->y());
  int second = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) {
      // Where the two swatches overlap the front one is seen, so only the uncovered part of the
      // back one is compared.
      if (front->geometry().contains(back->pos() + QPoint(x, y))) continue;
      ASSERT_EQ(colourAt(back, x, y), PaletteColors[4]);
      ++second;
    }
  // Without this count the loop would also pass if the front swatch hid the back one entirely and
  // every pixel was skipped.
  EXPECT_GT(second, 8);

  // A left click chooses the first colour only.
  QTest::mouseClick(Bar().Button(ID_COLOR_FIRST + 7), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(Settings().m_crColor, PaletteColors[7]);
  EXPECT_EQ(Settings().m_crSecondColor, PaletteColors[4]);
}

// The right button keeps the protocol's rules: a press joining the held
// button does nothing, a press after a release that went elsewhere ends
// that stroke first; the selection and the magnifier take no right press.
TEST_F(SecondColour, TheRightButtonFollowsTheProtocol) {
  frame->SelectTool(ID_TOOL_PENCIL);
  Press(10, 10);
  QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_EQ(view->GestureButton(), Qt::LeftButton);
  // Letting go of the button that joined must not end the stroke either; only the left release
  // further down does.
  QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_TRUE(view->m_bButtonDown) << "the left stroke goes on";
  Move(30, 10);
  Release(30, 10);
  EXPECT_EQ(Drawn(), std::set<ColorRef>{kFirst});

  // The left release was lost: the right press ends that stroke first.
  Press(10, 40);
  // Only the right button is listed as held, which is how the view can tell that the left one was
  // let go unseen.
  Send(QEvent::MouseButtonPress, {10, 60}, Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(view->m_bButtonDown);
  EXPECT_EQ(view->GestureButton(), Qt::RightButton);
  Send(QEvent::MouseMove, {30, 60}, Qt::NoButton, Qt::RightButton);
  Send(QEvent::MouseButtonRelease, {30, 60}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(Drawn(), (std::set<ColorRef>{kFirst, kSecond}));
  // The interrupted stroke is ended, not thrown away: the pixel it was pressed on keeps the first
  // colour.
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 40), kFirst);
  // x = 20 lies between the press at 10 and the single move to 30, so it is coloured only if the
  // points are joined by a line.
  EXPECT_EQ(view->ImageSurface()->PixelAt(20, 60), kSecond);

  for (int tool : {ID_TOOL_SELECT, ID_TOOL_ZOOM}) {
    frame->SelectTool(tool);
    const auto before = PictureBytes();
    const unsigned zoom = Settings().m_nZoom;
    // A drag, not just a click, so that a selection rectangle or a zoom would have had the chance
    // to start.
    Drag(Qt::RightButton, {10, 10}, {40, 40});
    EXPECT_FALSE(view->m_bButtonDown);
    EXPECT_EQ(PictureBytes(), before);
    EXPECT_EQ(Settings().m_nZoom, zoom);
    EXPECT_EQ(view->m_pTracker, nullptr) << tool;
  }
}

}  // namespace
}  // namespace brivo::testing
