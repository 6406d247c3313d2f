#pragma once

#include <functional>

#include "platform/Color.h"
#include "platform/DibStore.h"
#include "platform/Geometry.h"

namespace brivo {

// Fills the 4-connected area of pixels whose stored value equals that of
// `seed` with the value a write of `color` leaves there (on an indexed
// picture the nearest table entry). Spans are filled row by row from a stack
// of spans on the heap, so no area, however large or winding, deepens the
// call stack. `willChange` is told each span's rectangle before its bytes
// change. Returns the bounds of the pixels changed: empty when the seed is
// off the picture or already holds that value.
Rect FloodFill(DibStore& store, Point seed, ColorRef color,
               const std::function<void(const Rect&)>& willChange = {});

}  // namespace brivo
