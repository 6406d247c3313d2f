#include "canvas/ToolPens.h"

#include <algorithm>

#include "canvas/CBrivoView.h"

namespace brivo {

ToolPens ToolPens::For(const CBrivoView& view) {
  ToolPens pens = From(view.Settings(), view.GestureColor());
  if (view.FollowsPressure()) {
    // The brush's width is in work pixels, a whole number of picture ones.
    const int zoom = view.Zoom();
    pens.brush.width = zoom * view.PressureSize(std::max(1, pens.brush.width / zoom));
  }
  return pens;
}

}  // namespace brivo
