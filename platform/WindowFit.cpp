#include "platform/WindowFit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace brivo {

QRect FitWindow(QSize wanted, QSize minimum, QMargins frame, const QRect& available, QPoint at) {
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = wanted.boundedTo(room).expandedTo(minimum);
  const QRect outer = QRect(at, size).marginsAdded(frame);
  // Into the area along each axis; a frame larger than the area starts at
  // its top-left, so the title bar and the menu stay reachable.
  const auto into = [](int start, int length, int first, int span) {
    if (length >= span) return first;
    return std::clamp(start, first, first + span - length);
  };
  const QPoint corner(into(outer.left(), outer.width(), available.left(), available.width()),
                      into(outer.top(), outer.height(), available.top(), available.height()));
  return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

void OpenFitted(QWidget* window, QSize wanted) {
  // A platform window of its own tells of the frame around it, where the
  // platform knows it before the window is shown.
  window->winId();
  const QScreen* screen = window->screen();
  if (!screen) {
    window->resize(wanted);
    return;
  }
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
  QRect available = screen->availableGeometry();
  // At a fractional scale the area's logical size is rounded and may end
  // half a logical pixel past the screen: its last pixel is left out.
  const qreal scale = screen->devicePixelRatio();
  if (scale != std::floor(scale)) available.adjust(0, 0, -1, -1);
  const QRect fitted = FitWindow(wanted, minimum, frame, available, inner.topLeft());
  window->resize(fitted.size());
  // A window left where it is keeps the desktop's own placement.
  if (fitted.topLeft() != inner.topLeft())
    window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace brivo
