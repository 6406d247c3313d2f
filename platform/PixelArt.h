#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace brivo {

// Whole-number device pixels per artwork pixel for a screen's density: the
// nearest whole number (halves up), at least 1. Every piece of artwork on a
// screen takes the same, and none is ever smoothed.
int ArtScale(qreal devicePixelRatio);

// The image enlarged by `scale` with every pixel a scale x scale block.
QImage ScaleArt(const QImage& image, int scale);

// An icon of the image at 1x, 2x and 3x, pixels kept square; pixels of the
// colour `transparent` (the button face of bar artwork) become clear.
QIcon ArtIcon(const QImage& image, ColorRef transparent = kLightGrey);

// Shows one image pixel for pixel: at ArtScale of its screen it takes
// image size x scale device pixels, never smoothed. Presses are left to the
// parent.
//
// The keyboard chooses among cells of the image: with cells the picture is
// a Tab stop, the arrow keys move the focus mark from cell to cell and Space
// or Enter chooses the marked one. Without cells it takes no focus.
class PixelPicture : public QWidget {
  Q_OBJECT

 public:
  explicit PixelPicture(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }

  // Rectangles in image pixels; `current` is marked first.
  void SetCells(std::vector<Rect> cells, int current);
  const std::vector<Rect>& Cells() const { return cells_; }
  int MarkedCell() const { return marked_; }
  // Space or Enter on the marked cell.
  std::function<void(int cell)> onCellChosen;
  // A point in this widget's coordinates as an image pixel.
  QPoint ToImagePixel(QPoint widgetPoint) const;
  QSize sizeHint() const override;

  // The same for a given density: the image pixel under a logical point,
  // and the logical size an image takes.
  static QPoint ImagePixelAt(QPoint widgetPoint, qreal devicePixelRatio);
  // A logical point on image pixel `pixel` (the first whole one).
  static QPoint PointOnPixel(QPoint pixel, qreal devicePixelRatio);
  static QSize LogicalSize(QSize imageSize, qreal devicePixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QImage image_;
  std::vector<Rect> cells_;
  int marked_ = -1;
};

}  // namespace brivo
