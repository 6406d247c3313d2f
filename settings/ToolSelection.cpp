/*
 * Makes a tool current and keeps its button, its options picture and the settings tied to it in
 * step. The selection lives in DrawingSettings, so SelectTool works with no tool bar, and
 * ShowSelection can later bring a new bar in line from the settings alone.
 */
#include "settings/ToolSelection.h"

#include "settings/ToolRegistry.h"
#include "settings/ZoomLevel.h"

namespace brivo {

// Not a plain query: call it once per selection, since each call for the magnifier divides the
// widths again. An id that is no tool gets the empty panel.
int OptionsPictureFor(DrawingSettings& s, int toolId) {
  const ToolDescriptor* tool = FindTool(toolId);
  switch (tool ? tool->options : ToolOptions::kNone) {
    case ToolOptions::kNone:
      return IDB_OPT_NONE;
    case ToolOptions::kPenFollowsZoom:
      s.m_nPencilWidth = ZoomOf(s).Block();
      return IDB_OPT_NONE;
    case ToolOptions::kEraserSize:
      // Sizes 1 to 3 mark their own cell, so 3 gives 149 + 2 = 151; other sizes mark the first.
      return IDB_OPT_ERASER_1 +
             (s.m_nEraserSize >= 1 && s.m_nEraserSize <= 3 ? s.m_nEraserSize - 1 : 0);
    case ToolOptions::kAirbrushSize:
      for (int i = 0; i < 3; ++i) {
        if (AirbrushDiameter(s.m_nAirbrushSize) == kAirbrushSizes[i]) return IDB_OPT_AIRBRUSH_1 + i;
      }
      return IDB_OPT_AIRBRUSH_1;
    case ToolOptions::kZoom:
      // ZoomOf keeps the block at 1 or more, so the divisions cannot meet zero. At 4x a line width
      // of 8 becomes 2; below 100 % the block is 1 and the widths stay.
      if (const auto block = static_cast<unsigned>(ZoomOf(s).Block()); s.m_nZoom != 0) {
        // Unsigned division, as the widths are later taken for zoom 1.
        s.m_nLineWidth = static_cast<int>(static_cast<unsigned>(s.m_nLineWidth) / block);
        s.m_nBrushSize = static_cast<int>(static_cast<unsigned>(s.m_nBrushSize) / block);
      }
      // Only the three cells' own zooms mark a cell.
      if (s.m_nZoomDiv != 1) return IDB_OPT_ZOOM_1X;
      // Other whole zooms, 8 for one, fall to the 1x cell.
      return s.m_nZoom == 4 ? IDB_OPT_ZOOM_4X : s.m_nZoom == 2 ? IDB_OPT_ZOOM_2X : IDB_OPT_ZOOM_1X;
    case ToolOptions::kBrushTip:
      return IDB_OPT_BRUSH_0 + (BrushSizeFactor(s.m_nBrushShape) ? s.m_nBrushShape : 0);
    case ToolOptions::kLineWidth:
      return IDB_OPT_LINE_0 + (LineWidthFactor(s.m_nLineWidthIndex) ? s.m_nLineWidthIndex : 0);
    case ToolOptions::kFill: {
      const int fill = s.*tool->fillField;
      // A solid fill is drawn without an outline pen; the other modes need one.
      s.m_nOutlineStyle = static_cast<int>(fill == kFillSolid ? PenStyle::Null : PenStyle::Solid);
      return fill == kFillSolid          ? IDB_OPT_FILL_SOLID
             : fill == kFillOutlineWhite ? IDB_OPT_FILL_BOTH
                                         : IDB_OPT_FILL_OUTLINE;
    }
  }
  return IDB_OPT_NONE;
}

namespace {

// Walks by slot, so an id that matches no slot releases every button.
void PressOnly(ToolSelectionUi& ui, int toolId) {
  const int count = ui.ButtonCount();
  for (int i = 0; i < count; ++i) ui.SetButtonPressed(kFirstTool + i, kFirstTool + i == toolId);
}

}  // namespace

void ShowSelection(const DrawingSettings& s, ToolSelectionUi& ui) {
  PressOnly(ui, s.m_nTool);
  if (s.m_hOptionsBitmap != 0) ui.ShowOptionsPicture(s.m_hOptionsBitmap);
}

void SelectTool(DrawingSettings& s, ToolSelectionUi* ui, int toolId) {
  if (ui) PressOnly(*ui, toolId);
  const ToolDescriptor* tool = FindTool(toolId);
  // An unknown id is remembered as well. Going from the brush to the picker leaves the brush here
  // to return to.
  if (!tool || tool->remembered) s.m_nLastTool = toolId;
  s.m_hOptionsBitmap = OptionsPictureFor(s, toolId);
  if (ui) ui->ShowOptionsPicture(s.m_hOptionsBitmap);
  // Set last, so during the calls above the settings still name the previous tool.
  s.m_nTool = toolId;
}

}  // namespace brivo
