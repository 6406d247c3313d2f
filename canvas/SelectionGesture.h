#pragma once

#include "platform/Geometry.h"

namespace brivo {

// The selection tool's gesture between its press and its release, and the
// tracker border the window holds.
struct SelectionGesture {
  enum class Kind { kNone, kRubberBand, kMove };
  // Why the window shows a border: the paint rule (shown at every full
  // paint), a gesture's feedback, or drawn once at the end of a rubber band
  // (gone at the next full paint).
  enum class Border { kNone, kPainted, kFeedback, kOnce };

  Kind kind = Kind::kNone;
  Point last;  // the last pointer position, window coordinates
  // The part of the SelectionSurface the last lift filled, from (0, 0).
  Size lifted;
  // The border in the window: around this rectangle, window coordinates.
  Border border = Border::kNone;
  Rect borderRect;
  // The border at the press of a move, shown again when the move changes
  // nothing, unless a full paint came in between.
  Border borderBefore = Border::kNone;
  Rect borderRectBefore;
  bool paintedDuringGesture = false;
};

}  // namespace brivo
