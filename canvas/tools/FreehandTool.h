#pragma once

#include "canvas/ToolPens.h"
#include "canvas/tools/CanvasTool.h"

namespace brivo {

// The pencil and the brush: each move draws a segment on the WorkSurface at
// zoom scale, from the new point back to the previous one.
class FreehandTool : public CanvasTool {
 public:
  using CanvasTool::CanvasTool;
  void Press(CBrivoView& view, Point p) const override;

 protected:
  virtual Pen StrokePen(const ToolPens& pens) const = 0;
  // `closed`: the segment's far end, the previous point, is painted too,
  // which a one-pixel pen leaves out.
  void DrawSegment(CBrivoView& view, Point p, bool closed = false) const;
};

}  // namespace brivo
