#pragma once

#include "canvas/tools/ClosedShapeTool.h"

namespace brivo {

// The ellipse within the rectangle dragged.
class EllipseTool : public ClosedShapeTool {
 public:
  constexpr EllipseTool() : ClosedShapeTool(ID_TOOL_ELLIPSE) {}

 protected:
  void DrawFigure(DrawContext& dc, const Rect& corners, int) const override { dc.Ellipse(corners); }
};

}  // namespace brivo
