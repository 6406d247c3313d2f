/*
 * Maps a point in an options picture to a choice and writes it into the settings. Constant tables
 * hold the cells; OptionCellsFor picks a table by the tool's option kind, OptionCellAt finds the
 * cell holding the point, and ChooseOption applies that cell's value for the current tool. What a
 * value means depends on its table, so a new kind of option needs a case in both switches.
 */
#include "settings/OptionCells.h"

#include <array>

#include "settings/ToolRegistry.h"
#include "settings/ZoomLevel.h"

namespace brivo {
namespace {

// Three rows shared by the eraser, the magnifier and the closed shapes.
constexpr Rect kRow1{0, 0, 40, 20};
constexpr Rect kRow2{0, 20, 40, 40};
// Two pixels taller than the others, so the rows 20 + 20 + 22 reach the full 62.
constexpr Rect kRow3{0, 40, 40, 62};

constexpr std::array<OptionCell, 3> kEraserCells{{
    {kRow1, IDB_OPT_ERASER_1, 1},
    {kRow2, IDB_OPT_ERASER_2, 2},
    {kRow3, IDB_OPT_ERASER_3, 3},
}};

constexpr std::array<OptionCell, 3> kAirbrushCells{{
    {kRow1, IDB_OPT_AIRBRUSH_1, kAirbrushSizes[0]},
    {kRow2, IDB_OPT_AIRBRUSH_2, kAirbrushSizes[1]},
    {kRow3, IDB_OPT_AIRBRUSH_3, kAirbrushSizes[2]},
}};

constexpr std::array<OptionCell, 3> kZoomCells{{
    {kRow1, IDB_OPT_ZOOM_1X, 1},
    {kRow2, IDB_OPT_ZOOM_2X, 2},
    {kRow3, IDB_OPT_ZOOM_4X, 4},
}};

constexpr std::array<OptionCell, 4> kLineCells{{
    {{0, 0, 40, 15}, IDB_OPT_LINE_0, 0},
    {{0, 15, 40, 30}, IDB_OPT_LINE_0 + 1, 1},
    {{0, 30, 40, 43}, IDB_OPT_LINE_0 + 2, 2},
    {{0, 43, 40, 62}, IDB_OPT_LINE_0 + 3, 3},
}};

// The rows do not follow the numbers of FillMode: the middle one holds value 2 and the last one
// value 1.
constexpr std::array<OptionCell, 3> kFillCells{{
    {kRow1, IDB_OPT_FILL_OUTLINE, kFillOutline},
    {kRow2, IDB_OPT_FILL_BOTH, kFillOutlineWhite},
    {kRow3, IDB_OPT_FILL_SOLID, kFillSolid},
}};

constexpr std::array<OptionCell, 9> kBrushCells = [] {
  constexpr int xs[] = {0, 15, 27, 40};
  constexpr int ys[] = {0, 20, 40, 62};
  std::array<OptionCell, 9> cells{};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Row 1, column 2 gives n = 5: the rectangle 27, 20, 40, 40, the sixth picture and brush
      // shape 5.
      const int n = 3 * row + col;
      cells[n] = {{xs[col], ys[row], xs[col + 1], ys[row + 1]}, IDB_OPT_BRUSH_0 + n, n};
    }
  }
  return cells;
}();

}  // namespace

// The tables have static storage, so the span and the cell pointers taken from it stay valid.
std::span<const OptionCell> OptionCellsFor(int toolId) {
  const ToolDescriptor* tool = FindTool(toolId);
  switch (tool ? tool->options : ToolOptions::kNone) {
    case ToolOptions::kEraserSize:
      return kEraserCells;
    case ToolOptions::kAirbrushSize:
      return kAirbrushCells;
    case ToolOptions::kZoom:
      return kZoomCells;
    case ToolOptions::kLineWidth:
      return kLineCells;
    case ToolOptions::kFill:
      return kFillCells;
    case ToolOptions::kBrushTip:
      return kBrushCells;
    case ToolOptions::kNone:
    case ToolOptions::kPenFollowsZoom:
      break;
  }
  return {};
}

const OptionCell* OptionCellAt(int toolId, Point p) {
  for (const OptionCell& cell : OptionCellsFor(toolId)) {
    if (cell.rect.Contains(p)) return &cell;
  }
  return nullptr;
}

const OptionCell* ChooseOption(DrawingSettings& s, Point p) {
  const ToolDescriptor* tool = FindTool(s.m_nTool);
  if (!tool) return nullptr;
  // The line draws solid whatever a shape chose, even on a miss.
  if (tool->options == ToolOptions::kLineWidth) {
    s.m_nOutlineStyle = static_cast<int>(PenStyle::Solid);
  }
  const OptionCell* cell = OptionCellAt(tool->id, p);
  if (!cell) return nullptr;
  s.m_hOptionsBitmap = cell->picture;
  const int zoom = ZoomOf(s).Block();
  switch (tool->options) {
    case ToolOptions::kEraserSize:
      s.m_nEraserSize = cell->value;
      break;
    case ToolOptions::kAirbrushSize:
      s.m_nAirbrushSize = cell->value;
      break;
    case ToolOptions::kZoom:
      s.m_nZoom = static_cast<unsigned>(cell->value);
      // The divisor is reset too: from a zoom of 1/2, choosing 4 must give 4/1, not 4/2.
      s.m_nZoomDiv = 1;
      break;
    case ToolOptions::kLineWidth:
      s.m_nLineWidthIndex = cell->value;
      s.m_nLineWidth = zoom * LineWidthFactor(cell->value);
      break;
    case ToolOptions::kBrushTip:
      s.m_nBrushShape = cell->value;
      s.m_nBrushSize = zoom * BrushSizeFactor(cell->value);
      break;
    case ToolOptions::kFill:
      // The descriptor names the fill field to write, so one case serves every tool with fill
      // options. A solid figure gets the null pen, the other modes a solid one.
      s.*tool->fillField = cell->value;
      s.m_nOutlineStyle =
          static_cast<int>(cell->value == kFillSolid ? PenStyle::Null : PenStyle::Solid);
      break;
    case ToolOptions::kNone:
    case ToolOptions::kPenFollowsZoom:
      break;
  }
  return cell;
}

}  // namespace brivo
