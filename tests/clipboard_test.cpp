// The selection's commands: Copy, Cut and Paste through the clipboard, the
// floating paste and how it ends, Select All, Delete, Crop to Selection,
// their enable states and the selection's size in the status bar.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <cctype>
#include <cstring>
#include <map>
#include <random>

#include "AppFixture.h"
#include "DepthPictures.h"
#include "PatternPictureFixture.h"
#include "platform/CommandButtons.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"
#include "settings/ToolRegistry.h"

namespace brivo::testing {
namespace {

// Colours no pattern pixel has (the pattern's blue stays below 128).
ColorRef PastedColor(int x, int y) {
  // Blue runs from 200 to 249, which keeps it clear of the pattern's range, while red follows the
  // column and green the row, so an image put down a pixel off is noticed. Pixel (12, 8) is (84,
  // 40, 220).
  return Rgb((x * 7) & 0xff, (y * 5) & 0xff, 200 + (x + y) % 50);
}

QImage MakeImage(int w, int h, const ColorAt& colorAt = PastedColor) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ColorRef c = colorAt(x, y);
      // Converted channel by channel, so the tests don't rely on ColorRef and QRgb packing their
      // bytes alike.
      image.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  return image;
}

// The alpha byte is dropped, so an image read back from the clipboard is compared by its red,
// green and blue alone.
ColorRef ColorOf(QRgb p) {
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

QClipboard* Clipboard() {
  return QGuiApplication::clipboard();
}

bool ImageOnClipboard() {
  const QMimeData* data = Clipboard()->mimeData();
  // The clipboard may have no data object, so the pointer is tested before it is asked for an
  // image.
  return data && data->hasImage();
}

// Starts each test with an empty clipboard, the pattern picture and the selection tool, so that a
// Drag marks a selection. The clipboard outlives a single test, which is why it is emptied at both
// ends.
class ClipboardCommands : public PatternPictureFixture {
 protected:
  void SetUp() override {
    // Emptied before the base fixture sets up, so an image from an earlier test can't affect the
    // first enable states.
    Clipboard()->clear();
    PatternPictureFixture::SetUp();
    frame->SelectTool(ID_TOOL_SELECT);
  }
  void TearDown() override { Clipboard()->clear(); }

  // As a menu item or a key runs it: false when it was disabled.
  bool Run(int id) {
    // Refreshes the enable states before dispatching, so the command is judged by the present
    // selection and clipboard. Enabled() below asks the router without this refresh.
    frame->Menus()->UpdateEnableStates();
    return frame->Router().Dispatch(id);
  }
  bool Enabled(int id) { return frame->Router().IsEnabled(id); }
  void Paste(const QImage& image) {
    Clipboard()->setImage(image);
    // A failed ASSERT leaves this helper but not the test that called it, so the checks after a
    // Paste still run.
    ASSERT_TRUE(Run(ids::ID_EDIT_PASTE));
  }
  // Every picture pixel of `area` holds the image's pixel there (the
  // image's top-left at `at`).
  void ExpectImageAt(const QImage& image, Point at, const Rect& area) {
    // `area` is in picture pixels and must stay inside the image once shifted by `at`: with `at`
    // (26, 20), picture pixel (27, 20) is held against image pixel (1, 0). The first mismatch ends
    // the comparison, so a misplaced image gives one message and not hundreds.
    const DibStore& pic = *view->ImageSurface();
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        ASSERT_EQ(pic.PixelAt(x, y), ColorOf(image.pixel(x - at.x, y - at.y))) << x << "," << y;
  }
  void ExpectWindowShowsPicture() {
    // The area compared is the zoomed picture moved by the scroll offset and cut to the window's
    // image. The strips of the tracker's border are passed along because the selection's frame
    // lies over the picture there. A returned value means a difference was found.
    EXPECT_FALSE(AgainstPicture(Window(),
                                Zoomed()
                                    .Offset(-view->m_ptScroll.x, -view->m_ptScroll.y)
                                    .Intersected(view->WindowImage()->Bounds()),
                                view->m_ptScroll, RectTracker::BorderStrips(view->TrackerBorder()))
                     .has_value());
  }
};

// Walks through no selection, a selection, a tool change, then an image and a text on the
// clipboard. Router and buttons are read directly, without Run's refresh, so they have to follow
// the changes by themselves.
TEST_F(ClipboardCommands, EnableStatesFollowTheSelectionAndTheClipboard) {
  const int onSelection[] = {ids::ID_EDIT_COPY, ids::ID_EDIT_CUT, ids::ID_EDIT_CLEAR,
                             ids::ID_EDIT_CROP};
  CommandButton* copyButton = frame->Buttons().ButtonFor(ids::ID_EDIT_COPY);
  CommandButton* pasteButton = frame->Buttons().ButtonFor(ids::ID_EDIT_PASTE);
  for (int id : onSelection) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(copyButton->isEnabled());
  EXPECT_FALSE(Run(ids::ID_EDIT_COPY));
  EXPECT_FALSE(ImageOnClipboard()) << "a disabled Copy puts nothing there";
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSelection), "");

