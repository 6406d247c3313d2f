#include "files/BmpFormat.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "files/RleDecoder.h"

namespace brivo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// Colour-space types of a version 5 header whose profile is in the file.
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'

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

void Poke32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool KnownHeaderSize(std::uint32_t size) {
  return size == kCoreHeaderSize || size == kInfoHeaderSize || size == kV4HeaderSize ||
         size == kV5HeaderSize;
}

// The 40 fields, from a header of any known size. The core header has
// 16-bit sizes and no compression or colour count.
BitmapInfoHeader ReadInfoHeader(const std::uint8_t* p, std::uint32_t size) {
  BitmapInfoHeader h;
  h.biSize = size;
  if (size == kCoreHeaderSize) {
    h.biWidth = Read16(p + 4);
    h.biHeight = Read16(p + 6);
    h.biPlanes = Read16(p + 8);
    h.biBitCount = Read16(p + 10);
    return h;
  }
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

// Why the header cannot describe a picture we hold; empty when it can. The
// height is already positive.
UserText HeaderProblem(const BitmapInfoHeader& h) {
  if (h.biCompression == kBiJpeg)
    return QT_TRANSLATE_NOOP("brivo::Pictures",
                             "BMP files holding a JPEG picture are not supported");
  if (h.biCompression == kBiPng)
    return QT_TRANSLATE_NOOP("brivo::Pictures",
                             "BMP files holding a PNG picture are not supported");
  if (!SupportedDepth(h.biBitCount)) {
    return {QT_TRANSLATE_NOOP("brivo::Pictures", "a depth of %1 bits per pixel is not supported"),
            {UserText::Number(h.biBitCount)}};
  }
  if (h.biCompression == kBiAlphaBitfields)
    return QT_TRANSLATE_NOOP("brivo::Pictures",
                             "BMP files with alpha bit fields are not supported");
  if (!SupportedCompression(h.biBitCount, h.biCompression)) {
    return QT_TRANSLATE_NOOP("brivo::Pictures",
                             "compressed pictures of this kind are not supported");
  }
  if (h.biWidth == 0 || h.biHeight == 0)
    return QT_TRANSLATE_NOOP("brivo::Pictures", "the picture is empty");
  if (h.biWidth < 0) return QT_TRANSLATE_NOOP("brivo::Pictures", "the picture's width is negative");
  if (!PictureSizeAllowed(h.biWidth, h.biHeight)) return PictureTooLarge(h.biWidth, h.biHeight);
  return {};
}

const char* const kNoMemory =
    QT_TRANSLATE_NOOP("brivo::Pictures", "there is not enough memory for the picture");
const char* const kCutShort = QT_TRANSLATE_NOOP("brivo::Pictures", "the file is cut short");

BmpParseResult Refuse(UserText reason) {
  BmpParseResult result;
  result.error = std::move(reason);
  return result;
}

// `one` for a count of 1, else `many`: the count is %1, `more` follow it.
UserText Count(std::uint64_t n, const char* one, const char* many,
               std::vector<UserText> more = {}) {
  more.insert(more.begin(), UserText::Number(static_cast<std::int64_t>(n)));
  return {n == 1 ? one : many, std::move(more)};
}

// How the zero bytes of pixels the file lacks are shown.
UserText ZeroShownAs(const BmpPicture& p) {
  RgbQuad q{};
  if (p.info.bmiHeader.biBitCount <= 8 && p.colorCount > 0) q = p.info.bmiColors[0];
  if (q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0)
    return QT_TRANSLATE_NOOP("brivo::Pictures", "black");
  if (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255)
    return QT_TRANSLATE_NOOP("brivo::Pictures", "white");
  return QT_TRANSLATE_NOOP("brivo::Pictures", "in the first colour of its table");
}

// Pixels of an indexed picture whose index lies beyond its table; they are
// shown black.
std::uint64_t IndicesBeyondTable(const BmpPicture& p, std::size_t stride) {
  const int bits = p.info.bmiHeader.biBitCount;
  if (bits > 8 || p.colorCount >= (1 << bits)) return 0;
  const int perByte = 8 / bits;
  const unsigned valueMask = (1u << bits) - 1;
  const auto entries = static_cast<unsigned>(p.colorCount);
  std::uint64_t beyond = 0;
  for (std::size_t at = 0; at < p.pixels.size(); at += stride) {
    const std::uint8_t* row = p.pixels.data() + at;
    for (int x = 0; x < p.info.bmiHeader.biWidth; ++x) {
      const int shift = 8 - bits * (x % perByte + 1);
      if (((row[x / perByte] >> shift) & valueMask) >= entries) ++beyond;
    }
  }
  return beyond;
}

// `what` takes the rows missing as %1.
void NoteRows(std::vector<UserText>& damage, const char* what, std::uint64_t missing,
              const BmpPicture& p) {
  damage.push_back(
      {what,
       {Count(missing,
              QT_TRANSLATE_NOOP("brivo::Pictures", "%1 of %2 rows is missing and shown %3"),
              QT_TRANSLATE_NOOP("brivo::Pictures", "%1 of %2 rows are missing and shown %3"),
              {UserText::Number(p.info.bmiHeader.biHeight), ZeroShownAs(p)})}});
}

// The colour table, or the masks, of the header just read; why not, when
// the file is too short to hold them or a colours-used count leaves room
// for fewer than three masks.
UserText ReadTable(const std::uint8_t* data, std::size_t size, std::uint32_t bfOffBits,
                   BmpPicture& picture) {
  BitmapInfoHeader& h = picture.info.bmiHeader;
  const std::size_t tableAt = kFileHeaderSize + h.biSize;
  int entries = 0;
  std::size_t entrySize = 4;
  if (h.biSize == kCoreHeaderSize) {
    entrySize = 3;
    entries = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
    // No colour count in this header: a table cut shorter shows in bfOffBits.
    if (bfOffBits >= tableAt + 3 && bfOffBits < tableAt + 3 * static_cast<std::size_t>(entries)) {
      entries = static_cast<int>((bfOffBits - tableAt) / 3);
      // Where the 40-byte header keeps such a count; the core header
      // written back has no field for it.
      h.biClrUsed = static_cast<std::uint32_t>(entries);
    }
  } else if (h.biSize == kInfoHeaderSize || h.biBitCount <= 8) {
    entries = ColorTableEntries(h.biBitCount, h.biCompression, h.biClrUsed);
  } else if (h.biCompression == kBiBitfields) {
    // A version 4 or 5 header holds its masks itself.
    std::memcpy(picture.info.bmiColors, picture.layout.extension.data() + kExtRedMask, 12);
    picture.colorCount = 3;
    return {};
  }
  if (h.biCompression == kBiBitfields && entries < 3)
    return QT_TRANSLATE_NOOP("brivo::Pictures", "the colour masks are missing");
  if (size - tableAt < entrySize * static_cast<std::size_t>(entries)) return kCutShort;
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t* e = data + tableAt + entrySize * static_cast<std::size_t>(i);
    picture.info.bmiColors[i] = {e[0], e[1], e[2], entrySize == 4 ? e[3] : std::uint8_t{0}};
  }
  picture.colorCount = entries;
  if (h.biSize == kInfoHeaderSize && h.biCompression == kBiBitfields && entries == 3 &&
      bfOffBits < tableAt + 12) {
    // The pixels start where the masks should be, so the file has none
    // (ImageMagick writes 16-bit 5-6-5 files so). Read it in the usual
    // layout of its depth; a save then writes the masks in their place.
    const std::uint32_t masks16[3] = {0xF800, 0x07E0, 0x001F};
    const std::uint32_t masks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    const std::uint32_t* masks = h.biBitCount == 16 ? masks16 : masks32;
    for (int i = 0; i < 3; ++i) {
      picture.info.bmiColors[i] = {
          static_cast<std::uint8_t>(masks[i]), static_cast<std::uint8_t>(masks[i] >> 8),
          static_cast<std::uint8_t>(masks[i] >> 16), static_cast<std::uint8_t>(masks[i] >> 24)};
    }
  }
  return {};
}

