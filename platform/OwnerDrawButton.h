#pragma once

#include <functional>

#include "platform/SurfaceWidget.h"

namespace brivo {

// A push button whose owner paints it: every redraw asks `onDrawItem` to
// paint the client rectangle, a click (press and release over the button,
// or Space or Enter while it has focus) reports its control id to
// `onClicked`, a double-click to `onDoubleClicked`, and a click of the right
// button to `onRightClicked`.
class OwnerDrawButton : public SurfaceWidget {
 public:
  OwnerDrawButton(int id, QWidget* parent = nullptr);
  int Id() const { return id_; }

  std::function<void(int id, DrawContext& dc, const Rect& item)> onDrawItem;
  std::function<void(int id)> onClicked;
  std::function<void(int id)> onDoubleClicked;
  std::function<void(int id)> onRightClicked;

 protected:
  void OnPaint(DrawContext& dc, const Rect& client) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int id_;
  bool pressed_ = false;
  bool rightPressed_ = false;
};

}  // namespace brivo