  Drag({20, 25}, {60, 50});
  for (int id : onSelection) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(copyButton->isEnabled()) << "the bar follows at once";
  // The end point of a drag is exclusive: 60 - 20 gives 40 and 50 - 25 gives 25.
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSelection), QString::fromUtf8("40 × 25"));
  // Another tool: the selection is gone with its tracker.
  frame->SelectTool(ID_TOOL_PENCIL);
  for (int id : onSelection) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(copyButton->isEnabled());
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSelection), "");

  EXPECT_FALSE(Enabled(ids::ID_EDIT_PASTE));
  EXPECT_FALSE(pasteButton->isEnabled());
  // Nothing but the clipboard changes here, so Paste must be enabled by the clipboard's own
  // change.
  Clipboard()->setImage(MakeImage(3, 2));
  EXPECT_TRUE(Enabled(ids::ID_EDIT_PASTE));
  EXPECT_TRUE(pasteButton->isEnabled());
  Clipboard()->setText(QStringLiteral("words"));
  EXPECT_FALSE(Enabled(ids::ID_EDIT_PASTE)) << "text is no image";
  EXPECT_FALSE(pasteButton->isEnabled());
}

TEST_F(ClipboardCommands, TheKeysRunTheCommands) {
  struct KeyCase {
    QKeySequence keys;
    bool clipboardHasImage;  // afterwards
    Rect selection;          // afterwards, picture pixels
    bool pictureChanged;
  };
  const Rect all{0, 0, 120, 100};
  const Rect block{20, 25, 60, 50};
  // Copy leaves the selection in place, while Cut and Delete remove it together with its pixels.
  // Delete must also leave the clipboard empty, which tells it apart from Cut.
  const KeyCase cases[] = {
      {QKeySequence(QStringLiteral("Ctrl+A")), false, all, false},
      {QKeySequence(QStringLiteral("Ctrl+C")), true, block, false},
      {QKeySequence(QStringLiteral("Ctrl+Ins")), true, block, false},
      {QKeySequence(QStringLiteral("Ctrl+X")), true, {}, true},
      {QKeySequence(QStringLiteral("Shift+Del")), true, {}, true},
      {QKeySequence(QStringLiteral("Del")), false, {}, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys.toString().toStdString());
    // Cut and Delete change the picture, so each case begins with a new one, an empty clipboard
    // and the same selection.
    ImportPicture(120, 100, PatternColor);
    Clipboard()->clear();
    Drag({20, 25}, {60, 50});
    // Taken after the drag and before the key, so a difference found later comes from the command.
    const PictureModel before(*view->ImageSurface());
    QTest::keySequence(frame, c.keys);
    EXPECT_EQ(ImageOnClipboard(), c.clipboardHasImage);
    EXPECT_EQ(view->SelectedPicture(), c.selection);
    EXPECT_EQ(before.Differences(*view->ImageSurface()).IsEmpty(), !c.pictureChanged);
  }
  // Pasting from the keyboard, each of its keys.
  for (const char* keys : {"Ctrl+V", "Shift+Ins"}) {
    SCOPED_TRACE(keys);
    Clipboard()->setImage(MakeImage(5, 4));
    QTest::keySequence(frame, QKeySequence(QString::fromLatin1(keys)));
    EXPECT_TRUE(view->Floating());
    // Escape drops the image, so the second key starts with nothing floating and the picture keeps
    // its size for the crop below.
    QTest::keyClick(view->viewport(), Qt::Key_Escape);
    EXPECT_FALSE(view->Floating());
  }
  // Crop to Selection.
  Drag({20, 25}, {60, 50});
  QTest::keySequence(frame, QKeySequence(QStringLiteral("Ctrl+Shift+X")));
  EXPECT_EQ(view->m_sizePicture, (Size{40, 25}));
}

