#pragma once

#include <QString>

namespace brivo {

class CanvasTool;

// The name of the edit a tool's gesture makes, as the Undo and Redo items
// show it ("Brush Stroke"), in the interface language; empty for a tool
// whose gestures change no pixel.
QString EditName(const CanvasTool* tool);
// The Undo and Redo menu labels for an edit of that name.
QString UndoLabel(const QString& editName);
QString RedoLabel(const QString& editName);

}  // namespace brivo
