#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/ScrollBarImageStyle.h"

namespace brivo {
namespace {

std::unique_ptr<QStyle> FreshApplicationStyle() {
  return std::unique_ptr<QStyle>(QStyleFactory::create(QApplication::style()->name()));
}

// `bar` drawn with the origin at `at`, clipped to the bar as its own paint
// is, or not.
QImage Drawn(const QStyle& style, const QStyleOptionSlider& bar, QPoint at, bool clipped = true) {
  const qreal dpr = qApp->devicePixelRatio();
  QImage image(QSize(440, 440) * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(qRgb(90, 140, 30));
  QPainter painter(&image);
  painter.translate(at);
  if (clipped) painter.setClipRect(bar.rect);
  style.drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
  return image;
}

struct BarCase {
  Qt::Orientation orientation;
  int maximum, page, value;
  QStyle::State state;
  QStyle::SubControls active;
};

QStyleOptionSlider OptionOf(const BarCase& c, const QScrollBar& bar) {
  QStyleOptionSlider o;
  o.initFrom(&bar);
  o.state =
      c.state | (c.orientation == Qt::Horizontal ? QStyle::State_Horizontal : QStyle::State_None);
  o.orientation = c.orientation;
  o.subControls = QStyle::SC_All;
  o.activeSubControls = c.active;
  o.minimum = 0;
  o.maximum = c.maximum;
  o.pageStep = c.page;
  o.singleStep = std::max(1, c.page / 10);
  o.sliderPosition = o.sliderValue = c.value;
  o.rect = c.orientation == Qt::Horizontal ? QRect(0, 0, 401, 16) : QRect(0, 0, 16, 301);
  return o;
}

// Every bar drawn from kept images is the bar the style draws, at each
// place, look and handle, and the same bar again is drawn without the style
// drawing its groove, handle or arrows. On a fractional density a bar off whole
// device pixels is drawn by the style itself, and so is one whose painter
// reaches beyond it.
TEST(ScrollBarImageStyle, DrawsEveryBarAsTheStyleDoesAndTheSameBarAgainFromKeptImages) {
  const std::unique_ptr<QStyle> plain = FreshApplicationStyle();
  ASSERT_TRUE(plain);
  ScrollBarImageStyle kept(FreshApplicationStyle().release());
  QScrollBar widget;
  const qreal dpr = qApp->devicePixelRatio();
  const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
  const QStyle::State looks[] = {on, on | QStyle::State_MouseOver, on | QStyle::State_Sunken,
                                 QStyle::State_None};
  const QStyle::SubControls actives[] = {QStyle::SC_None, QStyle::SC_ScrollBarSlider,
                                         QStyle::SC_ScrollBarAddLine, QStyle::SC_None};
  for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
    for (int look = 0; look < 4; ++look)
      for (const auto& [maximum, page, value] : {std::tuple{3600, 400, 0},
                                                 {3600, 400, 3600},
                                                 {3600, 50, 1234},
                                                 {20, 400, 7},
                                                 {100, 2000, 33},
                                                 {0, 400, 0}})
        for (QPoint at : {QPoint(0, 0), QPoint(1, 3), QPoint(12, 7)})
          for (bool clipped : {true, false}) {
            const BarCase c{orientation, maximum, page, value, looks[look], actives[look]};
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << " look " << look << " maximum "
                         << maximum << " page " << page << " value " << value << " at " << at.x()
                         << "," << at.y() << " clipped " << clipped);
            const QStyleOptionSlider option = OptionOf(c, widget);
            const QImage expected = Drawn(*plain, option, at, clipped);
            ASSERT_EQ(Drawn(kept, option, at, clipped), expected);
            const int parts = kept.PartsDrawn(), bars = kept.BarsFromKept();
            ASSERT_EQ(Drawn(kept, option, at, clipped), expected);
            const bool onWholePixels = at.x() * dpr == std::round(at.x() * dpr) &&
                                       at.y() * dpr == std::round(at.y() * dpr);
            EXPECT_EQ(kept.PartsDrawn(), parts);
            EXPECT_EQ(kept.BarsFromKept(), bars + (clipped && onWholePixels ? 1 : 0));
          }
  EXPECT_TRUE(kept.Keeps());
}

// A scroll area's bars under the cache paint as its plain bars do, and are
// opaque, so that what lies beneath them is not painted first.
TEST(ScrollBarImageStyle, AScrollAreasBarsPaintAsPlainOnesAndCoverThemselves) {
  QAbstractScrollArea cachedArea, plainArea;
  KeepScrollBarImages(cachedArea);
  for (QAbstractScrollArea* area : {&cachedArea, &plainArea}) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->resize(350, 250);
    area->show();
  }
  const auto* cached =
      dynamic_cast<const ScrollBarImageStyle*>(cachedArea.verticalScrollBar()->style());
  ASSERT_TRUE(cached);
  for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    const auto bar = [orientation](QAbstractScrollArea& area) {
      return orientation == Qt::Horizontal ? area.horizontalScrollBar() : area.verticalScrollBar();
    };
    QScrollBar* a = bar(cachedArea);
    QScrollBar* b = bar(plainArea);
    EXPECT_TRUE(a->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(b->testAttribute(Qt::WA_OpaquePaintEvent));
    ASSERT_EQ(a->size(), b->size());
    for (QScrollBar* each : {a, b}) each->setRange(0, 900);
    for (int value : {0, 333, 900}) {
      for (QScrollBar* each : {a, b}) {
        each->setPageStep(120 + value);
        each->setValue(value);
      }
      // An opaque bar's grab has no alpha channel.
      EXPECT_EQ(a->grab().toImage().convertToFormat(QImage::Format_RGB32),
                b->grab().toImage().convertToFormat(QImage::Format_RGB32))
          << value;
    }
  }
  EXPECT_TRUE(cached->Keeps());
  EXPECT_GT(cached->BarsFromKept(), 0);
}

// Styles kept images cannot stand in for: a groove that follows the
// handle, one that lets what is beneath show, one drawn otherwise beside
// the rest than alone, and a handle drawn otherwise at the bar's end. Each
// is drawn exactly as the style draws it, and no bar is made opaque.
class BarOddity : public QProxyStyle {
 public:
  enum Kind { FollowsHandle, SeeThrough, OtherwiseAlone, HandleAtEnd };
  BarOddity(Kind kind) : QProxyStyle(QStyleFactory::create("Fusion")), kind_(kind) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QStyleOptionSlider rest = *bar;
    if (kind_ != HandleAtEnd && (bar->subControls & SC_ScrollBarGroove)) {
      const bool alone = bar->subControls == SC_ScrollBarGroove;
      const QColor fill = kind_ == FollowsHandle ? QColor(bar->sliderPosition % 256, 20, 20)
                          : kind_ == SeeThrough  ? QColor(20, 200, 20, 100)
                          : alone                ? QColor(20, 20, 200)
                                                 : QColor(200, 20, 200);
      painter->fillRect(bar->rect, fill);
      rest.subControls &= ~SC_ScrollBarGroove;
    }
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    if (kind_ == HandleAtEnd && (bar->subControls & SC_ScrollBarSlider) &&
        bar->sliderPosition == bar->maximum)
      painter->fillRect(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget), Qt::red);
  }

 private:
  Kind kind_;
};

