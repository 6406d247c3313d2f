#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// The colour picker: the release takes the picture's colour under the
// pointer into the palette and hands back the last drawing tool. It holds
// no capture.
class PickerTool : public CanvasTool {
 public:
  constexpr PickerTool() : CanvasTool(ID_TOOL_PICKER) {}
  void Press(CBrivoView&, Point) const override {}
  bool Release(CBrivoView& view, Point p) const override;
  bool CapturesPointer() const override { return false; }
};

}  // namespace brivo
