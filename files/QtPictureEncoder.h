#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "picture/FileFormat.h"
#include "platform/DibStore.h"

namespace brivo {

// The store as a WebP (lossless, alpha kept) or TIFF (indexed with its
// table, grey, RGB or RGBA) file, through Qt's image writers.
bool EncodeWithQt(const DibStore& store, const FileFormat& format, std::vector<std::uint8_t>* out,
                  QString* why);

}  // namespace brivo
