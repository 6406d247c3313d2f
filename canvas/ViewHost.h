#pragma once

#include <QString>

#include "platform/UserPrompts.h"
#include "settings/DrawingSettings.h"

namespace brivo {

// What the canvas needs of the frame that owns it and of the document.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  virtual DrawingSettings& Settings() = 0;
  virtual void SelectTool(int toolId) = 0;
  // The palette bar's colour command 1000 + slot (the colour picker's way in).
  virtual void SelectPaletteSlot(int commandId) = 0;
  // The colour picker's right click: `color` becomes the second colour.
  virtual void SelectSecondColor(ColorRef color) = 0;
  virtual void RecalcLayout() = 0;
  // The selection changed: its size, and what the commands on it may do.
  virtual void SelectionChanged() = 0;
  virtual void SetModified(bool modified) = 0;
  virtual bool IsModified() const = 0;
  virtual void SetDocumentTitle(const QString& title) = 0;
  // A save is being written in the background.
  virtual void SetSaving(bool saving) = 0;
  virtual UserPrompts& Prompts() = 0;
  // Offers to save unsaved changes; false when the user cancels or the save
  // fails.
  virtual bool SaveModified() = 0;
};

}  // namespace brivo
