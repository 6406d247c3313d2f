#include "canvas/tools/MagnifierTool.h"

#include "canvas/CBrivoView.h"

namespace brivo {

void MagnifierTool::Press(CBrivoView& view, Point) const {
  // Its gesture is over before the tool change and the re-layout, which
  // would otherwise end it as a stroke of the tool returned to.
  view.m_bButtonDown = false;
  DrawingSettings& s = view.Settings();
  s.m_nZoom = 1;
  s.m_nZoomDiv = 1;
  // After the zoom, so that widths derived from it use zoom 1.
  view.Host()->SelectTool(s.m_nLastTool);
  view.RelayoutCanvas();
}

}  // namespace brivo
