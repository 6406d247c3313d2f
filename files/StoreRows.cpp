/*
 * Reads a store's rows in the forms encoders need and answers questions about its colours.
 * RowKindOf sorts the store by depth and masks, and that kind decides whether pixel bytes can be
 * copied directly or must be fetched through PixelAt. Colour counting uses UsedTable for indexed
 * stores and RowAsBgr for the deeper ones. The stores are only read.
 */
#include "files/StoreRows.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace brivo {
namespace {

// B, G, R in the low three bytes of a 32-bit pixel: no masks, or the usual
// ones.
bool UsualMasks(const DibStore& store) {
  const BitmapInfoHeader& h = store.Header();
  if (h.biCompression == kBiRgb) return true;
  if (h.biCompression != kBiBitfields) return false;
  // The masks 0x00ff0000, 0x0000ff00 and 0x000000ff as they lie in memory, low byte first.
  constexpr std::uint8_t kUsual[12] = {0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0};
  return std::memcmp(store.Info().bmiColors, kUsual, sizeof kUsual) == 0;
}

unsigned IndexAt(const std::uint8_t* row, int bits, int x) {
  if (bits == 8) return row[x];
  const int perByte = 8 / bits;
  // The first pixel sits in the highest bits. At 4 bits, x = 3 reads byte 1 with shift 0; at 1
  // bit, x = 10 reads byte 1 with shift 5.
  const int shift = (perByte - 1 - x % perByte) * bits;
  return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}

}  // namespace

StoreRowKind RowKindOf(const DibStore& store) {
  const int bits = store.BitCount();
  if (bits <= 8) return StoreRowKind::kIndexed;
  if (bits == 24) return StoreRowKind::kBgr;
  if (bits == 32 && UsualMasks(store)) {
    // Without this alpha mask the fourth byte means nothing, and the kind says so.
    return store.Layout().AlphaMask(store.Header()) == 0xff000000u ? StoreRowKind::kBgra
                                                                   : StoreRowKind::kBgrx;
  }
  return StoreRowKind::kOther;
}

// For indexed stores only, since IndexAt works on pixels of at most 8 bits.
std::vector<std::uint32_t> UsedTable(const DibStore& store) {
  const int bits = store.BitCount();
  int entries = std::min(store.ColorCount(), 1 << bits);
  // Only a table shorter than the depth allows can be overrun by an index, so a full one skips the
  // scan. With 10 colours at 4 bits and a pixel of index 12, the result has 13 entries, the last
  // three black.
  if (entries < (1 << bits)) {
    for (int y = 0; y < store.Height(); ++y) {
      const std::uint8_t* row = store.RowBits(y);
      for (int x = 0; x < store.Width(); ++x)
        entries = std::max(entries, static_cast<int>(IndexAt(row, bits, x)) + 1);
    }
  }
  // At least one entry, so the table is never empty.
  std::vector<std::uint32_t> table(static_cast<std::size_t>(std::max(entries, 1)), 0);
  for (int i = 0; i < std::min(entries, store.ColorCount()); ++i) {
    const RgbQuad& q = store.Info().bmiColors[i];
    table[static_cast<std::size_t>(i)] =
        (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
  }
  return table;
}

bool HasGreyTable(const DibStore& store) {
  if (store.BitCount() != 8 || store.ColorCount() != 256) return false;
  for (int i = 0; i < 256; ++i) {
    const RgbQuad& q = store.Info().bmiColors[i];
    // Each entry must equal its own index, so greys in another order do not count.
    if (q.rgbRed != i || q.rgbGreen != i || q.rgbBlue != i) return false;
  }
  return true;
}

bool AnyTransparent(const DibStore& store) {
  // No other kind carries alpha, so the rest are opaque without a scan.
  if (RowKindOf(store) != StoreRowKind::kBgra) return false;
  for (int y = 0; y < store.Height(); ++y) {
    const std::uint8_t* row = store.RowBits(y);
    for (int x = 0; x < store.Width(); ++x)
      if (row[4 * x + 3] != 255) return true;
  }
  return false;
}

bool MoreColoursThan(const DibStore& store, int limit) {
  // This counts table entries, not the colours pixels use: a table of 200 exceeds a limit of 100
  // even if the picture shows two, and repeated entries count each time.
  if (store.BitCount() <= 8) return static_cast<int>(UsedTable(store).size()) > limit;
  std::unordered_set<std::uint32_t> seen;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(store.Width()) * 3);
  for (int y = 0; y < store.Height(); ++y) {
    // Alpha is left out, so pixels that differ only in alpha are one colour.
    RowAsBgr(store, y, false, row.data());
    for (std::size_t i = 0; i < row.size(); i += 3) {
      seen.insert(row[i] | (row[i + 1] << 8) | (std::uint32_t{row[i + 2]} << 16));
      // Stopping here keeps the set to at most one entry over the limit.
      if (static_cast<int>(seen.size()) > limit) return true;
    }
  }
  return false;
}

// `out` needs Width() * 3 bytes, or * 4 with `alpha`; no padding is added at the row's end.
void RowAsBgr(const DibStore& store, int y, bool alpha, std::uint8_t* out) {
  const int n = alpha ? 4 : 3;
  const StoreRowKind kind = RowKindOf(store);
  const std::uint8_t* row = store.RowBits(y);
  for (int x = 0; x < store.Width(); ++x, out += n) {
    if (kind == StoreRowKind::kBgr || kind == StoreRowKind::kBgra || kind == StoreRowKind::kBgrx) {
      const std::uint8_t* p = row + x * (kind == StoreRowKind::kBgr ? 3 : 4);
      std::memcpy(out, p, 3);
      // The unused byte of a kBgrx pixel may hold anything, so 255 is written in its place.
      if (alpha) out[3] = kind == StoreRowKind::kBgra ? p[3] : 255;
      continue;
    }
    // Indexed stores, 16 bits and unusual masks come here, one lookup per pixel.
    const ColorRef c = store.PixelAt(x, y);
    out[0] = static_cast<std::uint8_t>(BlueOf(c));
    out[1] = static_cast<std::uint8_t>(GreenOf(c));
    out[2] = static_cast<std::uint8_t>(RedOf(c));
    if (alpha) out[3] = 255;
  }
}

}  // namespace brivo
