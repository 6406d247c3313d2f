#pragma once

#include <cstddef>
#include <cstdint>

#include "files/DecodedPicture.h"

namespace brivo {

// A JPEG, WebP or TIFF file (its first page) through Qt's image readers,
// in the store's form: palettes indexed with their table, grey as 8 bits
// with a grey table, colour as 24 bits, alpha as 32; 16-bit samples rounded
// to 8; a JPEG's orientation applied. Never reads outside `data`.
DecodedPicture DecodeWithQt(const std::uint8_t* data, std::size_t size, PictureFormat format);

}  // namespace brivo
