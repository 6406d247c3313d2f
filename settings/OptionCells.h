#pragma once

#include <span>

#include "platform/Geometry.h"
#include "settings/DrawingSettings.h"

namespace brivo {

// One choice in an options picture: its rectangle in picture pixels, the
// picture that highlights it and the value it stands for (an eraser size, a
// zoom, a line width index, a fill mode or a brush tip).
struct OptionCell {
  Rect rect;
  int picture;
  int value;
};

// Pictures are 40 by 63 pixels; the cells of a tool cover x 0-39 and y 0-61
// without overlap.
constexpr Size kOptionsPictureSize{40, 63};

// A tool's cells in the order they are tested; empty for the selection, the
// picker and the pencil.
std::span<const OptionCell> OptionCellsFor(int toolId);

// The first of the tool's cells holding `p`, or nullptr.
const OptionCell* OptionCellAt(int toolId, Point p);

// A press at picture point `p` for the current tool: writes the chosen
// cell's fields (sizes from the current zoom) and m_hOptionsBitmap. Returns
// the chosen cell, nullptr when nothing was chosen.
const OptionCell* ChooseOption(DrawingSettings& s, Point p);

}  // namespace brivo