TEST_F(ClipboardCommands, CutCopiesThenWhitensAsOneEditThatUndoTakesBackExactly) {
  const PictureModel before(*view->ImageSurface());
  Drag({20, 25}, {61, 50});
  ASSERT_TRUE(Run(ids::ID_EDIT_CUT));
  const QImage copied = Clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(41, 25));
  // Clipboard pixel (0, 0) came from picture pixel (20, 25), hence the offsets.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 41; ++x)
      ASSERT_EQ(ColorOf(copied.pixel(x, y)), PatternColor(20 + x, 25 + y)) << x << "," << y;
  // The expected picture is the whole old one with the block filled, so a stray change outside the
  // block fails too.
  PictureModel cut = before;
  cut.Fill({20, 25, 61, 50}, kWhite);
  ExpectPicture(cut);
  EXPECT_TRUE(frame->IsModified());
  EXPECT_EQ(view->UndoName(), QStringLiteral("Cut"));
  ExpectWindowShowsPicture();
  view->OnEditUndo();
  ExpectPicture(before);
  // Undoing back to the state the picture started in also clears the modified mark.
  EXPECT_FALSE(frame->IsModified());
  ExpectWindowShowsPicture();
  view->OnEditRedo();
  ExpectPicture(cut);
  ExpectWindowShowsPicture();
}

TEST_F(ClipboardCommands, SelectAllThenDeleteWhitensThePictureAndUndoRedoStepThroughIt) {
  // Starts from another tool, so that Select All has to switch to the selection tool itself.
  frame->SelectTool(ID_TOOL_BRUSH);
  const PictureModel before(*view->ImageSurface());
  ASSERT_TRUE(Run(ids::ID_EDIT_SELECT_ALL));
  EXPECT_EQ(Settings().m_nTool, static_cast<unsigned>(ID_TOOL_SELECT));
  EXPECT_EQ(TrackerRect(), (Rect{0, 0, 120, 100}));
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSelection), QString::fromUtf8("120 × 100"));
  EXPECT_FALSE(frame->IsModified()) << "selecting changes nothing";
  ASSERT_TRUE(Run(ids::ID_EDIT_CLEAR));
  // An empty ink rectangle against white means that no pixel differs from white.
  EXPECT_EQ(PictureInk(kWhite), Rect{});
  EXPECT_EQ(view->UndoName(), QStringLiteral("Delete"));
  EXPECT_FALSE(Enabled(ids::ID_EDIT_CLEAR)) << "the selection went with its pixels";
  view->OnEditUndo();
  ExpectPicture(before);
  ExpectWindowShowsPicture();
  view->OnEditRedo();
  EXPECT_EQ(PictureInk(kWhite), Rect{});
  ExpectWindowShowsPicture();
}

TEST_F(ClipboardCommands, SelectAllThenDragMovesTheWholePicture) {
  const PictureModel before(*view->ImageSurface());
  ASSERT_TRUE(Run(ids::ID_EDIT_SELECT_ALL));
  // The whole picture is selected, so the press falls inside the selection and moves it instead of
  // starting a new one. The shift is (30 - 10, 15 - 10), that is (20, 5).
  Drag({10, 10}, {30, 15});
  PictureModel moved = before;
  moved.Move(before, {0, 0, 120, 100}, {20, 5});
  ExpectPicture(moved);
}

