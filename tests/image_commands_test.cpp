// The Image menu on the program: each command on the whole picture or on
// the selection, at every depth, one edit that Undo and Redo take back
// exactly; the Scale dialog; the menu items and their keys.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "AppFixture.h"
#include "DepthPictures.h"
#include "canvas/CScaleDlg.h"
#include "canvas/ImageCommands.h"
#include "platform/MemoryCheck.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

int CommandOf(Turn turn) {
  switch (turn) {
    case Turn::kFlipHorizontal:
      return ids::ID_IMAGE_FLIP_HORIZONTAL;
    case Turn::kFlipVertical:
      return ids::ID_IMAGE_FLIP_VERTICAL;
    case Turn::kRotateRight:
      return ids::ID_IMAGE_ROTATE_RIGHT;
    case Turn::kRotateLeft:
      return ids::ID_IMAGE_ROTATE_LEFT;
    case Turn::kRotate180:
      return ids::ID_IMAGE_ROTATE_180;
  }
  // Reached only by a value outside the enumerators handled above.
  return 0;
}

// The inverse of each channel: Rgb(1, 2, 3) gives Rgb(254, 253, 252), and applying it twice gives
// the first colour back.
ColorRef Opposite(ColorRef c) {
  return Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c));
}

class ImageCommands : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(240, 268); }

  // The program shows a copy of `store` as a picture just opened.
  void Show(const DibStore& store) {
    QString why;
    ASSERT_TRUE(view->ImportImage(&store.Info(), store.Bits(), &why, store.Layout()))
        << why.toStdString();
  }
  // Asks the view at each call, so a test sees the surface the view holds after an edit, Undo or
  // Redo, not one it kept from earlier.
  const DibStore& Picture() const { return *view->ImageSurface(); }
  void Run(int id) { ASSERT_TRUE(frame->Router().Dispatch(id)) << id; }
  // A rubber band from picture pixel `from` to `to` at zoom 1.
  void Select(Point from, Point to) {
    // The band needs the selection tool active before the press. The end point is exclusive: a
    // drag from (10, 8) to (17, 13) selects 7 by 5 pixels.
    frame->SelectTool(ID_TOOL_SELECT);
    Press(from.x, from.y);
    Move((from.x + to.x) / 2, (from.y + to.y) / 2);
    Move(to.x, to.y);
    Release(to.x, to.y);
    ASSERT_EQ(view->SelectedPicture(), (Rect{from.x, from.y, to.x, to.y}));
  }
  // Undo gives back `before`, Redo `after`, byte for byte and size for size.
  void ExpectUndoAndRedoExact(const std::vector<std::uint8_t>& before,
                              const std::vector<std::uint8_t>& after, Size sizeBefore,
                              Size sizeAfter) {
    // The order matters: the command must be the latest edit, and the helper ends with it redone,
    // so callers go on from the picture after the command.
    Run(ids::ID_EDIT_UNDO);
    EXPECT_EQ(BytesOf(Picture()), before) << "undone";
    EXPECT_EQ((Size{Picture().Width(), Picture().Height()}), sizeBefore);
    EXPECT_FALSE(WorkAgainstPicture()) << "the canvas shows the picture undone";
    Run(ids::ID_EDIT_REDO);
    EXPECT_EQ(BytesOf(Picture()), after) << "redone";
    EXPECT_EQ((Size{Picture().Width(), Picture().Height()}), sizeAfter);
    EXPECT_FALSE(WorkAgainstPicture()) << "the canvas shows the picture redone";
  }
};

