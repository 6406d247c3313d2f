#pragma once

#include <span>

namespace brivo {

struct DrawingSettings;

// A zoom as a ratio of whole numbers, so that a third and two thirds map
// screen pixels to picture pixels exactly: a screen pixel x shows picture
// pixels from x * den / num up to (x + 1) * den / num.
struct ZoomLevel {
  int num = 1;
  int den = 1;

  // The side of the block each picture pixel takes on the WorkSurface: the
  // zoom itself from 100 % up; below it the tools draw at the picture's own
  // resolution and the view reduces what it shows.
  int Block() const { return den == 1 ? num : 1; }
  bool Reduced() const { return den > 1; }
  // Tenths of a percent: 125 for 12.5 %, 333 for a third.
  int PerMille() const { return (1000 * num + den / 2) / den; }
  friend bool operator==(const ZoomLevel&, const ZoomLevel&) = default;
};

// Every level the view offers, smallest first: 12.5 % to 3200 %.
std::span<const ZoomLevel> ZoomLevels();
// The next level up or down; the last one stays.
ZoomLevel ZoomIn(ZoomLevel z);
ZoomLevel ZoomOut(ZoomLevel z);
// The largest level that shows a picture of w by h whole in an area of
// width by height, never above 100 % and never below the smallest level.
ZoomLevel FitZoom(int w, int h, int width, int height);

// The zoom the settings hold, a level at that; and the settings set to one.
ZoomLevel ZoomOf(const DrawingSettings& s);
void SetZoom(DrawingSettings& s, ZoomLevel z);

}  // namespace brivo
