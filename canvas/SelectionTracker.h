#pragma once

#include "platform/Geometry.h"

namespace brivo {

// The selection rectangle, kept in work coordinates between gestures.
struct SelectionTracker {
  Rect m_rect;
};

}  // namespace brivo
