#pragma once

#include <QFont>
#include <QString>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo {

// Opaque, clipped text: fills `box` with `back`, then draws `text` in `font`
// and `color` from the box's top-left corner, nothing outside the box.
void DrawTextOpaque(Surface& target, const Rect& box, const QString& text, const QFont& font,
                    ColorRef color, ColorRef back);

}  // namespace brivo
