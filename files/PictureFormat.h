#pragma once

#include <cstddef>
#include <cstdint>

namespace brivo {

// The picture formats Open reads, told apart by their first bytes alone: a
// file's name says nothing about what it holds.
enum class PictureFormat { kUnknown, kBmp, kPng, kJpeg, kGif, kWebp, kTiff };

// Bytes enough to tell every format above.
constexpr std::size_t kFormatSignatureBytes = 12;

PictureFormat DetectPictureFormat(const std::uint8_t* data, std::size_t size);

}  // namespace brivo
