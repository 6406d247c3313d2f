/*
 * Draws text pixel maps onto a surface and packs surfaces as BMP bytes in memory. PaintRows turns
 * each character into an index into kArtPalette, and Bmp16 passes the same palette to PackBmp as
 * its colour table, so the colours PaintRows uses have exact entries there. Failure is told by
 * false or by an empty vector, and the caller has to report it.
 */
#include "artwork/ArtCanvas.h"

#include <algorithm>
#include <iterator>

#include "files/BmpFormat.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"

namespace brivo::artwork {

// The order is tied to the indexes in ColourOfChar and becomes the colour table of each file Bmp16
// makes. Entry 5, Rgb(128, 0, 128), has no character.
const ColorRef kArtPalette[16] = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0),
    Rgb(0, 0, 128),     Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192),
    Rgb(128, 128, 128), Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
    Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255),
};

namespace {

int ColourOfChar(char c) {
  switch (c) {
    case '#':
      return 0;
    case 'm':
      return 1;
    case 'e':
      return 2;
    case 'o':
      return 3;
    case 'n':
      return 4;
    case 't':
      return 6;
    case 's':
      return 7;
    case 'g':
      return 8;
    case 'r':
      return 9;
    case 'l':
      return 10;
    case 'y':
      return 11;
    case 'b':
      return 12;
    case 'p':
      return 13;
    case 'c':
      return 14;
    case 'w':
      return 15;
    default:
      return -1;
  }
}

}  // namespace

bool PaintRows(Surface& s, Point at, const std::vector<std::string>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char ch = rows[y][x];
      if (ch == '.') continue;
      const int index = ColourOfChar(ch);
      if (index < 0) return false;
      const Point p = at + Point{x, y};
      // Pixels that fall outside the surface are skipped, though an unknown character there still
      // fails, as the index is checked first.
      if (s.Bounds().Contains(p)) s.SetPixelAt(p.x, p.y, kArtPalette[index]);
    }
  }
  return true;
}

std::vector<std::uint8_t> PackBmp(const Surface& s, int bits, const std::vector<ColorRef>& table) {
  BitmapInfo info = NewPictureHeader(s.Width(), s.Height(), table.empty() ? 24 : bits);
  const int stride = RowStride(s.Width(), info.bmiHeader.biBitCount);
  // For example, 64 pixels at 4 bits take 32 bytes a row, so 16 rows give 512.
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(stride * s.Height());
  info.bmiHeader.biClrUsed = static_cast<std::uint32_t>(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // A BMP colour entry is stored as blue, green, red and then a zero byte.
    info.bmiColors[i] = {static_cast<std::uint8_t>(BlueOf(table[i])),
                         static_cast<std::uint8_t>(GreenOf(table[i])),
                         static_cast<std::uint8_t>(RedOf(table[i])), 0};
  }
  // The store reduces each colour to its nearest entry: only exact ones may
  // reach it, so that a stray colour is an error, not a silent change.
  for (int y = 0; y < s.Height() && !table.empty(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (std::find(table.begin(), table.end(), s.PixelAt(x, y)) == table.end()) return {};
    }
  }
  const auto store = DibStore::Create(info, static_cast<int>(table.size()), nullptr);
  if (!store) return {};
  store->TakeFrom(s, {0, 0}, s.Bounds());
  return SerializeBmp(info, static_cast<int>(table.size()), store->Bits(), store->BitsSize());
}

std::vector<std::uint8_t> Bmp16(const Surface& s) {
  return PackBmp(s, 4, {std::begin(kArtPalette), std::end(kArtPalette)});
}

}  // namespace brivo::artwork