TEST_F(ImageCommands, TurnTheWholePictureAtEveryDepthAndRowOrderAsOneEdit) {
  for (const DepthCase& c : AllDepthCases()) {
    // Both sizes are oblong, so a quarter turn that forgot to swap the sides shows. Their odd
    // widths do not fill whole bytes at 1 or 4 bits a pixel, which tests the ends of the rows.
    for (const Size size : {Size{7, 5}, Size{13, 3}}) {
      auto original = ChancePicture(c, size.cx, size.cy, 11);
      for (const Turn turn : kTurns) {
        SCOPED_TRACE(c.Name() + ", " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
                     ", " + TurnEditName(turn).toStdString());
        Show(*original);
        // The bytes, the header with its colour table and the entry count are all copied before
        // the command runs, as Picture() refers to the live surface.
        const auto before = BytesOf(Picture());
        const BitmapInfo shown = Picture().Info();
        const int entries = Picture().ColorCount();
        Run(CommandOf(turn));
        const DibStore& turned = Picture();
        const bool quarter = turn == Turn::kRotateRight || turn == Turn::kRotateLeft;
        ASSERT_EQ(turned.Width(), quarter ? size.cy : size.cx);
        ASSERT_EQ(turned.Height(), quarter ? size.cx : size.cy);
        EXPECT_EQ(turned.ColorCount(), entries);
        EXPECT_EQ(std::memcmp(turned.Info().bmiColors, shown.bmiColors,
                              sizeof(RgbQuad) * static_cast<std::size_t>(turned.ColorCount())),
                  0)
            << "the table is kept";
        // Mismatches are counted and checked once, so a broken turn gives one failure instead of
        // one for each pixel.
        int wrong = 0;
        for (int y = 0; y < turned.Height(); ++y)
          for (int x = 0; x < turned.Width(); ++x) {
            const Point s = ReferenceSource(turn, size.cx, size.cy, x, y);
            // Stored values are compared, not colours: on an indexed picture, an index swapped for
            // another entry of the same colour would still be caught.
            wrong += turned.ValueAt(x, y) != original->ValueAt(s.x, s.y);
          }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(view->UndoName(), TurnEditName(turn));
        EXPECT_TRUE(frame->IsModified());
        ExpectUndoAndRedoExact(before, BytesOf(Picture()), size, {turned.Width(), turned.Height()});
      }
    }
  }
}

TEST_F(ImageCommands, InvertTheWholePictureAtEveryDepth) {
  for (const DepthCase& c : AllDepthCases()) {
    SCOPED_TRACE(c.Name());
    auto original = ChancePicture(c, 13, 3, 5);
    Show(*original);
    const auto before = BytesOf(Picture());
    Run(ids::ID_IMAGE_INVERT);
    int wrong = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 13; ++x)
        wrong += Picture().PixelAt(x, y) != Opposite(original->PixelAt(x, y));
    EXPECT_EQ(wrong, 0);
    // The pixels have just been found to show opposite colours, so with the indices unchanged the
    // inversion must lie in the colour table.
    if (c.bits <= 8) {
      EXPECT_EQ(BytesOf(Picture()), before) << "an indexed picture keeps its indices";
    }
    EXPECT_EQ(view->UndoName(), InvertEditName());
    ExpectUndoAndRedoExact(before, BytesOf(Picture()), {13, 3}, {13, 3});
  }
}

// On a selection: the block only, the rest of the picture untouched; a
// quarter turn of a 7 by 5 block turns it about its centre into 5 by 7,
// the place it left white, and the selection follows the block.
TEST_F(ImageCommands, TurnAndInvertTheSelectionAtEveryDepth) {
  // 7 by 5 pixels, with its centre at (13.5, 10.5).
  const Rect block{10, 8, 17, 13};
  for (const DepthCase& c : AllDepthCases()) {
    auto original = ChancePicture(c, 31, 23, 17);
    for (const Turn turn : kTurns) {
      SCOPED_TRACE(c.Name() + ", " + TurnEditName(turn).toStdString());
      Show(*original);
      Select({block.left, block.top}, {block.right, block.bottom});
      const auto before = BytesOf(Picture());
      Run(CommandOf(turn));
      const bool quarter = turn == Turn::kRotateRight || turn == Turn::kRotateLeft;
      // A quarter turn makes the block 5 wide and 7 high about the same centre: 13.5 - 2.5 = 11 to
      // 16 across, and 10.5 - 3.5 = 7 to 14 down. The other turns keep the rectangle.
      const Rect placed = quarter ? Rect{11, 7, 16, 14} : block;
      EXPECT_EQ(view->SelectedPicture(), placed);
      // The stored form of white at this depth, needed because the comparison below is of values
      // and not colours.
      const std::uint32_t white = Picture().ValueWritten(0, kWhite);
      int wrong = 0;
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 31; ++x) {
          std::uint32_t expected = original->ValueAt(x, y);
          // The new place is tested first because it overlaps the old one. After a quarter turn
          // (12, 9) lies in both and must show the turned block, while (10, 8) lies only in the
          // old place and must be white.
          if (placed.Contains({x, y})) {
            const Point s = ReferenceSource(turn, block.Width(), block.Height(), x - placed.left,
                                            y - placed.top);
            expected = original->ValueAt(block.left + s.x, block.top + s.y);
          } else if (block.Contains({x, y})) {
            expected = white;
          }
          wrong += Picture().ValueAt(x, y) != expected;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_FALSE(WorkAgainstPicture());
      const auto after = BytesOf(Picture());
      ExpectUndoAndRedoExact(before, after, {31, 23}, {31, 23});
      EXPECT_EQ(view->SelectedPicture(), placed) << "Redo gives the selection back";
      // The block lifted is the turned one: a move carries it.
      Run(ids::ID_EDIT_UNDO);
      // Undo restores the selection along with the pixels: after a quarter turn it goes from 5 by
      // 7 back to the 7 by 5 block.
      EXPECT_EQ(view->SelectedPicture(), block);
    }
    SCOPED_TRACE(c.Name() + ", invert");
    Show(*original);
    Select({block.left, block.top}, {block.right, block.bottom});
    const auto before = BytesOf(Picture());
    Run(ids::ID_IMAGE_INVERT);
    int wrong = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 31; ++x) {
        const ColorRef was = original->PixelAt(x, y);
        // Pixels outside the block must keep their colours. At the indexed depths, inverting the
        // table alone would therefore not do, as it would also recolour the rest of the picture.
        wrong += Picture().PixelAt(x, y) != (block.Contains({x, y}) ? Opposite(was) : was);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(view->SelectedPicture(), block);
    ExpectUndoAndRedoExact(before, BytesOf(Picture()), {31, 23}, {31, 23});
  }
}