// The profile data a version 5 header points to, kept to be written back.
void ReadProfile(const std::uint8_t* data, std::size_t size, BmpParseResult& result) {
  BitmapLayout& layout = result.picture.layout;
  if (layout.headerSize != kV5HeaderSize) return;
  const std::uint8_t* ext = layout.extension.data();
  const std::uint32_t type = Read32(ext + 16);
  const std::uint32_t at = Read32(ext + kExtProfileData);
  const std::uint32_t bytes = Read32(ext + kExtProfileSize);
  if ((type != kProfileEmbedded && type != kProfileLinked) || bytes == 0) return;
  const std::uint64_t start = std::uint64_t{kFileHeaderSize} + at;
  if (start > size || size - start < bytes) {
    result.damage.push_back(QT_TRANSLATE_NOOP(
        "brivo::Pictures",
        "has a colour profile that lies beyond the end of the file; it is left out"));
    return;
  }
  layout.profile.assign(data + start, data + start + bytes);
}

// The colours-used count that describes `written` table entries.
// Past 8 bits the words after the header are masks or filler, and 0 says
// that no colours follow.
std::uint32_t ColorsUsedFor(const BitmapInfoHeader& h, std::size_t written) {
  if (h.biClrUsed == written) return h.biClrUsed;
  if (h.biBitCount > 8 || written == (std::size_t{1} << h.biBitCount)) return 0;
  return static_cast<std::uint32_t>(written);
}

