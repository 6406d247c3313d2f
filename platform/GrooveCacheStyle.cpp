#include "platform/GrooveCacheStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <cmath>

namespace brivo {
namespace {

// Enough for both bars in each of their looks (hovered, pressed, inactive).
constexpr std::size_t kKeptGrooves = 8;
// On the scroll bars this style made opaque.
constexpr char kMarkedOpaque[] = "brivoGrooveOpaque";

bool Opaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 255) return false;
  }
  return true;
}

// Where the painter puts the origin on a whole device pixel, at the
// device's own scale, so that a groove drawn earlier is the groove the
// style would draw there now.
bool LandsOnDevicePixels(const QPainter& painter, qreal dpr) {
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() != dpr || t.m22() != dpr) return false;
  return t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

// Where nothing beyond the bar shows, as in the bar's own paint: some
// styles draw a hairline just outside it.
bool ClippedToBar(QPainter& painter, const QRect& bar) {
  if (painter.hasClipping()) return QRectF(bar).contains(painter.clipBoundingRect());
  const QPaintEngine* engine = painter.paintEngine();
  const QRegion system = engine ? engine->systemClip() : QRegion();
  return !system.isEmpty() &&
         painter.deviceTransform().mapRect(QRectF(bar)).contains(QRectF(system.boundingRect()));
}

// A bar as QScrollBar describes itself, for the check before its first
// paint.
QStyleOptionSlider ProbeOf(const QScrollBar& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar.orientation();
  if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = 0;
  option.maximum = 100;
  option.pageStep = 10;
  option.singleStep = 1;
  option.upsideDown = bar.invertedAppearance();
  const QSize hint = bar.sizeHint();
  option.rect = bar.orientation() == Qt::Horizontal ? QRect(0, 0, 200, hint.height())
                                                    : QRect(0, 0, hint.width(), 200);
  return option;
}

}  // namespace

GrooveCacheStyle::GrooveCacheStyle(QStyle* base) : QProxyStyle(base) {}

void GrooveCacheStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1;
  // Styles place a bar's parts from the origin, as a bar paints itself.
  const QImage* groove = caches_ && bar->rect.topLeft() == QPoint() &&
                                 LandsOnDevicePixels(*painter, dpr) &&
                                 ClippedToBar(*painter, bar->rect)
                             ? GrooveFor(*bar, dpr, widget)
                             : nullptr;
  if (!groove) {
    // Nothing beneath a bar marked opaque has been painted.
    if (widget && widget->property(kMarkedOpaque).toBool())
      painter->fillRect(bar->rect, bar->palette.window());
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  painter->drawImage(QPointF(0, 0), *groove);
  QStyleOptionSlider rest = *bar;
  rest.subControls &= ~SC_ScrollBarGroove;
  QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

const QImage* GrooveCacheStyle::GrooveFor(const QStyleOptionSlider& bar, qreal dpr,
                                          const QWidget* widget) const {
  const Key key{bar.rect.size(),       dpr,           bar.state,
                bar.activeSubControls, bar.direction, bar.palette.cacheKey()};
  for (const Groove& g : grooves_)
    if (g.key == key) return &g.image;
  QImage groove = Draw(bar, SC_ScrollBarGroove, dpr, widget);
  // A bar that fades over the content is not the same image twice.
  const bool transient = styleHint(SH_ScrollBar_Transient, &bar, widget);
  if (transient || !Passes(bar, groove, dpr, widget)) {
    caches_ = false;
    grooves_.clear();
    return nullptr;
  }
  if (grooves_.size() == kKeptGrooves) grooves_.erase(grooves_.begin());
  // Opaque, so drawn as a copy: blending a tall strip makes Qt's raster
  // engine share the rows among its pool threads and wait for them.
  grooves_.push_back({key, groove.convertToFormat(QImage::Format_RGB32)});
  return &grooves_.back().image;
}

QImage GrooveCacheStyle::Draw(const QStyleOptionSlider& bar, SubControls parts, qreal dpr,
                              const QWidget* widget, const QImage* under) const {
  const QSize device(static_cast<int>(std::ceil(bar.rect.width() * dpr)),
                     static_cast<int>(std::ceil(bar.rect.height() * dpr)));
  QImage image(device, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (under) painter.drawImage(QPointF(0, 0), *under);
  QStyleOptionSlider at = bar;
  at.subControls = parts;
  if (parts & SC_ScrollBarGroove) ++groovesDrawn_;
  QProxyStyle::drawComplexControl(CC_ScrollBar, &at, &painter, widget);
  return image;
}

bool GrooveCacheStyle::Passes(const QStyleOptionSlider& bar, const QImage& groove, qreal dpr,
                              const QWidget* widget) const {
  if (groove.isNull() || !Opaque(groove)) return false;
  // The handle at the other end and of another size.
  QStyleOptionSlider moved = bar;
  const bool atStart = bar.sliderPosition - bar.minimum < bar.maximum - bar.sliderPosition;
  moved.sliderPosition = moved.sliderValue = atStart ? bar.maximum : bar.minimum;
  moved.pageStep = std::max(1, bar.pageStep * 3 + 7);
  if (Draw(moved, SC_ScrollBarGroove, dpr, widget) != groove) return false;
  const SubControls rest = bar.subControls & ~SC_ScrollBarGroove;
  return Draw(bar, rest | SC_ScrollBarGroove, dpr, widget) == Draw(bar, rest, dpr, widget, &groove);
}

void GrooveCacheStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  auto* bar = qobject_cast<QScrollBar*>(widget);
  if (!bar || !caches_ || bar->testAttribute(Qt::WA_OpaquePaintEvent)) return;
  if (!GrooveFor(ProbeOf(*bar), bar->devicePixelRatio(), bar)) return;
  bar->setAttribute(Qt::WA_OpaquePaintEvent);
  bar->setProperty(kMarkedOpaque, true);
}

void GrooveCacheStyle::unpolish(QWidget* widget) {
  if (widget->property(kMarkedOpaque).toBool()) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    widget->setProperty(kMarkedOpaque, QVariant());
  }
  QProxyStyle::unpolish(widget);
}

void CacheScrollBarGrooves(QAbstractScrollArea& area) {
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (!base) return;
  auto* style = new GrooveCacheStyle(base);
  style->setParent(&area);
  area.horizontalScrollBar()->setStyle(style);
  area.verticalScrollBar()->setStyle(style);
}

}  // namespace brivo
