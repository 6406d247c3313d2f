/*
 * Divides a store's rows into tiles, numbered left to right and then down, and moves one tile's
 * bytes between the store and a buffer. FirstByte and LastByte give a column's span within a row,
 * and ForEachRow walks that span for the copies and XORs, so they share one buffer layout: rows
 * from top to bottom, without gaps.
 */
#include "picture/PictureTiles.h"

#include <algorithm>
#include <cstring>

namespace brivo {
namespace {

// Rounds up: kTileSize + 1 pixels take two tiles, and a length of 0 takes none.
int TilesFor(int length) {
  return (length + PictureTiles::kTileSize - 1) / PictureTiles::kTileSize;
}

}  // namespace

PictureTiles::PictureTiles(const DibStore& store)
    : width_(store.Width()),
      height_(store.Height()),
      bits_(store.Header().biBitCount),
      stride_(static_cast<std::size_t>(store.Stride())),
      columns_(TilesFor(store.Width())),
      rows_(TilesFor(store.Height())) {}

Rect PictureTiles::TileRect(int index) const {
  const int left = (index % columns_) * kTileSize;
  const int top = (index / columns_) * kTileSize;
  return {left, top, std::min(left + kTileSize, width_), std::min(top + kTileSize, height_)};
}

std::size_t PictureTiles::FirstByte(int column) const {
  // Multiplied before dividing, so that at 1 bit a pixel column 1 begins at byte kTileSize / 8.
  return static_cast<std::size_t>(column) * kTileSize * bits_ / 8;
}

// The last column runs to the stride and so carries the row's padding: with 15 bytes of pixels in
// a stride of 16, the sixteenth byte belongs to it.
std::size_t PictureTiles::LastByte(int column) const {
  return column + 1 == columns_ ? stride_ : FirstByte(column + 1);
}

std::size_t PictureTiles::TileBytes(int index) const {
  const int column = index % columns_;
  return (LastByte(column) - FirstByte(column)) *
         static_cast<std::size_t>(TileRect(index).Height());
}

std::vector<int> PictureTiles::Meeting(const Rect& picture) const {
  const Rect r = picture.Intersected({0, 0, width_, height_});
  std::vector<int> tiles;
  // The loops below take bottom - 1 and right - 1, and -1 / kTileSize rounds to 0, so an empty
  // rectangle at 0 would list tile 0.
  if (r.IsEmpty()) return tiles;
  for (int ty = r.top / kTileSize; ty <= (r.bottom - 1) / kTileSize; ++ty)
    for (int tx = r.left / kTileSize; tx <= (r.right - 1) / kTileSize; ++tx)
      tiles.push_back(ty * columns_ + tx);
  return tiles;
}

template <typename Store, typename RowFn>
void PictureTiles::ForEachRow(const PictureTiles& tiles, Store& store, int index, RowFn fn) {
  const int column = index % tiles.columns_;
  const std::size_t first = tiles.FirstByte(column);
  const std::size_t n = tiles.LastByte(column) - first;
  const Rect r = tiles.TileRect(index);
  for (int y = r.top; y < r.bottom; ++y) fn(store.RowBits(y) + first, n);
}

void PictureTiles::CopyOut(const DibStore& store, int index, std::uint8_t* to) const {
  ForEachRow(*this, store, index, [&to](const std::uint8_t* row, std::size_t n) {
    std::memcpy(to, row, n);
    to += n;
  });
}

void PictureTiles::CopyIn(DibStore& store, int index, const std::uint8_t* from) const {
  ForEachRow(*this, store, index, [&from](std::uint8_t* row, std::size_t n) {
    std::memcpy(row, from, n);
    from += n;
  });
}

void PictureTiles::XorWith(const DibStore& store, int index, std::uint8_t* bytes) const {
  ForEachRow(*this, store, index, [&bytes](const std::uint8_t* row, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes[i] ^= row[i];
    bytes += n;
  });
}

// Run twice with the same bytes, this leaves the store as it was.
void PictureTiles::XorInto(DibStore& store, int index, const std::uint8_t* bytes) const {
  ForEachRow(*this, store, index, [&bytes](std::uint8_t* row, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) row[i] ^= bytes[i];
    bytes += n;
  });
}

}  // namespace brivo
