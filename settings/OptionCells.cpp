#include "settings/OptionCells.h"

#include <array>

#include "settings/ToolId.h"

namespace brivo {
namespace {

// Three rows shared by the eraser, the magnifier and the closed shapes.
constexpr Rect kRow1{0, 0, 40, 20};
constexpr Rect kRow2{0, 20, 40, 40};
constexpr Rect kRow3{0, 40, 40, 62};

constexpr std::array<OptionCell, 3> kEraserCells{{
    {kRow1, IDB_OPT_ERASER_1, 1},
    {kRow2, IDB_OPT_ERASER_2, 2},
    {kRow3, IDB_OPT_ERASER_3, 3},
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
      const int n = 3 * row + col;
      cells[n] = {{xs[col], ys[row], xs[col + 1], ys[row + 1]}, IDB_OPT_BRUSH_0 + n, n};
    }
  }
  return cells;
}();

int& FillFieldOf(DrawingSettings& s, int toolId) {
  return toolId == ID_TOOL_RECT        ? s.m_nRectFill
         : toolId == ID_TOOL_ROUNDRECT ? s.m_nRoundRectFill
                                       : s.m_nEllipseFill;
}

}  // namespace

std::span<const OptionCell> OptionCellsFor(int toolId) {
  switch (toolId) {
    case ID_TOOL_ERASER:
      return kEraserCells;
    case ID_TOOL_ZOOM:
      return kZoomCells;
    case ID_TOOL_LINE:
      return kLineCells;
    case ID_TOOL_RECT:
    case ID_TOOL_ROUNDRECT:
    case ID_TOOL_ELLIPSE:
      return kFillCells;
    case ID_TOOL_BRUSH:
      return kBrushCells;
    default:
      return {};
  }
}

const OptionCell* OptionCellAt(int toolId, Point p) {
  for (const OptionCell& cell : OptionCellsFor(toolId)) {
    if (cell.rect.Contains(p)) return &cell;
  }
  return nullptr;
}

const OptionCell* ChooseOption(DrawingSettings& s, Point p) {
  const int tool = s.m_nTool;
  // The line draws solid whatever a shape chose, even on a miss.
  if (tool == ID_TOOL_LINE) s.m_nOutlineStyle = static_cast<int>(PenStyle::Solid);
  const OptionCell* cell = OptionCellAt(tool, p);
  if (!cell) return nullptr;
  s.m_hOptionsBitmap = cell->picture;
  const int zoom = static_cast<int>(s.m_nZoom);
  switch (tool) {
    case ID_TOOL_ERASER:
      s.m_nEraserSize = cell->value;
      break;
    case ID_TOOL_ZOOM:
      s.m_nZoom = static_cast<unsigned>(cell->value);
      break;
    case ID_TOOL_LINE:
      s.m_nLineWidthIndex = cell->value;
      s.m_nLineWidth = zoom * LineWidthFactor(cell->value);
      break;
    case ID_TOOL_BRUSH:
      s.m_nBrushShape = cell->value;
      s.m_nBrushSize = zoom * BrushSizeFactor(cell->value);
      break;
    default:  // the closed shapes
      FillFieldOf(s, tool) = cell->value;
      s.m_nOutlineStyle =
          static_cast<int>(cell->value == kFillSolid ? PenStyle::Null : PenStyle::Solid);
      break;
  }
  return cell;
}

}  // namespace brivo
