#include "files/BmpFormat.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "files/RleDecoder.h"

namespace brivo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

std::uint16_t Read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

BitmapInfoHeader ReadInfoHeader(const std::uint8_t* p) {
  BitmapInfoHeader h;
  h.biSize = Read32(p);
  h.biWidth = static_cast<std::int32_t>(Read32(p + 4));
  h.biHeight = static_cast<std::int32_t>(Read32(p + 8));
  h.biPlanes = Read16(p + 12);
  h.biBitCount = Read16(p + 14);
  h.biCompression = Read32(p + 16);
  h.biSizeImage = Read32(p + 20);
  h.biXPelsPerMeter = static_cast<std::int32_t>(Read32(p + 24));
  h.biYPelsPerMeter = static_cast<std::int32_t>(Read32(p + 28));
  h.biClrUsed = Read32(p + 32);
  h.biClrImportant = Read32(p + 36);
  return h;
}

void WriteInfoHeader(std::vector<std::uint8_t>& out, const BitmapInfoHeader& h) {
  Put32(out, h.biSize);
  Put32(out, static_cast<std::uint32_t>(h.biWidth));
  Put32(out, static_cast<std::uint32_t>(h.biHeight));
  Put16(out, h.biPlanes);
  Put16(out, h.biBitCount);
  Put32(out, h.biCompression);
  Put32(out, h.biSizeImage);
  Put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  Put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  Put32(out, h.biClrUsed);
  Put32(out, h.biClrImportant);
}

