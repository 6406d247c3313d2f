#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo::artwork {

// The sixteen colours every piece of artwork is drawn in (the classic
// 4-bit display palette), so each file is a 16-colour BMP.
extern const ColorRef kArtPalette[16];

constexpr ColorRef kArtBlue = Rgb(0, 0, 255);
constexpr ColorRef kArtDarkGrey = Rgb(128, 128, 128);

// Paints pixel rows given as text at `at`: each character is one pixel,
// '.' leaves the pixel as it is, the others pick a colour:
//   # black  w white  s light grey  g grey  r red  m maroon  y yellow
//   o olive  b blue  n navy  c cyan  t teal  l lime  e green  p fuchsia
// Returns false (and paints nothing more) on an unknown character.
bool PaintRows(Surface& s, Point at, const std::vector<std::string>& rows);

// The surface as a bottom-up BMP file: with a colour table, of `bits` per
// pixel (1 to 8), each pixel its colour's entry, and empty when a pixel's
// colour is not in the table; without one, 24 bits per pixel.
std::vector<std::uint8_t> PackBmp(const Surface& s, int bits, const std::vector<ColorRef>& table);

// The surface as a 4-bit BMP file in the sixteen colours.
std::vector<std::uint8_t> Bmp16(const Surface& s);

}  // namespace brivo::artwork
