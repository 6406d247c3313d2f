// The block means the view keeps beside the picture below 100 %.
#include "canvas/CBrivoView.h"
#include "canvas/ReducedView.h"

namespace brivo {

BlockMeans* CBrivoView::KeptMeans(ZoomLevel z) {
  if (!ServedByMeans(z)) return nullptr;
  return z.den == 3 ? &thirdMeans_ : z.den == 4 ? &quarterMeans_ : &eighthMeans_;
}

void CBrivoView::ForEachKeptMeans(const std::function<void(BlockMeans&)>& act) {
  for (BlockMeans* means : {&thirdMeans_, &quarterMeans_, &eighthMeans_}) act(*means);
}

const BlockMeans* CBrivoView::ReducedMeans(const Rect& shown) {
  // A whole redraw reads the picture itself, so that tests comparing the
  // two check the means.
  BlockMeans* means = KeptMeans(layoutScale_);
  if (!differential_ || !means || !Image()) return nullptr;
  const bool alpha = Image()->HasAlpha();
  if (!means->Holds(m_sizePicture, alpha) && !means->Allocate(m_sizePicture, alpha)) return nullptr;
  const int side = means->Side();
  means->Refresh(WorkSource(),
                 {(shown.left + m_ptScroll.x) * side, (shown.top + m_ptScroll.y) * side,
                  (shown.right + m_ptScroll.x) * side, (shown.bottom + m_ptScroll.y) * side});
  return means;
}

}  // namespace brivo
