#include "canvas/CanvasDamage.h"

namespace brivo {

void CanvasDamage::WorkChanged(const Rect& work, Point scroll) {
  if (work.IsEmpty()) return;
  commit_ = commit_.United(work);
  snapshot_ = snapshot_.United(work);
  window_ = window_.United(work.Offset(-scroll.x, -scroll.y));
}

void CanvasDamage::WorkRendered(const Rect& work, Point scroll) {
  if (work.IsEmpty()) return;
  snapshot_ = snapshot_.United(work);
  window_ = window_.United(work.Offset(-scroll.x, -scroll.y));
}

void CanvasDamage::SurfacesRebuilt() {
  commit_ = {};
  snapshot_ = {};
  snapshotValid_ = false;
}

Rect CanvasDamage::TakeCommit() {
  const Rect r = commit_;
  commit_ = {};
  return r;
}

Rect CanvasDamage::TakeWindow() {
  const Rect r = window_;
  window_ = {};
  return r;
}

Rect CanvasDamage::TakeSnapshot(int zoom, bool* full) {
  *full = !snapshotValid_ || snapshotZoom_ != zoom;
  const Rect r = snapshot_;
  snapshot_ = {};
  snapshotValid_ = true;
  snapshotZoom_ = zoom;
  return r;
}

}  // namespace brivo
