#pragma once

#include <QShortcut>
#include <memory>

#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo {

// A pasted image floating over the picture before it is put down: its
// pixels at 1:1, where its top-left lies in the picture, and the keys that
// end it (Enter puts it down, Escape drops it) while it floats.
struct FloatingPaste {
  std::unique_ptr<Surface> image;
  Point at;
  std::unique_ptr<QShortcut> enter;
  std::unique_ptr<QShortcut> keypadEnter;
  std::unique_ptr<QShortcut> escape;

  Rect Area() const { return Rect::FromSize(at.x, at.y, image->Width(), image->Height()); }
};

}  // namespace brivo
