/*
 * Joins pointer moves into pen segments on the work surface, in scrolled coordinates; m_ptPrev
 * carries the end of one segment over to the next.
 */
#include "canvas/tools/FreehandTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"

namespace brivo {

void FreehandTool::Press(CBrivoView& view, Point p) const {
  view.m_ptStart = view.m_ptPrev = p + view.m_ptScroll;
}

void FreehandTool::DrawSegment(CBrivoView& view, Point p, bool closed) const {
  const Pen pen = StrokePen(ToolPens::For(view));
  const PictureGrid grid(view.Zoom());
  const Point q = p + view.m_ptScroll;
  DrawContext work = view.WorkContext();
  // The newest point goes here as well, since PencilTool::Release paints the pixel under m_ptStart
  // last.
  view.m_ptStart = q;
  work.SelectPen(pen);
  work.MoveTo(grid.PenPoint(q, pen.width));
  work.LineTo(grid.PenPoint(view.m_ptPrev, pen.width));
  if (closed) work.SetPixel(grid.PenPoint(view.m_ptPrev, pen.width), pen.color);
  view.m_ptPrev = q;
  view.NoteWorkChange(work);
}

}  // namespace brivo
