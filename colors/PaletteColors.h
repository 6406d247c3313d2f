#pragma once

#include "platform/Color.h"

namespace brivo {

constexpr int kPaletteSlotCount = 21;
constexpr int kFixedSlotCount = 20;
constexpr int CUSTOM_SLOT = 20;

// Command and control ids of the palette bar: colour button 1000 + slot.
constexpr int ID_COLOR_FIRST = 1000;
constexpr int ID_COLOR_CUSTOM = 1020;
constexpr int IDC_CURRENT_COLOR = 1021;
constexpr int IDC_BACK_SWATCH = 1022;
constexpr int IDD_PALETTE_BAR = 132;

// The program's palette: twenty fixed colours and the custom colour in slot
// 20, which the More Color dialog and the colour picker write.
extern ColorRef PaletteColors[kPaletteSlotCount];

// The name of a slot's colour, for tooltips and accessibility.
const char* PaletteColorName(int slot);

// Back to the start of a run: the custom colour black.
void ResetCustomColor();

}  // namespace brivo
