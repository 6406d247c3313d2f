#include "platform/ScrollBarImageStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

namespace brivo {
namespace {

// Enough for both bars in each of their looks (hovered, pressed, inactive).
constexpr std::size_t kKeptImages = 8;
constexpr std::size_t kKeptLooks = 16;
// Two arrows of each bar, with the handle at neither, one or the other end.
constexpr std::size_t kKeptArrows = 24;
// Qt's raster engine shares a blend of 96 rows or more among its pool
// threads and waits for them, which costs more than such a thin strip.
constexpr int kStripRows = 64;
constexpr int kHandleMargin = 2;
// On the scroll bars this style made opaque.
constexpr char kMarkedOpaque[] = "brivoScrollBarOpaque";

bool Opaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 255) return false;
  }
  return true;
}

bool Whole(qreal v) {
  return v == std::round(v);
}

// Where the painter puts the origin on a whole device pixel, at the
// device's own scale, so that an image drawn earlier is what the style
// would draw there now.
bool LandsOnDevicePixels(const QPainter& painter, qreal dpr) {
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() != dpr || t.m22() != dpr) return false;
  return Whole(t.dx()) && Whole(t.dy());
}

void DrawInStrips(QPainter& painter, QPoint at, const QImage& image, qreal dpr) {
  if (!image.hasAlphaChannel()) {
    painter.drawImage(QPointF(at), image);
    return;
  }
  for (int y = 0; y < image.height(); y += kStripRows)
    painter.drawImage(QPointF(at) + QPointF(0, y / dpr), image,
                      QRectF(0, y, image.width(), std::min(kStripRows, image.height() - y)));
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

// A transparent image covering `size` logical pixels at `dpr`; null when
// there is no memory for it.
QImage Blank(QSize size, qreal dpr) {
  QImage image(static_cast<int>(std::ceil(size.width() * dpr)),
               static_cast<int>(std::ceil(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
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

ScrollBarImageStyle::ScrollBarImageStyle(QStyle* base) : QProxyStyle(base) {}

ScrollBarImageStyle::Look ScrollBarImageStyle::LookOf(const QStyleOptionSlider& bar, qreal dpr) {
  return {dpr, bar.state, bar.activeSubControls, bar.direction, bar.palette.cacheKey()};
}

void ScrollBarImageStyle::drawComplexControl(ComplexControl control,
                                             const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1;
  const Look look = LookOf(*bar, dpr);
  // Styles place a bar's parts from the origin, as a bar paints itself.
  if (keeps_ && bar->rect.topLeft() == QPoint() && LandsOnDevicePixels(*painter, dpr) &&
      ClippedToBar(*painter, bar->rect) && Passes(*bar, look, widget)) {
    Compose(*painter, *bar, look, widget);
    ++barsFromKept_;
    return;
  }
  // Nothing beneath a bar marked opaque has been painted.
  if (widget && widget->property(kMarkedOpaque).toBool())
    painter->fillRect(bar->rect, bar->palette.window());
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

bool ScrollBarImageStyle::Passes(const QStyleOptionSlider& bar, const Look& look,
                                 const QWidget* widget) const {
  if (std::find(passed_.begin(), passed_.end(), look) != passed_.end()) return true;
  if (!keeps_) return false;
  if (!Check(bar, look, widget)) {
    keeps_ = false;
    passed_.clear();
    grooves_.clear();
    handles_.clear();
    arrows_.clear();
    return false;
  }
  if (passed_.size() == kKeptLooks) passed_.erase(passed_.begin());
  passed_.push_back(look);
  return true;
}

bool ScrollBarImageStyle::Check(const QStyleOptionSlider& bar, const Look& look,
                                const QWidget* widget) const {
  // A bar that fades over the content is not the same image twice.
  if (styleHint(SH_ScrollBar_Transient, &bar, widget)) return false;
  const QImage groove = Draw(bar, SC_ScrollBarGroove, bar.rect, look.dpr, widget);
  if (groove.isNull() || !Opaque(groove)) return false;
  // The handle at the other end, and there of another size too.
  QStyleOptionSlider other = bar;
  const bool nearStart = bar.sliderPosition - bar.minimum < bar.maximum - bar.sliderPosition;
  other.sliderPosition = other.sliderValue = nearStart ? bar.maximum : bar.minimum;
  QStyleOptionSlider resized = other;
  resized.pageStep = std::max(1, bar.pageStep * 3 + 7);
  if (Draw(resized, SC_ScrollBarGroove, bar.rect, look.dpr, widget) != groove) return false;
  for (const QStyleOptionSlider* at : {&bar, static_cast<const QStyleOptionSlider*>(&other)})
    if (Draw(*at, at->subControls, at->rect, look.dpr, widget) != Composed(*at, look, widget))
      return false;
  return true;
}

const QImage* ScrollBarImageStyle::Groove(const QStyleOptionSlider& bar, const Look& look,
                                          const QWidget* widget) const {
  const QSize size = bar.rect.size();
  for (const Kept& k : grooves_)
    if (k.look == look && k.size == size) return &k.image;
  QImage image = Draw(bar, SC_ScrollBarGroove, bar.rect, look.dpr, widget);
  if (image.isNull()) return nullptr;
  // Opaque, so drawn as a copy.
  if (Opaque(image)) image = image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  if (grooves_.size() == kKeptImages) grooves_.erase(grooves_.begin());
  grooves_.push_back({look, size, 0, std::move(image)});
  return &grooves_.back().image;
}

const QImage* ScrollBarImageStyle::Part(std::vector<Kept>& kept, std::size_t most,
                                        const QStyleOptionSlider& bar, const Look& look,
                                        SubControl part, const QRect& area, int variant,
                                        const QWidget* widget) const {
  for (const Kept& k : kept)
    if (k.look == look && k.size == area.size() && k.variant == variant) return &k.image;
  QImage image = Draw(bar, part, area, look.dpr, widget);
  if (image.isNull()) return nullptr;
  if (kept.size() == most) kept.erase(kept.begin());
  kept.push_back({look, area.size(), variant, std::move(image)});
  return &kept.back().image;
}

void ScrollBarImageStyle::Compose(QPainter& painter, const QStyleOptionSlider& bar,
                                  const Look& look, const QWidget* widget) const {
  // An image that cannot be had for want of memory is drawn by the style.
  QStyleOptionSlider rest = bar;
  if (const QImage* groove = Groove(bar, look, widget)) {
    if (groove->hasAlphaChannel() && widget && widget->property(kMarkedOpaque).toBool())
      painter.fillRect(bar.rect, bar.palette.window());
    DrawInStrips(painter, {}, *groove, look.dpr);
    rest.subControls &= ~SC_ScrollBarGroove;
  }
  const QRect handle = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget);
  // Styles draw a handle's outline a little beyond its rectangle.
  const QRect area =
      handle.marginsAdded({kHandleMargin, kHandleMargin, kHandleMargin, kHandleMargin});
  if (!(rest.subControls & SC_ScrollBarGroove) && (bar.subControls & SC_ScrollBarSlider) &&
      !handle.isEmpty() && Whole(area.x() * look.dpr) && Whole(area.y() * look.dpr)) {
    // Kept apart for a bar with nothing to scroll.
    const int empty = bar.maximum <= bar.minimum;
    if (const QImage* image =
            Part(handles_, kKeptImages, bar, look, SC_ScrollBarSlider, area, empty, widget)) {
      DrawInStrips(painter, area.topLeft(), *image, look.dpr);
      rest.subControls &= ~SC_ScrollBarSlider;
    }
  }
  // The style draws the arrows over the handle, the one back then the one
  // forward: each is kept only where all drawn before it is.
  for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
    if (rest.subControls & (SC_ScrollBarGroove | SC_ScrollBarSlider)) break;
    if (!(rest.subControls & part)) continue;
    const QRect rect = subControlRect(CC_ScrollBar, &bar, part, widget);
    // Drawn a little beyond its rectangle too, as the handle is.
    const QRect arrow =
        rect.marginsAdded({kHandleMargin, kHandleMargin, kHandleMargin, kHandleMargin});
    if (rect.isEmpty() || !Whole(arrow.x() * look.dpr) || !Whole(arrow.y() * look.dpr)) break;
    // Some styles grey the arrow that can go no further.
    const int variant = static_cast<int>(part) << 2 | (bar.sliderValue <= bar.minimum) << 1 |
                        (bar.sliderValue >= bar.maximum);
    const QImage* image = Part(arrows_, kKeptArrows, bar, look, part, arrow, variant, widget);
    if (!image) break;
    DrawInStrips(painter, arrow.topLeft(), *image, look.dpr);
    rest.subControls &= ~part;
  }
  if (rest.subControls) QProxyStyle::drawComplexControl(CC_ScrollBar, &rest, &painter, widget);
}

QImage ScrollBarImageStyle::Draw(const QStyleOptionSlider& bar, SubControls parts,
                                 const QRect& area, qreal dpr, const QWidget* widget) const {
  QImage image = Blank(area.size(), dpr);
  if (image.isNull()) return image;
  QPainter painter(&image);
  painter.translate(-area.topLeft());
  QStyleOptionSlider only = bar;
  only.subControls = parts;
  if (parts & (SC_ScrollBarGroove | SC_ScrollBarSlider | SC_ScrollBarAddLine | SC_ScrollBarSubLine))
    ++partsDrawn_;
  QProxyStyle::drawComplexControl(CC_ScrollBar, &only, &painter, widget);
  return image;
}

QImage ScrollBarImageStyle::Composed(const QStyleOptionSlider& bar, const Look& look,
                                     const QWidget* widget) const {
  QImage image = Blank(bar.rect.size(), look.dpr);
  if (image.isNull()) return image;
  QPainter painter(&image);
  Compose(painter, bar, look, widget);
  return image;
}

void ScrollBarImageStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  auto* bar = qobject_cast<QScrollBar*>(widget);
  if (!bar || !keeps_ || bar->testAttribute(Qt::WA_OpaquePaintEvent)) return;
  const QStyleOptionSlider probe = ProbeOf(*bar);
  if (!Passes(probe, LookOf(probe, bar->devicePixelRatio()), bar)) return;
  bar->setAttribute(Qt::WA_OpaquePaintEvent);
  bar->setProperty(kMarkedOpaque, true);
}

void ScrollBarImageStyle::unpolish(QWidget* widget) {
  if (widget->property(kMarkedOpaque).toBool()) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    widget->setProperty(kMarkedOpaque, QVariant());
  }
  QProxyStyle::unpolish(widget);
}

void KeepScrollBarImages(QAbstractScrollArea& area) {
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (!base) return;
  auto* style = new ScrollBarImageStyle(base);
  style->setParent(&area);
  area.horizontalScrollBar()->setStyle(style);
  area.verticalScrollBar()->setStyle(style);
}

}  // namespace brivo
