#include "canvas/tools/LineTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"
#include "canvas/ToolPens.h"

namespace brivo {

void LineTool::Press(CBrivoView& view, Point p) const {
  view.m_ptStart = view.m_ptPrev = p;
}

void LineTool::Stretch(CBrivoView& view, Point p) const {
  view.m_ptPrev = p;
}

void LineTool::Scrolled(CBrivoView& view, Point d) const {
  view.m_ptStart = view.m_ptStart - d;
}

// The preview stands where the final line will: its ends on the picture
// grid, shifted back into window coordinates.
void LineTool::DrawPreview(CBrivoView& view, DrawContext& window) const {
  const Pen pen = ToolPens::For(view).line;
  const PictureGrid grid(view.Zoom());
  const Point scroll = view.m_ptScroll;
  window.SelectPen(pen);
  window.MoveTo(view.WorkInWindow(grid.PenPoint(view.m_ptStart + scroll, pen.width)));
  window.LineTo(view.WorkInWindow(grid.PenPoint(view.m_ptPrev + scroll, pen.width)));
}

bool LineTool::Release(CBrivoView& view, Point) const {
  // The line ends where the last move left it, not at the release point.
  const Pen pen = ToolPens::For(view).line;
  const PictureGrid grid(view.Zoom());
  DrawContext work = view.WorkContext();
  work.SelectFill(Fill::Hollow());
  work.SelectPen(pen);
  work.MoveTo(grid.PenPoint(view.m_ptStart + view.m_ptScroll, pen.width));
  work.LineTo(grid.PenPoint(view.m_ptPrev + view.m_ptScroll, pen.width));
  view.NoteWorkChange(work);
  return true;
}

}  // namespace brivo
