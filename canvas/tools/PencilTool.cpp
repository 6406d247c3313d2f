#include "canvas/tools/PencilTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"

namespace brivo {

void PencilTool::Move(CBrivoView& view, Point p) const {
  // Closed: the first segment ends at the press point, which nothing else
  // paints; every later one ends where one already painted.
  DrawSegment(view, p, true);
  // The commit shows it.
  view.Commit();
}

bool PencilTool::Release(CBrivoView& view, Point p) const {
  // The last point goes straight into the picture, and its block is shown
  // as the picture holds it, on the grid, where the next commit finds it
  // again. A point off the picture sets nothing. The picture is current
  // already: no commit follows.
  const PictureGrid grid(view.Zoom());
  const int px = grid.Cell(view.m_ptStart.x);
  const int py = grid.Cell(view.m_ptStart.y);
  if (px >= 0 && py >= 0 && px < view.m_sizePicture.cx && py < view.m_sizePicture.cy) {
    view.KeepForUndo(Rect::FromSize(px, py, 1, 1));
    view.Image()->PaintPixelAt(px, py, view.GestureColor());
    view.ShowModified();
    view.RenderWorkFromImage(Rect::FromSize(px, py, 1, 1));
  }
  view.m_ptStart = p + view.m_ptScroll;
  view.CopyWorkToWindow();
  return false;
}

}  // namespace brivo
