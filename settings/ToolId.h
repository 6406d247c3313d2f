#pragma once

namespace brivo {

// Tool command ids, in tool-bar order.
enum ToolId : int {
  ID_TOOL_SELECT = 32771,
  ID_TOOL_ERASER = 32772,
  ID_TOOL_PICKER = 32773,
  ID_TOOL_ZOOM = 32774,
  ID_TOOL_PENCIL = 32775,
  ID_TOOL_BRUSH = 32776,
  ID_TOOL_LINE = 32777,
  ID_TOOL_RECT = 32778,
  ID_TOOL_ROUNDRECT = 32779,
  ID_TOOL_ELLIPSE = 32780,
  ID_TOOL_OPTIONS = 32781,
};

constexpr int kFirstTool = ID_TOOL_SELECT;
constexpr int kLastTool = ID_TOOL_ELLIPSE;

constexpr bool IsToolId(int id) {
  return id >= kFirstTool && id <= kLastTool;
}

// The four tools whose drag shows a preview drawn into the window.
constexpr bool IsShapeTool(int id) {
  return id == ID_TOOL_LINE || id == ID_TOOL_RECT || id == ID_TOOL_ROUNDRECT ||
         id == ID_TOOL_ELLIPSE;
}

// The tool's name as buttons and their tooltips show it (English; the
// interface translation may replace it).
const char* ToolName(int toolId);

// Options pictures.
enum OptionBitmapId : int {
  IDB_OPT_NONE = 141,
  IDB_OPT_ZOOM_1X = 143,
  IDB_OPT_ZOOM_2X = 144,
  IDB_OPT_ZOOM_4X = 145,
  IDB_OPT_FILL_OUTLINE = 146,
  IDB_OPT_FILL_BOTH = 147,
  IDB_OPT_FILL_SOLID = 148,
  IDB_OPT_ERASER_1 = 149,
  IDB_OPT_ERASER_2 = 150,
  IDB_OPT_ERASER_3 = 151,
  IDB_OPT_BRUSH_0 = 152,
  IDB_OPT_LINE_0 = 164,
};

// The tool bar's image strip: ten 16 x 15 images in tool order.
constexpr int IDB_TOOLBAR = 106;
constexpr int kToolImageWidth = 16;

}  // namespace brivo
