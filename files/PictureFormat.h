#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/FileFormat.h"

namespace brivo {

// Bytes enough to tell every format apart.
constexpr std::size_t kFormatSignatureBytes = 12;

// Formats are told apart by their first bytes alone: a file's name says
// nothing about what it holds.
PictureFormat DetectPictureFormat(const std::uint8_t* data, std::size_t size);

}  // namespace brivo
