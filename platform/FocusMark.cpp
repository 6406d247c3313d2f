#include "platform/FocusMark.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/PixelArt.h"

namespace brivo {

void DrawFocusMark(QPainter& painter, const QRect& r, int dot) {
  if (dot < 1 || r.width() < dot || r.height() < dot) return;
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  painter.save();
  // Device pixels from here on, so that every dot covers whole ones.
  painter.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int columns = r.width() / dot;
  const int rows = r.height() / dot;
  // Dots counted round the ring, so black and white take turns at corners too.
  int n = 0;
  auto put = [&](int column, int row) {
    const QRect block(r.left() + column * dot, r.top() + row * dot, dot, dot);
    painter.fillRect(block, n++ % 2 ? Qt::white : Qt::black);
  };
  for (int c = 0; c < columns; ++c) put(c, 0);
  for (int row = 1; row < rows; ++row) put(columns - 1, row);
  for (int c = columns - 2; c >= 0 && rows > 1; --c) put(c, rows - 1);
  for (int row = rows - 2; row > 0 && columns > 1; --row) put(0, row);
  painter.restore();
}

void DrawFocusMark(QPainter& painter, const QRect& logicalRect) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QRect device(
      QPoint(static_cast<int>(std::ceil(logicalRect.left() * dpr - 1e-6)),
             static_cast<int>(std::ceil(logicalRect.top() * dpr - 1e-6))),
      QPoint(static_cast<int>(std::floor((logicalRect.right() + 1) * dpr + 1e-6)) - 1,
             static_cast<int>(std::floor((logicalRect.bottom() + 1) * dpr + 1e-6)) - 1));
  DrawFocusMark(painter, device, ArtScale(dpr));
}

int FocusMarkWidth(qreal dpr) {
  return std::max(1, static_cast<int>(std::ceil(ArtScale(dpr) / dpr - 1e-6)));
}

}  // namespace brivo
