// Pencil, brush and eraser: they draw on the WorkSurface at zoom scale under
// the pointer and refresh the window after every move.
#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"
#include "canvas/ToolPens.h"

namespace brivo {

void CBrivoView::FreehandMove(Point p) {
  const DrawingSettings& s = Settings();
  const ToolPens pens = ToolPens::From(s);
  const PictureGrid grid(Zoom());
  const Point q = p + m_ptScroll;
  DrawContext work = WorkContext();
  if (s.m_nTool == ID_TOOL_ERASER) {
    // The pointer's block is the square's top-left corner; squares are not
    // joined.
    const int d = EraserSide(s.m_nEraserSize);
    const Point at = grid.BlockCorner(q);
    work.SelectPen({PenStyle::Solid, 1, kWhite});
    work.SelectFill(Fill::StockWhite());
    work.Rectangle({at.x, at.y, at.x + d, at.y + d});
  } else {
    // Each segment runs from the new point back to the previous one.
    const Pen pen = s.m_nTool == ID_TOOL_PENCIL ? pens.pencil : pens.brush;
    m_ptStart = q;
    work.SelectPen(pen);
    work.MoveTo(grid.PenPoint(q, pen.width));
    work.LineTo(grid.PenPoint(m_ptPrev, pen.width));
    m_ptPrev = q;
  }
  NoteWorkChange(work);
  // The pencil keeps the picture current at every move; the commit shows it.
  if (s.m_nTool == ID_TOOL_PENCIL) {
    Commit();
  } else {
    CopyWorkToWindow();
  }
}

void CBrivoView::FreehandRelease(Point p) {
  const DrawingSettings& s = Settings();
  const int zoom = Zoom();
  if (s.m_nTool == ID_TOOL_BRUSH) {
    // A one-pixel diagonal step leaves a dot of the pen's width.
    const Pen pen = ToolPens::From(s).brush;
    const PictureGrid grid(zoom);
    DrawContext work = WorkContext();
    work.SelectPen(pen);
    work.SelectFill(Fill::Hollow());
    work.MoveTo(grid.PenPoint(m_ptStart, pen.width));
    work.LineTo(grid.PenPoint(m_ptPrev, pen.width) + Point{1, 1});
    m_ptPrev = {m_ptPrev.x + 1, m_ptPrev.y + 1};
    NoteWorkChange(work);
    return;
  }
  // Pencil: the last point goes straight into the picture, and its block is
  // shown as the picture holds it, on the grid, where the next commit finds
  // it again. A point off the picture sets nothing.
  const PictureGrid grid(zoom);
  const int px = grid.Cell(m_ptStart.x);
  const int py = grid.Cell(m_ptStart.y);
  if (px >= 0 && py >= 0 && px < m_sizePicture.cx && py < m_sizePicture.cy) {
    KeepForUndo(Rect::FromSize(px, py, 1, 1));
    m_pImage->SetPixelAt(px, py, s.m_crColor);
    MarkModified();
    RenderWorkFromImage(Rect::FromSize(px, py, 1, 1));
  }
  m_ptStart = p + m_ptScroll;
  CopyWorkToWindow();
}

}  // namespace brivo
