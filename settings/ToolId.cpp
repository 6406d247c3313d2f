#include "settings/ToolId.h"

namespace brivo {

const char* ToolName(int toolId) {
  static constexpr const char* kNames[] = {
      "Rectangular selection",
      "Eraser",
      "Colour picker",
      "Magnifier",
      "Pencil",
      "Brush",
      "Line",
      "Rectangle",
      "Rounded rectangle",
      "Ellipse",
  };
  return IsToolId(toolId) ? kNames[toolId - kFirstTool] : "";
}

}  // namespace brivo
