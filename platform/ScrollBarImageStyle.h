#pragma once

#include <QImage>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <vector>

class QAbstractScrollArea;

namespace brivo {

// Scroll bars drawn as the application's style draws them, from kept
// images of each bar's groove, handle and arrows, one for each size and
// look. Some styles (Fusion among them) fill them with gradients that cost
// far more than copies: 100 µs for a groove, twice that for a long handle,
// on every zoom step and every scroll.
//
// Each look is checked when first seen: the groove must cover the bar and
// not change with the handle, and the kept images with the other parts
// drawn over them must make exactly the bar the style draws in one call,
// with the handle at either end. Where a check fails the style draws every
// bar itself from then on.
class ScrollBarImageStyle final : public QProxyStyle {
 public:
  // Takes `base`, which must not be null.
  explicit ScrollBarImageStyle(QStyle* base);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  // A scroll bar whose look passes the checks paints every pixel itself,
  // so that nothing beneath it is painted first.
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  // How often the base style has drawn a groove, a handle or an arrow,
  // checks included.
  int PartsDrawn() const { return partsDrawn_; }
  // How many bars have been painted from kept images.
  int BarsFromKept() const { return barsFromKept_; }
  // False once a check has failed.
  bool Keeps() const { return keeps_; }

 private:
  struct Look {
    qreal dpr = 1;
    State state;
    SubControls active;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qint64 palette = 0;
    bool operator==(const Look&) const = default;
  };
  static Look LookOf(const QStyleOptionSlider& bar, qreal dpr);
  struct Kept {
    Look look;
    QSize size;
    // A handle's image is kept apart for a bar with nothing to scroll; an
    // arrow's for each part, and for the handle at either end.
    int variant = 0;
    QImage image;
  };

  // True when `bar`'s look has passed the checks, running them when the look
  // is new.
  bool Passes(const QStyleOptionSlider& bar, const Look& look, const QWidget* widget) const;
  bool Check(const QStyleOptionSlider& bar, const Look& look, const QWidget* widget) const;
  // The kept image, made when new; null when it cannot be made.
  const QImage* Groove(const QStyleOptionSlider& bar, const Look& look,
                       const QWidget* widget) const;
  // `part` of the bar covering `area` (a handle or an arrow with a margin
  // round it) from `kept`, which holds `most`, for its look, size and
  // `variant`; made when new, null when it cannot be made.
  const QImage* Part(std::vector<Kept>& kept, std::size_t most, const QStyleOptionSlider& bar,
                     const Look& look, SubControl part, const QRect& area, int variant,
                     const QWidget* widget) const;
  // The bar from its kept images and the other parts drawn by the style.
  void Compose(QPainter& painter, const QStyleOptionSlider& bar, const Look& look,
               const QWidget* widget) const;
  // `parts` of `bar` drawn alone, the image covering `area` of the bar.
  QImage Draw(const QStyleOptionSlider& bar, SubControls parts, const QRect& area, qreal dpr,
              const QWidget* widget) const;
  QImage Composed(const QStyleOptionSlider& bar, const Look& look, const QWidget* widget) const;

  mutable std::vector<Look> passed_;
  mutable std::vector<Kept> grooves_;
  mutable std::vector<Kept> handles_;
  mutable std::vector<Kept> arrows_;
  mutable bool keeps_ = true;
  mutable int partsDrawn_ = 0;
  mutable int barsFromKept_ = 0;
};

// Gives both scroll bars of `area` one ScrollBarImageStyle over a fresh copy
// of the application's style, owned by `area`. Where that style cannot be
// made by name the bars keep the application's own.
void KeepScrollBarImages(QAbstractScrollArea& area);

}  // namespace brivo
