/*
 * Gives the closed-shape base a plain rectangle to draw; the corner size passed in is ignored.
 */
#pragma once

#include "canvas/tools/ClosedShapeTool.h"

namespace brivo {

// An upright rectangle.
class RectangleTool : public ClosedShapeTool {
 public:
  constexpr RectangleTool() : ClosedShapeTool(ID_TOOL_RECT) {}

 protected:
  void DrawFigure(DrawContext& dc, const Rect& corners, int) const override {
    dc.Rectangle(corners);
  }
};

}  // namespace brivo