TEST_F(ClipboardCommands, PasteFloatsAtTheVisibleTopLeftUntilEnterPutsItDown) {
  struct PlaceCase {
    unsigned zoom;
    Point scroll;  // work pixels
    Point at;      // picture pixels
  };
  // The image lands on the first picture pixel that is wholly visible, so the scroll divided by
  // the zoom is rounded up. At zoom 2 a scroll of 51 gives 25.5 and so column 26; at zoom 4 a
  // scroll of 7 gives 1.75 and so row 2.
  for (const PlaceCase& c : {PlaceCase{1, {30, 20}, {30, 20}}, PlaceCase{2, {51, 40}, {26, 20}},
                             PlaceCase{4, {100, 7}, {25, 2}}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom);
    ImportPicture(400, 400, PatternColor);
    frame->SetModified(false);
    SetZoom(c.zoom);
    view->OnScrollBy(c.scroll.x, c.scroll.y);
    // The expected places hold only if the view took the scroll in full, so a clamped scroll stops
    // the test here.
    ASSERT_EQ(view->m_ptScroll, c.scroll);
    const PictureModel before(*view->ImageSurface());
    const QImage image = MakeImage(13, 9);
    Paste(image);
    EXPECT_TRUE(view->Floating());
    EXPECT_EQ(Settings().m_nTool, static_cast<unsigned>(ID_TOOL_SELECT));
    const int z = static_cast<int>(c.zoom);
    // The tracker is measured in zoomed pixels: at zoom 2 it starts at (52, 40) and is 26 by 18.
    EXPECT_EQ(TrackerRect(), Rect::FromSize(c.at.x * z, c.at.y * z, 13 * z, 9 * z));
    EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSelection), QString::fromUtf8("13 × 9"));
    ExpectPicture(before);
    EXPECT_FALSE(frame->IsModified()) << "floating, it is not in the picture yet";
    // The window shows it over the picture, at the window's top-left.
    const Surface& window = Window();
    // Where the image starts in the window. Rounding up leaves a gap below one zoomed pixel: at
    // zoom 2 it is 52 - 51 = 1 across and 40 - 40 = 0 down.
    const Point first{c.at.x * z - c.scroll.x, c.at.y * z - c.scroll.y};
    EXPECT_EQ(window.PixelAt(first.x, first.y), PastedColor(0, 0));
    EXPECT_EQ(window.PixelAt(first.x + 12 * z, first.y + 8 * z), PastedColor(12, 8));
    QTest::keyClick(view->viewport(), Qt::Key_Return);
    EXPECT_FALSE(view->Floating());
    ExpectImageAt(image, c.at, Rect::FromSize(c.at.x, c.at.y, 13, 9));
    // The model is filled pixel by pixel over the old picture, so the comparison also proves that
    // nothing around the image changed.
    PictureModel pasted = before;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x)
        pasted.Fill(Rect::FromSize(c.at.x + x, c.at.y + y, 1, 1), PastedColor(x, y));
    ExpectPicture(pasted);
    EXPECT_EQ(view->UndoName(), QStringLiteral("Paste"));
    EXPECT_TRUE(frame->IsModified());
    EXPECT_TRUE(Enabled(ids::ID_EDIT_COPY)) << "what was put down is the selection";
    view->OnEditUndo();
    ExpectPicture(before);
    EXPECT_FALSE(frame->IsModified());
  }
}

TEST_F(ClipboardCommands, AFloatingImageDraggedIsPutDownWhereItWasDropped) {
  const PictureModel before(*view->ImageSurface());
  const QImage image = MakeImage(30, 20);
  Paste(image);
  // The first drag moves the image by (20, 10). The second starts at (30, 20), inside its new
  // place, and adds (3, 4), which gives the (23, 14) expected below.
  Drag({5, 5}, {25, 15});
  Drag({30, 20}, {33, 24});
  EXPECT_TRUE(view->Floating());
  EXPECT_EQ(TrackerRect(), Rect::FromSize(23, 14, 30, 20));
  ExpectPicture(before);
  EXPECT_FALSE(view->CanUndo()) << "dragging it is no edit";
  // The place it left shows the picture again.
  EXPECT_EQ(Window().PixelAt(2, 2), PatternColor(2, 2));
  // Key_Enter is the keypad's key; the tests that send Key_Return cover the main one.
  QTest::keyClick(view->viewport(), Qt::Key_Enter);
  PictureModel pasted = before;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      pasted.Fill(Rect::FromSize(23 + x, 14 + y, 1, 1), PastedColor(x, y));
  ExpectPicture(pasted);
  ExpectWindowShowsPicture();
  view->OnEditUndo();
  ExpectPicture(before);
  // One undo empties the history, so neither drag added a step beside the paste.
  EXPECT_FALSE(view->CanUndo()) << "one edit";
}

