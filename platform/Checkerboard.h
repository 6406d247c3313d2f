#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Raster.h"

namespace brivo {

// The light board shown through transparent pixels: squares of this many
// screen pixels, light grey and white.
constexpr int kCheckerSquare = 8;

// Shows `count` surface words of a row over the board, in place: each word's
// colour blended by its alpha (the top byte) over the board's pixel at
// (boardX + i, boardY), the result opaque. Opaque words stay as they are.
void BlendOverCheckerboard(std::uint32_t* row, int count, int boardX, int boardY);

// Copies the block of `size` at srcAt in `src` to dstAt in `dst` (both
// inside their rasters), shown over the board laid on `src`.
void CopyOverCheckerboard(Raster& dst, Point dstAt, Size size, const Raster& src, Point srcAt);

}  // namespace brivo
