#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// While the button is held, dots of the drawing colour fall at random
// picture pixels within a circle of the chosen diameter round the pointer,
// a burst at the press and one at every beat of the gesture clock, so that
// the spray thickens at a steady rate while the pointer stands still. The
// dots go on the WorkSurface; the release commits them.
class AirbrushTool : public CanvasTool {
 public:
  static constexpr int kBeatMs = 25;

  constexpr AirbrushTool() : CanvasTool(ID_TOOL_AIRBRUSH) {}
  void Press(CBrivoView& view, Point p) const override;
  void Move(CBrivoView& view, Point p) const override;
  void Tick(CBrivoView& view) const override;

  // Dots in one burst: a spray of diameter d gets d of them.
  static int DotsPerBurst(int diameter) { return diameter; }

 private:
  void Spray(CBrivoView& view) const;
};

}  // namespace brivo
