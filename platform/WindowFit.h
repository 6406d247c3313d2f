#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace brivo {

// Where a top-level window opens, in logical pixels. Its client area is
// `wanted` where that fits the screen's `available` area together with the
// `frame` around it, else as large as the area allows (never below
// `minimum`). It stays at `at` (the client area's top-left) unless its frame
// would leave the area; then it moves just far enough in, or to the area's
// top-left when it is larger than the area.
QRect FitWindow(QSize wanted, QSize minimum, QMargins frame, const QRect& available, QPoint at);

// Sizes and places `window` (top-level, not yet shown) by FitWindow on its
// screen, with the frame the platform has told of so far.
void OpenFitted(QWidget* window, QSize wanted);

}  // namespace brivo
