// The floor client's work done through Qt Widgets instead of Xlib: the same
// read, decode, zoom key and block of ink, each shown through a widget's
// update and paint. What it adds to the Xlib floor is Qt's own share of any
// Qt program's start-up, zoom change and first ink.
//
//   brivo_qt_floor_client PICTURE.bmp [WIDTH HEIGHT]
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "FloorPicture.h"

namespace {

using namespace floor_client;

class FloorWidget final : public QWidget {
 public:
  FloorWidget(const Picture& picture, int width, int height)
      : picture_(picture), image_(width, height, QImage::Format_RGB32) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(width, height);
    Show();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.drawImage(r, image_, r);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Q) {
      close();
      return;
    }
    zoom_ = zoom_ == 1 ? 4 : 1;
    Show();
    update();
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    const Block b = Ink(reinterpret_cast<char*>(image_.bits()), image_.width(), image_.height(),
                        static_cast<std::size_t>(image_.bytesPerLine()), at.x(), at.y());
    update(b.left, b.top, b.width, b.height);
  }

 private:
  void Show() {
    Decode(picture_, zoom_, reinterpret_cast<char*>(image_.bits()), image_.width(), image_.height(),
           static_cast<std::size_t>(image_.bytesPerLine()));
  }
  const Picture& picture_;
  QImage image_;
  int zoom_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Picture picture;
  int width = 0, height = 0;
  if (!FromArguments(argc, argv, &picture, &width, &height)) return 2;
  FloorWidget widget(picture, width, height);
  widget.setWindowTitle(QStringLiteral("Qt floor"));
  widget.show();
  return app.exec();
}
