/*
 * Fetches the translated name of a tool's edit and builds the Undo and Redo labels around such
 * names; no tool, or a tool without a name, gives an empty string.
 */
#include "canvas/EditNames.h"

#include <QCoreApplication>

#include "canvas/tools/CanvasTool.h"

namespace brivo {

QString EditName(const CanvasTool* tool) {
  const char* name = tool ? tool->EditName() : nullptr;
  return name ? QCoreApplication::translate("brivo::Edits", name) : QString();
}

QString UndoLabel(const QString& editName) {
  return QCoreApplication::translate("brivo::Edits", "&Undo %1").arg(editName);
}

QString RedoLabel(const QString& editName) {
  return QCoreApplication::translate("brivo::Edits", "&Redo %1").arg(editName);
}

}  // namespace brivo
