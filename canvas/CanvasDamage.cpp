#include "canvas/CanvasDamage.h"

#include <utility>

#include "platform/RectTracker.h"

namespace brivo {

void CanvasDamage::WorkChanged(const Rect& work, Point scroll) {
  if (work.IsEmpty()) return;
  commit_ = commit_.United(work);
  window_ = window_.United(work.Offset(-scroll.x, -scroll.y));
}

void CanvasDamage::WorkRendered(const Rect& work, Point scroll) {
  if (work.IsEmpty()) return;
  window_ = window_.United(work.Offset(-scroll.x, -scroll.y));
}

void CanvasDamage::SurfacesRebuilt() {
  commit_ = {};
}

Rect CanvasDamage::TakeCommit() {
  const Rect r = commit_;
  commit_ = {};
  return r;
}

void CanvasDamage::BorderMoved(const Rect& from, const Rect& to) {
  // A long run of moves between compositions is folded into one area.
  constexpr std::size_t kMaxStrips = 32;
  for (const Rect& r : {from, to}) {
    for (const Rect& strip : RectTracker::BorderStrips(r)) {
      if (strip.IsEmpty()) continue;
      if (border_.size() < kMaxStrips) {
        border_.push_back(strip);
      } else {
        window_ = window_.United(strip);
      }
    }
  }
}

std::vector<Rect> CanvasDamage::TakeBorder() {
  return std::exchange(border_, {});
}

Rect CanvasDamage::TakeWindow() {
  const Rect r = window_;
  window_ = {};
  return r;
}

}  // namespace brivo
