#pragma once

#include <cstddef>
#include <cstdint>

namespace brivo {

// Expands run-length pixel data (8 bits per pixel, or 4 bits with runs that
// alternate two nibbles) into plain rows of `stride` bytes, first row first,
// as an uncompressed file stores them. `out` holds stride * height bytes and
// is expected to be zero: pixels that the data skips (delta moves, early ends
// of line or of picture) keep that value. Runs reaching past the end of a row
// or of the picture are cut there, and data that ends early ends decoding.
void DecodeRle8(const std::uint8_t* data, std::size_t size, int width, int height,
                std::size_t stride, std::uint8_t* out);
void DecodeRle4(const std::uint8_t* data, std::size_t size, int width, int height,
                std::size_t stride, std::uint8_t* out);

}  // namespace brivo
