#include "settings/ToolSelection.h"

namespace brivo {

int OptionsPictureFor(DrawingSettings& s, int toolId) {
  switch (toolId) {
    case ID_TOOL_PENCIL:
      s.m_nPencilWidth = static_cast<int>(s.m_nZoom);
      return IDB_OPT_NONE;
    case ID_TOOL_ERASER:
      return IDB_OPT_ERASER_1 +
             (s.m_nEraserSize >= 1 && s.m_nEraserSize <= 3 ? s.m_nEraserSize - 1 : 0);
    case ID_TOOL_ZOOM:
      if (s.m_nZoom != 0) {
        // Unsigned division, as the widths are later taken for zoom 1.
        s.m_nLineWidth = static_cast<int>(static_cast<unsigned>(s.m_nLineWidth) / s.m_nZoom);
        s.m_nBrushSize = static_cast<int>(static_cast<unsigned>(s.m_nBrushSize) / s.m_nZoom);
      }
      return s.m_nZoom == 4 ? IDB_OPT_ZOOM_4X : s.m_nZoom == 2 ? IDB_OPT_ZOOM_2X : IDB_OPT_ZOOM_1X;
    case ID_TOOL_BRUSH:
      return IDB_OPT_BRUSH_0 + (BrushSizeFactor(s.m_nBrushShape) ? s.m_nBrushShape : 0);
    case ID_TOOL_LINE:
      return IDB_OPT_LINE_0 + (LineWidthFactor(s.m_nLineWidthIndex) ? s.m_nLineWidthIndex : 0);
    case ID_TOOL_RECT:
    case ID_TOOL_ROUNDRECT:
    case ID_TOOL_ELLIPSE: {
      const int fill = toolId == ID_TOOL_RECT        ? s.m_nRectFill
                       : toolId == ID_TOOL_ROUNDRECT ? s.m_nRoundRectFill
                                                     : s.m_nEllipseFill;
      s.m_nOutlineStyle = static_cast<int>(fill == kFillSolid ? PenStyle::Null : PenStyle::Solid);
      return fill == kFillSolid          ? IDB_OPT_FILL_SOLID
             : fill == kFillOutlineWhite ? IDB_OPT_FILL_BOTH
                                         : IDB_OPT_FILL_OUTLINE;
    }
    default:
      return IDB_OPT_NONE;
  }
}

namespace {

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
  if (toolId != ID_TOOL_SELECT && toolId != ID_TOOL_ERASER && toolId != ID_TOOL_PICKER &&
      toolId != ID_TOOL_ZOOM) {
    s.m_nLastTool = toolId;
  }
  s.m_hOptionsBitmap = OptionsPictureFor(s, toolId);
  if (ui) ui->ShowOptionsPicture(s.m_hOptionsBitmap);
  s.m_nTool = toolId;
}

}  // namespace brivo