TEST_F(ImageCommands, AQuarterTurnNearTheEdgeIsClippedToThePicture) {
  auto original = ChancePicture({24, false}, 20, 10, 2);
  Show(*original);
  Select({0, 4}, {12, 6});  // 12 x 2 turns into 2 x 12, centred at (6, 5)
  Run(ids::ID_IMAGE_ROTATE_LEFT);
  // Unclipped, the turned block would span 5 to 7 across and -1 to 11 down. The picture is 10
  // high, so one row is lost at the top and one at the bottom.
  EXPECT_EQ(view->SelectedPicture(), (Rect{5, 0, 7, 10}));
  EXPECT_FALSE(WorkAgainstPicture());
  // The first row of the turned block is the source's last column, whose
  // top lies outside: the block's row 1 shows at picture row 0.
  EXPECT_EQ(Picture().ValueAt(5, 0), original->ValueAt(10, 4));
}

// At zoom 2 the selection covers the picture pixels under its rectangle,
// and after the command it lies on their blocks again.
TEST_F(ImageCommands, TheSelectionAtAZoomIsItsPicturePixels) {
  auto original = ChancePicture({8, false}, 60, 40, 9);
  Show(*original);
  SetZoom(2);
  frame->SelectTool(ID_TOOL_SELECT);
  Press(20, 20);
  Move(30, 25);
  Move(41, 31);  // half a block past (20, 15): that pixel is covered
  Release(41, 31);
  // Halving the window points gives (10, 10) and (20.5, 15.5), and a pixel partly covered counts
  // in full, so the exclusive ends are 21 and 16.
  ASSERT_EQ(view->SelectedPicture(), (Rect{10, 10, 21, 16}));
  Run(ids::ID_IMAGE_ROTATE_180);
  EXPECT_EQ(view->SelectedPicture(), (Rect{10, 10, 21, 16}));
  // The tracker is in window pixels. It was dragged to (41, 31) and now ends at (42, 32), on the
  // edges of whole 2 by 2 blocks.
  EXPECT_EQ(view->m_pTracker->m_rect, (Rect{20, 20, 42, 32}));
  // A half turn brings the last pixel covered, (20, 15), to the first place.
  EXPECT_EQ(Picture().ValueAt(10, 10), original->ValueAt(20, 15));
  EXPECT_FALSE(WorkAgainstPicture());
  EXPECT_FALSE(WindowAgainstPicture());
}

