/*
 * Moves the preview: erased at the old end, stretched, then drawn at the new.
 */
#include "canvas/tools/ShapeTool.h"

#include "canvas/CBrivoView.h"

namespace brivo {

void ShapeTool::Move(CBrivoView& view, Point p) const {
  view.ChangePreview([&](DrawContext& window) {
    DrawPreview(view, window);
    Stretch(view, p);
    DrawPreview(view, window);
  });
}

}  // namespace brivo
