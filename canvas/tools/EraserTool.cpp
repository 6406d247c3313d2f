/*
 * Stamps a white square on the WorkSurface at each move, its top left on the block corner found
 * for the pointer, and shows it at once; the press only records its point.
 */
#include "canvas/tools/EraserTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"

namespace brivo {

void EraserTool::Press(CBrivoView& view, Point p) const {
  view.m_ptStart = view.m_ptPrev = p;
}

void EraserTool::Move(CBrivoView& view, Point p) const {
  const int d = EraserSide(view.Settings().m_nEraserSize);
  const Point at = PictureGrid(view.Zoom()).BlockCorner(p + view.m_ptScroll);
  DrawContext work = view.WorkContext();
  work.SelectPen({PenStyle::Solid, 1, kWhite});
  work.SelectFill(Fill::StockWhite());
  work.Rectangle({at.x, at.y, at.x + d, at.y + d});
  view.NoteWorkChange(work);
  view.CopyWorkToWindow();
}

}  // namespace brivo
