#pragma once

#include <cstdint>

#include "files/DecodedPicture.h"
#include "platform/ByteBuffer.h"

namespace brivo {

// The whole bytes of a picture file of any format Open reads, told by its
// content whatever its name, in the pixel store's form. A BMP file's memory
// may become the pixels.
DecodedPicture DecodePicture(ByteBuffer file);

// The picture file at `path`, read once and only into what the picture
// keeps: a BMP file's memory becomes its pixels; PNG, JPEG and GIF are read
// a piece at a time into the store's rows; WebP, TIFF and the JPEG files
// Qt's reader takes are read whole for it. A file that cannot be read is
// refused with why ("cannot be read: ..."). `fileBytes` takes the length
// of what was read.
DecodedPicture ReadPictureFile(const QString& path, std::int64_t* fileBytes);

// The format the first bytes of the file at `path` show; unknown too when
// it cannot be read.
PictureFormat FilePictureFormat(const QString& path);

}  // namespace brivo
