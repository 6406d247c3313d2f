#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/ByteBuffer.h"
#include "platform/UserText.h"

namespace brivo {

// A picture as a BMP file carries it, ready for the pixel store: the header
// (uncompressed after decoding run-length files, biSizeImage the number of
// pixel bytes in `pixels`, biHeight positive), the colour table (or the three
// words kept for 16 and 32 bits, or the masks of a version 4 or 5 header),
// whole pixel rows in the file's order, and the file's layout.
struct BmpPicture {
  BitmapInfo info{};
  int colorCount = 0;
  ByteBuffer pixels;
  BitmapLayout layout;
};

struct BmpParseResult {
  bool ok = false;
  BmpPicture picture;
  // Why the file was refused, for a message to the user; empty when ok.
  UserText error;
  // What was wrong with a file that was accepted all the same, and what is
  // shown instead, each to follow the file's name ("is cut short: ...");
  // empty for a sound file.
  std::vector<UserText> damage;
};

// Decodes the bytes of a whole BMP file. Never reads outside `data`.
BmpParseResult ParseBmp(const std::uint8_t* data, std::size_t size);
// The same, taking over the file's memory as the pixels when they lie there
// whole, so that they are not copied.
BmpParseResult ParseBmp(ByteBuffer file);

// A BMP file in three consecutive pieces: everything before the pixels,
// the pixels where they lie, and what follows them (zeros completing a
// store shorter than its header says, the profile).
struct BmpFileParts {
  std::vector<std::uint8_t> head;
  std::span<const std::uint8_t> pixels;
  std::vector<std::uint8_t> tail;
};

// The bytes of a BMP file holding the header, table and pixels as stored,
// in the picture's layout (header size and fields, table entry size, row
// order, profile data after the pixels), with no gap before the pixels. The
// fields that describe those bytes are written to match them: planes 1,
// biSizeImage, a colours-used count of the entries written (0 for a full
// table), the profile's place and size.
std::vector<std::uint8_t> SerializeBmp(const BitmapInfo& info, int colorCount,
                                       const std::uint8_t* pixels, std::size_t pixelBytes,
                                       const BitmapLayout& layout = {});
// The same bytes without copying the pixels; `pixels` must outlive the parts.
BmpFileParts SerializeBmpParts(const BitmapInfo& info, int colorCount, const std::uint8_t* pixels,
                               std::size_t pixelBytes, const BitmapLayout& layout = {});

}  // namespace brivo
