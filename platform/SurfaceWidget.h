#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/DrawContext.h"
#include "platform/Surface.h"

namespace brivo {

// A window whose content is a retained Surface of its own size, drawn with a
// DrawContext and shown pixel for pixel: each surface pixel a block of the
// art scale's device pixels, never smoothed. On a screen of fractional
// density the surface is therefore smaller than the logical size (at 1.5,
// three quarters of it each way). A paint request after Invalidate() or a resize
// has the surface redrawn by OnPaint; any other paint shows it as it stands.
//
// An edge (a one-pixel black border, or a two-pixel sunken bevel) frames the
// client area; OnPaint and DrawNow draw inside it. With the keyboard focus,
// the focus mark is shown over the client area's rim; the surface itself
// never holds it.
class SurfaceWidget : public QWidget {
 public:
  enum class Edge { None, Border, Sunken };
  explicit SurfaceWidget(QWidget* parent = nullptr);
  ~SurfaceWidget() override;

  void SetEdge(Edge edge);
  // The surface's size for the widget's size now, and the client area in
  // surface coordinates.
  QSize SurfaceSize() const;
  Rect ClientRect() const;
  // Draws into the surface now and shows the result at once, without a
  // redraw by OnPaint first (unless the surface is stale).
  void DrawNow(const std::function<void(DrawContext& dc, const Rect& client)>& draw);
  // The next paint redraws the surface through OnPaint.
  void Invalidate();
  // The surface as it is shown; nullptr before the first paint.
  const Surface* Retained() const { return surface_.get(); }

 protected:
  // Redraws the client area; the edge is already drawn.
  virtual void OnPaint(DrawContext& dc, const Rect& client) = 0;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Makes the surface fit the widget and redraws it when stale; false when
  // there is nothing to draw on.
  bool EnsureSurface();
  void DrawEdge(DrawContext& dc);

  std::unique_ptr<Surface> surface_;
  int EdgeWidth() const;
  Edge edge_ = Edge::None;
  bool stale_ = true;
};

}  // namespace brivo
