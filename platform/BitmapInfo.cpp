/*
 * Works out the sizes a BMP picture's layout rests on: row strides padded to 32-bit words,
 * colour-table lengths, the alpha mask and the side limit.
 */
#include "platform/BitmapInfo.h"

namespace brivo {

std::uint32_t BitmapLayout::AlphaMask(const BitmapInfoHeader& header) const {
  if (headerSize < kV4HeaderSize || header.biCompression != kBiBitfields) return 0;
  // Header offset 40 + 12 = 52, read as little-endian bytes so that neither alignment nor the
  // host's byte order matters.
  const std::uint8_t* p = extension.data() + kExtAlphaMask;
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Only the upper limit is tested: zero and negative sides pass, so callers rule those out
// themselves, as ReframedStore does.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
  return width <= kMaxPictureSide && height <= kMaxPictureSide;
}

UserText PictureTooLarge(std::int64_t width, std::int64_t height) {
  return {QT_TRANSLATE_NOOP("brivo::Pictures",
                            "the picture is too large: %1 × %2 pixels, where at most %3 pixels a "
                            "side fit"),
          {UserText::Number(width), UserText::Number(height), UserText::Number(kMaxPictureSide)}};
}

int ColorTableEntries(int bitCount, std::uint32_t /*compression*/, std::uint32_t colorCount) {
  int entries = 0;
  switch (bitCount) {
    case 1:
      entries = 2;
      break;
    case 2:
      entries = 4;
      break;
    case 4:
      entries = 16;
      break;
    case 8:
      entries = 256;
      break;
    case 16:
    case 32:
      entries = 3;
      break;
    default:
      entries = 0;
      break;
  }
  // At 8 bits a count of 16 gives 16 entries, while 0 or 300 leaves 256; at 24 bits the result
  // stays 0 whatever the count.
  if (colorCount != 0 && colorCount <= static_cast<std::uint32_t>(entries)) {
    entries = static_cast<int>(colorCount);
  }
  return entries;
}

std::int32_t RowStride(std::int32_t width, std::int32_t bitCount) {
  // 32-bit wrap-around as the signed arithmetic of the format's writers has
  // it, done in unsigned so it is defined.
  const std::uint32_t bits =
      static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitCount);
  // Rounds up to a multiple of 32: 3 pixels of 24 bits are 72 bits, which become 96, so 12 bytes.
  // A width of 2^26 at 32 bits wraps to -2^31 and gives a negative stride.
  const std::int32_t words = static_cast<std::int32_t>((bits + 31u) & ~31u);
  return words / 8;
}

BitmapInfo NewPictureHeader(std::int32_t width, std::int32_t height, int bitCount) {
  BitmapInfo info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<std::uint16_t>(bitCount);
  return info;
}

std::optional<std::int64_t> CheckedRowStride(std::int64_t width, std::int64_t bitCount) {
  // These bounds keep the product within 2^36, so the 64-bit arithmetic below cannot overflow. A
  // width of 0 is accepted and gives a stride of 0.
  if (width < 0 || bitCount <= 0 || bitCount > 32 || width > (std::int64_t{1} << 31)) {
    return std::nullopt;
  }
  const std::int64_t bits = width * bitCount;
  return ((bits + 31) & ~std::int64_t{31}) / 8;
}

}  // namespace brivo
