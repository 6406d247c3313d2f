#pragma once

#include <cstddef>
#include <cstdint>

namespace brivo {

// What a run-length stream held against the picture it describes.
struct RleOutcome {
  // The stream reached the end of the picture or its end-of-picture mark.
  bool complete = false;
  // Rows wholly decoded (or ended early by an end of line), when the
  // stream broke off before the picture's end.
  std::uint64_t rowsDone = 0;
  // Pixels that runs put beyond the end of their row and its padding; they
  // are dropped.
  std::uint64_t outside = 0;
};

// Expands run-length pixel data (8 bits per pixel, or 4 bits with runs that
// alternate two nibbles) into plain rows of `stride` bytes, first row first,
// as an uncompressed file stores them. `out` holds stride * height bytes and
// is expected to be zero: pixels that the data skips (delta moves, early ends
// of line or of picture) keep that value. Runs reaching past the end of a row
// or of the picture are cut there, and data that ends early ends decoding.
RleOutcome DecodeRle8(const std::uint8_t* data, std::size_t size, int width, int height,
                      std::size_t stride, std::uint8_t* out);
RleOutcome DecodeRle4(const std::uint8_t* data, std::size_t size, int width, int height,
                      std::size_t stride, std::uint8_t* out);

}  // namespace brivo
