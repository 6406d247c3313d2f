/*
 * Turns rows of text into pixels on a surface, and a surface into a 16-colour BMP. Both directions
 * share one palette: painting looks up a colour by index, and encoding searches for the index by
 * exact colour. A surface painted only with these colours can therefore be encoded without loss.
 */
#include "tools/ArtCanvas.h"

#include "files/BmpFormat.h"
#include "platform/BitmapInfo.h"

namespace brivo::tools {

// The order matters: ColourOfChar returns positions in this table, and Bmp16 writes the same
// positions into the pixels and colour table.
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

int PaletteIndex(ColorRef c) {
  for (int i = 0; i < 16; ++i) {
    if (kArtPalette[i] == c) return i;
  }
  return -1;
}

}  // namespace

// Fails at the first unknown character, even one that falls outside the surface, and leaves the
// pixels already painted. A '.' keeps what is underneath.
bool PaintRows(Surface& s, Point at, const std::vector<std::string>& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char ch = rows[y][x];
      if (ch == '.') continue;
      const int index = ColourOfChar(ch);
      if (index < 0) return false;
      const Point p = at + Point{x, y};
      if (s.Bounds().Contains(p)) s.SetPixelAt(p.x, p.y, kArtPalette[index]);
    }
  }
  return true;
}

std::vector<std::uint8_t> Bmp16(const Surface& s) {
  BitmapInfo info = NewPictureHeader(s.Width(), s.Height(), 4);
  const int stride = RowStride(s.Width(), 4);
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(stride * s.Height());
  info.bmiHeader.biClrUsed = 16;
  for (int i = 0; i < 16; ++i) {
    info.bmiColors[i] = {static_cast<std::uint8_t>(BlueOf(kArtPalette[i])),
                         static_cast<std::uint8_t>(GreenOf(kArtPalette[i])),
                         static_cast<std::uint8_t>(RedOf(kArtPalette[i])), 0};
  }
  std::vector<std::uint8_t> pixels(info.bmiHeader.biSizeImage, 0);
  for (int y = 0; y < s.Height(); ++y) {
    // Rows are stored bottom-up, so y = 0 fills the last one.
    std::uint8_t* row = pixels.data() + static_cast<std::size_t>(s.Height() - 1 - y) * stride;
    for (int x = 0; x < s.Width(); ++x) {
      const int index = PaletteIndex(s.PixelAt(x, y));
      // One colour outside the palette gives an empty result for the whole picture.
      if (index < 0) return {};
      // Two pixels share a byte, left one in the high half: x = 4 and x = 5 both go to row[2]. The
      // OR relies on the zero-filled buffer.
      row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
  }
  return SerializeBmp(info, 16, pixels.data(), pixels.size());
}

}  // namespace brivo::tools