TEST_F(ClipboardCommands, EscapeDropsTheFloatingImageLeavingThePictureAsItWas) {
  const PictureModel before(*view->ImageSurface());
  Paste(MakeImage(30, 20));
  Drag({5, 5}, {45, 35});
  QTest::keyClick(view->viewport(), Qt::Key_Escape);
  EXPECT_FALSE(view->Floating());
  ExpectPicture(before);
  EXPECT_FALSE(frame->IsModified());
  EXPECT_FALSE(view->CanUndo());
  EXPECT_FALSE(Enabled(ids::ID_EDIT_COPY));
  ExpectWindowShowsPicture();
  // Nothing is left to put down later.
  frame->SelectTool(ID_TOOL_PENCIL);
  ExpectPicture(before);
}

TEST_F(ClipboardCommands, AToolChangeAClickOutsideOrACommandPutsItDown) {
  const QImage image = MakeImage(20, 10);
  // Three ways to end the floating state without Enter. The click at (100, 90) falls outside the
  // 20 by 10 image, which floats at the picture's top-left.
  const std::function<void()> endings[] = {
      [this] { frame->SelectTool(ID_TOOL_PENCIL); },
      [this] {
        Press(100, 90);
        Release(100, 90);
      },
      [this] { ASSERT_TRUE(Run(ids::ID_EDIT_COPY)); },
  };
  for (const auto& end : endings) {
    ImportPicture(120, 100, PatternColor);
    // The first ending leaves the pencil current, so the selection tool is chosen again for the
    // next round.
    frame->SelectTool(ID_TOOL_SELECT);
    Paste(image);
    end();
    EXPECT_FALSE(view->Floating());
    ExpectImageAt(image, {0, 0}, {0, 0, 20, 10});
    // Checked with ASSERT because the next line dereferences it.
    ASSERT_TRUE(view->GetPicture().Edits().NextUndo());
    EXPECT_EQ(view->GetPicture().Edits().NextUndo()->name, QStringLiteral("Paste"));
  }
  // Copy after the paste copied what was put down.
  const QImage copied = Clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(20, 10));
  EXPECT_EQ(ColorOf(copied.pixel(19, 9)), PastedColor(19, 9));
}

TEST_F(ClipboardCommands, AnImageLargerThanThePictureEnlargesItOrIsClipped) {
  const PictureModel before(*view->ImageSurface());
  const QImage image = MakeImage(150, 40);
  // Yes: the picture grows with white to hold it, an edit of its own.
  prompts->enlargeAnswers = {true};
  Paste(image);
  ASSERT_EQ(prompts->enlargeQuestions.size(), 1u);
  // The question carries the image's size, not the size the picture will get. The picture then
  // takes the larger of each side: 150 across from the image, 100 down from itself.
  EXPECT_EQ(prompts->enlargeQuestions[0], (Size{150, 40}));
  EXPECT_EQ(view->m_sizePicture, (Size{150, 100}));
  QTest::keyClick(view->viewport(), Qt::Key_Return);
  ExpectImageAt(image, {0, 0}, {0, 0, 150, 40});
  const DibStore& grown = *view->ImageSurface();
  // Below the image's 40 rows the old columns must be unchanged and the 30 added ones, from column
  // 120, white.
  for (int y = 40; y < 100; ++y)
    for (int x = 0; x < 150; ++x)
      ASSERT_EQ(grown.PixelAt(x, y), x < 120 ? before.At(x, y) : kWhite) << x << "," << y;
  // Enlarging and pasting are two edits: the first undo takes back the pixels and keeps the new
  // size, the second restores the size.
  view->OnEditUndo();
  EXPECT_EQ(view->m_sizePicture, (Size{150, 100}));
  view->OnEditUndo();
  EXPECT_EQ(view->m_sizePicture, (Size{120, 100}));
  ExpectPicture(before);
  EXPECT_FALSE(frame->IsModified());

  // No: the size stays and what does not fit is left out.
  prompts->enlargeAnswers = {false};
  Paste(image);
  // The count includes the question from the first half of the test.
  EXPECT_EQ(prompts->enlargeQuestions.size(), 2u);
  EXPECT_EQ(view->m_sizePicture, (Size{120, 100}));
  // The tracker covers the part that fits: 120 of the image's 150 columns.
  EXPECT_EQ(TrackerRect(), (Rect{0, 0, 120, 40}));
  QTest::keyClick(view->viewport(), Qt::Key_Return);
  ExpectImageAt(image, {0, 0}, {0, 0, 120, 40});
  view->OnEditUndo();
  ExpectPicture(before);
}

