#include "colors/PaletteColors.h"

namespace brivo {

// Slot 12's red is 248 and slot 11 is not a neutral grey: the colour
// picker compares exact values, so these are kept as they are.
ColorRef PaletteColors[kPaletteSlotCount] = {
    Rgb(0, 0, 0),       Rgb(128, 128, 128), Rgb(128, 0, 0),   Rgb(128, 128, 0),  Rgb(0, 128, 0),
    Rgb(0, 128, 128),   Rgb(0, 0, 128),     Rgb(128, 0, 128), Rgb(21, 170, 234), Rgb(175, 17, 240),
    Rgb(255, 255, 255), Rgb(160, 160, 164), Rgb(248, 0, 0),   Rgb(255, 255, 0),  Rgb(0, 255, 0),
    Rgb(0, 255, 255),   Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(247, 9, 151),  Rgb(242, 128, 13),
    Rgb(0, 0, 0),
};

const char* PaletteColorName(int slot) {
  static const char* const kNames[kPaletteSlotCount] = {
      "Black",  "Gray",     "Dark Red", "Olive",   "Dark Green", "Teal",   "Navy",
      "Purple", "Sky Blue", "Violet",   "White",   "Silver",     "Red",    "Yellow",
      "Green",  "Cyan",     "Blue",     "Magenta", "Pink",       "Orange", "Custom Color"};
  return slot >= 0 && slot < kPaletteSlotCount ? kNames[slot] : "";
}

void ResetCustomColor() {
  PaletteColors[CUSTOM_SLOT] = kBlack;
}

}  // namespace brivo
