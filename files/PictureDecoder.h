#pragma once

#include "files/DecodedPicture.h"
#include "platform/ByteBuffer.h"

namespace brivo {

// The whole bytes of a picture file of any format Open reads, told by its
// content whatever its name, in the pixel store's form. A BMP file's memory
// may become the pixels.
DecodedPicture DecodePicture(ByteBuffer file);

// The format the first bytes of the file at `path` show; unknown too when
// it cannot be read.
PictureFormat FilePictureFormat(const QString& path);

}  // namespace brivo
