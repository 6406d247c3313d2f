// The pointer stroke protocol shared by every tool: the opening steps of
// press, move and release, the edit each gesture opens, and the common
// release ending.
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "canvas/CBrivoView.h"
#include "canvas/tools/CanvasTool.h"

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
  return CBrivoView::PointerPoint(event->position());
}

}  // namespace

Point CBrivoView::PointerPoint(QPointF p) {
  return {Reachable(p.x()), Reachable(p.y())};
}

void CBrivoView::OnButtonDown(Point p, Qt::MouseButton button, std::optional<double> pressure) {
  if (!m_bmpWork) return;
  const CanvasTool* tool = CurrentTool();
  // Only the left and the right button draw.
  if (button != Qt::LeftButton &&
      (button != Qt::RightButton || !tool || !tool->TakesRightButton())) {
    return;
  }
  p = Reachable(p);
  // A new press means the button was lifted since the last one.
  if (SelectionGestureActive()) EndSelectionGesture();
  m_bButtonDown = true;
  gestureButton_ = button;
  pressure_ = pressure;
  m_ptLast = p;
  // Only the selection tool's press on a floating image drags it; any other
  // press puts it down first.
  if (paste_ && !(tool && tool->OwnsSelection() && m_pTracker &&
                  RectTracker::NormalizeRect(m_pTracker->m_rect).Contains(p + m_ptScroll))) {
    PutDownFloating();
  }
  BeginEdit(tool);
  if (!tool || !tool->OwnsSelection()) DestroyTracker();
  gesture_ = tool;
  if (tool) tool->Press(*this, ToolPoint(p));
  // A press that ended its own gesture (the magnifier's).
  CloseEdit();
}

void CBrivoView::OnMouseMove(Point p) {
  if (!m_bButtonDown || !m_bmpWork) return;
  p = Reachable(p);
  m_ptLast = p;
  // The gesture, not the tool current now, owns the moves.
  if (gesture_) gesture_->Move(*this, ToolPoint(p));
}

void CBrivoView::OnLButtonUp(Point p) {
  if (!m_bButtonDown) return;
  m_bButtonDown = false;
  gestureClock_->stop();
  if (!m_bmpWork) return;
  p = ToolPoint(Reachable(p));
  // The commit shows the window as it ends (the last preview wiped).
  if (!gesture_ || gesture_->Release(*this, p)) Commit();
  // The common ending: the edit of the gesture is recorded.
  CloseEdit();
}

ColorRef CBrivoView::GestureColor() const {
  return gestureButton_ == Qt::RightButton ? Settings().m_crSecondColor : Settings().m_crColor;
}

void CBrivoView::EndPendingGesture() {
  RefusingWhenOutOfMemory([this] {
    EndPointerGesture();
    PutDownText();
  });
}

void CBrivoView::EndPointerGesture() {
  if (m_bButtonDown) {
    if (gesture_) {
      gesture_->End(*this);
    } else {
      OnLButtonUp(m_ptLast);
    }
  }
  CloseEdit();
  // Whatever comes next finds a floating image put down.
  PutDownFloating();
}

void CBrivoView::CancelPendingGesture() {
  DropText();
  if (m_bButtonDown && gesture_) gesture_->Cancel(*this);
  m_bButtonDown = false;
  gestureClock_->stop();
  CloseEdit();
  paste_.reset();
}

void CBrivoView::DetachHost() {
  CancelPendingGesture();
  hostDetached_ = true;
}

void CBrivoView::StartGestureClock(int ms) {
  if (m_bButtonDown) gestureClock_->start(ms);
}

bool CBrivoView::GestureClockRunning() const {
  return gestureClock_->isActive();
}

int CBrivoView::GestureClockInterval() const {
  return gestureClock_->interval();
}

void CBrivoView::OnGestureTick() {
  if (!m_bButtonDown || !gesture_ || !m_bmpWork) {
    gestureClock_->stop();
    return;
  }
  gesture_->Tick(*this);
}

void CBrivoView::ChangePreview(const std::function<void(DrawContext&)>& draw) {
  EnsureWindowImage();
  if (windowStale_) CopyWorkToWindow();
  InvertIntoWindow(draw);
}

void CBrivoView::InvertIntoWindow(const std::function<void(DrawContext&)>& draw) {
  if (!m_window) return;
  DrawContext window = WindowContext();
  window.SetMix(Mix::NotXorPen);
  draw(window);
  const Rect drawn = window.TakeTouched();
  damage_.WindowDrawn(drawn);
  viewport()->update(drawn.ToQRect());
}

void CBrivoView::mousePressEvent(QMouseEvent* event) {
  if (PanPress(event->button(), EventPoint(event))) return;
  const Qt::MouseButton button = event->button();
  // A press while a gesture is pending means its release went elsewhere,
  // unless another button joins the one still held: that press does nothing.
  if (m_bButtonDown && (button == gestureButton_ || !(event->buttons() & gestureButton_))) {
    EndPendingGesture();
  }
  if (!m_bButtonDown) RefusingWhenOutOfMemory([&] { OnButtonDown(EventPoint(event), button); });
}

// The second press of a quick double tap arrives as a double click; it
// starts a stroke like any other press.
void CBrivoView::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

void CBrivoView::mouseMoveEvent(QMouseEvent* event) {
  if (PanMove(EventPoint(event))) return;
  // A move without the button: its release never came.
  if (m_bButtonDown && !(event->buttons() & gestureButton_)) {
    EndPendingGesture();
    return;
  }
  RefusingWhenOutOfMemory([&] { OnMouseMove(EventPoint(event)); });
}

void CBrivoView::mouseReleaseEvent(QMouseEvent* event) {
  if (PanRelease(event->buttons())) return;
  if (!m_bButtonDown || event->button() != gestureButton_) {
    if (m_bButtonDown && !(event->buttons() & gestureButton_)) EndPendingGesture();
    return;
  }
  const Point p = EventPoint(event);
  // A tool without capture takes no release from away from the canvas: it
  // does nothing and stays current, but the protocol goes idle.
  if (m_bButtonDown && gesture_ && !gesture_->CapturesPointer() &&
      !viewport()->rect().contains(p.x, p.y)) {
    CancelPendingGesture();
    return;
  }
  RefusingWhenOutOfMemory([&] { OnLButtonUp(p); });
}

}  // namespace brivo
