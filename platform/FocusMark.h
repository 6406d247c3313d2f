#pragma once

#include <QRect>
#include <functional>

class QPainter;
class QRegion;

namespace brivo {

// The keyboard focus mark: a ring of dots, black and white by turns, so it
// shows on every colour. Its dots are whole blocks of device pixels, as
// pixel art is, never blended.

// The ring just inside `deviceRect` (device pixels of the painter's
// device), each dot `dot` device pixels square.
void DrawFocusMark(QPainter& painter, const QRect& deviceRect, int dot);

// The ring just inside `logicalRect`, dots of the device's art scale.
void DrawFocusMark(QPainter& painter, const QRect& logicalRect);

// The same ring with each dot's colour told by its place on the dot grid
// from the top-left corner, not by its count round the ring: a ring that
// grows right or down keeps every dot it had, so only its moved edges need
// drawing again.
// Only its dots within `where` (logical coordinates) are drawn.
void DrawAnchoredFocusMark(QPainter& painter, const QRect& logicalRect, const QRegion& where);

// Black and white pixels in the part of `strip` within `clip` (the
// painter's own coordinates, unclipped), black where `black(x, y)`: each
// piece drawn as one small image, so a thin pattern costs what it covers.
void FillBlackAndWhite(QPainter& painter, const QRegion& clip, const QRect& strip,
                       const std::function<bool(int x, int y)>& black);

// The logical width a ring of one dot takes on a screen of that density.
int FocusMarkWidth(qreal devicePixelRatio);

}  // namespace brivo
