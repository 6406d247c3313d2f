#pragma once

#include "canvas/tools/ShapeTool.h"

namespace brivo {

// The rectangle, the rounded rectangle and the ellipse: a figure between the
// press and the pointer, with the shared outline and the tool's own fill
// mode.
class ClosedShapeTool : public ShapeTool {
 public:
  using ShapeTool::ShapeTool;
  void Press(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView& view, Point p) const override;
  void DrawPreview(CBrivoView& view, DrawContext& window) const override;
  void Scrolled(CBrivoView& view, Point d) const override;

 protected:
  void Stretch(CBrivoView& view, Point p) const override;
  // The figure within `corners`; `cornerSize` for the rounded rectangle.
  virtual void DrawFigure(DrawContext& dc, const Rect& corners, int cornerSize) const = 0;

 private:
  void SelectTools(CBrivoView& view, DrawContext& dc) const;
};

}  // namespace brivo
