// The pointer stroke protocol shared by every tool: the opening steps of
// press, move and release, the undo snapshot, and the common release ending.
#include <QMouseEvent>
#include <cmath>

#include "canvas/CBrivoView.h"
#include "canvas/ToolPens.h"

namespace brivo {
namespace {

Point EventPoint(const QMouseEvent* event) {
  const QPointF p = event->position();
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

bool IsShapeTool(int tool) {
  return tool == ID_TOOL_LINE || tool == ID_TOOL_RECT || tool == ID_TOOL_ROUNDRECT ||
         tool == ID_TOOL_ELLIPSE;
}

}  // namespace

void CBrivoView::OnLButtonDown(Point p) {
  if (!m_bmpWork) return;
  m_bButtonDown = true;
  TakeUndoSnapshot();
  m_bCanUndo = true;
  m_nUndoZoom = Zoom();
  DrawingSettings& s = Settings();
  if (s.m_nTool != ID_TOOL_SELECT) m_pTracker.reset();
  switch (s.m_nTool) {
    case ID_TOOL_SELECT:
      // The selection gesture runs and ends inside the press.
      m_bButtonDown = false;
      break;
    case ID_TOOL_ERASER:
    case ID_TOOL_LINE:
      m_ptStart = m_ptPrev = p;
      break;
    case ID_TOOL_PICKER:
      break;
    case ID_TOOL_ZOOM:
      s.m_nZoom = 1;
      host_->SelectTool(s.m_nLastTool);
      RelayoutCanvas();
      m_bButtonDown = false;
      break;
    case ID_TOOL_PENCIL:
    case ID_TOOL_BRUSH:
      m_ptStart = m_ptPrev = p + m_ptScroll;
      break;
    case ID_TOOL_RECT:
    case ID_TOOL_ROUNDRECT:
    case ID_TOOL_ELLIPSE:
      m_rcShape = {p.x, p.y, p.x, p.y};
      break;
    default:
      break;
  }
}

void CBrivoView::OnMouseMove(Point p) {
  if (!m_bButtonDown || !m_bmpWork) return;
  const int tool = Settings().m_nTool;
  if (tool == ID_TOOL_PENCIL || tool == ID_TOOL_BRUSH || tool == ID_TOOL_ERASER) {
    FreehandMove(p);
  } else if (IsShapeTool(tool)) {
    EnsureWindowImage();
    if (!m_window) return;
    DrawContext window = WindowContext();
    window.SetMix(Mix::NotXorPen);
    ShapeMove(window, p);
    const Rect drawn = window.TakeTouched();
    damage_.WindowDrawn(drawn);
    viewport()->update(drawn.ToQRect());
  }
}

void CBrivoView::OnLButtonUp(Point p) {
  if (!m_bButtonDown) return;
  m_bButtonDown = false;
  if (!m_bmpWork) return;
  const int tool = Settings().m_nTool;
  if (tool == ID_TOOL_PENCIL) {
    // The pencil keeps the picture current itself and skips the common ending.
    FreehandRelease(p);
    return;
  }
  if (tool == ID_TOOL_BRUSH) {
    FreehandRelease(p);
  } else if (IsShapeTool(tool)) {
    ShapeRelease(p);
  } else if (tool == ID_TOOL_PICKER) {
    const Point q = p + m_ptScroll;
    const ColorRef c = DrawContext(m_bmpWork.get()).GetPixel(q);
    // Outside the picture there is no colour to take.
    if (c != kInvalidColor && Rect{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy}.Contains(q)) {
      Settings().m_crColor = c;
    }
    host_->SelectTool(Settings().m_nLastTool);
  }
  CopyWorkToWindow();
  Commit();
}

void CBrivoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown(EventPoint(event));
}

void CBrivoView::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(EventPoint(event));
}

void CBrivoView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Point p = EventPoint(event);
  // The picker holds no capture: a release away from the canvas never
  // reaches it, and the picker stays current.
  if (Settings().m_nTool == ID_TOOL_PICKER && !viewport()->rect().contains(p.x, p.y)) return;
  OnLButtonUp(p);
}

}  // namespace brivo
