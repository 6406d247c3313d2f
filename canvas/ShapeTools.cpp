// Line, rectangle, rounded rectangle and ellipse: a rubber-band preview
// drawn into the window with the inverting mix (drawn twice it vanishes),
// then the figure for good on the WorkSurface at the release.
#include "canvas/CBrivoView.h"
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

void CBrivoView::ShapeMove(DrawContext& window, Point p) {
  const DrawingSettings& s = Settings();
  const ToolPens pens = ToolPens::From(s);
  if (s.m_nTool == ID_TOOL_LINE) {
    window.SelectPen(pens.line);
    window.MoveTo(m_ptStart);
    window.LineTo(m_ptPrev);
    m_ptPrev = p;
    window.MoveTo(m_ptStart);
    window.LineTo(m_ptPrev);
    return;
  }
  window.SelectPen(pens.outline);
  window.SelectFill(FillForMode(FillModeOf(s, s.m_nTool), pens));
  DrawClosedFigure(window, s.m_nTool, m_rcShape, kPreviewCorner);
  m_rcShape.right = p.x;
  m_rcShape.bottom = p.y;
  DrawClosedFigure(window, s.m_nTool, m_rcShape, kPreviewCorner);
}

void CBrivoView::ShapeRelease(Point p) {
  const DrawingSettings& s = Settings();
  const ToolPens pens = ToolPens::From(s);
  DrawContext work = WorkContext();
  if (s.m_nTool == ID_TOOL_LINE) {
    // The line ends where the last move left it, not at the release point.
    work.SelectFill(Fill::Hollow());
    work.SelectPen(pens.line);
    work.MoveTo(m_ptStart + m_ptScroll);
    work.LineTo(m_ptPrev + m_ptScroll);
  } else {
    work.SelectPen(pens.outline);
    work.SelectFill(FillForMode(FillModeOf(s, s.m_nTool), pens));
    m_rcShape.left += m_ptScroll.x;
    m_rcShape.top += m_ptScroll.y;
    m_rcShape.right = p.x + m_ptScroll.x;
    m_rcShape.bottom = p.y + m_ptScroll.y;
    DrawClosedFigure(work, s.m_nTool, m_rcShape, kFinalCorner);
  }
  NoteWorkChange(work);
}

}  // namespace brivo