// Repeats the selection tests for each pixel format in DepthCase, on a picture of varied pixels
// instead of the pattern. A failed ASSERT in SetUp keeps the test body from running on a picture
// that was not imported.
class SelectionAtEveryDepth : public ClipboardCommands,
                              public ::testing::WithParamInterface<DepthCase> {
 protected:
  void SetUp() override {
    ClipboardCommands::SetUp();
    auto store = ChancePicture(GetParam(), kW, kH, 23);
    ASSERT_TRUE(store);
    QString why;
    // The layout is passed along with the header and the bits, because the cases also differ in
    // row order.
    ASSERT_TRUE(view->ImportImage(&store->Info(), store->Bits(), &why, store->Layout()))
        << why.toStdString();
    // Read from the imported picture, so that the crop test can expect the same number of colour
    // table entries.
    entries_ = view->ImageSurface()->ColorCount();
    frame->SelectTool(ID_TOOL_SELECT);
  }
  // At 1 bit per pixel a row of 37 ends inside a byte, after 4 bytes and 5 bits.
  static constexpr int kW = 37;
  static constexpr int kH = 23;
  int entries_ = 0;
};

TEST_P(SelectionAtEveryDepth, CopyGivesTheShownColoursAndCropKeepsTheBits) {
  const DibStore& original = *view->ImageSurface();
  // The left edge, 3, is no byte boundary at 1 or 4 bits per pixel, so a crop has to shift the
  // bits and can't just copy bytes. The block is 27 by 15.
  const Rect block{3, 5, 30, 20};
  std::vector<std::uint32_t> values;
  std::vector<ColorRef> colours;
  for (int y = block.top; y < block.bottom; ++y)
    for (int x = block.left; x < block.right; ++x) {
      // Both forms are kept before any command runs: the copy is judged by the colours shown, the
      // crop by the stored values, which may differ between two pixels of the same colour.
      values.push_back(original.ValueAt(x, y));
      colours.push_back(original.PixelAt(x, y));
    }
  const BitmapInfo info = original.Info();
  Drag({block.left, block.top}, {block.right, block.bottom});
  ASSERT_EQ(view->SelectedPicture(), block);
  ASSERT_TRUE(Run(ids::ID_EDIT_COPY));
  const QImage copied = Clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(block.Width(), block.Height()));
  for (int y = 0; y < block.Height(); ++y)
    for (int x = 0; x < block.Width(); ++x)
      ASSERT_EQ(ColorOf(copied.pixel(x, y)), colours[y * block.Width() + x]) << x << "," << y;

  ASSERT_TRUE(Run(ids::ID_EDIT_CROP));
  // Used after the crop and again after the redo. It fetches the surface anew each time, since an
  // edit that changes the size may replace it.
  const auto expectCropped = [&] {
    const DibStore& cropped = *view->ImageSurface();
    ASSERT_EQ(cropped.Width(), block.Width());
    ASSERT_EQ(cropped.Height(), block.Height());
    EXPECT_EQ(cropped.BitCount(), GetParam().bits);
    EXPECT_EQ(cropped.Layout().topDown, GetParam().topDown);
    EXPECT_EQ(cropped.ColorCount(), entries_);
    // A colour table entry takes four bytes. With no entries the length is 0 and the comparison
    // holds.
    EXPECT_EQ(std::memcmp(cropped.Info().bmiColors, info.bmiColors, 4 * entries_), 0);
    for (int y = 0; y < block.Height(); ++y)
      for (int x = 0; x < block.Width(); ++x)
        ASSERT_EQ(cropped.ValueAt(x, y), values[y * block.Width() + x]) << x << "," << y;
  };
  expectCropped();
  EXPECT_EQ(view->UndoName(), QStringLiteral("Crop"));
  view->OnEditUndo();
  const DibStore& back = *view->ImageSurface();
  ASSERT_EQ(back.Width(), kW);
  for (int y = block.top; y < block.bottom; ++y)
    for (int x = block.left; x < block.right; ++x)
      ASSERT_EQ(back.ValueAt(x, y), values[(y - block.top) * block.Width() + x - block.left]);
  EXPECT_FALSE(frame->IsModified());
  view->OnEditRedo();
  expectCropped();
}

