/*
 * Parses the logo bitmap out of the Qt resources with ParseBmp and checks it in two ways: sampled
 * pixels must match what Qt decodes from the same resource, and counts of coloured pixels must
 * show the expected scene. ParsedLogo supplies the picture to both tests, which assert ok before
 * LogoPixel indexes into it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "files/BmpFormat.h"
#include "platform/Color.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

BmpParseResult ParsedLogo() {
  QFile f(QStringLiteral(":/bitmaps/%1.bmp").arg(ids::IDB_LOGO));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray raw = f.readAll();
  // The bytes in raw die at the return, while LogoPixel reads the picture later, so the result has
  // to hold its own pixels.
  return ParseBmp(reinterpret_cast<const std::uint8_t*>(raw.constData()),
                  static_cast<std::size_t>(raw.size()));
}

// The colour of logo pixel (x, y), y counted from the top.
ColorRef LogoPixel(const BmpPicture& logo, int x, int y) {
  const BitmapInfoHeader& h = logo.info.bmiHeader;
  const int stride = RowStride(h.biWidth, 8);
  // Rows are stored bottom up and padded to four bytes, so 91 pixels take 92. Pixel (0, 0) is at
  // (110 - 1 - 0) * 92 = 10028.
  const std::uint8_t index = logo.pixels[static_cast<std::size_t>(h.biHeight - 1 - y) * stride + x];
  const RgbQuad& q = logo.info.bmiColors[index];
  return Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

TEST(Logo, IsAnEightBitPictureOf91By110ThatBrivoAndQtRead) {
  const BmpParseResult logo = ParsedLogo();
  ASSERT_TRUE(logo.ok) << logo.error;
  EXPECT_EQ(logo.picture.info.bmiHeader.biWidth, 91);
  EXPECT_EQ(logo.picture.info.bmiHeader.biHeight, 110);
  EXPECT_EQ(logo.picture.info.bmiHeader.biBitCount, 8);
  EXPECT_EQ(logo.picture.info.bmiHeader.biCompression, kBiRgb);

  const QImage shown = Resources::LoadBitmap(ids::IDB_LOGO);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.size(), QSize(91, 110));
  for (int y = 0; y < 110; y += 9) {
    for (int x = 0; x < 91; x += 7) {
      const ColorRef ours = LogoPixel(logo.picture, x, y);
      const QRgb qt = shown.pixel(x, y);
      ASSERT_EQ(ours, Rgb(qRed(qt), qGreen(qt), qBlue(qt))) << x << "," << y;
    }
  }
}

TEST(Logo, ShowsSkySunSeaSandAndPalmLeaves) {
  const BmpParseResult logo = ParsedLogo();
  ASSERT_TRUE(logo.ok) << logo.error;
  auto blueish = [](ColorRef c) { return BlueOf(c) > RedOf(c) + 40 && BlueOf(c) > GreenOf(c); };
  // Sky at the top corners, sea along the bottom.
  for (int x : {0, 90}) {
    EXPECT_TRUE(blueish(LogoPixel(logo.picture, x, 0))) << x;
    EXPECT_TRUE(blueish(LogoPixel(logo.picture, x, 109))) << x;
  }
  int sun = 0, leaf = 0, sand = 0;
  for (int y = 0; y < 110; ++y) {
    for (int x = 0; x < 91; ++x) {
      const ColorRef c = LogoPixel(logo.picture, x, y);
      if (RedOf(c) > 240 && GreenOf(c) > 200 && BlueOf(c) < 100 && y < 40 && x > 45) ++sun;
      if (GreenOf(c) > RedOf(c) + 60 && GreenOf(c) > BlueOf(c) + 60) ++leaf;
      // Yellow sun pixels can pass these colour limits too; the bound on y keeps them out of the
      // count.
      if (RedOf(c) > 190 && GreenOf(c) > 150 && BlueOf(c) < 150 && y > 64) ++sand;
    }
  }
  EXPECT_GT(sun, 150);  // a disc in the upper right
  EXPECT_GT(leaf, 150);
  EXPECT_GT(sand, 300);  // the island below the horizon
}

}  // namespace
}  // namespace brivo::testing
