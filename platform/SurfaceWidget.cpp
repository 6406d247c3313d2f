#include "platform/SurfaceWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "platform/FocusMark.h"
#include "platform/PixelArt.h"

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

QSize SurfaceWidget::SurfaceSize() const {
  const qreal k = devicePixelRatioF() / ArtScale(devicePixelRatioF());
  return {static_cast<int>(std::ceil(width() * k - 1e-6)),
          static_cast<int>(std::ceil(height() * k - 1e-6))};
}

Rect SurfaceWidget::ClientRect() const {
  const int e = EdgeWidth();
  const QSize size = SurfaceSize();
  const Rect r{e, e, size.width() - e, size.height() - e};
  return r.IsEmpty() ? Rect{} : r;
}

void SurfaceWidget::Invalidate() {
  stale_ = true;
  update();
}

bool SurfaceWidget::EnsureSurface() {
  const QSize size = SurfaceSize();
  if (size.width() <= 0 || size.height() <= 0) return false;
  if (!surface_ || surface_->Width() != size.width() || surface_->Height() != size.height()) {
    surface_ = Surface::Create(size.width(), size.height());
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
  const int w = surface_->Width();
  const int h = surface_->Height();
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

void SurfaceWidget::paintEvent(QPaintEvent*) {
  if (!EnsureSurface()) return;
  QPainter painter(this);
  const qreal dpr = devicePixelRatioF();
  const int scale = ArtScale(dpr);
  // A surface pixel is a block of scale x scale device pixels from the
  // widget's corner, never a blend: the art scale, as for every artwork.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.save();
  painter.setTransform(QTransform::fromScale(scale / dpr, scale / dpr));
  painter.drawImage(QPoint(0, 0), surface_->Image());
  painter.restore();
  if (hasFocus()) {
    const Rect c = ClientRect();
    if (!c.IsEmpty()) {
      DrawFocusMark(painter,
                    QRect(c.left * scale, c.top * scale, c.Width() * scale, c.Height() * scale),
                    scale);
    }
  }
}

}  // namespace brivo
