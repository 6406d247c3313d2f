#pragma once

#include "canvas/tools/FreehandTool.h"

namespace brivo {

// One picture pixel wide at every zoom; it keeps the picture current at
// every move, and its last point goes straight into the picture.
class PencilTool : public FreehandTool {
 public:
  constexpr PencilTool() : FreehandTool(ID_TOOL_PENCIL) {}
  void Move(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView& view, Point p) const override;

 protected:
  Pen StrokePen(const ToolPens& pens) const override { return pens.pencil; }
};

}  // namespace brivo
