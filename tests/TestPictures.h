#pragma once

// Pictures the tests make, and the probes they read surfaces with.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/Color.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo::testing {

using ColorAt = std::function<ColorRef(int x, int y)>;

// The pixel bytes of a w by h 24-bit picture, rows bottom-up as a BMP
// stores them, pixel (x, y) of colour colorAt(x, y).
// Distinct colours, never white, for pictures up to 120 by 100 whose
// pixels must be told apart after a move.
inline ColorRef PatternColor(int x, int y) {
  return Rgb(x * 2 + 10, y * 2 + 20, (x * 3 + y) & 0x7f);
}

// The header's colour table: the first `entries` colours of `table`.
inline void SetColorTable(BitmapInfo& info, const ColorRef* table, int entries) {
  for (int i = 0; i < entries; ++i) {
    info.bmiColors[i] = {static_cast<std::uint8_t>(BlueOf(table[i])),
                         static_cast<std::uint8_t>(GreenOf(table[i])),
                         static_cast<std::uint8_t>(RedOf(table[i])), 0};
  }
  info.bmiHeader.biClrUsed = static_cast<std::uint32_t>(entries);
}

inline std::vector<std::uint8_t> Pixels24(int w, int h, const ColorAt& colorAt) {
  const int stride = RowStride(w, 24);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const ColorRef c = colorAt(x, y);
      std::uint8_t* p = &bits[static_cast<std::size_t>(h - 1 - y) * stride + 3 * x];
      p[0] = static_cast<std::uint8_t>(BlueOf(c));
      p[1] = static_cast<std::uint8_t>(GreenOf(c));
      p[2] = static_cast<std::uint8_t>(RedOf(c));
    }
  }
  return bits;
}

// Bounds of the pixels of `area` that are not `base`.
inline Rect Ink(const Raster& s, const Rect& area, ColorRef base) {
  Rect ink;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (s.PixelAt(x, y) != base) ink = ink.United({x, y, x + 1, y + 1});
  return ink;
}

inline std::unique_ptr<Surface> Copy(const Raster& s) {
  auto copy = Surface::Create(s.Width(), s.Height());
  CopyBlock(*copy, {0, 0}, {s.Width(), s.Height()}, s, {0, 0});
  return copy;
}

// Row y of r, run by run.
inline std::vector<std::uint32_t> RowOf(const Raster& s, int y, const Rect& r) {
  std::vector<std::uint32_t> row(static_cast<std::size_t>(r.Width()));
  ForEachReadRun(s, r.left, y, r.Width(), [&](const std::uint32_t* p, int x, int n) {
    std::copy_n(p, n, row.begin() + (x - r.left));
  });
  return row;
}

// First pixel of r where two surfaces differ, or none. Equal rows are
// skipped whole: the differential tests compare large surfaces often.
inline std::optional<Point> FirstDifference(const Raster& a, const Raster& b, const Rect& r) {
  if (r.Width() <= 0) return std::nullopt;
  for (int y = r.top; y < r.bottom; ++y) {
    if (RowOf(a, y, r) == RowOf(b, y, r)) continue;
    for (int x = r.left; x < r.right; ++x)
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) return Point{x, y};
  }
  return std::nullopt;
}

}  // namespace brivo::testing
