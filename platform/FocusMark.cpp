#include "platform/FocusMark.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "platform/PixelArt.h"

namespace brivo {

namespace {

QRect DeviceRect(QPainter& painter, const QRect& logicalRect) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  return {QPoint(static_cast<int>(std::ceil(logicalRect.left() * dpr - 1e-6)),
                 static_cast<int>(std::ceil(logicalRect.top() * dpr - 1e-6))),
          QPoint(static_cast<int>(std::floor((logicalRect.right() + 1) * dpr + 1e-6)) - 1,
                 static_cast<int>(std::floor((logicalRect.bottom() + 1) * dpr + 1e-6)) - 1)};
}

// The ring of whole dots just inside `r` (device pixels), black where
// black(column, row); drawn strip by strip, only within `clip`.
void FillRing(QPainter& painter, const QRegion& clip, const QRect& r, int dot,
              const std::function<bool(int column, int row)>& black) {
  const int columns = r.width() / dot;
  const int rows = r.height() / dot;
  const auto fill = [&](const QRect& strip) {
    FillBlackAndWhite(painter, clip, strip, [&](int x, int y) {
      return black((x - r.left()) / dot, (y - r.top()) / dot);
    });
  };
  fill(QRect(r.left(), r.top(), columns * dot, dot));
  if (rows > 1) {
    fill(QRect(r.left(), r.top() + (rows - 1) * dot, columns * dot, dot));
    const QRect side(r.left(), r.top() + dot, dot, (rows - 2) * dot);
    fill(side);
    if (columns > 1) fill(side.translated((columns - 1) * dot, 0));
  }
}

}  // namespace

void DrawFocusMark(QPainter& painter, const QRect& r, int dot) {
  if (dot < 1 || r.width() < dot || r.height() < dot) return;
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // A paint of part of a large ring (a scroll bar's strip along two edges)
  // draws only the dots there, each piece as one small image.
  const QRegion clip = painter.hasClipping()
                           ? QTransform::fromScale(dpr, dpr).map(painter.clipRegion())
                           : QRegion(r);
  painter.save();
  // Device pixels from here on, so that every dot covers whole ones.
  painter.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int columns = r.width() / dot;
  const int rows = r.height() / dot;
  // Dots counted round the ring clockwise from the top-left, so black and
  // white take turns at corners too.
  const auto count = [columns, rows](int column, int row) {
    if (row == 0) return column;
    if (column == columns - 1) return columns - 1 + row;
    if (row == rows - 1) return 2 * columns + rows - 3 - column;
    return 2 * columns + 2 * rows - 4 - row;
  };
  FillRing(painter, clip, r, dot, [&](int column, int row) { return count(column, row) % 2 == 0; });
  painter.restore();
}

void DrawFocusMark(QPainter& painter, const QRect& logicalRect) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  DrawFocusMark(painter, DeviceRect(painter, logicalRect), ArtScale(dpr));
}

void DrawAnchoredFocusMark(QPainter& painter, const QRect& logicalRect, const QRegion& where) {
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const int dot = ArtScale(dpr);
  const QRect r = DeviceRect(painter, logicalRect);
  if (dot < 1 || r.width() < dot || r.height() < dot) return;
  painter.save();
  painter.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Only where the paint reaches: a small part of a large ring costs what it
  // covers.
  const QRegion clip = QTransform::fromScale(dpr, dpr).map(where);
  painter.setClipping(false);
  FillRing(painter, clip, r, dot, [](int column, int row) { return (column + row) % 2 == 0; });
  painter.restore();
}

void FillBlackAndWhite(QPainter& painter, const QRegion& clip, const QRect& strip,
                       const std::function<bool(int x, int y)>& black) {
  for (const QRect& part : clip) {
    const QRect piece = strip.intersected(part);
    if (piece.isEmpty()) continue;
    QImage pixels(piece.size(), QImage::Format_RGB32);
    for (int y = 0; y < piece.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
      for (int x = 0; x < piece.width(); ++x)
        row[x] = black(piece.left() + x, piece.top() + y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    painter.drawImage(piece.topLeft(), pixels);
  }
}

int FocusMarkWidth(qreal dpr) {
  return std::max(1, static_cast<int>(std::ceil(ArtScale(dpr) / dpr - 1e-6)));
}

}  // namespace brivo
