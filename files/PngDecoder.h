#pragma once

#include <cstddef>
#include <cstdint>

#include "files/DecodedPicture.h"
#include "files/PictureStream.h"

namespace brivo {

// A PNG file in the store's form, keeping its kind: palettes as 1-, 4- or
// 8-bit pictures with their own table (2 bits held in 4), grey as 8 bits
// with a grey table, colour as 24 bits, transparency as 32 bits with alpha;
// 16-bit samples rounded to 8. The samples are the file's own: no gamma or
// profile is applied. A file damaged after some rows opens with those rows.
// Never reads outside `data`.
DecodedPicture DecodePng(const std::uint8_t* data, std::size_t size);
// The same from a stream, whose pieces go to libpng as they are read: the
// file's compressed bytes are never held whole.
DecodedPicture DecodePng(PictureStream& stream);

}  // namespace brivo
