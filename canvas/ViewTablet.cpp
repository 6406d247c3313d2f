// The pen: its strokes drive the pointer protocol themselves when its
// pressure sets the size or its eraser end is down; any other pen input is
// left to Qt, which makes mouse events of it.
#include <QTabletEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/CBrivoView.h"
#include "settings/ToolId.h"

namespace brivo {
namespace {

bool IsEraserEnd(const QPointingDevice* device) {
  return device && device->pointerType() == QPointingDevice::PointerType::Eraser;
}

bool HasPressure(const QPointingDevice* device) {
  return device && device->capabilities().testFlag(QInputDevice::Capability::Pressure);
}

}  // namespace

int CBrivoView::PressureSize(int full) const {
  if (!pressure_ || full <= 1) return full;
  const double p = std::clamp(*pressure_, 0.0, 1.0);
  return 1 + static_cast<int>(std::lround(p * (full - 1)));
}

bool CBrivoView::OnTabletViewportEvent(QTabletEvent* tablet) {
  // Accepted, Qt makes no mouse event of it.
  if (OnTabletEvent(*tablet)) {
    tablet->accept();
    return true;
  }
  tablet->ignore();
  return false;
}

bool CBrivoView::OnTabletEvent(const QTabletEvent& event) {
  // A frame going away is told nothing, not even a tool change.
  if (hostDetached_) return false;
  const Point p = PointerPoint(event.position());
  // Something else ended the pen's gesture (a command, a tool change).
  if (tabletStroke_ && !m_bButtonDown) tabletStroke_ = false;
  if (tabletStroke_) {
    switch (event.type()) {
      case QEvent::TabletMove:
        if (!(event.buttons() & gestureButton_)) {
          EndPendingGesture();
          tabletStroke_ = false;
          break;
        }
        if (pressure_) pressure_ = event.pressure();
        RefusingWhenOutOfMemory([&] { OnMouseMove(p); });
        break;
      case QEvent::TabletRelease:
        // The pressure of the lift is none: the stroke ends as it was drawn.
        if (event.button() == gestureButton_) {
          RefusingWhenOutOfMemory([&] { OnLButtonUp(p); });
          tabletStroke_ = false;
        }
        break;
      default:
        // Another button joins the one held: it does nothing.
        break;
    }
    return true;
  }
  const QPointingDevice* device = event.pointingDevice();
  const bool eraser = IsEraserEnd(device);
  if (eraser) {
    BorrowEraser();
  } else {
    GiveToolBack();
  }
  if (!eraser && !(Settings().m_bPenPressure && HasPressure(device))) return false;
  if (event.type() == QEvent::TabletPress) {
    // A gesture still pending lost its release elsewhere.
    if (m_bButtonDown) EndPendingGesture();
    // Refused for lack of memory, the pen's stroke never began.
    RefusingWhenOutOfMemory([&] {
      if (eraser) {
        OnButtonDown(p, Qt::LeftButton);
      } else {
        OnButtonDown(p, event.button(), event.pressure());
      }
    });
    tabletStroke_ = m_bButtonDown;
  }
  return true;
}

void CBrivoView::BorrowEraser() {
  DrawingSettings& s = Settings();
  if (toolBeforeEraser_ || s.m_nTool == ID_TOOL_ERASER) return;
  const int tool = s.m_nTool;
  const int last = s.m_nLastTool;
  host_->SelectTool(ID_TOOL_ERASER);
  toolBeforeEraser_ = tool;
  lastToolBeforeEraser_ = last;
}

void CBrivoView::GiveToolBack() {
  const int tool = std::exchange(toolBeforeEraser_, 0);
  // A tool the user chose meanwhile stays.
  if (!tool || Settings().m_nTool != ID_TOOL_ERASER) return;
  host_->SelectTool(tool);
  Settings().m_nLastTool = lastToolBeforeEraser_;
}

}  // namespace brivo
