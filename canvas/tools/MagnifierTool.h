#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// The magnifier's press on the canvas: zoom 1, the last drawing tool
// current again, the canvas laid out afresh. Its options choose the zoom.
class MagnifierTool : public CanvasTool {
 public:
  constexpr MagnifierTool() : CanvasTool(ID_TOOL_ZOOM) {}
  void Press(CBrivoView& view, Point p) const override;
  bool TakesRightButton() const override { return false; }
};

}  // namespace brivo