TEST(ScrollBarImageStyle, StylesItCannotStandInForDrawEveryBarThemselves) {
  for (BarOddity::Kind kind : {BarOddity::FollowsHandle, BarOddity::SeeThrough,
                               BarOddity::OtherwiseAlone, BarOddity::HandleAtEnd}) {
    SCOPED_TRACE(kind);
    BarOddity plain(kind);
    ScrollBarImageStyle cached(new BarOddity(kind));
    QAbstractScrollArea area;
    area.horizontalScrollBar()->setStyle(&cached);
    EXPECT_FALSE(area.horizontalScrollBar()->testAttribute(Qt::WA_OpaquePaintEvent));
    QScrollBar widget;
    for (int value : {0, 100, 3600, 100}) {
      const QStyleOptionSlider option = OptionOf(
          {Qt::Horizontal, 3600, 400, value, QStyle::State_Enabled, QStyle::SC_None}, widget);
      EXPECT_EQ(Drawn(cached, option, {0, 0}), Drawn(plain, option, {0, 0})) << value;
    }
    EXPECT_FALSE(cached.Keeps());
  }
}

// A style that greys the arrow that can go no further: kept for either
// end apart, each bar is drawn as the style draws it, and the cache keeps on.
class GreysSpentArrow : public QProxyStyle {
 public:
  GreysSpentArrow() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return;
    for (const auto& [part, spent] : {std::pair{SC_ScrollBarSubLine, bar->minimum},
                                      std::pair{SC_ScrollBarAddLine, bar->maximum}})
      if ((bar->subControls & part) && bar->sliderValue == spent)
        painter->fillRect(subControlRect(CC_ScrollBar, bar, part, widget), Qt::gray);
  }
};

TEST(ScrollBarImageStyle, AnArrowDrawnOtherwiseAtTheBarsEndIsKeptForEachEnd) {
  GreysSpentArrow plain;
  ScrollBarImageStyle cached(new GreysSpentArrow);
  QScrollBar widget;
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
    for (int value : {0, 100, 3600, 100, 0, 3600}) {
      const QStyleOptionSlider option =
          OptionOf({orientation, 3600, 400, value, QStyle::State_Enabled, QStyle::SC_None}, widget);
      EXPECT_EQ(Drawn(cached, option, {0, 0}), Drawn(plain, option, {0, 0})) << value;
    }
  EXPECT_TRUE(cached.Keeps());
  EXPECT_GT(cached.BarsFromKept(), 0);
}

}  // namespace
}  // namespace brivo
