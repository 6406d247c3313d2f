/*
 * Filters the whole application's events between Start and Stop, picking out Escape presses sent
 * to widgets in the watched window.
 */
#include "platform/EscapeWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brivo {

EscapeWatch::~EscapeWatch() {
  Stop();
}

void EscapeWatch::Start(QWidget* widget) {
  widget_ = widget;
  // A repeated Start only switches the widget, since the filter is already installed.
  if (watching_ || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(this);
  watching_ = true;
}

void EscapeWatch::Stop() {
  if (!watching_) return;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  watching_ = false;
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // widget_ turns null once its widget is destroyed, and Escape then passes through.
  if (!target || !widget_ || target->window() != widget_->window()) return false;
  // A copy: the handler may stop this watch.
  const auto handler = onEscape_;
  if (handler) handler();
  // The key is consumed even when the handler is empty.
  return true;
}

}  // namespace brivo
