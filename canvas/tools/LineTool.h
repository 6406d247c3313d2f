#pragma once

#include "canvas/tools/ShapeTool.h"

namespace brivo {

// A straight line of the chosen width, always solid.
class LineTool : public ShapeTool {
 public:
  constexpr LineTool() : ShapeTool(ID_TOOL_LINE) {}
  void Press(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView& view, Point p) const override;
  void DrawPreview(CBrivoView& view, DrawContext& window) const override;
  void Scrolled(CBrivoView& view, Point d) const override;

 protected:
  void Stretch(CBrivoView& view, Point p) const override;
};

}  // namespace brivo
