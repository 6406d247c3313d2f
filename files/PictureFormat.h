#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "picture/FileFormat.h"

namespace brivo {

// Bytes enough to tell every format apart.
constexpr std::size_t kFormatSignatureBytes = 12;

// Formats are told apart by their first bytes alone: a file's name says
// nothing about what it holds.
PictureFormat DetectPictureFormat(const std::uint8_t* data, std::size_t size);

// "BMP", "PNG", ...; empty for kUnknown. A name read back that is not one of
// them gives kUnknown.
const char* PictureFormatName(PictureFormat format);
PictureFormat PictureFormatNamed(std::string_view name);

}  // namespace brivo
