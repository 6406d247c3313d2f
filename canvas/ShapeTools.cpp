// Line, rectangle, rounded rectangle and ellipse: a rubber-band preview
// drawn into the window with the inverting mix (drawn twice it vanishes),
// then the figure for good on the WorkSurface at the release.
#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"
#include "canvas/ToolPens.h"

namespace brivo {
namespace {

constexpr int kPreviewCorner = 10;
constexpr int kFinalCorner = 15;

int FillModeOf(const DrawingSettings& s, int tool) {
  if (tool == ID_TOOL_RECT) return s.m_nRectFill;
  if (tool == ID_TOOL_ROUNDRECT) return s.m_nRoundRectFill;
  return s.m_nEllipseFill;
}

void DrawClosedFigure(DrawContext& dc, int tool, const Rect& corners, int cornerSize) {
  if (tool == ID_TOOL_RECT) {
    dc.Rectangle(corners);
  } else if (tool == ID_TOOL_ROUNDRECT) {
    dc.RoundRect(corners, cornerSize, cornerSize);
  } else {
    dc.Ellipse(corners);
  }
}

}  // namespace

// The preview stands where the final figure will: line ends and corners on
// the picture grid, shifted back into window coordinates.
void CBrivoView::DrawPreview(DrawContext& window) {
  const DrawingSettings& s = Settings();
  const ToolPens pens = ToolPens::From(s);
  const PictureGrid grid(Zoom());
  const Point scroll = m_ptScroll;
  if (s.m_nTool == ID_TOOL_LINE) {
    window.SelectPen(pens.line);
    window.MoveTo(grid.PenPoint(m_ptStart + scroll, pens.line.width) - scroll);
    window.LineTo(grid.PenPoint(m_ptPrev + scroll, pens.line.width) - scroll);
    return;
  }
  window.SelectPen(pens.outline);
  window.SelectFill(FillForMode(FillModeOf(s, s.m_nTool), pens));
  const Point a = grid.BlockCorner({m_rcShape.left + scroll.x, m_rcShape.top + scroll.y}) - scroll;
  const Point b =
      grid.BlockCorner({m_rcShape.right + scroll.x, m_rcShape.bottom + scroll.y}) - scroll;
  DrawClosedFigure(window, s.m_nTool, {a.x, a.y, b.x, b.y}, kPreviewCorner);
}

void CBrivoView::ShapeMove(DrawContext& window, Point p) {
  DrawPreview(window);
  if (Settings().m_nTool == ID_TOOL_LINE) {
    m_ptPrev = p;
  } else {
    m_rcShape.right = p.x;
    m_rcShape.bottom = p.y;
  }
  DrawPreview(window);
}

void CBrivoView::ShapeRelease(Point p) {
  const DrawingSettings& s = Settings();
  const ToolPens pens = ToolPens::From(s);
  const PictureGrid grid(Zoom());
  DrawContext work = WorkContext();
  if (s.m_nTool == ID_TOOL_LINE) {
    // The line ends where the last move left it, not at the release point.
    work.SelectFill(Fill::Hollow());
    work.SelectPen(pens.line);
    work.MoveTo(grid.PenPoint(m_ptStart + m_ptScroll, pens.line.width));
    work.LineTo(grid.PenPoint(m_ptPrev + m_ptScroll, pens.line.width));
  } else {
    work.SelectPen(pens.outline);
    work.SelectFill(FillForMode(FillModeOf(s, s.m_nTool), pens));
    const Point a = grid.BlockCorner({m_rcShape.left + m_ptScroll.x, m_rcShape.top + m_ptScroll.y});
    const Point b = grid.BlockCorner(p + m_ptScroll);
    m_rcShape = {a.x, a.y, b.x, b.y};
    DrawClosedFigure(work, s.m_nTool, m_rcShape, kFinalCorner);
  }
  NoteWorkChange(work);
}

}  // namespace brivo