bool SupportedDepth(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool SupportedCompression(int bits, std::uint32_t compression) {
  switch (compression) {
    case kBiRgb:
      return true;
    case kBiRle8:
      return bits == 8;
    case kBiRle4:
      return bits == 4;
    case kBiBitfields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// Why the header cannot describe a picture we hold; empty when it can.
std::string HeaderProblem(const BitmapInfoHeader& h) {
  if (h.biSize != kInfoHeaderSize) {
    return "a header of " + std::to_string(h.biSize) + " bytes is not supported";
  }
  if (!SupportedDepth(h.biBitCount)) {
    return "a depth of " + std::to_string(h.biBitCount) + " bits per pixel is not supported";
  }
  if (!SupportedCompression(h.biBitCount, h.biCompression)) {
    return "compressed pictures of this kind are not supported";
  }
  if (h.biWidth == 0 || h.biHeight == 0) return "the picture is empty";
  if (h.biHeight < 0) return "pictures stored top-down are not supported";
  if (h.biWidth < 0) return "the picture's width is negative";
  if (h.biWidth > kMaxPictureSide || h.biHeight > kMaxPictureSide ||
      std::int64_t{h.biWidth} * h.biHeight > kMaxPicturePixels) {
    return "the picture is too large";
  }
  return {};
}

BmpParseResult Refuse(std::string reason) {
  BmpParseResult result;
  result.error = std::move(reason);
  return result;
}

}  // namespace

BmpParseResult ParseBmp(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kFileHeaderSize) return Refuse("the file is cut short");
  if (data[0] != 'B' || data[1] != 'M') return Refuse("it is not a BMP file");
  if (size < kHeadersSize) return Refuse("the file is cut short");

  const std::uint32_t bfSize = Read32(data + 2);
  const std::uint32_t bfOffBits = Read32(data + 10);
  BmpParseResult result;
  BitmapInfoHeader& h = result.picture.info.bmiHeader;
  h = ReadInfoHeader(data + kFileHeaderSize);

  if (std::string problem = HeaderProblem(h); !problem.empty()) return Refuse(problem);

  const int entries = ColorTableEntries(h.biBitCount, h.biCompression, h.biClrUsed);
  const std::size_t tableBytes = 4 * static_cast<std::size_t>(entries);
  if (size - kHeadersSize < tableBytes) return Refuse("the file is cut short");
  std::memcpy(result.picture.info.bmiColors, data + kHeadersSize, tableBytes);
  result.picture.colorCount = entries;
  if (h.biCompression == kBiBitfields && entries == 3 && bfOffBits < kHeadersSize + 12) {
    // The pixels start where the masks should be, so the file has none
    // (ImageMagick writes 16-bit 5-6-5 files so). Read it in the usual
    // layout of its depth; a save then writes the masks in their place.
    const std::uint32_t masks16[3] = {0xF800, 0x07E0, 0x001F};
    const std::uint32_t masks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    const std::uint32_t* masks = h.biBitCount == 16 ? masks16 : masks32;
    for (int i = 0; i < 3; ++i) {
      result.picture.info.bmiColors[i] = {
          static_cast<std::uint8_t>(masks[i]), static_cast<std::uint8_t>(masks[i] >> 8),
          static_cast<std::uint8_t>(masks[i] >> 16), static_cast<std::uint8_t>(masks[i] >> 24)};
    }
  }

  if (bfOffBits >= size) return Refuse("the file is cut short");
  const std::int64_t present = static_cast<std::int64_t>(size - bfOffBits);
  std::int64_t count = std::int64_t{bfSize} - std::int64_t{bfOffBits};
  // Many writers leave bfSize 0 or put odd values there; the file itself
  // says how many bytes there are.
  if (count <= 0) count = present;
  count = std::min(count, present);

  const std::optional<std::int64_t> stride = CheckedRowStride(h.biWidth, h.biBitCount);
  if (!stride) return Refuse("the picture is too large");
  const std::int64_t expected = *stride * h.biHeight;
  if (expected > std::int64_t{UINT32_MAX}) return Refuse("the picture is too large");

  // The whole picture is always held, so that what is drawn in rows the file
  // lacked is saved too; those rows start out zero.
  std::vector<std::uint8_t>& pixels = result.picture.pixels;
  pixels.assign(static_cast<std::size_t>(expected), 0);
  const std::uint8_t* source = data + bfOffBits;
  const std::size_t sourceBytes = static_cast<std::size_t>(count);
  switch (h.biCompression) {
    case kBiRle8:
      DecodeRle8(source, sourceBytes, h.biWidth, h.biHeight, static_cast<std::size_t>(*stride),
                 pixels.data());
      h.biCompression = kBiRgb;
      break;
    case kBiRle4:
      DecodeRle4(source, sourceBytes, h.biWidth, h.biHeight, static_cast<std::size_t>(*stride),
                 pixels.data());
      h.biCompression = kBiRgb;
      break;
    default:
      std::memcpy(pixels.data(), source, std::min(sourceBytes, pixels.size()));
      break;
  }
  h.biSizeImage = static_cast<std::uint32_t>(expected);
  result.ok = true;
  return result;
}

std::vector<std::uint8_t> SerializeBmp(const BitmapInfo& info, int colorCount,
                                       const std::uint8_t* pixels, std::size_t pixelBytes) {
  const std::size_t entries = static_cast<std::size_t>(std::clamp(colorCount, 0, 256));
  const std::size_t offBits = kHeadersSize + 4 * entries;
  const std::size_t imageBytes = info.bmiHeader.biSizeImage;
  std::vector<std::uint8_t> out;
  out.reserve(offBits + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // Wraps like the 32-bit field it is written to.
  Put32(out, static_cast<std::uint32_t>(offBits + imageBytes));
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, static_cast<std::uint32_t>(offBits));
  WriteInfoHeader(out, info.bmiHeader);
  for (std::size_t i = 0; i < entries; ++i) {
    const RgbQuad& q = info.bmiColors[i];
    out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved});
  }
  // biSizeImage bytes, so that bfSize is the file's length; a store shorter
  // than its header says is completed with zeros.
  const std::size_t copied = pixels == nullptr ? 0 : std::min(pixelBytes, imageBytes);
  out.insert(out.end(), pixels, pixels + copied);
  out.resize(offBits + imageBytes, 0);
  return out;
}

}  // namespace brivo