// How much more than its pixels a file may hold for its buffer to become
// the pixels' own: the rest stays in memory as long as the picture.
constexpr std::size_t kAdoptSlack = std::size_t{1} << 20;

// `file`, when given, holds `data` and may be taken over as the pixels.
BmpParseResult Parse(const std::uint8_t* data, std::size_t size, ByteBuffer* file) {
  if (data == nullptr || size < kFileHeaderSize) return Refuse(kCutShort);
  if (data[0] != 'B' || data[1] != 'M')
    return Refuse(QT_TRANSLATE_NOOP("brivo::Pictures", "it is not a BMP file"));
  if (size < kFileHeaderSize + 4) return Refuse(kCutShort);
  const std::uint32_t headerSize = Read32(data + kFileHeaderSize);
  if (!KnownHeaderSize(headerSize)) {
    return Refuse({QT_TRANSLATE_NOOP("brivo::Pictures", "a header of %1 bytes is not supported"),
                   {UserText::Number(headerSize)}});
  }
  if (size < kFileHeaderSize + headerSize) return Refuse(kCutShort);

  const std::uint32_t bfOffBits = Read32(data + 10);
  BmpParseResult result;
  BmpPicture& picture = result.picture;
  BitmapInfoHeader& h = picture.info.bmiHeader;
  h = ReadInfoHeader(data + kFileHeaderSize, headerSize);
  picture.layout.headerSize = headerSize;
  if (headerSize > kInfoHeaderSize) {
    std::memcpy(picture.layout.extension.data(), data + kFileHeaderSize + kInfoHeaderSize,
                headerSize - kInfoHeaderSize);
  }
  if (h.biHeight < 0) {
    // Rows stored top row first; the height itself is kept positive.
    if (h.biHeight == INT32_MIN)
      return Refuse(PictureTooLarge(h.biWidth, -std::int64_t{h.biHeight}));
    picture.layout.topDown = true;
    h.biHeight = -h.biHeight;
  }

  if (UserText problem = HeaderProblem(h); !problem.empty()) return Refuse(problem);
  if (UserText problem = ReadTable(data, size, bfOffBits, picture); !problem.empty()) {
    return Refuse(problem);
  }

  if (bfOffBits >= size) return Refuse(kCutShort);
  // bfSize is not consulted: writers leave it 0 or stale, and the bytes the
  // file holds are what other readers show.
  const std::size_t sourceBytes = size - bfOffBits;

  const std::optional<std::int64_t> stride = CheckedRowStride(h.biWidth, h.biBitCount);
  if (!stride) return Refuse(PictureTooLarge(h.biWidth, h.biHeight));
  const std::int64_t expected = *stride * h.biHeight;
  if (expected > std::int64_t{UINT32_MAX}) return Refuse(PictureTooLarge(h.biWidth, h.biHeight));

  // The whole picture is always held, so that what is drawn in rows the file
  // lacked is saved too; those rows start out zero.
  ByteBuffer& pixels = picture.pixels;
  const auto pictureBytes = static_cast<std::size_t>(expected);
  const std::uint8_t* source = data + bfOffBits;
  const auto rowBytes = static_cast<std::size_t>(*stride);
  if (h.biCompression == kBiRle8 || h.biCompression == kBiRle4) {
    if (!pixels.AllocateZeroed(pictureBytes)) return Refuse(kNoMemory);
    const RleOutcome rle =
        h.biCompression == kBiRle8
            ? DecodeRle8(source, sourceBytes, h.biWidth, h.biHeight, rowBytes, pixels.data())
            : DecodeRle4(source, sourceBytes, h.biWidth, h.biHeight, rowBytes, pixels.data());
    h.biCompression = kBiRgb;
    if (!rle.complete) {
      NoteRows(result.damage,
               QT_TRANSLATE_NOOP("brivo::Pictures", "has broken run-length data: %1"),
               h.biHeight - rle.rowsDone, picture);
    }
    if (rle.outside > 0) {
      result.damage.push_back(Count(
          rle.outside,
          QT_TRANSLATE_NOOP(
              "brivo::Pictures",
              "has run-length data that puts %1 pixel beyond the ends of rows; they are left out"),
          QT_TRANSLATE_NOOP("brivo::Pictures",
                            "has run-length data that puts %1 pixels beyond the ends of rows; they "
                            "are left out")));
    }
  } else {
    if (file != nullptr && sourceBytes >= pictureBytes && size - pictureBytes <= kAdoptSlack) {
      // The file's own memory becomes the pixels: no byte is copied.
      pixels = std::move(*file);
      pixels.Narrow(bfOffBits, pictureBytes);
    } else {
      // Each byte written once: the file's, then zeros for what it lacks.
      if (!pixels.Allocate(pictureBytes)) return Refuse(kNoMemory);
      const std::size_t copied = std::min(sourceBytes, pictureBytes);
      std::memcpy(pixels.data(), source, copied);
      std::memset(pixels.data() + copied, 0, pictureBytes - copied);
    }
    if (sourceBytes < pictureBytes) {
      NoteRows(result.damage, QT_TRANSLATE_NOOP("brivo::Pictures", "is cut short: %1"),
               h.biHeight - sourceBytes / rowBytes, picture);
    }
  }
  if (const std::uint64_t beyond = IndicesBeyondTable(picture, rowBytes); beyond > 0) {
    result.damage.push_back(Count(
        beyond,
        QT_TRANSLATE_NOOP("brivo::Pictures",
                          "has %1 pixel of colours beyond its table of %2; they are shown black"),
        QT_TRANSLATE_NOOP("brivo::Pictures",
                          "has %1 pixels of colours beyond its table of %2; they are shown black"),
        {UserText::Number(picture.colorCount)}));
  }
  ReadProfile(data, size, result);
  h.biSizeImage = static_cast<std::uint32_t>(expected);
  result.ok = true;
  return result;
}

}  // namespace

