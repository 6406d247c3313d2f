/*
 * Tells picture formats apart by fixed signatures, and turns a format into its short name and
 * back. Both name lookups walk the same table, so a name given by one is understood by the other.
 */
#include "files/PictureFormat.h"

#include <cstring>
#include <utility>

namespace brivo {
namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, std::size_t at, const char* magic,
                std::size_t length) {
  // The length is tested before the bytes, so a short file just fails to match. "WEBP" at offset 8
  // reaches furthest, to byte 12, which is why 12 bytes of head are enough.
  return size >= at + length && std::memcmp(data + at, magic, length) == 0;
}

}  // namespace

PictureFormat DetectPictureFormat(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return PictureFormat::kUnknown;
  const auto is = [&](std::size_t at, const char* magic, std::size_t length) {
    return StartsWith(data, size, at, magic, length);
  };
  if (is(0, "\x89PNG\r\n\x1a\n", 8)) return PictureFormat::kPng;
  if (is(0, "\xff\xd8\xff", 3)) return PictureFormat::kJpeg;
  if (is(0, "GIF87a", 6) || is(0, "GIF89a", 6)) return PictureFormat::kGif;
  // Other kinds of file use the RIFF container too, so the name at byte 8 must match as well; the
  // length between them is passed over.
  if (is(0, "RIFF", 4) && is(8, "WEBP", 4)) return PictureFormat::kWebp;
  // These signatures hold a zero byte, so their length cannot be had from strlen.
  if (is(0, "II*\0", 4) || is(0, "MM\0*", 4)) return PictureFormat::kTiff;
  if (is(0, "BM", 2)) return PictureFormat::kBmp;
  return PictureFormat::kUnknown;
}

namespace {

constexpr std::pair<PictureFormat, const char*> kNames[] = {
    {PictureFormat::kBmp, "BMP"}, {PictureFormat::kPng, "PNG"},   {PictureFormat::kJpeg, "JPEG"},
    {PictureFormat::kGif, "GIF"}, {PictureFormat::kWebp, "WebP"}, {PictureFormat::kTiff, "TIFF"}};

}  // namespace

const char* PictureFormatName(PictureFormat format) {
  for (const auto& [f, name] : kNames)
    if (f == format) return name;
  return "";
}

PictureFormat PictureFormatNamed(std::string_view name) {
  for (const auto& [f, n] : kNames)
    if (name == n) return f;
  return PictureFormat::kUnknown;
}

}  // namespace brivo
