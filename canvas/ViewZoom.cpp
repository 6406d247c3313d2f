// The view's zoom: the View menu's commands, Ctrl+wheel and the pinch
// around a point, and panning with the middle button or Space held.
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>
#include <new>

#include "canvas/CBrivoView.h"
#include "res/ResourceIds.h"

namespace brivo {

void CBrivoView::AddZoomCommands() {
  Commands().On(ids::ID_VIEW_ZOOM_IN, [this] { OnZoomIn(); });
  Commands().On(ids::ID_VIEW_ZOOM_OUT, [this] { OnZoomOut(); });
  Commands().On(ids::ID_VIEW_ZOOM_FIT, [this] { OnZoomFit(); });
  Commands().On(ids::ID_VIEW_ZOOM_ACTUAL, [this] { OnZoomActual(); });
  Commands().On(ids::ID_VIEW_GRID, [this] { OnToggleGrid(); });
  Commands().OnCheck(ids::ID_VIEW_GRID, [this] { return Settings().m_bGrid; });
}

namespace {

Point Centre(Size client) {
  return {client.cx / 2, client.cy / 2};
}

}  // namespace

void CBrivoView::OnZoomIn() {
  ZoomTo(ZoomIn(layoutScale_));
}

void CBrivoView::OnZoomOut() {
  ZoomTo(ZoomOut(layoutScale_));
}

void CBrivoView::OnZoomFit() {
  // The area without scroll bars: a picture that fits needs none.
  const QSize area = contentsRect().marginsRemoved(viewportMargins()).size();
  ZoomTo(FitZoom(m_sizePicture.cx, m_sizePicture.cy, area.width(), area.height()), {});
}

void CBrivoView::OnZoomActual() {
  ZoomTo({1, 1});
}

void CBrivoView::OnToggleGrid() {
  Settings().m_bGrid = !Settings().m_bGrid;
  RequestFullRefresh();
}

bool CBrivoView::ZoomTo(ZoomLevel z) {
  return ZoomTo(z, Centre(ClientSize()));
}

bool CBrivoView::ZoomTo(ZoomLevel z, Point anchor) {
  EndPendingGesture();
  // Zoom In at the largest level, or Out at the smallest: nothing moves.
  if (z == layoutScale_) return true;
  // The centre of the picture pixel under the anchor, in picture pixels.
  const Point under = PictureAt(anchor);
  const double px = under.x + 0.5;
  const double py = under.y + 0.5;
  const ZoomLevel from = layoutScale_;
  const Point scroll = m_ptScroll;
  try {
    SetZoom(Settings(), z);
    LayOutForZoom();
    const ZoomLevel to = layoutScale_;
    const auto shown = [&to](double v) {
      return static_cast<int>(std::floor(v * to.num / to.den));
    };
    RelayoutScrolledTo({shown(px) - anchor.x, shown(py) - anchor.y});
  } catch (const std::bad_alloc&) {
    // Back at the zoom and the place it left, shown afresh as painted.
    SetZoom(Settings(), from);
    LayOutForZoom();
    m_ptScroll = scroll;
    ShowLayout();
    RefuseForLackOfMemory(NotEnoughMemoryTo(MemoryRefusal::kZoom));
    return false;
  }
  return true;
}

void CBrivoView::PanBy(Point d) {
  const Point before = m_ptScroll;
  OnScrollBy(-d.x, -d.y);
  if (panFrom_) *panFrom_ = *panFrom_ + d - (before - m_ptScroll);
}

void CBrivoView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // A notch is 120; a touchpad's smaller steps add up to one.
  wheelZoom_ += event->angleDelta().y();
  const QPointF at = event->position();
  const Point anchor{static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
  // A step refused for lack of memory ends the turn's steps.
  bool zoomed = true;
  while (zoomed && wheelZoom_ >= 120) {
    wheelZoom_ -= 120;
    zoomed = ZoomTo(ZoomIn(layoutScale_), anchor);
  }
  while (zoomed && wheelZoom_ <= -120) {
    wheelZoom_ += 120;
    zoomed = ZoomTo(ZoomOut(layoutScale_), anchor);
  }
  if (!zoomed) wheelZoom_ = 0;
  event->accept();
}

void CBrivoView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    spaceHeld_ = true;
    viewport()->setCursor(Qt::OpenHandCursor);
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CBrivoView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    spaceHeld_ = false;
    OnToolSelected();
    event->accept();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(event);
}

bool CBrivoView::PanPress(Qt::MouseButton button, Point at) {
  if (button != Qt::MiddleButton && !(button == Qt::LeftButton && spaceHeld_)) return false;
  // A gesture in progress ends where it was before the view moves.
  EndPendingGesture();
  panFrom_ = at;
  return true;
}

bool CBrivoView::PanMove(Point at) {
  if (!panFrom_) return false;
  PanBy(at - *panFrom_);
  return true;
}

bool CBrivoView::PanRelease(Qt::MouseButtons held) {
  if (!panFrom_) return false;
  if (!(held & (Qt::MiddleButton | Qt::LeftButton))) panFrom_.reset();
  return true;
}

bool CBrivoView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      OnTouch(static_cast<QTouchEvent*>(event));
      return true;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return OnTabletViewportEvent(static_cast<QTabletEvent*>(event));
    default:
      return QAbstractScrollArea::viewportEvent(event);
  }
}

void CBrivoView::OnTouch(QTouchEvent* event) {
  const QList<QEventPoint>& points = event->points();
  const auto at = [](const QPointF& p) {
    return Point{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
  };
  event->accept();
  if (event->type() == QEvent::TouchCancel) {
    if (!pinching_) CancelPendingGesture();
    pinching_ = false;
    return;
  }
  if (points.size() >= 2 || pinching_) {
    // A second finger makes the touch a pinch: a stroke the first began
    // ends where it was.
    if (!pinching_) {
      EndPendingGesture();
      pinching_ = true;
      pinchSpan_ = 0;
    }
    if (points.size() >= 2) {
      const QPointF a = points[0].position();
      const QPointF b = points[1].position();
      const double span = std::hypot(a.x() - b.x(), a.y() - b.y());
      const Point centre = at((a + b) / 2);
      if (pinchSpan_ <= 0) {
        pinchSpan_ = span;
      } else if (span > 0) {
        // Each 1.25 times the spread steps a level, about the pinch's centre.
        constexpr double kStep = 1.25;
        // A step refused for lack of memory ends the pinch's steps.
        bool zoomed = true;
        while (zoomed && span >= pinchSpan_ * kStep && ZoomIn(layoutScale_) != layoutScale_) {
          pinchSpan_ *= kStep;
          zoomed = ZoomTo(ZoomIn(layoutScale_), centre);
        }
        while (zoomed && span <= pinchSpan_ / kStep && ZoomOut(layoutScale_) != layoutScale_) {
          pinchSpan_ /= kStep;
          zoomed = ZoomTo(ZoomOut(layoutScale_), centre);
        }
      }
    }
    if (event->type() == QEvent::TouchEnd) pinching_ = false;
    return;
  }
  // One finger draws, as the pen and the mouse do.
  if (points.isEmpty()) return;
  const Point p = at(points[0].position());
  RefusingWhenOutOfMemory([&] {
    switch (event->type()) {
      case QEvent::TouchBegin:
        OnLButtonDown(p);
        break;
      case QEvent::TouchUpdate:
        OnMouseMove(p);
        break;
      default:
        OnLButtonUp(p);
        break;
    }
  });
}

}  // namespace brivo
