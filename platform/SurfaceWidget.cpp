#include "platform/SurfaceWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "platform/FocusMark.h"

namespace brivo {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
  // Every pixel comes from the surface; Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SurfaceWidget::~SurfaceWidget() = default;

void SurfaceWidget::SetEdge(Edge edge) {
  edge_ = edge;
  Invalidate();
}

int SurfaceWidget::EdgeWidth() const {
  switch (edge_) {
    case Edge::Border:
      return 1;
    case Edge::Sunken:
      return 2;
    case Edge::None:
      break;
  }
  return 0;
}

Rect SurfaceWidget::ClientRect() const {
  const int e = EdgeWidth();
  const Rect r{e, e, width() - e, height() - e};
  return r.IsEmpty() ? Rect{} : r;
}

void SurfaceWidget::Invalidate() {
  stale_ = true;
  update();
}

bool SurfaceWidget::EnsureSurface() {
  if (width() <= 0 || height() <= 0) return false;
  if (!surface_ || surface_->Width() != width() || surface_->Height() != height()) {
    surface_ = Surface::Create(width(), height());
    if (!surface_) return false;
    stale_ = true;
  }
  if (stale_) {
    stale_ = false;
    DrawContext dc(surface_.get());
    DrawEdge(dc);
    const Rect client = ClientRect();
    if (!client.IsEmpty()) OnPaint(dc, client);
  }
  return true;
}

// The sunken bevel is grey and black above and to the left, white and light
// grey below and to the right; the border is black all round.
void SurfaceWidget::DrawEdge(DrawContext& dc) {
  const int w = width();
  const int h = height();
  auto frame = [&](int i, ColorRef topLeft, ColorRef bottomRight) {
    for (int x = i; x < w - i; ++x) {
      dc.SetPixel({x, i}, topLeft);
      dc.SetPixel({x, h - 1 - i}, bottomRight);
    }
    for (int y = i; y < h - i; ++y) {
      dc.SetPixel({i, y}, topLeft);
      dc.SetPixel({w - 1 - i, y}, bottomRight);
    }
  };
  if (edge_ == Edge::Border) {
    frame(0, kBlack, kBlack);
  } else if (edge_ == Edge::Sunken) {
    frame(0, kGrey, kWhite);
    frame(1, kBlack, kLightGrey);
  }
}

void SurfaceWidget::DrawNow(const std::function<void(DrawContext&, const Rect&)>& draw) {
  if (!EnsureSurface()) return;
  DrawContext dc(surface_.get());
  const Rect client = ClientRect();
  if (!client.IsEmpty()) draw(dc, client);
  if (isVisible()) repaint();
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  if (!EnsureSurface()) return;
  QPainter painter(this);
  // One surface pixel per logical pixel: on a screen of whole-number
  // density each becomes a block of device pixels, never a blend.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect r = event->rect();
  painter.drawImage(r, surface_->Image(), r);
  if (hasFocus()) {
    const Rect client = ClientRect();
    if (!client.IsEmpty()) DrawFocusMark(painter, client.ToQRect());
  }
}

void SurfaceWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void SurfaceWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace brivo
