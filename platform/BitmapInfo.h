#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserText.h"

namespace brivo {

#pragma pack(push, 1)
// The 40-byte BMP information header, field for field.
struct BitmapInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

struct RgbQuad {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;
};

// Header plus room for a full colour table: the layout a BMP file carries
// after its 14-byte file header.
struct BitmapInfo {
  BitmapInfoHeader bmiHeader;
  RgbQuad bmiColors[256];
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(sizeof(BitmapInfo) == 1064);

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiJpeg = 4;
constexpr std::uint32_t kBiPng = 5;
constexpr std::uint32_t kBiAlphaBitfields = 6;  // four masks, alpha among them

// Information header sizes read and written: the core header (16-bit sizes,
// 3-byte table entries), the usual one, and the version 4 and 5 ones.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;

// What a picture's file layout adds to its 40-byte header, so that a save
// writes the picture back the way it came. biHeight is always positive;
// topDown says the rows are stored top row first (a negative height in the
// file). The fields of a version 4 or 5 header past the first 40 bytes
// (masks, colour space, gamma, intent, profile place) are kept as stored,
// and so is the profile data a version 5 header points to.
struct BitmapLayout {
  std::uint32_t headerSize = kInfoHeaderSize;
  bool topDown = false;
  std::array<std::uint8_t, kV5HeaderSize - kInfoHeaderSize> extension{};
  std::vector<std::uint8_t> profile;

  bool operator==(const BitmapLayout&) const = default;
  // The alpha channel of a bit-field picture with a version 4 or 5 header;
  // 0 when there is none.
  std::uint32_t AlphaMask(const BitmapInfoHeader& header) const;
};

// Offsets into BitmapLayout::extension (header offset minus 40).
constexpr std::size_t kExtRedMask = 0;
constexpr std::size_t kExtAlphaMask = 12;
constexpr std::size_t kExtProfileData = 72;
constexpr std::size_t kExtProfileSize = 76;

// The largest picture accepted: each side at most 16384 pixels, at every
// depth, memory permitting (the store checks it can be had). The zoom
// surface is sixteen times the picture in tiles made as they are shown, so
// its size costs only its table of tiles.
constexpr int kMaxPictureSide = 16384;

// True when a width by height picture is within the limits above.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);
// The refusal of a picture beyond them, with its size and the limits.
UserText PictureTooLarge(std::int64_t width, std::int64_t height);

// Colour-table entries a header carries: 2, 4, 16, 256 for 1, 2, 4, 8 bits;
// 3 (the bit-field masks, or the first pixel words) for 16 and 32 bits; 0
// otherwise; a non-zero biClrUsed not above that number replaces it.
int ColorTableEntries(int bitCount, std::uint32_t compression, std::uint32_t colorCount);

// Bytes per pixel row, whole 32-bit words, in signed 32-bit arithmetic
// (wrapping as that arithmetic would, without undefined behaviour).
std::int32_t RowStride(std::int32_t width, std::int32_t bitCount);

// A header for a picture of the given size and depth: 40 bytes, one
// plane, every other field 0 (no colour table, uncompressed).
BitmapInfo NewPictureHeader(std::int32_t width, std::int32_t height, int bitCount = 24);

// The same, overflow-checked: nothing when the row cannot be represented.
std::optional<std::int64_t> CheckedRowStride(std::int64_t width, std::int64_t bitCount);

}  // namespace brivo
