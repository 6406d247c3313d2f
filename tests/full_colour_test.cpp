// Image > Convert to Full Colour: an indexed picture becomes 24 bits with
// the same colours, as one edit that Undo takes back to the exact indexed
// bytes and table, and Redo does again.
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "AppFixture.h"
#include "files/FullColour.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both tests open a palette PNG that the fixture writes into a temporary folder, convert it, and
// compare what the view then holds with known values. OpenPalettePicture works through the frame,
// the view and the prompts, so each test calls StartBrivo before it. The first test copies bits,
// table and colours before the edit and follows them through Undo and Redo; the second draws on
// the converted picture and follows it to the file on disk.
class FullColour : public BrivoFixture {
 protected:
  // A 16-colour palette PNG, opened.
  void OpenPalettePicture() {
    QImage indexed(45, 20, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Red rises by 16 per entry, so no two entries are equal; entry 2 is (32, 237, 74).
    for (int i = 0; i < 16; ++i) table << qRgb(i * 16, 255 - i * 9, (i * 37) % 256);
    indexed.setColorTable(table);
    // Each row starts three entries further on, and 45 columns are enough to use all 16 entries in
    // every row. Pixel (10, 5) holds entry 25 % 16 = 9.
    for (int y = 0; y < indexed.height(); ++y)
      for (int x = 0; x < indexed.width(); ++x) indexed.setPixel(x, y, (x + 3 * y) % 16);
    path = dir.filePath("palette.png");
    ASSERT_TRUE(indexed.save(path, "PNG"));
    prompts->openNames = {path};
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_OPEN));
    // A picture widened to 24 bits on opening would leave the conversion nothing to do.
    ASSERT_LE(view->ImageSurface()->BitCount(), 8);
  }
  bool Enabled() const { return frame->Router().IsEnabled(ids::ID_IMAGE_FULL_COLOUR); }
  static Bytes BytesOf(const DibStore& store) {
    return Bytes(store.Bits(), store.Bits() + store.BitsSize());
  }
  static std::vector<ColorRef> Colours(const DibStore& store) {
    std::vector<ColorRef> out;
    for (int y = 0; y < store.Height(); ++y)
      for (int x = 0; x < store.Width(); ++x) out.push_back(store.PixelAt(x, y));
    return out;
  }

  QTemporaryDir dir;
  QString path;
};

TEST_F(FullColour, KeepsEveryColourAndUndoBringsBackTheIndexedPictureExactly) {
  StartBrivo();
  OpenPalettePicture();
  const DibStore& before = *view->ImageSurface();
  const int bits = before.BitCount();
  const int entries = before.ColorCount();
  // Copies, because before refers to the view's own store, which the edit is about to change.
  const Bytes bytes = BytesOf(before);
  const std::vector<RgbQuad> table(before.Info().bmiColors, before.Info().bmiColors + entries);
  const std::vector<ColorRef> colours = Colours(before);
  EXPECT_TRUE(Enabled());

  // The key, as the menu shows it.
  QTest::keyClick(frame, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(view->ImageSurface()->BitCount(), 24);
  EXPECT_EQ(Colours(*view->ImageSurface()), colours);
  EXPECT_FALSE(Enabled()) << "nothing to convert in a full-colour picture";
  EXPECT_TRUE(frame->IsModified());
  EXPECT_EQ(view->UndoName(), FullColourEditName());
  const Bytes converted = BytesOf(*view->ImageSurface());

  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  const DibStore& undone = *view->ImageSurface();
  EXPECT_EQ(undone.BitCount(), bits);
  ASSERT_EQ(undone.ColorCount(), entries);
  for (int i = 0; i < entries; ++i) {
    const RgbQuad& q = undone.Info().bmiColors[i];
    // Only the three colour bytes count; the fourth byte of the entry is not compared.
    EXPECT_EQ(std::tie(q.rgbRed, q.rgbGreen, q.rgbBlue),
              std::tie(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue))
        << "entry " << i;
  }
  EXPECT_EQ(BytesOf(undone), bytes);
  EXPECT_FALSE(frame->IsModified());
  EXPECT_TRUE(Enabled());

  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_REDO));
  EXPECT_EQ(view->ImageSurface()->BitCount(), 24);
  EXPECT_EQ(BytesOf(*view->ImageSurface()), converted);
}

// After the conversion a colour the table lacked is drawn exactly, and
// Save writes the picture as a full-colour PNG.
TEST_F(FullColour, ThenExactColoursDrawAndSaveWritesFullColour) {
  StartBrivo();
  OpenPalettePicture();
  // Every red in the table is a multiple of 16, so no entry can match red 3.
  const ColorRef odd = Rgb(3, 141, 77);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_IMAGE_FULL_COLOUR));
  frame->SelectTool(ID_TOOL_PENCIL);
  Settings().m_crColor = odd;
  view->OnLButtonDown({5, 5});
  view->OnMouseMove({30, 5});
  view->OnLButtonUp({30, 5});
  // A point between press and release, so the joining line is tested and not an end.
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), odd);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
  // The file is read back below, so pending saves have to finish first.
  frame->Document()->Files().WaitForSaves();
  EXPECT_FALSE(frame->IsModified());
  const QImage saved(path, "PNG");
  ASSERT_FALSE(saved.isNull());
  EXPECT_NE(saved.format(), QImage::Format_Indexed8);
  EXPECT_EQ(saved.pixel(10, 5), qRgb(3, 141, 77));
}

}  // namespace
}  // namespace brivo::testing
