/*
 * Draws the stroke segment by segment on the WorkSurface, showing it after each move, and closes
 * it at the release with one more line.
 */
#include "canvas/tools/BrushTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"

namespace brivo {

void BrushTool::Move(CBrivoView& view, Point p) const {
  DrawSegment(view, p);
  view.CopyWorkToWindow();
}

bool BrushTool::Release(CBrivoView& view, Point) const {
  // A one-pixel diagonal step leaves a dot of the pen's width.
  const Pen pen = ToolPens::For(view).brush;
  const PictureGrid grid(view.Zoom());
  DrawContext work = view.WorkContext();
  work.SelectPen(pen);
  work.SelectFill(Fill::Hollow());
  work.MoveTo(grid.PenPoint(view.m_ptStart, pen.width));
  // The extra {1, 1} gives the line a length even when both points coincide.
  work.LineTo(grid.PenPoint(view.m_ptPrev, pen.width) + Point{1, 1});
  view.m_ptPrev = {view.m_ptPrev.x + 1, view.m_ptPrev.y + 1};
  view.NoteWorkChange(work);
  return true;
}

}  // namespace brivo
