/*
 * Gives the closed-shape base a rounded rectangle to draw, with one corner size used both across
 * and down.
 */
#pragma once

#include "canvas/tools/ClosedShapeTool.h"

namespace brivo {

// A rectangle with rounded corners.
class RoundRectTool : public ClosedShapeTool {
 public:
  constexpr RoundRectTool() : ClosedShapeTool(ID_TOOL_ROUNDRECT) {}

 protected:
  void DrawFigure(DrawContext& dc, const Rect& corners, int cornerSize) const override {
    dc.RoundRect(corners, cornerSize, cornerSize);
  }
};

}  // namespace brivo
