#pragma once

#include <QImage>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <vector>

class QAbstractScrollArea;

namespace brivo {

// Scroll bars drawn as the application's style draws them, with each bar's
// groove kept as an image for its size and look. A zoom step moves and
// resizes the handle but leaves the groove as it was, and some styles
// (Fusion among them) fill the groove with a gradient costing several times
// the rest of the bar.
//
// The first groove of each look is checked: it must cover the bar, must not
// change with the handle's place and size, and with the other parts drawn
// over it must make exactly the bar the style draws in one call. Where one
// check fails the style draws every bar itself from then on.
class GrooveCacheStyle final : public QProxyStyle {
 public:
  // Takes `base`, which must not be null.
  explicit GrooveCacheStyle(QStyle* base);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;

  // A scroll bar whose groove passes the checks paints every pixel itself,
  // so that nothing beneath it is painted first.
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  // How often the base style has drawn a groove, checks included.
  int GroovesDrawn() const { return groovesDrawn_; }
  // False once a check has failed.
  bool Caches() const { return caches_; }

 private:
  struct Key {
    QSize size;
    qreal dpr = 1;
    State state;
    SubControls active;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qint64 palette = 0;
    bool operator==(const Key&) const = default;
  };
  struct Groove {
    Key key;
    QImage image;
  };

  // The groove for `bar`'s look at `dpr`, made and checked when it is new;
  // null when a check fails.
  const QImage* GrooveFor(const QStyleOptionSlider& bar, qreal dpr, const QWidget* widget) const;
  QImage Draw(const QStyleOptionSlider& bar, SubControls parts, qreal dpr, const QWidget* widget,
              const QImage* under = nullptr) const;
  bool Passes(const QStyleOptionSlider& bar, const QImage& groove, qreal dpr,
              const QWidget* widget) const;

  mutable std::vector<Groove> grooves_;
  mutable bool caches_ = true;
  mutable int groovesDrawn_ = 0;
};

// Gives both scroll bars of `area` one GrooveCacheStyle over a fresh copy of
// the application's style, owned by `area`. Where that style cannot be made
// by name the bars keep the application's own.
void CacheScrollBarGrooves(QAbstractScrollArea& area);

}  // namespace brivo
