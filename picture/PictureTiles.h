#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DibStore.h"
#include "platform/Geometry.h"

namespace brivo {

// The picture's bytes cut into the squares edits are recorded in: 128 × 128
// pixels, the last column's squares reaching to the end of each row with
// its padding, so that every byte of the store lies in exactly one tile.
// 128 pixels are whole bytes at every depth, so no byte is shared.
class PictureTiles {
 public:
  static constexpr int kTileSize = 128;

  explicit PictureTiles(const DibStore& store);

  int Count() const { return columns_ * rows_; }
  // The tile's picture pixels.
  Rect TileRect(int index) const;
  std::size_t TileBytes(int index) const;
  // The tiles that meet `picture`, row by row.
  std::vector<int> Meeting(const Rect& picture) const;

  // The tile's bytes, row after row, into `to` (TileBytes long).
  void CopyOut(const DibStore& store, int index, std::uint8_t* to) const;
  // The tile's bytes become `from` (as CopyOut gives them).
  void CopyIn(DibStore& store, int index, const std::uint8_t* from) const;
  // `bytes` (as CopyOut gives them) becomes their XOR with the tile's.
  void XorWith(const DibStore& store, int index, std::uint8_t* bytes) const;
  // The tile's bytes become their XOR with `bytes`.
  void XorInto(DibStore& store, int index, const std::uint8_t* bytes) const;

 private:
  // The byte columns [first, last) of tile column `column` in every row.
  std::size_t FirstByte(int column) const;
  std::size_t LastByte(int column) const;
  template <typename Store, typename RowFn>
  static void ForEachRow(const PictureTiles& tiles, Store& store, int index, RowFn fn);

  int width_;
  int height_;
  int bits_;
  std::size_t stride_;
  int columns_;
  int rows_;
};

}  // namespace brivo
