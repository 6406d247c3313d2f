#pragma once

namespace brivo {

// Tool command ids. The tools, their order and what the bars show of them
// are in settings/ToolRegistry.h.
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
  ID_TOOL_FILL = 32782,
  ID_TOOL_AIRBRUSH = 32783,
  ID_TOOL_TEXT = 32784,
};

// The tool bar's buttons count their command ids from here.
constexpr int kFirstTool = ID_TOOL_SELECT;

bool IsToolId(int id);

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
  IDB_OPT_AIRBRUSH_1 = 168,
  IDB_OPT_AIRBRUSH_2 = 169,
  IDB_OPT_AIRBRUSH_3 = 170,
};

// The tool bar's image strip: one 16 x 15 image per tool, in tool order.
constexpr int IDB_TOOLBAR = 106;
constexpr int kToolImageWidth = 16;

}  // namespace brivo
