// The block sums the view keeps beside the picture below 100 %.
#include "canvas/CBrivoView.h"
#include "canvas/ReducedView.h"

namespace brivo {

const BlockSums* CBrivoView::ReducedSums() {
  // A whole redraw reads the picture itself, so that tests comparing the
  // two check the sums.
  if (!differential_ || !ServedBySums(layoutScale_) || !Image()) return nullptr;
  BlockSums& sums = layoutScale_.den % 8 == 0 ? eighthSums_ : quarterSums_;
  const bool alpha = Image()->HasAlpha();
  if (sums.Holds(m_sizePicture, alpha)) {
    sums.Refresh(WorkSource());
    return &sums;
  }
  return sums.Build(m_sizePicture, alpha, WorkSource()) ? &sums : nullptr;
}

}  // namespace brivo
