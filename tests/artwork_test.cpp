/*
 * Checks the bitmaps in res/bitmaps from two sides. ParseCommitted reads a file from the source
 * tree with ParseBmp to judge its stored format, while Resources::LoadBitmap gives the decoded
 * image whose pixels are examined. Bounds and CountOther reduce a question about a colour to a box
 * or a count, which the tests hold against the cell rectangles from OptionCellsFor. Moving a cell
 * without redrawing its picture therefore fails here.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "files/BmpFormat.h"
#include "platform/Resources.h"
#include "settings/OptionCells.h"
#include "settings/ToolId.h"

namespace brivo {
namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kBlackPixel = qRgb(0, 0, 0);
constexpr QRgb kLightGreyPixel = qRgb(192, 192, 192);

// The committed file's own header, as the program's reader sees it.
BmpParseResult ParseCommitted(int id) {
  QFile f(QStringLiteral(BRIVO_SOURCE_DIR "/res/bitmaps/%1.bmp").arg(id));
  // A file that cannot be opened gives a default result and records no failure; noticing that is
  // left to the caller.
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return ParseBmp(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size()));
}

// Unites one-pixel boxes, starting from a null one, so a null result means the colour is absent.
// The area must lie inside the image.
QRect Bounds(const QImage& image, const QRect& area, QRgb colour) {
  QRect box;
  // QRect's bottom() and right() are the last row and column inside, hence <=.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}

// Pixels in `area` of any colour but `colour`.
int CountOther(const QImage& image, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) != colour;
  return n;
}

QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

constexpr int kToolsWithOptions[] = {ID_TOOL_ERASER, ID_TOOL_ZOOM,  ID_TOOL_LINE,
                                     ID_TOOL_RECT,   ID_TOOL_BRUSH, ID_TOOL_AIRBRUSH};

TEST(Artwork, EveryOptionsPictureIsA16Colour40By63Bitmap) {
  std::vector<int> ids = {IDB_OPT_NONE};
  for (int tool : kToolsWithOptions)
    for (const OptionCell& c : OptionCellsFor(tool)) ids.push_back(c.picture);
  // One picture for no options and 25 for the cells; a new cell changes this number.
  EXPECT_EQ(ids.size(), 26u);
  for (int id : ids) {
    const BmpParseResult file = ParseCommitted(id);
    ASSERT_TRUE(file.ok) << id << ": " << file.error;
    EXPECT_EQ(file.picture.info.bmiHeader.biBitCount, 4) << id;
    EXPECT_LE(file.picture.colorCount, 16) << id;
    const QImage image = Resources::LoadBitmap(id);
    ASSERT_EQ(image.size(), QSize(kOptionsPictureSize.cx, kOptionsPictureSize.cy)) << id;
  }
}

// Each picture highlights the cell a press on it chooses: the blue band is
// that cell exactly, its item in white; every other cell shows its item in
// black on the panel.
TEST(Artwork, EachPicturesBlueBandIsItsOwnCell) {
  for (int tool : kToolsWithOptions) {
    for (const OptionCell& chosen : OptionCellsFor(tool)) {
      // In this format pixel() returns opaque values, as qRgb does, so colours compare exactly.
      const QImage image =
          Resources::LoadBitmap(chosen.picture).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(image.isNull()) << chosen.picture;
      const QRect band = ToQRect(chosen.rect);
      // The whole image is searched, so a stray blue pixel outside the cell widens the box and
      // fails.
      EXPECT_EQ(Bounds(image, image.rect(), kBlue), band) << "picture " << chosen.picture;
      // A matching box could still have gaps in its sides; these loops demand unbroken edges.
      for (int y = band.top(); y <= band.bottom(); ++y) {
        EXPECT_EQ(image.pixel(band.left(), y), kBlue) << chosen.picture << " left edge " << y;
        EXPECT_EQ(image.pixel(band.right(), y), kBlue) << chosen.picture << " right edge " << y;
      }
      for (int x = band.left(); x <= band.right(); ++x) {
        EXPECT_EQ(image.pixel(x, band.top()), kBlue) << chosen.picture << " top edge " << x;
        EXPECT_EQ(image.pixel(x, band.bottom()), kBlue) << chosen.picture << " bottom edge " << x;
      }
      EXPECT_TRUE(Bounds(image, band, kBlackPixel).isNull()) << chosen.picture;
      EXPECT_GT(CountOther(image, band, kBlue), 0) << "picture " << chosen.picture << ": no item";
      for (const OptionCell& other : OptionCellsFor(tool)) {
        // Cells are told apart by address, so both calls must hand out the same stored cells.
        if (&other == &chosen) continue;
        // Drops the picture's outermost pixels, which would otherwise count as an item.
        const QRect inside = ToQRect(other.rect) & image.rect().adjusted(1, 1, -1, -1);
        EXPECT_GT(CountOther(image, inside, kLightGreyPixel), 0)
            << "picture " << chosen.picture << ", item of cell " << other.value;
      }
    }
  }
  const QImage none = Resources::LoadBitmap(IDB_OPT_NONE).convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(Bounds(none, none.rect(), kBlue).isNull());
  // The grey must reach all four sides of the inner area.
  EXPECT_EQ(Bounds(none, none.rect().adjusted(1, 1, -1, -1), kLightGreyPixel),
            none.rect().adjusted(1, 1, -1, -1));
}

TEST(Artwork, ButtonStripsHoldOneDrawnImagePerButton) {
  struct Strip {
    int id;
    QSize size;
    int images;
  };
  for (const Strip& s : {Strip{IDB_TOOLBAR, {208, 15}, 13}, Strip{128, {64, 16}, 4}}) {
    const QImage image = Resources::LoadBitmap(s.id).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), s.size) << s.id;
    EXPECT_EQ(ParseCommitted(s.id).picture.info.bmiHeader.biBitCount, 4) << s.id;
    // Both strips come out at 16 pixels an image: 208 / 13 and 64 / 4.
    const int w = s.size.width() / s.images;
    for (int i = 0; i < s.images; ++i) {
      const QRect cell(i * w, 0, w, s.size.height());
      // Either black or dark blue is enough to count as drawn.
      EXPECT_FALSE(Bounds(image, cell, kBlackPixel).isNull() &&
                   Bounds(image, cell, qRgb(0, 0, 128)).isNull())
          << "image " << i << " of " << s.id << " is blank";
    }
  }
}

}  // namespace
}  // namespace brivo
