#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// Each move whitens a square of the chosen size, its top-left corner on the
// pointer's block; squares are not joined.
class EraserTool : public CanvasTool {
 public:
  constexpr EraserTool() : CanvasTool(ID_TOOL_ERASER) {}
  void Press(CBrivoView& view, Point p) const override;
  void Move(CBrivoView& view, Point p) const override;
};

}  // namespace brivo