// After a command on the selection, dragging it carries the changed block.
TEST_F(ImageCommands, AMoveAfterAFlipCarriesTheFlippedBlock) {
  auto original = ChancePicture({24, true}, 60, 40, 3);
  Show(*original);
  Select({10, 10}, {20, 15});
  Run(ids::ID_IMAGE_FLIP_HORIZONTAL);
  // A press inside the selection drags it. From (12, 12) to (32, 22) is a move by (20, 10), so the
  // block lands at (30, 20) to (40, 25).
  Press(12, 12);
  Move(22, 17);
  Move(32, 22);
  Release(32, 22);
  // Moved by (20, 10): the block's left column came from the source's right.
  EXPECT_EQ(Picture().ValueAt(30, 20), original->ValueAt(19, 10));
  EXPECT_EQ(Picture().ValueAt(39, 24), original->ValueAt(10, 14));
  // Undone twice, the block is the one before the flip again, and a move
  // carries that one.
  Run(ids::ID_EDIT_UNDO);
  // The first Undo took back the move, this one the flip; each is an edit of its own.
  Run(ids::ID_EDIT_UNDO);
  ASSERT_EQ(view->SelectedPicture(), (Rect{10, 10, 20, 15}));
  Press(12, 12);
  Move(22, 17);
  Move(32, 22);
  Release(32, 22);
  // The same drag as before, but now without the mirroring: the block's left column comes from its
  // own left column at 10, not from 19.
  EXPECT_EQ(Picture().ValueAt(30, 20), original->ValueAt(10, 10));
  EXPECT_EQ(Picture().ValueAt(39, 24), original->ValueAt(19, 14));
}

TEST_F(ImageCommands, ScaleTheWholePictureOrTheSelection) {
  for (const DepthCase& c : AllDepthCases()) {
    SCOPED_TRACE(c.Name());
    auto original = ChancePicture(c, 13, 7, 21);
    Show(*original);
    const auto before = BytesOf(Picture());
    QString why;
    ASSERT_TRUE(ScaleImage(*view, {20, 5}, ScaleFilter::kNearest, &why)) << why.toStdString();
    ASSERT_EQ(Picture().Width(), 20);
    ASSERT_EQ(Picture().Height(), 5);
    int wrong = 0;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 20; ++x) {
        // Each target pixel takes the source pixel under its centre. For x = 19 that is 19.5 * 13
        // / 20 = 12.675, so column 12, the last one. For y = 4 it is 4.5 * 7 / 5 = 6.3, so row 6.
        const int sx = static_cast<int>(std::floor((x + 0.5) * 13 / 20));
        const int sy = static_cast<int>(std::floor((y + 0.5) * 7 / 5));
        wrong += Picture().ValueAt(x, y) != original->ValueAt(sx, sy);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(view->UndoName(), ScaleEditName());
    ExpectUndoAndRedoExact(before, BytesOf(Picture()), {13, 7}, {20, 5});
  }
  // A selection scaled to twice its size grows from its top-left corner.
  auto pattern = ChancePicture({8, false}, 40, 30, 4);
  Show(*pattern);
  Select({5, 5}, {9, 8});
  const auto before = BytesOf(Picture());
  ASSERT_TRUE(ScaleImage(*view, {8, 6}, ScaleFilter::kNearest));
  EXPECT_EQ(view->SelectedPicture(), (Rect{5, 5, 13, 11}));
  // The 4 by 3 selection becomes 8 by 6, each source pixel filling 2 by 2. The far corner, x = 7
  // and y = 5, comes from offset (3, 2), the last pixel selected.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Picture().ValueAt(5 + x, 5 + y), pattern->ValueAt(5 + x / 2, 5 + y / 2));
  EXPECT_EQ(Picture().ValueAt(20, 20), pattern->ValueAt(20, 20));
  // Scaling a selection changes pixels inside the picture, so its own size is the same before and
  // after.
  ExpectUndoAndRedoExact(before, BytesOf(Picture()), {40, 30}, {40, 30});
}

TEST_F(ImageCommands, ScaleRefusesSizesBeyondTheLimitsAndChangesNothing) {
  auto original = ChancePicture({24, false}, 13, 7, 1);
  Show(*original);
  const auto before = BytesOf(Picture());
  // 5000 x 5000 fits the limits, not the memory there is.
  const ScopedAvailableMemory scarce(std::uint64_t{64} << 20);
  // One size for each kind of refusal: a side over the limit, too much memory, and an empty side.
  // At 24 bits, 5000 by 5000 needs 75,000,000 bytes, more than the 64 MiB said to be available.
  for (const Size size : {Size{kMaxPictureSide + 1, 10}, Size{5000, 5000}, Size{0, 4}}) {
    QString why;
    EXPECT_FALSE(ScaleImage(*view, size, ScaleFilter::kSmooth, &why));
    EXPECT_FALSE(why.isEmpty());
  }
  EXPECT_EQ(BytesOf(Picture()), before);
  // A refused scale must not leave an edit behind, or Undo would offer to take back nothing.
  EXPECT_FALSE(view->CanUndo());
}

