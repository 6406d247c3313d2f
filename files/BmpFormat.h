#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/BitmapInfo.h"

namespace brivo {

// A picture as a BMP file carries it, ready for the pixel store: the header
// (uncompressed after decoding run-length files, biSizeImage the number of
// pixel bytes in `pixels`), the colour table (or the three words kept for 16
// and 32 bits) and whole pixel rows.
struct BmpPicture {
  BitmapInfo info{};
  int colorCount = 0;
  std::vector<std::uint8_t> pixels;
};

struct BmpParseResult {
  bool ok = false;
  BmpPicture picture;
  // Why the file was refused, for a message to the user; empty when ok.
  std::string error;
};

// Decodes the bytes of a whole BMP file. Never reads outside `data`.
BmpParseResult ParseBmp(const std::uint8_t* data, std::size_t size);

// The bytes of a BMP file holding the header, table and pixels as stored:
// bfOffBits = 54 + 4 * colorCount, bfSize = biSizeImage + bfOffBits.
std::vector<std::uint8_t> SerializeBmp(const BitmapInfo& info, int colorCount,
                                       const std::uint8_t* pixels, std::size_t pixelBytes);

}  // namespace brivo
