#pragma once

#include <QString>

namespace brivo {

class CBrivoView;

// The Attributes command: the dialog, then the resize it asks for.
void OnAttributes(CBrivoView& view);
// Changes the view's picture to m_nNewWidth by m_nNewHeight: the old pixels
// at the top left, white beyond, the zoom kept; one edit of its history.
// False, with the reason, when it cannot; the picture stays as it was.
bool ResizeImage(CBrivoView& view, QString* why = nullptr);
// The name Undo and Redo give a resize.
QString ResizeEditName();

}  // namespace brivo
