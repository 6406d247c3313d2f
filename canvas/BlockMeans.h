#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/TiledSurface.h"

namespace brivo {

// The exact area means of the picture's square blocks (those at the right
// and bottom edges cover what is left), kept beside the picture for the
// view at a third, a quarter and an eighth, where a screen pixel is one
// block: a step to such a level copies what it shows in place of averaging
// nine to 64 picture pixels each. With alpha the colours are weighted by it
// and its mean is in the top byte; else each mean is opaque.
//
// The means follow the picture by areas of about 128 × 128 marked stale as
// it changes, and are made again from its source where they are next read,
// so that a level first shown costs what is seen.
class BlockMeans {
 public:
  // Blocks of `side` (3, 4 or 8) pixels a side.
  explicit BlockMeans(int side) : side_(side), areaSide_((128 + side - 1) / side * side) {}
  int Side() const { return side_; }

  // Room for the means of a picture of `size`, all of them stale. False,
  // nothing kept, when there is no memory for them.
  bool Allocate(Size size, bool alpha);
  void Clear();
  // Kept for a picture of this size and kind.
  bool Holds(Size size, bool alpha) const;
  // The source changed under `area` (picture pixels).
  void MarkStale(const Rect& area);
  void MarkAllStale();
  // The stale areas that meet `picture` (picture pixels) made again from
  // `source` (picture pixels, as the view shows them).
  void Refresh(const TiledSurface::Source& source, const Rect& picture);
  void Refresh(const TiledSurface::Source& source);
  bool Stale() const { return staleCount_ > 0; }

  // The means of blocks (bx + i, by) for i below n, none stale.
  const std::uint32_t* Row(int bx, int by) const {
    return means_.get() + static_cast<std::size_t>(by) * columns_ + bx;
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  // The blocks of one area averaged from `source`.
  void MeanArea(int index, const TiledSurface::Source& source, std::uint32_t* scratch);
  Rect AreaRect(int index) const;

  int side_;
  int areaSide_;  // a whole number of blocks, near a WorkSurface tile
  Size size_;
  bool alpha_ = false;
  int columns_ = 0;  // blocks across
  int rows_ = 0;
  // Left unwritten until made, so that only what has been seen takes memory.
  std::unique_ptr<std::uint32_t[]> means_;
  int areaColumns_ = 0;
  std::vector<std::uint8_t> stale_;  // per area
  int staleCount_ = 0;
};

}  // namespace brivo
