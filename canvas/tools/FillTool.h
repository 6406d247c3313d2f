#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// A press fills the area of the picture pixel under it, in the picture's
// own depth, straight into the picture; the release has nothing to add.
class FillTool : public CanvasTool {
 public:
  constexpr FillTool() : CanvasTool(ID_TOOL_FILL) {}
  void Press(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView&, Point) const override { return false; }
};

}  // namespace brivo
