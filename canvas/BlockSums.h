#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/TiledSurface.h"

namespace brivo {

// Per-channel sums of the picture's square blocks (those at the right and
// bottom edges cover what is left), kept beside the picture for the view
// below 100 %: at a quarter with blocks of 4 and at an eighth with blocks
// of 8 a screen pixel is one block, so its exact area mean takes one sum in
// place of 16 or 64 pixels. An opaque picture keeps 16-bit sums of red, green and blue;
// one with alpha 32-bit sums of alpha and of each colour weighted by it.
//
// The sums follow the picture by 128 × 128 areas marked stale as it
// changes and summed again from its source when next read.
class BlockSums {
 public:
  // Blocks of `side` (4 or 8) pixels a side.
  explicit BlockSums(int side) : side_(side) {}
  int Side() const { return side_; }

  // The sums of what `source` (picture pixels, as the view shows them)
  // holds, for a picture of `size`. False, nothing kept, when there is no
  // memory for them.
  bool Build(Size size, bool alpha, const TiledSurface::Source& source);
  void Clear();
  // Kept for a picture of this size and kind.
  bool Holds(Size size, bool alpha) const;
  // The source changed under `area` (picture pixels).
  void MarkStale(const Rect& area);
  void MarkAllStale();
  // The stale areas summed again from `source`.
  void Refresh(const TiledSurface::Source& source);
  bool Stale() const { return staleCount_ > 0; }

  // One screen pixel per `k` × `k` blocks: out[i] the exact mean of the
  // pixels of the blocks from (bx + i * k, by), those beyond the edges left
  // out. With alpha the colours are weighted by it and its mean is in the
  // top byte; else the result is opaque.
  void Means(int bx, int by, int k, int n, std::uint32_t* out) const;
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  // The blocks of one 128 × 128 area summed from `source`.
  void SumArea(int index, const TiledSurface::Source& source, std::uint32_t* scratch);
  Rect AreaRect(int index) const;

  int side_;
  Size size_;
  bool alpha_ = false;
  int columns_ = 0;  // blocks across
  int rows_ = 0;
  std::vector<std::uint16_t> rgb_;   // opaque: 3 per block
  std::vector<std::uint32_t> argb_;  // with alpha: 4 per block
  int areaColumns_ = 0;
  std::vector<std::uint8_t> stale_;  // per 128 × 128 area
  int staleCount_ = 0;
};

}  // namespace brivo
