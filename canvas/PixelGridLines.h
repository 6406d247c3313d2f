#pragma once

#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo {

// Lines between picture pixels over what the window shows of a zoomed
// picture: the first row and column of each block of `block` window pixels
// (from the view scrolled to `scroll`) darkened or lightened to stand out
// from any colour. Only the window is drawn on, never the picture.
void DrawPixelGridLines(Surface& window, const Rect& area, Point scroll, int block);

// The grid is shown from this block side up.
constexpr int kGridFromBlock = 4;

}  // namespace brivo
