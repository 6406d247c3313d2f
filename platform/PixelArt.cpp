/*
 * Shows small pictures enlarged by whole factors, so each image pixel stays a sharp square block.
 * ArtScale turns the screen's density into that factor, and PixelPicture measures, hit-tests and
 * paints with it, so that a point leads back to the pixel drawn there. Given cells in image
 * pixels, the widget also takes the focus, moves a mark between them with the arrow keys and
 * reports the marked one through onCellChosen.
 */
#include "platform/PixelArt.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "platform/ArrowNavigation.h"
#include "platform/FocusMark.h"

namespace brivo {

// Rounds to the nearest whole factor, halves up: 1.25 gives 1 and 1.5 gives 2. The small term
// keeps a density just short of a half from dropping.
int ArtScale(qreal devicePixelRatio) {
  return std::max(1, static_cast<int>(std::floor(devicePixelRatio + 0.5 + 1e-6)));
}

QImage ScaleArt(const QImage& image, int scale) {
  if (scale <= 1 || image.isNull()) return image;
  return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon ArtIcon(const QImage& image, ColorRef transparent) {
  QImage clear = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(RedOf(transparent), GreenOf(transparent), BlueOf(transparent));
  for (int y = 0; y < clear.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(clear.scanLine(y));
    for (int x = 0; x < clear.width(); ++x) {
      // Alpha is forced on in both, so only the colour decides; a match becomes fully transparent.
      if ((row[x] | 0xff000000u) == (key | 0xff000000u)) row[x] = 0;
    }
  }
  QIcon icon;
  for (int scale = 1; scale <= 3; ++scale) {
    QPixmap pixmap = QPixmap::fromImage(ScaleArt(clear, scale));
    // Gives all three pixmaps the same logical size, so Qt can pick one by density.
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

PixelPicture::PixelPicture(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void PixelPicture::SetCells(std::vector<Rect> cells, int current) {
  cells_ = std::move(cells);
  // An index out of range falls back to the first cell; -1 means there are none.
  marked_ = current >= 0 && current < static_cast<int>(cells_.size()) ? current
            : cells_.empty()                                          ? -1
                                                                      : 0;
  setFocusPolicy(cells_.empty() ? Qt::NoFocus : Qt::TabFocus);
  // Nothing left to choose: the focus goes on rather than rest unseen.
  if (cells_.empty() && hasFocus()) focusNextChild();
  update();
}

void PixelPicture::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (marked_ >= 0 && IsActivationKey(key)) {
    if (!event->isAutoRepeat() && onCellChosen) onCellChosen(marked_);
    return;
  }
  if (const std::optional<Arrow> arrow = ArrowOfKey(key); arrow && marked_ >= 0) {
    if (const auto to = ArrowNeighbour(cells_, static_cast<std::size_t>(marked_), *arrow)) {
      marked_ = static_cast<int>(*to);
      update();
    }
    // Consumed even when no neighbour lies that way.
    return;
  }
  QWidget::keyPressEvent(event);
}

void PixelPicture::SetImage(const QImage& image) {
  const bool resized = image.size() != image_.size();
  image_ = image;
  if (resized) updateGeometry();
  update();
}

QPoint PixelPicture::ImagePixelAt(QPoint p, qreal dpr) {
  // Logical to device pixels, then device pixels to image pixels.
  const int scale = ArtScale(dpr);
  // At density 1.5 the factor is 2, so x = 5 is device pixel 7.5 and image pixel 3.
  return {static_cast<int>(std::floor(p.x() * dpr / scale)),
          static_cast<int>(std::floor(p.y() * dpr / scale))};
}

// Rounds up to the first logical point on the pixel: at density 1.5, pixel 3 gives 4, which
// ImagePixelAt maps back to 3.
QPoint PixelPicture::PointOnPixel(QPoint pixel, qreal dpr) {
  const qreal k = ArtScale(dpr) / dpr;
  return {static_cast<int>(std::ceil(pixel.x() * k - 1e-6)),
          static_cast<int>(std::ceil(pixel.y() * k - 1e-6))};
}

QSize PixelPicture::LogicalSize(QSize imageSize, qreal dpr) {
  const qreal k = ArtScale(dpr) / dpr;
  return {static_cast<int>(std::ceil(imageSize.width() * k - 1e-6)),
          static_cast<int>(std::ceil(imageSize.height() * k - 1e-6))};
}

QPoint PixelPicture::ToImagePixel(QPoint p) const {
  return ImagePixelAt(p, devicePixelRatioF());
}

QSize PixelPicture::sizeHint() const {
  return LogicalSize(image_.size(), devicePixelRatioF());
}

void PixelPicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  const int scale = ArtScale(devicePixelRatioF());
  QImage shown = ScaleArt(image_, scale);
  shown.setDevicePixelRatio(devicePixelRatioF());
  // Drawn at its own device size: one block of scale x scale device pixels
  // per image pixel, no smoothing anywhere.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPointF(0, 0), shown);
  if (hasFocus() && marked_ >= 0) {
    const Rect& c = cells_[static_cast<std::size_t>(marked_)];
    // Cells times the factor are device pixels, which this overload expects.
    DrawFocusMark(painter,
                  QRect(c.left * scale, c.top * scale, c.Width() * scale, c.Height() * scale),
                  scale);
  }
}

}  // namespace brivo
