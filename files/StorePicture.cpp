/*
 * Prepares the stores that decoders fill: header, zeroed pixels and colour table, with the texts
 * that describe what a decoded picture lacks. StartStorePicture has to run first, since it resets
 * the whole picture and sets the bit depth that the table setters and ZeroShownAs read later. The
 * two depth functions choose a `bits` value for it from what an indexed file holds.
 */
#include "files/StorePicture.h"

#include <QCoreApplication>
#include <cstring>

#include "platform/LargePages.h"
#include "platform/MemoryCheck.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

// Low byte first whatever the machine's own order: 0x00ff0000 is stored as 00 00 ff 00.
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// 32 bits with alpha: the bit-field layout of a version 4 header, whose
// alpha mask the store keeps and a BMP save writes back.
void UseAlphaLayout(BmpPicture* picture) {
  constexpr std::uint32_t kMasks[4] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u};
  constexpr std::uint32_t kSrgbSpace = 0x73524742u;  // 'sRGB'
  picture->info.bmiHeader.biCompression = kBiBitfields;
  // The three colour masks take the first three places of the colour table.
  picture->colorCount = 3;
  picture->layout.headerSize = kV4HeaderSize;
  for (int i = 0; i < 4; ++i)
    Put32(picture->layout.extension.data() + kExtRedMask + 4 * i, kMasks[i]);
  Put32(picture->layout.extension.data() + 16, kSrgbSpace);
  // Red, green and blue masks, 4 bytes each; the alpha mask stays in the layout extension only.
  // UsualMasks in StoreRows.cpp compares these same 12 bytes.
  std::memcpy(picture->info.bmiColors, picture->layout.extension.data() + kExtRedMask, 12);
}

}  // namespace

bool StartStorePicture(int width, int height, int bits, BmpPicture* picture, QString* why) {
  // The two size checks come before the picture is reset, so a refused size leaves the caller's
  // picture as it was. A failure for want of memory comes later and leaves it reset, with a header
  // but no new pixels.
  if (width <= 0 || height <= 0) {
    if (why) *why = QCoreApplication::translate("brivo::Pictures", "the picture is empty");
    return false;
  }
  if (!PictureSizeAllowed(width, height)) {
    if (why) *why = ShownText(PictureTooLarge(width, height));
    return false;
  }
  *picture = BmpPicture{};
  picture->info = NewPictureHeader(width, height, bits);
  picture->layout.topDown = true;
  if (bits == 32) UseAlphaLayout(picture);
  // Both factors are widened before multiplying, so the product is not worked out in int.
  const auto bytes =
      static_cast<std::size_t>(RowStride(width, bits)) * static_cast<std::size_t>(height);
  picture->info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(bytes);
  if (UserText short_; !PictureMemoryAvailable(bytes, &short_)) {
    if (why) *why = ShownText(short_);
    return false;
  }
  if (!picture->pixels.AllocateZeroed(bytes)) {
    if (why) {
      *why = QCoreApplication::translate("brivo::Pictures",
                                         "there is not enough memory for the picture");
    }
    return false;
  }
  // The decoders write every row.
  PreferLargePages(picture->pixels.data(), bytes);
  return true;
}

// The depth must be set already, and `count` must not exceed what it can index: 2, 16 or 256
// entries.
void SetStoreTable(BmpPicture* picture, const std::uint32_t* colours, int count) {
  for (int i = 0; i < count; ++i) {
    // The bytes go in as blue, green, red: 0x00112233 gives blue 0x33, green 0x22, red 0x11.
    picture->info.bmiColors[i] = {static_cast<std::uint8_t>(colours[i]),
                                  static_cast<std::uint8_t>(colours[i] >> 8),
                                  static_cast<std::uint8_t>(colours[i] >> 16), 0};
  }
  picture->colorCount = count;
  // A full table is written with 0 colours used.
  const int full = 1 << picture->info.bmiHeader.biBitCount;
  // At 8 bits, 256 entries give 0 and 200 give 200; at 4 bits, 16 entries give 0.
  picture->info.bmiHeader.biClrUsed = count == full ? 0 : static_cast<std::uint32_t>(count);
}

void SetStoreGreyTable(BmpPicture* picture) {
  std::uint32_t greys[256];
  // Multiplying copies the level into all three channels: 128 gives 0x808080. The 256 entries need
  // an 8-bit store.
  for (std::uint32_t i = 0; i < 256; ++i) greys[i] = i * 0x010101u;
  SetStoreTable(picture, greys, 256);
}

QString SixteenBitNotice() {
  return QCoreApplication::translate("brivo::Pictures",
                                     "This picture has 16 bits per channel; Brivo holds 8, so a "
                                     "save writes 8 bits per channel.");
}

QString TableAlphaNotice() {
  return QCoreApplication::translate("brivo::Pictures",
                                     "The transparency of this picture's colours is not kept: "
                                     "they are shown and saved opaque.");
}

// Missing rows keep the zeros they were allocated with. In an indexed store a zero is index 0, so
// the answer depends on the first table entry and the table must be set before asking; at 24 bits
// it is black.
QString ZeroShownAs(const BmpPicture& picture) {
  const BitmapInfoHeader& h = picture.info.bmiHeader;
  if (h.biBitCount == 32) return QCoreApplication::translate("brivo::Pictures", "transparent");
  RgbQuad q{};
  if (h.biBitCount <= 8 && picture.colorCount > 0) q = picture.info.bmiColors[0];
  if (q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0) {
    return QCoreApplication::translate("brivo::Pictures", "black");
  }
  if (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255) {
    return QCoreApplication::translate("brivo::Pictures", "white");
  }
  return QCoreApplication::translate("brivo::Pictures", "in the first colour of its table");
}

QString RowsMissing(int missing, const BmpPicture& picture) {
  return QCoreApplication::translate("brivo::Pictures", "%1 of %2 rows are missing and shown %3")
      .arg(missing)
      .arg(picture.info.bmiHeader.biHeight)
      .arg(ZeroShownAs(picture));
}

// Rounds up to a depth PutIndex can write, so the file's indices fit unchanged.
int IndexedStoreBits(int fileBits) {
  return fileBits <= 1 ? 1 : fileBits <= 4 ? 4 : 8;
}

// The smallest depth that can index every entry: 2 entries take 1 bit, 3 take 4, 17 take 8.
int IndexedStoreBitsFor(int entries) {
  return entries <= 2 ? 1 : entries <= 16 ? 4 : 8;
}

}  // namespace brivo
