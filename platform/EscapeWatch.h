#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace brivo {

// While started, the Escape key pressed anywhere in one top-level window
// calls a handler instead of reaching the focus widget: how a pointer
// gesture is cancelled from the keyboard.
class EscapeWatch : public QObject {
 public:
  explicit EscapeWatch(std::function<void()> onEscape) : onEscape_(std::move(onEscape)) {}
  ~EscapeWatch() override;
  // Watches the window that holds `widget`.
  void Start(QWidget* widget);
  void Stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onEscape_;
  QPointer<QWidget> widget_;
  bool watching_ = false;
};

}  // namespace brivo
