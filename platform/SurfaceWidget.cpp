#include "platform/SurfaceWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace brivo {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
  // Every pixel comes from the surface; Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SurfaceWidget::~SurfaceWidget() = default;

void SurfaceWidget::SetClientEdge(int width) {
  edge_ = std::max(0, width);
  Invalidate();
}

Rect SurfaceWidget::ClientRect() const {
  const Rect r{edge_, edge_, width() - edge_, height() - edge_};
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

// Two-pixel sunken edge: grey and black above and to the left, white and
// light grey below and to the right.
void SurfaceWidget::DrawEdge(DrawContext& dc) {
  const ColorRef outer[2] = {kGrey, kWhite};
  const ColorRef inner[2] = {Rgb(0, 0, 0), kLightGrey};
  const int w = width();
  const int h = height();
  for (int i = 0; i < edge_ && i < 2; ++i) {
    const ColorRef topLeft = i == 0 ? outer[0] : inner[0];
    const ColorRef bottomRight = i == 0 ? outer[1] : inner[1];
    for (int x = i; x < w - i; ++x) {
      dc.SetPixel({x, i}, topLeft);
      dc.SetPixel({x, h - 1 - i}, bottomRight);
    }
    for (int y = i; y < h - i; ++y) {
      dc.SetPixel({i, y}, topLeft);
      dc.SetPixel({w - 1 - i, y}, bottomRight);
    }
  }
  // Wider edges are flat light grey inside the two bevel lines.
  for (int i = 2; i < edge_; ++i) {
    for (int x = i; x < w - i; ++x) {
      dc.SetPixel({x, i}, kLightGrey);
      dc.SetPixel({x, h - 1 - i}, kLightGrey);
    }
    for (int y = i; y < h - i; ++y) {
      dc.SetPixel({i, y}, kLightGrey);
      dc.SetPixel({w - 1 - i, y}, kLightGrey);
    }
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
}

}  // namespace brivo
