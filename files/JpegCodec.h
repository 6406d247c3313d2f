#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/DecodedPicture.h"
#include "files/PictureStream.h"
#include "platform/DibStore.h"

namespace brivo {

// A sound, upright YCbCr or grey JPEG decoded by libjpeg straight into the
// store's rows (colour as 24 bits, grey as 8 with a grey table). Nothing
// for any other file (CMYK, an EXIF turn, damage, a size beyond the
// limits), which Qt's reader then takes with its notes on what is wrong.
// Never reads outside `data`.
std::optional<DecodedPicture> DecodeJpegDirectly(const std::uint8_t* data, std::size_t size);
// The same from a stream, read a piece at a time as libjpeg asks: the
// file's bytes are never held whole. After nothing, the stream is spent.
std::optional<DecodedPicture> DecodeJpegDirectly(PictureStream& stream);

// The store as a baseline JPEG at `quality` (1 to 100), from its own rows;
// grey levels as a grey JPEG when `grey`.
bool EncodeJpeg(const DibStore& store, bool grey, int quality, std::vector<std::uint8_t>* out,
                QString* why);

}  // namespace brivo
