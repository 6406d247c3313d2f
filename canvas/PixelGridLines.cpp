#include "canvas/PixelGridLines.h"

#include <cstdint>

namespace brivo {
namespace {

// Half way towards black for a light pixel, towards white for a dark one.
std::uint32_t GridPixel(std::uint32_t p) {
  const std::uint32_t sum = ((p >> 16) & 0xffu) + ((p >> 8) & 0xffu) + (p & 0xffu);
  const std::uint32_t half = (p >> 1) & 0x7f7f7fu;
  return 0xff000000u | (sum >= 3 * 128 ? half : half + 0x808080u);
}

bool OnLine(int shown, int block) {
  return shown % block == 0;
}

}  // namespace

void DrawPixelGridLines(Surface& window, const Rect& area, Point scroll, int block) {
  if (block < kGridFromBlock) return;
  const Rect r = area.Intersected(window.Bounds());
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = window.Row(y);
    const bool across = OnLine(y + scroll.y, block);
    for (int x = r.left; x < r.right; ++x) {
      if (across || OnLine(x + scroll.x, block)) row[x] = GridPixel(row[x]);
    }
  }
}

}  // namespace brivo
