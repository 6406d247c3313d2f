#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// The line and the closed figures: a rubber-band preview drawn into the
// window with the inverting mix (drawn twice it vanishes), then the figure
// for good on the WorkSurface at the release. The anchor stays in window
// coordinates and moves with the picture when the view scrolls, while the
// moving end stays under the pointer.
class ShapeTool : public CanvasTool {
 public:
  using CanvasTool::CanvasTool;
  void Move(CBrivoView& view, Point p) const override;
  bool ShowsPreview() const override { return true; }

 protected:
  // The moving end of the figure goes to `p`.
  virtual void Stretch(CBrivoView& view, Point p) const = 0;
};

}  // namespace brivo
