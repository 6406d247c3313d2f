// The block sums the view keeps beside the picture below 100 %.
#include "canvas/CBrivoView.h"
#include "canvas/ReducedView.h"

namespace brivo {

const BlockSums* CBrivoView::ReducedSums() {
  // A whole redraw reads the picture itself, so that tests comparing the
  // two check the sums.
  if (!differential_ || !ServedBySums(layoutScale_) || !Image()) return nullptr;
  const bool alpha = Image()->HasAlpha();
  if (sums_.Holds(m_sizePicture, alpha)) {
    sums_.Refresh(WorkSource());
    return &sums_;
  }
  return sums_.Build(m_sizePicture, alpha, WorkSource()) ? &sums_ : nullptr;
}

}  // namespace brivo
