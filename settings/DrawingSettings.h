#pragma once

#include "platform/Color.h"
#include "platform/DrawContext.h"
#include "settings/TextStyle.h"
#include "settings/ToolId.h"

namespace brivo {

// Fill modes of the closed figures.
enum FillMode : int { kFillOutline = 0, kFillSolid = 1, kFillOutlineWhite = 2 };

// The airbrush's spray diameters, in picture pixels, smallest first.
constexpr int kAirbrushSizes[3] = {9, 16, 24};

// The one record of current colour, tool and tool options, owned by the
// main frame and read afresh by every canvas event.
struct DrawingSettings {
  ColorRef m_crColor = kBlack;
  // What the right button draws with.
  ColorRef m_crSecondColor = kWhite;
  // A pen's pressure sets the brush's and the airbrush's size.
  bool m_bPenPressure = false;
  int m_hOptionsBitmap = 0;  // resource id of the options picture shown; 0 for none
  int m_nTool = 0;
  int m_nLastTool = 0;
  int m_nEraserSize = 1;
  int m_nAirbrushSize = kAirbrushSizes[0];  // the spray's diameter in picture pixels
  // The zoom is m_nZoom / m_nZoomDiv (settings/ZoomLevel.h).
  unsigned m_nZoom = 1;
  unsigned m_nZoomDiv = 1;
  bool m_bGrid = false;  // lines between picture pixels from 400 % up
  int m_nLineWidth = 1;
  int m_nLineWidthIndex = 0;
  int m_nBrushShape = 3;
  int m_nPencilWidth = 1;
  int m_nBrushSize = 6;
  int m_nOutlineStyle = static_cast<int>(PenStyle::Solid);
  int m_nRectFill = kFillOutline;
  int m_nEllipseFill = kFillOutline;
  int m_nRoundRectFill = kFillOutline;
  TextStyle m_text;

  // Member by member: the padding between fields is not the settings.
  bool operator==(const DrawingSettings&) const = default;
};

// Work-pixel widths derived from a choice at a zoom; nothing for a choice
// outside its range (the width then stays as it was).
int LineWidthFactor(int lineWidthIndex);  // 1, 3, 5, 7; 0 when out of range
int BrushSizeFactor(int brushShape);      // 3 to 11; 0 when out of range

// Re-derives m_nLineWidth and m_nBrushSize from the zoom.
void DeriveZoomWidths(DrawingSettings& s);

// The spray diameter of a size choice; the smallest for a value that is
// none of kAirbrushSizes.
int AirbrushDiameter(int airbrushSize);

// Eraser square side in work pixels for a size choice.
int EraserSide(int eraserSize);

}  // namespace brivo
