/*
 * Gathers damage until it is taken, in three stores: a picture area to commit, a window area and a
 * list of border strips. Reports widen the stores, and each Take call hands one over and empties
 * it.
 */
#include "canvas/CanvasDamage.h"

#include <utility>

#include "platform/RectTracker.h"

namespace brivo {

Rect CanvasDamage::Shown(const Rect& work) const {
  if (!scale_.Reduced()) return work;
  // Rounds down even below zero, and `up` mirrors it, so partly covered pixels count: at 1/2, 3..5
  // becomes 1..3.
  const auto down = [this](int v) {
    const int t = v * scale_.num;
    return t >= 0 ? t / scale_.den : -((scale_.den - 1 - t) / scale_.den);
  };
  const auto up = [this, &down](int v) { return -down(-v); };
  return {down(work.left), down(work.top), up(work.right), up(work.bottom)};
}

void CanvasDamage::WorkChanged(const Rect& work, Point scroll) {
  if (work.IsEmpty()) return;
  commit_ = commit_.United(work);
  window_ = window_.United(Shown(work).Offset(-scroll.x, -scroll.y));
}

// Leaves the commit area alone, unlike WorkChanged.
void CanvasDamage::WorkRendered(const Rect& work, Point scroll) {
  if (work.IsEmpty()) return;
  window_ = window_.United(Shown(work).Offset(-scroll.x, -scroll.y));
}

// Window area and border strips stay pending.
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
        // Past 32 strips the rest widen the window area, so TakeBorder alone may miss some.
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
