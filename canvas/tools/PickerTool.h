#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// The colour picker: the release takes the picture's colour under the
// pointer into the palette (the right button's into the second colour) and
// hands back the last drawing tool. It holds
// no capture, and a press whose release it never saw is dropped: a
// command, a tool change or a release elsewhere picks nothing.
class PickerTool : public CanvasTool {
 public:
  constexpr PickerTool() : CanvasTool(ID_TOOL_PICKER) {}
  void Press(CBrivoView&, Point) const override {}
  bool Release(CBrivoView& view, Point p) const override;
  void End(CBrivoView& view) const override { Cancel(view); }
  bool CapturesPointer() const override { return false; }
};

}  // namespace brivo
