// Pencil, brush and eraser: they draw on the WorkSurface at zoom scale under
// the pointer and refresh the window after every move.
#include "canvas/CBrivoView.h"
#include "canvas/ToolPens.h"

namespace brivo {

void CBrivoView::FreehandMove(Point p) {
  const DrawingSettings& s = Settings();
  const ToolPens pens = ToolPens::From(s);
  const Point q = p + m_ptScroll;
  DrawContext work = WorkContext();
  if (s.m_nTool == ID_TOOL_ERASER) {
    // The pointer is the square's top-left corner; squares are not joined.
    const int d = EraserSide(s.m_nEraserSize);
    work.SelectPen({PenStyle::Solid, 1, kWhite});
    work.SelectFill(Fill::StockWhite());
    work.Rectangle({q.x, q.y, q.x + d, q.y + d});
  } else {
    // Each segment runs from the new point back to the previous one.
    m_ptStart = q;
    work.SelectPen(s.m_nTool == ID_TOOL_PENCIL ? pens.pencil : pens.brush);
    work.MoveTo(q);
    work.LineTo(m_ptPrev);
    m_ptPrev = q;
  }
  NoteWorkChange(work);
  CopyWorkToWindow();
  if (s.m_nTool == ID_TOOL_PENCIL) Commit();
}

void CBrivoView::FreehandRelease(Point p) {
  const DrawingSettings& s = Settings();
  const int zoom = Zoom();
  if (s.m_nTool == ID_TOOL_BRUSH) {
    // A one-pixel diagonal step leaves a dot of the pen's width.
    DrawContext work = WorkContext();
    work.SelectPen(ToolPens::From(s).brush);
    work.SelectFill(Fill::Hollow());
    work.MoveTo(m_ptStart);
    m_ptPrev = {m_ptPrev.x + 1, m_ptPrev.y + 1};
    work.LineTo(m_ptPrev);
    NoteWorkChange(work);
    return;
  }
  // Pencil: the last point goes straight into the picture. The divisions
  // are unsigned, so a point left of or above the picture sets nothing.
  const unsigned px = static_cast<unsigned>(m_ptStart.x) / static_cast<unsigned>(zoom);
  const unsigned py = static_cast<unsigned>(m_ptStart.y) / static_cast<unsigned>(zoom);
  Rect changed;
  if (px < static_cast<unsigned>(m_sizePicture.cx) &&
      py < static_cast<unsigned>(m_sizePicture.cy)) {
    m_pImage->SetPixelAt(static_cast<int>(px), static_cast<int>(py), s.m_crColor);
    changed = Rect::FromSize(static_cast<int>(px), static_cast<int>(py), 1, 1);
    MarkModified();
    // The next commit takes this pixel from its work block again, as a
    // whole commit does, whatever the block shows by then.
    NoteWorkChange(Rect::FromSize(changed.left * zoom, changed.top * zoom, zoom, zoom));
  }
  m_ptStart = p + m_ptScroll;
  if (zoom == 1) {
    // The WorkSurface shows the picture again. It can only differ where
    // pixels were committed (colours reduced to the picture's depth) or
    // drawn and not yet committed; the latter stay due for the next commit,
    // which the rendering below notes again.
    const Rect picture{0, 0, m_sizePicture.cx, m_sizePicture.cy};
    const Rect committed = damage_.TakeCommitted();
    const Rect pending = damage_.TakeCommit();
    const Rect stale =
        differential_ ? changed.United(committed).United(pending).Intersected(picture) : picture;
    if (!stale.IsEmpty()) {
      m_pImage->RenderTo(*m_bmpWork, {stale.left, stale.top}, stale);
      NoteWorkChange(stale);
    }
  } else {
    // The picture pixel under the release point, as a zoom-sized block at
    // the point itself, not on the block grid.
    const unsigned qx = static_cast<unsigned>(m_ptStart.x) / static_cast<unsigned>(zoom);
    const unsigned qy = static_cast<unsigned>(m_ptStart.y) / static_cast<unsigned>(zoom);
    if (qx < static_cast<unsigned>(m_sizePicture.cx) &&
        qy < static_cast<unsigned>(m_sizePicture.cy)) {
      const ColorRef c = m_pImage->PixelAt(static_cast<int>(qx), static_cast<int>(qy));
      DrawContext work = WorkContext();
      work.SelectPen({PenStyle::Solid, 1, c});
      work.SelectFill(Fill::SolidColor(c));
      work.Rectangle({m_ptStart.x, m_ptStart.y, m_ptStart.x + zoom, m_ptStart.y + zoom});
      NoteWorkChange(work);
    }
  }
  CopyWorkToWindow();
}

}  // namespace brivo