BmpParseResult ParseBmp(const std::uint8_t* data, std::size_t size) {
  return Parse(data, size, nullptr);
}

BmpParseResult ParseBmp(ByteBuffer file) {
  return Parse(file.data(), file.size(), &file);
}

BmpFileParts SerializeBmpParts(const BitmapInfo& info, int colorCount, const std::uint8_t* pixels,
                               std::size_t pixelBytes, const BitmapLayout& layout) {
  const BitmapInfoHeader& h = info.bmiHeader;
  const std::uint32_t headerSize =
      KnownHeaderSize(layout.headerSize) ? layout.headerSize : kInfoHeaderSize;
  const bool core = headerSize == kCoreHeaderSize;
  const std::size_t entrySize = core ? 3 : 4;
  std::size_t entries = static_cast<std::size_t>(std::clamp(colorCount, 0, 256));
  // Past 8 bits the core header has no table, and the larger headers hold
  // their masks themselves.
  if (h.biBitCount > 8 && (core || headerSize > kInfoHeaderSize)) entries = 0;
  const std::size_t offBits = kFileHeaderSize + headerSize + entrySize * entries;
  const std::size_t imageBytes = h.biSizeImage;
  const bool profile = headerSize == kV5HeaderSize && !layout.profile.empty();
  const std::size_t fileBytes = offBits + imageBytes + (profile ? layout.profile.size() : 0);
  BmpFileParts parts;
  std::vector<std::uint8_t>& out = parts.head;
  out.reserve(offBits);
  out.push_back('B');
  out.push_back('M');
  // Wraps like the 32-bit field it is written to.
  Put32(out, static_cast<std::uint32_t>(fileBytes));
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, static_cast<std::uint32_t>(offBits));
  const std::int32_t height = layout.topDown ? -h.biHeight : h.biHeight;
  Put32(out, headerSize);
  if (core) {
    Put16(out, static_cast<std::uint16_t>(h.biWidth));
    Put16(out, static_cast<std::uint16_t>(height));
    Put16(out, 1);
    Put16(out, h.biBitCount);
  } else {
    // Mask words after a 40-byte header are not colours.
    const std::size_t colours = h.biCompression == kBiBitfields && h.biBitCount > 8 ? 0 : entries;
    Put32(out, static_cast<std::uint32_t>(h.biWidth));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, h.biBitCount);
    Put32(out, h.biCompression);
    Put32(out, static_cast<std::uint32_t>(imageBytes));
    Put32(out, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    Put32(out, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    Put32(out, ColorsUsedFor(h, colours));
    Put32(out, h.biClrImportant);
    if (headerSize > kInfoHeaderSize) {
      const std::size_t at = out.size();
      out.insert(out.end(), layout.extension.begin(),
                 layout.extension.begin() + (headerSize - kInfoHeaderSize));
      if (headerSize == kV5HeaderSize) {
        // The profile follows the pixels; its place counts from the header.
        const std::size_t place = profile ? headerSize + entrySize * entries + imageBytes : 0;
        Poke32(out.data() + at + kExtProfileData, static_cast<std::uint32_t>(place));
        Poke32(out.data() + at + kExtProfileSize,
               static_cast<std::uint32_t>(profile ? layout.profile.size() : 0));
      }
    }
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const RgbQuad& q = info.bmiColors[i];
    out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed});
    if (!core) out.push_back(q.rgbReserved);
  }
  // biSizeImage bytes, so that bfSize is the file's length; a store shorter
  // than its header says is completed with zeros.
  const std::size_t copied = pixels == nullptr ? 0 : std::min(pixelBytes, imageBytes);
  if (copied > 0) parts.pixels = {pixels, copied};
  parts.tail.resize(imageBytes - copied, 0);
  if (profile) parts.tail.insert(parts.tail.end(), layout.profile.begin(), layout.profile.end());
  return parts;
}

std::vector<std::uint8_t> SerializeBmp(const BitmapInfo& info, int colorCount,
                                       const std::uint8_t* pixels, std::size_t pixelBytes,
                                       const BitmapLayout& layout) {
  BmpFileParts parts = SerializeBmpParts(info, colorCount, pixels, pixelBytes, layout);
  std::vector<std::uint8_t> out = std::move(parts.head);
  out.reserve(out.size() + parts.pixels.size() + parts.tail.size());
  out.insert(out.end(), parts.pixels.begin(), parts.pixels.end());
  out.insert(out.end(), parts.tail.begin(), parts.tail.end());
  return out;
}

}  // namespace brivo
