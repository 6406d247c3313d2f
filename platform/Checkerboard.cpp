/*
 * Blends rows of pixels over a two-tone board worked out from coordinates alone. The copy goes run
 * by run through both rasters and blends each piece in the destination, leaving the source pixels
 * unchanged.
 */
#include "platform/Checkerboard.h"

#include <algorithm>

namespace brivo {
namespace {

constexpr std::uint32_t kLightSquare = 0xcc;
constexpr std::uint32_t kWhiteSquare = 0xff;

// Adding 127 rounds to the nearest value: colour 100 over board 204 at alpha 128 gives 38835 / 255
// = 152, where plain division would give 151.
std::uint32_t Mix(std::uint32_t colour, std::uint32_t board, std::uint32_t alpha) {
  return (colour * alpha + board * (255 - alpha) + 127) / 255;
}

}  // namespace

void BlendOverCheckerboard(std::uint32_t* row, int count, int boardX, int boardY) {
  const bool oddRow = (boardY / kCheckerSquare) % 2 != 0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = row[i];
    const std::uint32_t alpha = word >> 24;
    if (alpha == 0xff) continue;
    const bool oddColumn = ((boardX + i) / kCheckerSquare) % 2 != 0;
    // Squares alternate both ways: (8, 0) is light, (8, 8) white.
    const std::uint32_t board = oddRow == oddColumn ? kWhiteSquare : kLightSquare;
    row[i] = 0xff000000u | (Mix((word >> 16) & 0xff, board, alpha) << 16) |
             (Mix((word >> 8) & 0xff, board, alpha) << 8) | Mix(word & 0xff, board, alpha);
  }
}

void CopyOverCheckerboard(Raster& dst, Point dstAt, Size size, const Raster& src, Point srcAt) {
  // A tiled source then fills only what is shown.
  src.Prepare(Rect::FromSize(srcAt.x, srcAt.y, size.cx, size.cy), false);
  for (int y = 0; y < size.cy; ++y) {
    ForEachReadRun(src, srcAt.x, srcAt.y + y, size.cx, [&](const std::uint32_t* in, int x, int n) {
      const int at = dstAt.x + (x - srcAt.x);
      ForEachWriteRun(dst, at, dstAt.y + y, n, [&](std::uint32_t* out, int to, int m) {
        std::copy_n(in + (to - at), m, out);
        // Source coordinates place the board, so it does not shift with dstAt.
        BlendOverCheckerboard(out, m, x + (to - at), srcAt.y + y);
      });
    });
  }
}

}  // namespace brivo
