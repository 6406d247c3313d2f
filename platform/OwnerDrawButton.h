#pragma once

#include <functional>

#include "platform/SurfaceWidget.h"

namespace brivo {

// A push button whose owner paints it: every redraw asks `onDrawItem` to
// paint the client rectangle, and a click (press and release over the
// button) reports its control id to `onClicked`.
class OwnerDrawButton : public SurfaceWidget {
 public:
  OwnerDrawButton(int id, QWidget* parent = nullptr);
  int Id() const { return id_; }

  std::function<void(int id, DrawContext& dc, const Rect& item)> onDrawItem;
  std::function<void(int id)> onClicked;
  // Space or Enter on the focused button; without it the key clicks.
  std::function<void(int id)> onActivated;

 protected:
  void OnPaint(DrawContext& dc, const Rect& client) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int id_;
  bool pressed_ = false;
};

}  // namespace brivo
