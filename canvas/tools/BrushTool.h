#pragma once

#include "canvas/tools/FreehandTool.h"

namespace brivo {

// A plain round pen of the chosen size; the stroke is committed at the
// release.
class BrushTool : public FreehandTool {
 public:
  constexpr BrushTool() : FreehandTool(ID_TOOL_BRUSH) {}
  void Move(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView& view, Point p) const override;

 protected:
  Pen StrokePen(const ToolPens& pens) const override { return pens.brush; }
};

}  // namespace brivo
