#pragma once

#include <QString>
#include <span>

#include "settings/DrawingSettings.h"
#include "settings/ToolId.h"

namespace brivo {

// What a tool's options picture offers and which settings it writes.
enum class ToolOptions {
  kNone,            // an empty panel
  kPenFollowsZoom,  // an empty panel; choosing the tool sets the pencil width from the zoom
  kEraserSize,
  kZoom,
  kBrushTip,
  kLineWidth,
  kFill,  // the tool's own fill mode, in `fillField`
  kAirbrushSize,
};

// Everything below the canvas knows of a tool: the tool bar, the options
// panel, the menus and the keys read it from here. Its behaviour on the
// canvas is bound to the same id in canvas/tools/.
struct ToolDescriptor {
  int id;
  const char* name;  // English; translated in context "brivo::Tools"
  char key;          // its one-key shortcut, an upper-case letter
  // What its change to the picture is called (context "brivo::Edits");
  // nullptr for a tool that changes no pixel.
  const char* editName;
  // Chosen, it becomes the tool the picker and the magnifier return to.
  bool remembered;
  ToolOptions options;
  int DrawingSettings::*fillField = nullptr;
};

// Every tool, in the order of the tool bar's buttons and of their images in
// the tool-bar strip.
std::span<const ToolDescriptor> ToolDescriptors();

// nullptr for an id that is no tool.
const ToolDescriptor* FindTool(int id);

// The tool's place in the bar and the strip; -1 for an id that is no tool.
int ToolPosition(int id);

// The tool whose key `key` is, or nullptr.
const ToolDescriptor* ToolForKey(char key);

// The tool's name in the interface language.
QString ToolShownName(const ToolDescriptor& tool);
// Its tooltip: the name and the key that chooses it, "Brush (B)".
QString ToolToolTip(const ToolDescriptor& tool);

}  // namespace brivo
