/*
 * Keeps the ladder of zoom levels and steps, fits and stores zooms against it. Comparisons are
 * made on whole-number ratios, so thirds bring no rounding. DrawingSettings holds a zoom as two
 * unsigned numbers, which ZoomOf and SetZoom convert.
 */
#include "settings/ZoomLevel.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "settings/DrawingSettings.h"

namespace brivo {
namespace {

// Must stay in ascending order, as the stepping and fitting loops stop at the first match or at
// the first level past 100 %. ZoomOf compares both numbers, so 2/2 would not match 1/1.
constexpr std::array<ZoomLevel, 15> kLevels{{{1, 8},
                                             {1, 4},
                                             {1, 3},
                                             {1, 2},
                                             {2, 3},
                                             {1, 1},
                                             {2, 1},
                                             {3, 1},
                                             {4, 1},
                                             {6, 1},
                                             {8, 1},
                                             {12, 1},
                                             {16, 1},
                                             {24, 1},
                                             {32, 1}}};

// a < b as ratios, without rounding.
bool Below(ZoomLevel a, ZoomLevel b) {
  // Cross-multiplied, which needs positive denominators: 2/3 is below 1/1 as 2 * 1 < 1 * 3. The
  // 64-bit products cannot overflow.
  return std::int64_t{a.num} * b.den < std::int64_t{b.num} * a.den;
}

}  // namespace

std::span<const ZoomLevel> ZoomLevels() {
  return kLevels;
}

// `z` need not be a level itself: from 5/1 this gives 6/1, and ZoomOut gives 4/1.
ZoomLevel ZoomIn(ZoomLevel z) {
  for (const ZoomLevel& level : kLevels) {
    if (Below(z, level)) return level;
  }
  return kLevels.back();
}

ZoomLevel ZoomOut(ZoomLevel z) {
  for (auto it = kLevels.rbegin(); it != kLevels.rend(); ++it) {
    if (Below(*it, z)) return *it;
  }
  return kLevels.front();
}

ZoomLevel FitZoom(int w, int h, int width, int height) {
  ZoomLevel best = kLevels.front();
  for (const ZoomLevel& level : kLevels) {
    if (Below(ZoomLevel{1, 1}, level)) break;
    // The level's shown size, rounded up as the view shows a last partial
    // pixel, must fit.
    const auto shown = [&level](int side) {
      // Adding den - 1 rounds up: a side of 100 at 1/3 shows as 102 / 3 = 34.
      return (std::int64_t{side} * level.num + level.den - 1) / level.den;
    };
    // Levels ascend, so the last one that fits is the largest; if none fits, the smallest stays.
    if (shown(w) <= width && shown(h) <= height) best = level;
  }
  return best;
}

// Off the ladder the divisor is dropped and zero becomes 1, so callers can divide by Block().
ZoomLevel ZoomOf(const DrawingSettings& s) {
  const ZoomLevel z{static_cast<int>(s.m_nZoom), static_cast<int>(s.m_nZoomDiv)};
  if (std::find(kLevels.begin(), kLevels.end(), z) != kLevels.end()) return z;
  // Any other whole zoom (a test's) is shown as a block of that side.
  return {std::max(1, z.num), 1};
}

void SetZoom(DrawingSettings& s, ZoomLevel z) {
  s.m_nZoom = static_cast<unsigned>(z.num);
  s.m_nZoomDiv = static_cast<unsigned>(z.den);
}

}  // namespace brivo
