/*
 * Turns option choices into sizes, multiplying line and brush widths by the zoom's block so that
 * they are in work pixels.
 */
#include "settings/DrawingSettings.h"

#include "settings/ZoomLevel.h"

namespace brivo {

int LineWidthFactor(int lineWidthIndex) {
  static constexpr int kFactors[] = {1, 3, 5, 7};
  return lineWidthIndex >= 0 && lineWidthIndex < 4 ? kFactors[lineWidthIndex] : 0;
}

int BrushSizeFactor(int brushShape) {
  return brushShape >= 0 && brushShape <= 8 ? brushShape + 3 : 0;
}

void DeriveZoomWidths(DrawingSettings& s) {
  // Below 100 % pens keep their widths in picture pixels.
  const int zoom = ZoomOf(s).Block();
  // A factor of 0 leaves the old width in place; with a block of 4, line index 2 gives 4 * 5 = 20.
  if (int f = LineWidthFactor(s.m_nLineWidthIndex)) s.m_nLineWidth = zoom * f;
  if (int f = BrushSizeFactor(s.m_nBrushShape)) s.m_nBrushSize = zoom * f;
}

int AirbrushDiameter(int airbrushSize) {
  for (int d : kAirbrushSizes) {
    if (d == airbrushSize) return d;
  }
  return kAirbrushSizes[0];
}

int EraserSide(int eraserSize) {
  switch (eraserSize) {
    case 2:
      return 16;
    case 3:
      return 32;
    // Size 1 and unknown values both give the smallest side.
    default:
      return 8;
  }
}

}  // namespace brivo
