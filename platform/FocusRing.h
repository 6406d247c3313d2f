#pragma once

class QWidget;

namespace brivo {

// Gives a standard control the program's focus mark: a ring drawn over it,
// on top of whatever the style paints, while the keyboard focus is on it or
// on a part of it. The ring is a child of the control and goes with it.
void ShowFocusRing(QWidget* control);

}  // namespace brivo
