#include "platform/OwnerDrawButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ArrowNavigation.h"

namespace brivo {

OwnerDrawButton::OwnerDrawButton(int id, QWidget* parent) : SurfaceWidget(parent), id_(id) {
  setFocusPolicy(Qt::TabFocus);
}

void OwnerDrawButton::OnPaint(DrawContext& dc, const Rect& client) {
  if (onDrawItem) onDrawItem(id_, dc, client);
}

void OwnerDrawButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && onRightClicked) {
    rightPressed_ = true;
    return;
  }
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
}

void OwnerDrawButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool over = rect().contains(event->position().toPoint());
  if (event->button() == Qt::RightButton && rightPressed_) {
    rightPressed_ = false;
    if (over && onRightClicked) onRightClicked(id_);
    return;
  }
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const bool click = pressed_ && over;
  pressed_ = false;
  if (click && onClicked) onClicked(id_);
}

// The second press of a double-click. Its release is no click of its own:
// the first press and release made one already.
void OwnerDrawButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !onDoubleClicked) {
    return QWidget::mouseDoubleClickEvent(event);
  }
  pressed_ = false;
  onDoubleClicked(id_);
}

// Space or Enter clicks a focused button, as it does any push button.
void OwnerDrawButton::keyPressEvent(QKeyEvent* event) {
  if (IsActivationKey(event->key()) && !event->isAutoRepeat()) {
    if (onClicked) onClicked(id_);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace brivo
