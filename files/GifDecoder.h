#pragma once

#include <cstddef>
#include <cstdint>

#include "files/DecodedPicture.h"
#include "files/PictureStream.h"

namespace brivo {

// The first frame of a GIF file on its logical screen, as an indexed
// picture with the frame's own table (1, 4 or 8 bits as the table's size
// needs). Never reads outside `data`.
DecodedPicture DecodeGif(const std::uint8_t* data, std::size_t size);
// The same from a stream, read as giflib asks for it.
DecodedPicture DecodeGif(PictureStream& stream);

}  // namespace brivo
