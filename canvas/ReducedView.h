#pragma once

#include "canvas/BlockMeans.h"
#include "platform/DibStore.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"
#include "platform/TiledSurface.h"
#include "settings/ZoomLevel.h"

namespace brivo {

// The picture's size on the screen at a zoom: a last pixel that covers the
// picture only in part is shown too.
Size ShownSize(Size picture, ZoomLevel z);

// Below 100 %: the window's `target` (window coordinates, inside the shown
// picture) from the view scrolled to `scroll`, each screen pixel the area
// average of the picture pixels it covers, weighted by how much of each it
// covers. The pixels come from the WorkSurface (the picture's own size, a
// stroke in progress on it) where it holds a tile, and from `source` (what
// its missing tiles would read) elsewhere, so that nothing of the whole
// picture is kept at its size. `source` may run on several threads.
// With `overBoard` the picture's alpha is averaged too and the result shown
// over the checkerboard. With `means` (of the same kind, of blocks the size
// of a screen pixel, none stale where `target` shows) a third, a quarter or
// an eighth takes the screen pixels away from held tiles from them.
void ComposeReduced(Surface& window, const Rect& target, Point scroll, ZoomLevel z,
                    const TiledSurface& work, const TiledSurface::Source& source,
                    bool overBoard = false, const BlockMeans* means = nullptr);

// The levels block means serve: each screen pixel is one block.
inline bool ServedByMeans(ZoomLevel z) {
  return z.num == 1 && (z.den == 3 || z.den == 4 || z.den == 8);
}

}  // namespace brivo
