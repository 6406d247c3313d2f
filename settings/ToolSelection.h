#pragma once

#include "settings/DrawingSettings.h"

namespace brivo {

// What the tool selection needs of the tool bar and its options picture.
// Without a tool bar (no seam installed) selection still updates the
// settings.
class ToolSelectionUi {
 public:
  virtual ~ToolSelectionUi() = default;
  // Every slot of the bar counts, separators and the options slot included.
  virtual int ButtonCount() const = 0;
  // Ids without a button are passed over.
  virtual void SetButtonPressed(int commandId, bool pressed) = 0;
  virtual void ShowOptionsPicture(int bitmapId) = 0;
};

// The options picture that matches a tool's current choice; may change the
// settings the table ties to that tool (pencil width, magnifier widths,
// outline style).
int OptionsPictureFor(DrawingSettings& s, int toolId);

// Presses the tool's button, remembers a drawing tool, shows its options
// picture and makes it current.
void SelectTool(DrawingSettings& s, ToolSelectionUi* ui, int toolId);

// Shows the current selection on a tool bar that came after it: the
// current tool's button pressed, the others released, the picture held.
void ShowSelection(const DrawingSettings& s, ToolSelectionUi& ui);

}  // namespace brivo
