/*
 * Draws tool buttons whose icons are enlarged by whole pixel blocks, and ties their clicks to a
 * command router. Painting has the style draw an empty face, then puts the art on it in device
 * pixels. After a click the command is dispatched and the whole set of buttons asks the router
 * again for its enable states.
 */
#include "platform/CommandButtons.h"

#include <QKeyEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "platform/FocusMark.h"
#include "platform/PixelArt.h"

namespace brivo {

CommandButton::CommandButton(int id, QWidget* parent) : QToolButton(parent), id_(id) {
  // SetPressed needs this, as Qt ignores setChecked on a button that is not checkable.
  setCheckable(true);
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
}

QSize CommandButton::sizeHint() const {
  // The base hint has room for the icon at iconSize(); that share is exchanged for the logical
  // size the art takes at this screen's density.
  return QToolButton::sizeHint() + PixelPicture::LogicalSize(iconSize(), devicePixelRatioF()) -
         iconSize();
}

void CommandButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // The style draws the face alone: it would scale the icon to the logical
  // size, smoothing it on a screen of fractional density.
  option.icon = QIcon();
  // The style's own focus look is left out because DrawFocusMark draws one at the end.
  option.state &= ~QStyle::State_HasFocus;
  painter.drawComplexControl(QStyle::CC_ToolButton, option);

  const qreal dpr = devicePixelRatioF();
  const int scale = ArtScale(dpr);
  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  // A ratio of 1.0 asks for the art unscaled, so that ScaleArt does the enlarging.
  const QImage art = ScaleArt(icon().pixmap(iconSize(), 1.0, mode).toImage(), scale);
  if (!art.isNull()) {
    const QSize device = size() * dpr;
    int shift = 0;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
      shift = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this) * scale;
    }
    painter.save();
    // In device pixels: one block of scale x scale a pixel of the art.
    painter.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    painter.drawImage(QPoint((device.width() - art.width()) / 2 + shift,
                             (device.height() - art.height()) / 2 + shift),
                      art);
    // The focus mark is given in logical coordinates, so the device transform has to be undone
    // first.
    painter.restore();
  }
  if (hasFocus()) DrawFocusMark(painter, rect().adjusted(1, 1, -1, -1));
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
  // A held key clicks once; its repeats go to the base class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}

CommandButton* CommandButtons::Add(QWidget* parent, int id, const QIcon& icon,
                                   const QString& name) {
  auto* button = new CommandButton(id, parent);
  button->setIcon(icon);
  button->setToolTip(name);
  button->setAccessibleName(name);
  // The lambda keeps `this`, so this object must stay in place for as long as its buttons can be
  // clicked.
  QObject::connect(button, &QToolButton::clicked, button, [this, id] {
    router_->Dispatch(id);
    UpdateEnableStates();
  });
  button->setEnabled(router_->IsEnabled(id));
  // Plain pointers: the parent widget owns the button, which must not be deleted while this list
  // is in use.
  buttons_.push_back(button);
  return button;
}

CommandButton* CommandButtons::ButtonFor(int id) const {
  for (CommandButton* b : buttons_) {
    if (b->Id() == id) return b;
  }
  return nullptr;
}

void CommandButtons::UpdateEnableStates() {
  for (CommandButton* b : buttons_) b->setEnabled(router_->IsEnabled(b->Id()));
}

void CommandButtons::SetPressed(int id, bool pressed) {
  if (CommandButton* b = ButtonFor(id)) b->SetPressed(pressed);
}

}  // namespace brivo
