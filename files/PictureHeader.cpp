/*
 * Learns how large a picture claims to be without decoding it, so that one beyond the limits can
 * be refused early. BMP, PNG and GIF sizes are taken from fixed offsets in the head, while for
 * JPEG, WebP and TIFF Qt's reader goes back to the path. Only a size that was found and is not
 * allowed refuses; a failed read, an unknown format or a missing size gives false and leaves the
 * verdict to the full read.
 */
#include "files/PictureHeader.h"

#include <QImageReader>
#include <cstdlib>

#include "platform/BitmapInfo.h"
#include "platform/RegularFile.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

// Reads a number stored lowest byte first, for up to 4 bytes: 40 01 (hex) gives 0x0140, which is
// 320.
std::uint32_t Little(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::optional<DeclaredSize> BmpSize(const std::uint8_t* head, std::size_t size) {
  // The height of the longer header lies in bytes 22 to 25, so 26 bytes cover both layouts below.
  if (size < 26) return std::nullopt;
  const std::uint32_t infoSize = Little(head + 14, 4);
  // The 12-byte header holds its sides as unsigned 16-bit numbers; the longer ones use signed
  // 32-bit numbers.
  if (infoSize == 12) return DeclaredSize{Little(head + 18, 2), Little(head + 20, 2)};
  if (infoSize < 40) return std::nullopt;
  // The height's sign gives the row order.
  const auto width = static_cast<std::int32_t>(Little(head + 18, 4));
  const auto height = static_cast<std::int32_t>(Little(head + 22, 4));
  // Taken in 64 bits, as the lowest 32-bit height, -2147483648, has no positive 32-bit
  // counterpart.
  return DeclaredSize{width, std::llabs(height)};
}

const char* QtName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg:
      return "jpeg";
    case PictureFormat::kWebp:
      return "webp";
    case PictureFormat::kTiff:
      return "tiff";
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<DeclaredSize> DeclaredPictureSize(PictureFormat format, const std::uint8_t* head,
                                                std::size_t size, const QString& path) {
  switch (format) {
    case PictureFormat::kBmp:
      return BmpSize(head, size);
    case PictureFormat::kPng:
      // The IHDR chunk comes first, right after the signature.
      if (size < 24 || Big32(head + 12) != 0x49484452u) return std::nullopt;
      // The 8-byte signature, the chunk's 4-byte length and its 4-byte type put the width at 16
      // and the height at 20.
      return DeclaredSize{Big32(head + 16), Big32(head + 20)};
    case PictureFormat::kGif:
      // The logical screen; no frame is drawn outside it.
      if (size < 10) return std::nullopt;
      return DeclaredSize{Little(head + 6, 2), Little(head + 8, 2)};
    case PictureFormat::kJpeg:
    case PictureFormat::kWebp:
    case PictureFormat::kTiff: {
      QImageReader reader(path, QtName(format));
      const QSize declared = reader.size();
      if (!declared.isValid()) return std::nullopt;
      return DeclaredSize{declared.width(), declared.height()};
    }
    case PictureFormat::kUnknown:
      break;
  }
  return std::nullopt;
}

bool RefusedFromHeader(const QString& path, QString* why) {
  ByteBuffer head;
  // What cannot be read here is left to the whole read, which says why.
  if (!ReadRegularFileHead(path, kPictureHeadBytes, &head).ok()) return false;
  const PictureFormat format = DetectPictureFormat(head.data(), head.size());
  const std::optional<DeclaredSize> size =
      DeclaredPictureSize(format, head.data(), head.size(), path);
  if (!size || PictureSizeAllowed(size->width, size->height)) return false;
  if (why) *why = ShownText(PictureTooLarge(size->width, size->height));
  return true;
}

}  // namespace brivo
