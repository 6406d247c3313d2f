#include "canvas/tools/FillTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"
#include "platform/FloodFill.h"

namespace brivo {

void FillTool::Press(CBrivoView& view, Point p) const {
  const Point q = p + view.m_ptScroll;
  // The grey beyond the picture holds nothing to fill.
  bool changed = false;
  if (view.WorkBounds().Contains(q)) {
    const PictureGrid grid(view.Zoom());
    const Rect area =
        FloodFill(*view.Image(), {grid.Cell(q.x), grid.Cell(q.y)}, view.GestureColor(),
                  [&view](const Rect& span) { view.KeepForUndo(span); });
    if (!area.IsEmpty()) {
      changed = true;
      view.ShowModified();
      view.RenderWorkFromImage(area);
      view.CopyWorkToWindow();
    }
  }
  // A click that changed nothing is no edit.
  if (!changed) view.LeaveNoStep();
}

}  // namespace brivo