TEST_P(SelectionAtEveryDepth, PastedColoursMapAsDrawingMapsThem) {
  const QImage image = MakeImage(11, 7);
  const PictureModel before(*view->ImageSurface());
  // ValueWritten takes the old stored value as well as the new colour, so the values under the
  // image have to be saved before the paste overwrites them.
  std::vector<std::uint32_t> old;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 11; ++x) old.push_back(view->ImageSurface()->ValueAt(x, y));
  Paste(image);
  QTest::keyClick(view->viewport(), Qt::Key_Return);
  const DibStore& pic = *view->ImageSurface();
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 11; ++x) {
      // The expected value comes from the picture's own mapping, so a paste that chose another
      // palette entry or stored value than this mapping gives would fail.
      const std::uint32_t written = pic.ValueWritten(old[y * 11 + x], ColorOf(image.pixel(x, y)));
      ASSERT_EQ(pic.ValueAt(x, y), written) << x << "," << y;
    }
  ExpectWindowShowsPicture();
  view->OnEditUndo();
  ExpectPicture(before);
}

INSTANTIATE_TEST_SUITE_P(Depths, SelectionAtEveryDepth, ::testing::ValuesIn(AllDepthCases()),
                         [](const auto& info) {
                           std::string name = info.param.Name();
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // other characters become underscores. The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The new keys take none from another command, a tool or the menu key.
TEST(SelectionKeys, NoTwoCommandsShareAKey) {
  // F10, the menu key, is entered beforehand under an id of its own, so a command or tool that
  // claims it fails like any other duplicate.
  std::map<QString, int> owners{{QStringLiteral("F10"), -2}};
  const auto claim = [&owners](const QKeySequence& keys, int id) {
    // emplace leaves an existing entry as it was, so `at` names the first owner and the message
    // can give both.
    const auto [at, fresh] = owners.emplace(keys.toString(), id);
    EXPECT_TRUE(fresh) << keys.toString().toStdString() << " of " << id << " is already "
                       << at->second << "'s";
  };
  for (const AcceleratorResource& a : Resources::LoadAccelerators(ids::IDR_MAINFRAME)) {
    // Builds text such as "Ctrl+Shift+X". Passing it through QKeySequence gives one spelling per
    // key, without which two ways of writing the same key would not collide.
    claim(QKeySequence(QStringLiteral("%1%2%3").arg(a.control ? "Ctrl+" : "",
                                                    a.shift ? "Shift+" : "", a.key)),
          a.id);
  }
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    claim(QKeySequence(QChar::fromLatin1(tool.key)), tool.id);
  }
  // Without this check the test would also pass if the selection's keys were missing from the
  // accelerator table.
  for (const char* keys : {"Ctrl+Ins", "Shift+Del", "Shift+Ins", "Ctrl+A", "Del", "Ctrl+Shift+X"})
    EXPECT_TRUE(owners.count(QKeySequence(QString::fromLatin1(keys)).toString())) << keys;
}

}  // namespace
}  // namespace brivo::testing
