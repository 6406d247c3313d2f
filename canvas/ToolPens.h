#pragma once

#include "platform/DrawContext.h"
#include "settings/DrawingSettings.h"

namespace brivo {

class CBrivoView;

// The pens and fills the tools draw with, made afresh from the settings for
// each pointer event so that every event draws with the settings in force.
struct ToolPens {
  Pen pencil;
  Pen line;
  Pen outline;
  Pen brush;
  Fill color;

  // In the colour of the pending gesture's button.
  static ToolPens For(const CBrivoView& view);

  static ToolPens From(const DrawingSettings& s, ColorRef c) {
    const PenStyle outlineStyle =
        s.m_nOutlineStyle == static_cast<int>(PenStyle::Null) ? PenStyle::Null : PenStyle::Solid;
    return {{PenStyle::Solid, s.m_nPencilWidth, c},
            {PenStyle::Solid, s.m_nLineWidth, c},
            {outlineStyle, s.m_nLineWidth, c},
            {PenStyle::Solid, s.m_nBrushSize, c},
            Fill::SolidColor(c)};
  }
};

// The interior fill of a closed figure in a fill mode; any mode other than
// 1 and 2 is outline only.
inline Fill FillForMode(int fillMode, const ToolPens& pens) {
  if (fillMode == kFillSolid) return pens.color;
  if (fillMode == kFillOutlineWhite) return Fill::StockWhite();
  return Fill::Hollow();
}

}  // namespace brivo
