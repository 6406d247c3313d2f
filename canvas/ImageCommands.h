#pragma once

#include <QString>

#include "platform/Commands.h"
#include "platform/Geometry.h"
#include "platform/PixelTransform.h"

namespace brivo {

class CBrivoView;

// The Image menu's commands, on the selection when there is one, else on
// the whole picture; each is one edit.
void AddImageCommands(CBrivoView& view, CommandMap& commands);

// Each command's work, for the menu and for tests. False, with the reason,
// when it cannot be done; the picture stays as it was then.
bool TurnImage(CBrivoView& view, Turn turn, QString* why = nullptr);
bool InvertImage(CBrivoView& view, QString* why = nullptr);
bool ScaleImage(CBrivoView& view, Size size, ScaleFilter filter, QString* why = nullptr);
// What the user is told when ScaleImage refuses for `why`.
QString ScaleRefusal(Size size, const QString& why);

// The name Undo and Redo give each.
QString TurnEditName(Turn turn);
QString InvertEditName();
QString ScaleEditName();

}  // namespace brivo
