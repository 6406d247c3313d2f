/*
 * Holds the mutable colour table that the palette bar reads by slot when it paints a button or
 * picks a drawing colour, and a parallel list of names. Both follow the same slot order, command
 * id less 1000, so an entry moved in one must move in the other.
 */
#include "colors/PaletteColors.h"

#include <QtGlobal>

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

// The pointer is to a string literal: it stays valid and must not be freed. A name left out of the
// list would still compile, leaving a null pointer in the last slot.
const char* PaletteColorName(int slot) {
  // In English; shown through the "brivo::Colors" translation.
  static const char* const kNames[kPaletteSlotCount] = {
      QT_TRANSLATE_NOOP("brivo::Colors", "Black"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Gray"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Dark Red"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Olive"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Dark Green"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Teal"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Navy"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Purple"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Sky Blue"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Violet"),
      QT_TRANSLATE_NOOP("brivo::Colors", "White"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Silver"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Red"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Yellow"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Green"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Cyan"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Blue"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Magenta"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Pink"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Orange"),
      QT_TRANSLATE_NOOP("brivo::Colors", "Custom Color"),
  };
  // Id 1020 gives slot 20, "Custom Color"; slot 21 or -1 gives an empty string, not null.
  return slot >= 0 && slot < kPaletteSlotCount ? kNames[slot] : "";
}

void ResetCustomColor() {
  // Changes the table entry alone: no button is repainted and the drawing colour in the settings
  // stays.
  PaletteColors[CUSTOM_SLOT] = kBlack;
}

}  // namespace brivo
