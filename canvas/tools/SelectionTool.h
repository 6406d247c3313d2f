#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// A rubber band marks a rectangle and lifts its block into the
// SelectionSurface; dragging the rectangle puts the block down elsewhere,
// whitening the place it left, and commits at once. The tracker runs as a
// gesture fed by the pointer handlers; it works in work coordinates, so the
// scroll position is in every rectangle that touches a surface.
class SelectionTool : public CanvasTool {
 public:
  constexpr SelectionTool() : CanvasTool(ID_TOOL_SELECT) {}

  void Press(CBrivoView& view, Point p) const override;
  void Move(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView& view, Point p) const override;
  // A move is put down at the last pointer position, a rubber band is
  // cancelled.
  void End(CBrivoView& view) const override;
  void Cancel(CBrivoView& view) const override;
  bool OwnsSelection() const override { return true; }
  // A selection has no second colour.
  bool TakesRightButton() const override { return false; }

 private:
  static void EndRubberBand(CBrivoView& view, Point p);
  static void EndMove(CBrivoView& view, Point p);
};

}  // namespace brivo
