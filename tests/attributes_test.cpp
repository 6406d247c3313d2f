/*
 * Checks the resizing of a picture, from the dialog that asks for the size down to the stored
 * bytes. The wanted size travels in the view's m_nNewWidth and m_nNewHeight, which ResizeImage
 * acts on; a test either sets them through Resize or works the real dialog through RunAttributes.
 * Afterwards it compares what has to change together: the three surfaces, the header, the scroll
 * position, the window and the modified flag. A resize may replace the image store, so bytes
 * needed later are copied out first.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "AppFixture.h"
#include "files/BmpFormat.h"
#include "files/CAttributesDlg.h"
#include "files/FileCommands.h"
#include "files/PictureResize.h"
#include "platform/MemoryCheck.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Distinct colour per picture pixel.
ColorRef DistinctColor(int x, int y) {
  // Red alone gives x and green alone gives y, so no two pixels match as long as both stay within
  // a byte. In the 100 x 80 pictures used here red ends at 199 and green at 239, so no old pixel
  // can pass for the white of a new one.
  return Rgb(x * 2 + 1, y * 3 + 2, (x ^ y) & 0x7f);
}

// The bits of one pixel as stored, whatever the depth.
std::uint32_t StoredBits(const DibStore& s, int x, int y) {
  const int bits = s.Header().biBitCount;
  // Rows are taken as stored bottom-up: picture row 0 is the last one in memory.
  const std::uint8_t* row = s.Bits() + static_cast<std::size_t>(s.Height() - 1 - y) * s.Stride();
  const std::int64_t at = std::int64_t{x} * bits;
  // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 gives at = 4 and a shift of 8 -
  // 4 - 4 = 0, the low nibble; at 1 bit, x = 10 is byte 1 shifted by 5.
  if (bits < 8) return (row[at / 8] >> (8 - bits - at % 8)) & ((1u << bits) - 1);
  std::uint32_t v = 0;
  // Deeper pixels are put together with the lowest byte first.
  for (int i = 0; i < bits / 8; ++i) v |= std::uint32_t{row[at / 8 + i]} << (8 * i);
  return v;
}

class Attributes : public BrivoFixture {
 protected:
  // ResizeImage gets no size of its own, only the view, so the two fields must be set before the
  // call. After a refusal they hold the old size again.
  bool Resize(int w, int h, QString* why = nullptr) {
    view->m_nNewWidth = w;
    view->m_nNewHeight = h;
    return ResizeImage(*view, why);
  }

  // Runs the Attributes command; `act` works the dialog while it is open
  // and must close it.
  void RunAttributes(const std::function<void(CAttributesDlg&)>& act) {
    bool ran = false;
    // Dispatch does not return while the dialog is open, so the work is queued beforehand; the
    // zero timer fires once the dialog's own event loop runs.
    QTimer::singleShot(0, [&] {
      CAttributesDlg* dialog = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<CAttributesDlg*>(w); d && d->isVisible()) dialog = d;
      }
      if (!dialog) {
        ADD_FAILURE() << "no Attributes dialog open";
        return;
      }
      ran = true;
      act(*dialog);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog was left open";
        // Without this the Dispatch below would never return and the test would hang instead of
        // failing.
        dialog->reject();
      }
    });
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_ATTRIBUTES));
    // Catches a command that returned without a dialog having been found and worked.
    EXPECT_TRUE(ran);
  }

  QTemporaryDir dir;
};

TEST_F(Attributes, AnUntitledPictureShowsUntitledAndNoSizeOnDisk) {
  StartBrivo(240, 268);
  // The dialog is filled by OnInitDialog alone and never shown, so texts and focus can be read
  // without an event loop.
  CAttributesDlg dialog(view, frame);
  ASSERT_TRUE(dialog.OnInitDialog());
  EXPECT_EQ(dialog.windowTitle(), "Attributes");
  EXPECT_EQ(dialog.m_strFileName, "File name:      Untitled");
  // Member and label are checked separately, since a text can be right in one and never reach the
  // other.
  EXPECT_EQ(dialog.FileNameLine()->text(), "File name:      Untitled");
  EXPECT_EQ(dialog.m_strDiskSize, "Size on disk:  Not avalible");
  EXPECT_EQ(dialog.DiskSizeLine()->text(), "Size on disk:  Not avalible");
  EXPECT_TRUE(dialog.InfoLine()->text().isEmpty());
  EXPECT_EQ(dialog.WidthEdit()->text(), "192");
  EXPECT_EQ(dialog.HeightEdit()->text(), "214");
  EXPECT_EQ(dialog.focusWidget(), dialog.WidthEdit());
  EXPECT_EQ(dialog.OkButton()->text(), "OK");
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
}

TEST_F(Attributes, AFileReadShowsItsPathSizeOnDiskAndPictureSize) {
  StartBrivo();
  BitmapInfo info = NewPictureHeader(100, 80);
  const Bytes pixels = Pixels24(100, 80, DistinctColor);
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(pixels.size());
  const Bytes file = SerializeBmp(info, 0, pixels.data(), pixels.size());
  // 54 bytes of headers and 80 rows of 300 bytes; 100 pixels of 3 bytes need no padding.
  ASSERT_EQ(file.size(), 24054u);
  // The angle brackets must come out in the label as typed, neither escaped nor swallowed as
  // markup.
  const QString path = dir.filePath("photo <1>.bmp");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
  // Closing flushes the buffered bytes, so that OpenPath finds the complete file.
  out.close();
  ASSERT_TRUE(FileCommands(*view).OpenPath(path));

  CAttributesDlg dialog(view, frame);
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.FileNameLine()->text(), "File name:      " + path);
  EXPECT_EQ(dialog.DiskSizeLine()->text(), "Size on disk:  24054 bytes");
  EXPECT_EQ(dialog.WidthEdit()->text(), "100");
  EXPECT_EQ(dialog.HeightEdit()->text(), "80");
  EXPECT_EQ(dialog.m_nWidth, 100);
  EXPECT_EQ(dialog.m_nHeight, 80);
}

TEST_F(Attributes, OkResizesThePictureAndCancelLeavesItAlone) {
  StartBrivo();
  ImportPicture(100, 80, DistinctColor);
  // Cancel comes first, on an untouched picture, so that any trace of the typed 10 x 10 in the
  // size, the view's fields or the modified flag can only come from the cancelled dialog.
  RunAttributes([](CAttributesDlg& d) {
    d.WidthEdit()->setText("10");
    d.HeightEdit()->setText("10");
    d.CancelButton()->click();
  });
  EXPECT_EQ(view->m_sizePicture, (Size{100, 80}));
  EXPECT_EQ(view->m_nNewWidth, 100);
  EXPECT_FALSE(frame->IsModified());

  RunAttributes([](CAttributesDlg& d) {
    d.WidthEdit()->setText("150");
    d.HeightEdit()->setText("100");
    d.OkButton()->click();
  });
  EXPECT_EQ(view->m_sizePicture, (Size{150, 100}));
  EXPECT_EQ(view->m_nNewWidth, 150);
  EXPECT_EQ(view->m_nNewHeight, 100);
  EXPECT_TRUE(frame->IsModified());
  EXPECT_TRUE(prompts->errors.empty());
}

struct SizeCase {
  int width;
  int height;
};

TEST_F(Attributes, OldPixelsStayAtTheTopLeftWithWhiteBeyond) {
  StartBrivo(240, 268);
  // Larger both ways, smaller both ways, and the same size, which must count as no change. Each
  // starts from a fresh import.
  for (const SizeCase& c : {SizeCase{150, 100}, SizeCase{60, 50}, SizeCase{100, 80}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    ImportPicture(100, 80, DistinctColor);
    // Cleared after the import, so the flag read below speaks of the resize alone.
    frame->SetModified(false);
    const Bytes before(view->ImageSurface()->Bits(),
                       view->ImageSurface()->Bits() + view->ImageSurface()->BitsSize());
    QString why;
    ASSERT_TRUE(Resize(c.width, c.height, &why)) << why.toStdString();

    const DibStore& image = *view->ImageSurface();
    EXPECT_EQ(view->m_sizePicture, (Size{c.width, c.height}));
    EXPECT_EQ(image.Width(), c.width);
    EXPECT_EQ(image.Height(), c.height);
    EXPECT_EQ(image.Header().biBitCount, 24);
    // Rows are padded to four bytes: 150 pixels take 450 bytes, stored as 452, so this field
    // becomes 45200 for 150 x 100.
    EXPECT_EQ(image.Header().biSizeImage,
              static_cast<std::uint32_t>(RowStride(c.width, 24) * c.height));
    EXPECT_EQ(image.BitsSize(), image.Header().biSizeImage);
    // The work surface is measured in zoomed pixels, the selection surface in picture pixels;
    // mixing them up would go unnoticed at zoom 1 but not in the zoom test below.
    EXPECT_EQ(view->WorkSurface()->Width(), view->Zoom() * c.width);
    EXPECT_EQ(view->WorkSurface()->Height(), view->Zoom() * c.height);
    EXPECT_EQ(view->SelectionSurface()->Width(), c.width);
    EXPECT_EQ(view->SelectionSurface()->Height(), c.height);
    EXPECT_EQ(view->m_sizeZoomed, (Size{c.width, c.height}));

    const Surface& window = Window();
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const ColorRef want = (x < 100 && y < 80) ? DistinctColor(x, y) : kWhite;
        ASSERT_EQ(image.PixelAt(x, y), want) << x << "," << y;
        ASSERT_EQ(window.PixelAt(x, y), want) << x << "," << y;
      }
    }
    // The first pixel past the right edge, and the first past the bottom, show the grey around the
    // picture. The larger size still fits the window opened here, so both can be seen.
    EXPECT_EQ(window.PixelAt(c.width, 0), kGrey);
    EXPECT_EQ(window.PixelAt(0, c.height), kGrey);
    const bool same = c.width == 100 && c.height == 80;
    EXPECT_EQ(frame->IsModified(), !same);
    if (same) {
      ASSERT_EQ(image.BitsSize(), before.size());
      EXPECT_EQ(std::memcmp(image.Bits(), before.data(), before.size()), 0);
      // The undo checks below apply only to a resize that changed something.
      continue;
    }
    // Undo gives back the picture as it was, bytes and size, unmodified;
    // Redo the resized one again.
    const Bytes resized(image.Bits(), image.Bits() + image.BitsSize());
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
    EXPECT_EQ(view->m_sizePicture, (Size{100, 80}));
    // Undo has to bring back the surfaces that depend on the size along with the pixels; otherwise
    // later drawing would use surfaces of the wrong size.
    EXPECT_EQ(view->WorkSurface()->Width(), view->Zoom() * 100);
    EXPECT_EQ(view->SelectionSurface()->Width(), 100);
    EXPECT_EQ(Bytes(view->ImageSurface()->Bits(),
                    view->ImageSurface()->Bits() + view->ImageSurface()->BitsSize()),
              before);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(WindowAgainstPicture());
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_REDO));
    EXPECT_EQ(view->m_sizePicture, (Size{c.width, c.height}));
    EXPECT_EQ(Bytes(view->ImageSurface()->Bits(),
                    view->ImageSurface()->Bits() + view->ImageSurface()->BitsSize()),
              resized);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_FALSE(WindowAgainstPicture());
  }
}

TEST_F(Attributes, TheZoomIsKeptAndTheViewScrolledBackToTheTopLeft) {
  StartBrivo(150, 120);
  ImportPicture(100, 80, DistinctColor);
  SetZoom(2);
  view->OnScrollBy(30, 20);
  // Makes sure there is a scroll position to lose; from the origin the check below would prove
  // nothing.
  ASSERT_EQ(view->m_ptScroll, (Point{30, 20}));

  ASSERT_TRUE(Resize(150, 100));
  EXPECT_EQ(Settings().m_nZoom, 2u);
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(view->m_sizeZoomed, (Size{300, 200}));
  // What can be scrolled is the zoomed width less what the window shows.
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 300 - view->ClientSize().cx);
  // The first and last old pixel, one new pixel to the right, one below, and the new far corner.
  for (Point p : {Point{0, 0}, Point{99, 79}, Point{100, 10}, Point{10, 99}, Point{149, 99}}) {
    const ColorRef want = (p.x < 100 && p.y < 80) ? DistinctColor(p.x, p.y) : kWhite;
    // At zoom 2 a picture pixel covers two columns and two rows; the last of each is sampled.
    // Pixel (99, 79) is read at (199, 159), right beside the new white.
    EXPECT_EQ(view->WorkSurface()->PixelAt(2 * p.x + 1, 2 * p.y + 1), want) << p.x << "," << p.y;
  }
  const Surface& window = Window();
  EXPECT_EQ(window.PixelAt(0, 0), DistinctColor(0, 0));
  // Window pixel (3, 5) halves to picture pixel (1, 2), which holds only if the view is back at
  // the top left.
  EXPECT_EQ(window.PixelAt(3, 5), DistinctColor(1, 2));
}

TEST_F(Attributes, SavingAfterAResizeWritesTheNewSizeWithAMatchingHeader) {
  StartBrivo();
  ImportPicture(100, 80, DistinctColor);
  ASSERT_TRUE(Resize(150, 100));
  const QString path = dir.filePath("resized.bmp");
  // The answer the Save As prompt will give; it must be in place before the command runs.
  prompts->saveNames = {path};
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE_AS));
  // Saves are written in the background, so the file may be unfinished until this returns.
  frame->Document()->Files().WaitForSaves();

  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray raw = in.readAll();
  const Bytes file(raw.begin(), raw.end());
  // 452 bytes a row times 100, so 45200, and 45254 for the whole file.
  const std::size_t pixelBytes = static_cast<std::size_t>(RowStride(150, 24)) * 100;
  ASSERT_EQ(file.size(), 54 + pixelBytes);
  const BmpParseResult parsed = ParseBmp(file.data(), file.size());
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const BitmapInfoHeader& h = parsed.picture.info.bmiHeader;
  EXPECT_EQ(h.biWidth, 150);
  EXPECT_EQ(h.biHeight, 100);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biSizeImage, pixelBytes);
  ASSERT_EQ(parsed.picture.pixels.size(), pixelBytes);
  // Store and file hold the rows in the same order, so the blocks can be compared as they are,
  // padding included.
  EXPECT_EQ(std::memcmp(parsed.picture.pixels.data(), view->ImageSurface()->Bits(), pixelBytes), 0);
}

// A picture of some depth and table, with arbitrary pixel bytes.
struct DepthCase {
  const char* name;
  int bits;
  std::uint32_t compression;
  std::uint32_t clrUsed;
};

// Takes both the resize helpers of Attributes and a DepthCase, so the one test below runs once for
// each depth.
class ResizeKeepsTheFormat : public Attributes, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ResizeKeepsTheFormat, KeptPixelsKeepTheirBitsAndNewOnesAreWhiteInTheDepth) {
  const DepthCase& c = GetParam();
  StartBrivo();
  // An uneven width ends rows inside a byte at the low depths: 13 pixels take 13 bits or six and a
  // half bytes. New pixels then start in the middle of a byte that also holds old ones.
  constexpr int kW = 13;
  constexpr int kH = 7;
  BitmapInfo info = NewPictureHeader(kW, kH, c.bits);
  info.bmiHeader.biCompression = c.compression;
  info.bmiHeader.biClrUsed = c.clrUsed;
  const int entries = ColorTableEntries(c.bits, c.compression, c.clrUsed);
  // No table holds pure white; entry 1 is the nearest to it.
  for (int i = 0; i < entries; ++i) {
    info.bmiColors[i] = {static_cast<std::uint8_t>(i * 9), static_cast<std::uint8_t>(i * 5),
                         static_cast<std::uint8_t>(i * 3), 0};
  }
  // Table entries are stored blue, green, red, so this one is Rgb(250, 240, 230), the value
  // expected of new pixels below.
  if (c.bits <= 8) info.bmiColors[1] = {230, 240, 250, 0};
  if (c.compression == kBiBitfields) {
    // With bit fields the three 5-6-5 masks stand where the colour table would be.
    const std::uint32_t masks[3] = {0xf800, 0x07e0, 0x001f};
    std::memcpy(info.bmiColors, masks, sizeof masks);
  }
  // Seeded with the depth, so a failing case gets the same bytes on the next run.
  std::mt19937 random(c.bits);
  Bytes pixels(static_cast<std::size_t>(RowStride(kW, c.bits)) * kH);
  // Random bytes also fill the row padding and, at 8 bits, give indices beyond the 16 entries; a
  // resize must carry those over unchanged too.
  for (auto& b : pixels) b = static_cast<std::uint8_t>(random());
  QString why;
  ASSERT_TRUE(view->ImportImage(&info, pixels.data(), &why)) << why.toStdString();
  const DibStore& original = *view->ImageSurface();
  // Read out now, because the resize below may replace the store that `original` refers to.
  const std::vector<std::uint32_t> oldBits = [&] {
    std::vector<std::uint32_t> v;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) v.push_back(StoredBits(original, x, y));
    return v;
  }();
  // An indexed picture can only show colours of its table, so its new pixels take the entry
  // nearest to white.
  const ColorRef white = c.bits <= 8 ? Rgb(250, 240, 230) : kWhite;

  // The second size is applied to the result of the first: 13 x 7 grows to 19 x 10 and then
  // shrinks to 8 x 3. Pixels that went through both steps must still have their first bits.
  for (const SizeCase& size : {SizeCase{kW + 6, kH + 3}, SizeCase{kW - 5, kH - 4}}) {
    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
    const int oldW = view->m_sizePicture.cx;
    const int oldH = view->m_sizePicture.cy;
    ASSERT_TRUE(Resize(size.width, size.height, &why)) << why.toStdString();
    const DibStore& image = *view->ImageSurface();
    const BitmapInfoHeader& h = image.Header();
    EXPECT_EQ(h.biBitCount, c.bits);
    EXPECT_EQ(h.biCompression, c.compression);
    EXPECT_EQ(h.biClrUsed, c.clrUsed);
    EXPECT_EQ(h.biSizeImage,
              static_cast<std::uint32_t>(RowStride(size.width, c.bits) * size.height));
    EXPECT_EQ(image.BitsSize(), h.biSizeImage);
    EXPECT_EQ(view->m_nColorCount, entries);
    EXPECT_EQ(image.ColorCount(), entries);
    EXPECT_EQ(std::memcmp(image.Info().bmiColors, info.bmiColors, 4 * entries), 0);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // The old size may already include pixels added by the first step. The minimum with kW and
        // kH limits the comparison to those recorded in oldBits.
        if (x < std::min(oldW, kW) && y < std::min(oldH, kH)) {
          ASSERT_EQ(StoredBits(image, x, y), oldBits[y * kW + x]) << x << "," << y;
        } else {
          ASSERT_EQ(image.PixelAt(x, y), white) << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ResizeKeepsTheFormat,
                         ::testing::Values(DepthCase{"OneBit", 1, kBiRgb, 0},
                                           DepthCase{"FourBits", 4, kBiRgb, 0},
                                           DepthCase{"EightBitsSixteenEntries", 8, kBiRgb, 16},
                                           DepthCase{"SixteenBits", 16, kBiRgb, 0},
                                           DepthCase{"SixteenBitsFiveSixFive", 16, kBiBitfields, 0},
                                           DepthCase{"TwentyFourBits", 24, kBiRgb, 0},
                                           DepthCase{"ThirtyTwoBits", 32, kBiRgb, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Attributes, SizesOfZeroOrBelowOrTooLargeAreRefusedLeavingEverythingAsItWas) {
  StartBrivo();
  ImportPicture(100, 80, DistinctColor);
  SetZoom(2);
  // Kept as plain addresses: finding the same ones after a refusal shows that nothing was
  // replaced, not even by an equal copy.
  const DibStore* image = view->ImageSurface();
  const TiledSurface* work = view->WorkSurface();
  const Bytes before(image->Bits(), image->Bits() + image->BitsSize());
  // 5000 x 5000 fits the limits, not the memory there is.
  const ScopedAvailableMemory scarce(std::uint64_t{64} << 20);
  // 5000 x 5000 at 24 bits needs 75,000,000 bytes, more than the 67,108,864 left to it. The last
  // width is the lowest int, written as a difference because its digits alone do not fit an int.
  for (const SizeCase& c : {SizeCase{0, 80}, SizeCase{100, 0}, SizeCase{-5, 80}, SizeCase{100, -1},
                            SizeCase{kMaxPictureSide + 1, 10}, SizeCase{10, kMaxPictureSide + 1},
                            SizeCase{5000, 5000}, SizeCase{-2147483647 - 1, 80}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    QString why;
    EXPECT_FALSE(Resize(c.width, c.height, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(view->ImageSurface(), image);
    EXPECT_EQ(view->WorkSurface(), work);
    EXPECT_EQ(view->m_sizePicture, (Size{100, 80}));
    EXPECT_EQ(view->m_sizeZoomed, (Size{200, 160}));
    // Resize has put the refused size into these fields, so the refusal must set them back;
    // otherwise a later resize would start from it.
    EXPECT_EQ(view->m_nNewWidth, 100);
    EXPECT_EQ(view->m_nNewHeight, 80);
    EXPECT_EQ(Settings().m_nZoom, 2u);
    EXPECT_EQ(std::memcmp(image->Bits(), before.data(), before.size()), 0);
    EXPECT_FALSE(frame->IsModified());
  }

  // Through the dialog the refusal is shown.
  RunAttributes([](CAttributesDlg& d) {
    d.WidthEdit()->setText("0");
    // 0 is an integer, so the dialog accepts it and closes; the refusal comes from the resize that
    // follows. The height in the message is the 80 the dialog was filled with.
    d.OkButton()->click();
  });
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].contains("Cannot change the picture to 0 × 80 pixels"))
      << prompts->errors[0].toStdString();
  EXPECT_EQ(view->ImageSurface(), image);
}

TEST_F(Attributes, TextThatIsNotAnIntegerIsRefusedHeightFirst) {
  StartBrivo();
  ImportPicture(100, 80, DistinctColor);
  RunAttributes([this](CAttributesDlg& d) {
    // Both fields are wrong at once, the height by a letter O between its digits. Each press of OK
    // reports one field only and puts the focus there, so the width's turn comes after the height
    // is mended.
    d.WidthEdit()->setText("wide");
    d.HeightEdit()->setText("1O0");
    d.OkButton()->click();
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0], "Height: Please enter an integer.");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), d.HeightEdit());
    EXPECT_EQ(view->m_sizePicture, (Size{100, 80}));

    d.HeightEdit()->setText("100");
    d.OkButton()->click();
    ASSERT_EQ(prompts->errors.size(), 2u);
    EXPECT_EQ(prompts->errors[1], "Width: Please enter an integer.");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), d.WidthEdit());
    EXPECT_EQ(view->m_sizePicture, (Size{100, 80}));
    // The valid height must not reach the view while the width is still refused.
    EXPECT_EQ(view->m_nNewHeight, 80);

    // Blanks around a number are ignored, so this press succeeds and closes the dialog.
    d.WidthEdit()->setText(" 150 ");
    d.OkButton()->click();
  });
  EXPECT_EQ(prompts->errors.size(), 2u);
  EXPECT_EQ(view->m_sizePicture, (Size{150, 100}));
}

TEST_F(Attributes, TheFieldsTakeAnyIntegerAndNothingElse) {
  StartBrivo();
  struct Text {
    const char* text;
    bool accepted;
    int value;
  };
  for (const Text& t :
       {Text{"-7", true, -7}, Text{"0", true, 0}, Text{" 42 ", true, 42}, Text{"+3", true, 3},
        Text{"", false, 0}, Text{"12.5", false, 0}, Text{"0x10", false, 0}, Text{"1e3", false, 0},
        Text{"99999999999", false, 0}}) {
    SCOPED_TRACE(t.text);
    prompts->errors.clear();
    CAttributesDlg dialog(view, frame);
    dialog.OnInitDialog();
    dialog.HeightEdit()->setText("9");
    dialog.WidthEdit()->setText(t.text);
    EXPECT_EQ(dialog.OnOK(), t.accepted);
    // A refused OK does not finish the dialog, and the result of an unfinished one is 0, the value
    // of Rejected.
    EXPECT_EQ(dialog.result(), t.accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(prompts->errors.size(), t.accepted ? 0u : 1u);
    // The height is read before the width, so the 9 has arrived even when the width is refused.
    EXPECT_EQ(dialog.m_nHeight, 9);
    if (t.accepted) {
      EXPECT_EQ(dialog.m_nWidth, t.value);
    }
  }
}

}  // namespace
}  // namespace brivo::testing
