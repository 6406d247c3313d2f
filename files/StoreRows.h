#pragma once

#include <cstdint>
#include <vector>

#include "platform/DibStore.h"

namespace brivo {

// How a store's rows are laid out, as the encoders take them.
enum class StoreRowKind {
  kIndexed,  // 1, 2, 4 or 8 bits, table indices, first pixel in the high bits
  kBgr,      // 24 bits: B, G, R
  kBgra,     // 32 bits: B, G, R, A (alpha kept)
  kBgrx,     // 32 bits: B, G, R and an unused byte
  kOther,    // 16 bits or other masks: read pixel by pixel
};

StoreRowKind RowKindOf(const DibStore& store);

// The colour table as 0x00RRGGBB, at least as long as the highest index any
// pixel holds (missing entries black), so that every index names an entry.
std::vector<std::uint32_t> UsedTable(const DibStore& store);
// The 256 greys, index = level.
bool HasGreyTable(const DibStore& store);
// Some pixel is not fully opaque.
bool AnyTransparent(const DibStore& store);
// More than `limit` colours.
bool MoreColoursThan(const DibStore& store, int limit);

// Picture row y as B, G, R bytes, or B, G, R, A with `alpha` (255 where the
// store has none), whatever the store's depth.
void RowAsBgr(const DibStore& store, int y, bool alpha, std::uint8_t* out);

}  // namespace brivo
