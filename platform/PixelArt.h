#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "platform/Color.h"

namespace brivo {

// Whole-number device pixels per artwork pixel for a screen's density: 1 up
// to 2x, then the density rounded down, so artwork is never smoothed.
int ArtScale(qreal devicePixelRatio);

// The image enlarged by `scale` with every pixel a scale x scale block.
QImage ScaleArt(const QImage& image, int scale);

// An icon of the image at 1x, 2x and 3x, pixels kept square; pixels of the
// colour `transparent` (the button face of bar artwork) become clear.
QIcon ArtIcon(const QImage& image, ColorRef transparent = kLightGrey);

// Shows one image pixel for pixel: at ArtScale of its screen it takes
// image size x scale device pixels, never smoothed. Presses are left to the
// parent.
class PixelPicture : public QWidget {
  Q_OBJECT

 public:
  explicit PixelPicture(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  // A point in this widget's coordinates as an image pixel.
  QPoint ToImagePixel(QPoint widgetPoint) const;
  QSize sizeHint() const override;

  // The same for a given density: the image pixel under a logical point,
  // and the logical size an image takes.
  static QPoint ImagePixelAt(QPoint widgetPoint, qreal devicePixelRatio);
  static QSize LogicalSize(QSize imageSize, qreal devicePixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace brivo
