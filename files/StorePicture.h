#pragma once

#include <QString>

#include "files/BmpFormat.h"

namespace brivo {

// Starts `picture` as a zero-filled store of width by height pixels at
// `bits` per pixel (1, 4, 8, 24 or 32), rows top row first, no table yet.
// 32 bits keep an alpha channel. False and why when the size is beyond the
// limits or the memory cannot be had.
bool StartStorePicture(int width, int height, int bits, BmpPicture* picture, QString* why);

// The colour table: `count` entries, each 0x00RRGGBB.
void SetStoreTable(BmpPicture* picture, const std::uint32_t* colours, int count);
// A table of the 256 greys, index = level.
void SetStoreGreyTable(BmpPicture* picture);

// Stores the index `value` at pixel x of a 1-, 4- or 8-bit row.
inline void PutIndex(std::uint8_t* row, int bits, int x, unsigned value) {
  if (bits == 8) {
    row[x] = static_cast<std::uint8_t>(value);
    return;
  }
  const int perByte = 8 / bits;
  const int shift = (perByte - 1 - x % perByte) * bits;
  const auto mask = static_cast<unsigned>(((1 << bits) - 1) << shift);
  std::uint8_t& byte = row[x / perByte];
  byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// The store depth of an indexed picture whose indices take `fileBits` bits
// (2 bits are held in 4), or of a table of `entries` colours.
int IndexedStoreBits(int fileBits);
int IndexedStoreBitsFor(int entries);

// Texts the decoders share. Notices are whole sentences; the zero shown is
// how the zero bytes of missing rows look ("black", "white", ...).
QString SixteenBitNotice();
QString TableAlphaNotice();
QString ZeroShownAs(const BmpPicture& picture);
QString RowsMissing(int missing, const BmpPicture& picture);

// 16-bit samples rounded to 8.
inline std::uint8_t RoundTo8(unsigned sample16) {
  return static_cast<std::uint8_t>((sample16 * 255u + 32767u) / 65535u);
}

}  // namespace brivo
