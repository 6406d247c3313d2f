/*
 * Lays a see-through child widget over a control and paints the focus mark on it. The overlay
 * filters the control's events to follow its size, and repaints at each focus change in the
 * application, asking only at paint time whether the focus is on the control or inside it.
 */
#include "platform/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "platform/FocusMark.h"

namespace brivo {
namespace {

class FocusRingOverlay : public QWidget {
 public:
  explicit FocusRingOverlay(QWidget* control) : QWidget(control), control_(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
    setGeometry(control->rect());
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == control_ && event->type() == QEvent::Resize) {
      setGeometry(control_->rect());
      raise();
    }
    // Nothing is consumed, so the control still handles its own resize.
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != control_ && !control_->isAncestorOf(focus))) return;
    QPainter painter(this);
    DrawFocusMark(painter, rect());
  }

 private:
  QWidget* control_;
};

}  // namespace

void ShowFocusRing(QWidget* control) {
  new FocusRingOverlay(control);
}

}  // namespace brivo
