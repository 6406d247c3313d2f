#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "files/PictureFormat.h"

namespace brivo {

// Bytes from a file's start that hold the header of every format Open reads
// where the header has a fixed place (BMP, PNG, GIF).
constexpr std::size_t kPictureHeadBytes = 64;

struct DeclaredSize {
  std::int64_t width;
  std::int64_t height;
};

// The width and height a picture file declares before its pixels: from
// `head`, its first bytes, for BMP, PNG and GIF; from the file at `path`,
// read only as far as its header, by Qt's reader for JPEG, WebP and TIFF.
// Nothing when the header does not say.
std::optional<DeclaredSize> DeclaredPictureSize(PictureFormat format, const std::uint8_t* head,
                                                std::size_t size, const QString& path);

// True, with the reason in `why`, when the file at `path` declares a
// picture beyond the limits: told from its header, before its body is read.
bool RefusedFromHeader(const QString& path, QString* why);

}  // namespace brivo