TEST(ScaleDialog, KeepsProportionsInPixelsAndPercentUnlessUnticked) {
  // The dialog is never shown: the test sets its fields directly and reads the others back. The
  // picture is 200 by 100, so the proportion is 2 to 1.
  CScaleDlg dialog({200, 100});
  EXPECT_TRUE(dialog.KeepProportionsField()->isChecked()) << "on by default";
  EXPECT_EQ(dialog.TargetSize(), (Size{200, 100}));
  EXPECT_EQ(dialog.Filter(), ScaleFilter::kSmooth);
  dialog.WidthField()->setValue(100);
  EXPECT_EQ(dialog.HeightField()->value(), 50);
  // The link works both ways: a height of 75 makes the width 75 * 200 / 100 = 150.
  dialog.HeightField()->setValue(75);
  EXPECT_EQ(dialog.WidthField()->value(), 150);
  dialog.UnitField()->setCurrentIndex(1);  // percent
  // Changing the unit converts the numbers and keeps the target: 150 of 200 and 75 of 100 are both
  // 75 percent.
  EXPECT_EQ(dialog.WidthField()->value(), 75);
  EXPECT_EQ(dialog.HeightField()->value(), 75);
  EXPECT_EQ(dialog.TargetSize(), (Size{150, 75}));
  dialog.KeepProportionsField()->setChecked(false);
  dialog.HeightField()->setValue(10);
  EXPECT_EQ(dialog.WidthField()->value(), 75);
  // With the link off, only the height follows its field: 10 percent of 100 is 10, and the width
  // stays at 75 percent of 200.
  EXPECT_EQ(dialog.TargetSize(), (Size{150, 10}));
  dialog.UnitField()->setCurrentIndex(0);
  EXPECT_EQ(dialog.TargetSize(), (Size{150, 10}));
  dialog.NearestField()->setChecked(true);
  EXPECT_EQ(dialog.Filter(), ScaleFilter::kNearest);
}

TEST_F(ImageCommands, EveryItemIsInTheImageMenuWithItsKeyAndEnabled) {
  const struct {
    int id;
    Qt::Key key;
  } items[] = {{ids::ID_IMAGE_FLIP_HORIZONTAL, Qt::Key_H},
               {ids::ID_IMAGE_FLIP_VERTICAL, Qt::Key_V},
               {ids::ID_IMAGE_ROTATE_RIGHT, Qt::Key_R},
               {ids::ID_IMAGE_ROTATE_LEFT, Qt::Key_L},
               {ids::ID_IMAGE_ROTATE_180, Qt::Key_U},
               {ids::ID_IMAGE_INVERT, Qt::Key_I},
               {ids::ID_IMAGE_SCALE, Qt::Key_E}};
  for (const auto& item : items) {
    QAction* action = frame->Menus()->ActionFor(item.id);
    ASSERT_TRUE(action) << item.id;
    EXPECT_TRUE(frame->Router().IsEnabled(item.id));
    // The item's text ends with its key in portable form, such as Ctrl+Shift+H, so the key shown
    // in the menu is compared with the one expected.
    EXPECT_TRUE(action->text().endsWith(
        QKeySequence(Qt::CTRL | Qt::SHIFT | item.key).toString(QKeySequence::PortableText)))
        << action->text().toStdString();
  }
  // The keys reach the commands: Ctrl+Shift+H flips, Ctrl+Shift+R turns.
  auto original = ChancePicture({24, false}, 13, 7, 6);
  Show(*original);
  view->setFocus();
  QTest::keyClick(frame, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Picture().ValueAt(0, 0), original->ValueAt(12, 0));
  QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  // The second key turns the 13 by 7 picture the first one flipped, so the width is now the old
  // height.
  EXPECT_EQ(Picture().Width(), 7);
  EXPECT_EQ(view->UndoName(), TurnEditName(Turn::kRotateRight));
}

}  // namespace
}  // namespace brivo::testing
