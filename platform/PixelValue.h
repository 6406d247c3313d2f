#pragma once

#include <cstdint>

namespace brivo {

// A pixel's stored value in a row of `bits`-per-pixel pixels, as the BMP
// layout keeps it: the leftmost pixel in a byte's high bits below 8 bits,
// little-endian words from 16 bits up.
// Where a pixel of fewer than 8 bits lies: its byte and the bits of it.
struct PackedPlace {
  int byte;
  int shift;
  unsigned mask;  // of the value, before the shift
};
inline PackedPlace PackedPlaceOf(int x, int bits) {
  const int perByte = 8 / bits;
  return {x / perByte, 8 - bits * (x % perByte + 1), (1u << bits) - 1};
}

inline std::uint32_t LoadPixelValue(const std::uint8_t* row, int x, int bits) {
  switch (bits) {
    case 1:
    case 2:
    case 4: {
      const PackedPlace at = PackedPlaceOf(x, bits);
      return (static_cast<std::uint32_t>(row[at.byte]) >> at.shift) & at.mask;
    }
    case 8:
      return row[x];
    default: {
      const int bytes = bits / 8;
      const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bytes;
      std::uint32_t v = 0;
      for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
      return v;
    }
  }
}

inline void StorePixelValue(std::uint8_t* row, int x, int bits, std::uint32_t v) {
  switch (bits) {
    case 1:
    case 2:
    case 4: {
      const PackedPlace at = PackedPlaceOf(x, bits);
      const unsigned mask = at.mask << at.shift;
      std::uint8_t& byte = row[at.byte];
      byte = static_cast<std::uint8_t>((byte & ~mask) | ((v << at.shift) & mask));
      break;
    }
    case 8:
      row[x] = static_cast<std::uint8_t>(v);
      break;
    default: {
      const int bytes = bits / 8;
      std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bytes;
      for (int i = 0; i < bytes; ++i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
      break;
    }
  }
}

}  // namespace brivo
