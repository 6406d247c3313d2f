#pragma once

#include <QString>

#include "platform/Geometry.h"

namespace brivo {

class CBrivoView;

// The Attributes command: the dialog, then the resize it asks for.
void OnAttributes(CBrivoView& view);
// Changes the view's picture to m_nNewWidth by m_nNewHeight: the old pixels
// at the top left, white beyond, the zoom kept; one edit of its history.
// False, with the reason, when it cannot; the picture stays as it was.
bool ResizeImage(CBrivoView& view, QString* why = nullptr);
// What the user is told when ResizeImage refuses for `why`.
QString ResizeRefusal(Size size, const QString& why);
// The name Undo and Redo give a resize.
QString ResizeEditName();

}  // namespace brivo
