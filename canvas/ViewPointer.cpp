// The pointer stroke protocol shared by every tool: the opening steps of
// press, move and release, the undo snapshot, and the common release ending.
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "canvas/CBrivoView.h"
#include "canvas/ToolPens.h"

namespace brivo {
namespace {

// A pointer this far out reaches no surface. Pulling points in to it keeps
// every sum of a point, the scroll position and a pen or square size well
// inside int; no real event comes near it.
constexpr int kPointReach = 1 << 28;

int Reachable(double v) {
  return static_cast<int>(std::floor(std::clamp(v, double{-kPointReach}, double{kPointReach})));
}

Point Reachable(Point p) {
  return {std::clamp(p.x, -kPointReach, kPointReach), std::clamp(p.y, -kPointReach, kPointReach)};
}

Point EventPoint(const QMouseEvent* event) {
  const QPointF p = event->position();
  return {Reachable(p.x()), Reachable(p.y())};
}

}  // namespace

void CBrivoView::OnLButtonDown(Point p) {
  if (!m_bmpWork) return;
  p = Reachable(p);
  // A new press means the button was lifted since the last one.
  if (SelectionGestureActive()) EndSelectionGesture();
  m_bButtonDown = true;
  m_ptLast = p;
  TakeUndoSnapshot();
  m_bCanUndo = true;
  m_nUndoZoom = Zoom();
  DrawingSettings& s = Settings();
  if (s.m_nTool != ID_TOOL_SELECT) DestroyTracker();
  switch (s.m_nTool) {
    case ID_TOOL_SELECT:
      SelectionPress(p);
      break;
    case ID_TOOL_ERASER:
    case ID_TOOL_LINE:
      m_ptStart = m_ptPrev = p;
      break;
    case ID_TOOL_PICKER:
      break;
    case ID_TOOL_ZOOM:
      MagnifierPress();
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
  p = Reachable(p);
  m_ptLast = p;
  // The gesture, not the tool current now, owns the moves.
  if (SelectionGestureActive()) {
    SelectionMove(p);
    return;
  }
  const int tool = Settings().m_nTool;
  if (tool == ID_TOOL_PENCIL || tool == ID_TOOL_BRUSH || tool == ID_TOOL_ERASER) {
    FreehandMove(p);
  } else if (IsShapeTool(tool)) {
    // The preview is inverted into the window as it stands: a recomposition
    // still pending is done first (it redraws the preview), so that the
    // erasing draw below finds the figure it erases.
    EnsureWindowImage();
    if (windowStale_) CopyWorkToWindow();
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
  if (SelectionGestureActive()) {
    SelectionRelease(Reachable(p));
    return;
  }
  m_bButtonDown = false;
  if (!m_bmpWork) return;
  p = Reachable(p);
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
    PickerRelease(p);
  }
  // The commit shows the window as it ends (the last preview wiped).
  Commit();
}

void CBrivoView::EndPendingGesture() {
  // A selection drag is put down where it was; a rubber band is cancelled.
  if (SelectionGestureActive()) {
    EndSelectionGesture();
  } else if (m_bButtonDown) {
    OnLButtonUp(m_ptLast);
  }
}

void CBrivoView::mousePressEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  // A press while a gesture is pending means its release went elsewhere,
  // unless another button joins the one still held: that press does nothing.
  if (m_bButtonDown && (left || !(event->buttons() & Qt::LeftButton))) EndPendingGesture();
  if (left) OnLButtonDown(EventPoint(event));
}

// The second press of a quick double tap arrives as a double click; it
// starts a stroke like any other press.
void CBrivoView::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

void CBrivoView::mouseMoveEvent(QMouseEvent* event) {
  // A move without the button: its release never came.
  if (m_bButtonDown && !(event->buttons() & Qt::LeftButton)) {
    EndPendingGesture();
    return;
  }
  OnMouseMove(EventPoint(event));
}

void CBrivoView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    if (m_bButtonDown && !(event->buttons() & Qt::LeftButton)) EndPendingGesture();
    return;
  }
  const Point p = EventPoint(event);
  // The picker holds no capture: a release away from the canvas is none of
  // its own. It picks nothing and the picker stays current, but the
  // protocol goes idle.
  if (Settings().m_nTool == ID_TOOL_PICKER && !viewport()->rect().contains(p.x, p.y)) {
    CancelPendingGesture();
    return;
  }
  OnLButtonUp(p);
}

}  // namespace brivo
