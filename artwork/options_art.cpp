// Makes the options pictures: a 40 x 63 light-grey panel with a sunken
// border, one item per choice in black, the chosen cell on a blue band with
// its item in white. The cells come from the program's own tables, so the
// band always lies where a press chooses it.
#include <cstdio>
#include <string>
#include <vector>

#include "artwork/ArtCanvas.h"
#include "artwork/ArtworkOutput.h"
#include "platform/DrawContext.h"
#include "settings/OptionCells.h"
#include "settings/ToolId.h"

namespace brivo::artwork {
namespace {

// Right and bottom edges are exclusive, so {0, 0, w, 1} is exactly the top row. Clipping comes
// first, so a rectangle may reach past the surface without a pixel being set outside it.
void FillRect(Surface& s, const Rect& r, ColorRef c) {
  const Rect clipped = r.Intersected(s.Bounds());
  for (int y = clipped.top; y < clipped.bottom; ++y)
    for (int x = clipped.left; x < clipped.right; ++x) s.SetPixelAt(x, y, c);
}

// Pen and fill share one colour, so the disc has no visible rim.
void FillDisc(Surface& s, const Rect& r, ColorRef c) {
  DrawContext dc(&s);
  dc.SelectPen({PenStyle::Solid, 1, c});
  dc.SelectFill(Fill::SolidColor(c));
  dc.Ellipse(r);
}

// A box of `w` by `h` centred in `cell`.
Rect Centred(const Rect& cell, int w, int h) {
  // Halving drops the odd pixel, so an uneven gap is wider at the right and bottom: a 28-wide item
  // in a 31-wide cell gets 1 pixel on the left and 2 on the right.
  const int x = cell.left + (cell.Width() - w) / 2;
  const int y = cell.top + (cell.Height() - h) / 2;
  return Rect::FromSize(x, y, w, h);
}

// Digits and the x of the zoom labels, 3 x 5 each.
std::vector<std::string> Glyph(char c, char ink) {
  // Rows run from top to bottom, '#' marking ink and '.' the gaps. Only 1, 2 and 4 have digit
  // shapes; whatever else is asked for comes out as the x.
  std::vector<std::string> rows;
  switch (c) {
    case '1':
      rows = {".#.", "##.", ".#.", ".#.", "###"};
      break;
    case '2':
      rows = {"##.", "..#", ".#.", "#..", "###"};
      break;
    case '4':
      rows = {"#.#", "#.#", "###", "..#", "..#"};
      break;
    default:
      rows = {"...", "#.#", ".#.", "#.#", "..."};
      break;
  }
  // PaintRows learns the colour from the characters themselves, so recolouring a glyph means
  // replacing its '#'.
  for (std::string& row : rows)
    for (char& ch : row)
      if (ch == '#') ch = ink;
  return rows;
}

void DrawZoomItem(Surface& s, const OptionCell& cell, ColorRef ink, char inkChar) {
  const int y = cell.rect.top + (cell.rect.Height() - 5) / 2;
  // Adding to '0' makes a single digit, so the value must be one that Glyph has a shape for.
  PaintRows(s, {5, y}, Glyph(static_cast<char>('0' + cell.value), inkChar));
  PaintRows(s, {9, y}, Glyph('x', inkChar));
  // The square is centred in the strip from x = 16 to 40, clear of the label: side 12 starts at 16
  // + (24 - 12) / 2 = 22 and ends before 34.
  const int side = cell.value == 1 ? 3 : cell.value == 2 ? 6 : 12;
  FillRect(s, Centred({16, cell.rect.top, 40, cell.rect.bottom}, side, side), ink);
}

void DrawFillItem(Surface& s, const OptionCell& cell, ColorRef ink) {
  const Rect box = Centred(cell.rect, 24, 11);
  // The solid choice is a plain dark box with no frame, and it keeps its grey even when chosen;
  // the other two are framed in the ink.
  if (cell.value == kFillSolid) {
    FillRect(s, box, kArtDarkGrey);
    return;
  }
  FillRect(s, box, ink);
  // One pixel in on each side leaves a frame one pixel thick around a 22 x 9 inside.
  const Rect inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  if (cell.value == kFillOutlineWhite) {
    FillRect(s, inside, kArtDarkGrey);
  } else {
    // The inside is painted back to what lies behind it. White ink occurs only in the chosen cell,
    // so it also tells that the background is the blue band.
    FillRect(s, inside, ink == kWhite ? kArtBlue : kLightGrey);
  }
}

void DrawEraserItem(Surface& s, const OptionCell& cell, ColorRef ink) {
  const int side = cell.value == 1 ? 4 : cell.value == 2 ? 8 : 14;
  FillRect(s, Centred(cell.rect, side, side), ink);
}

// A scatter of dots within a circle, wider for a wider spray.
void DrawAirbrushItem(Surface& s, const OptionCell& cell, ColorRef ink) {
  // The diameters are odd, so each scatter has a middle pixel.
  const int d = cell.value <= kAirbrushSizes[0] ? 7 : cell.value <= kAirbrushSizes[1] ? 11 : 17;
  const Rect box = Centred(cell.rect, d, d);
  for (int y = 0; y < d; ++y) {
    for (int x = 0; x < d; ++x) {
      // Offsets from the centre are doubled to stay whole numbers: with d = 7, x = 0, 3 and 6 give
      // -6, 0 and 6.
      const int dx = 2 * x + 1 - d;
      const int dy = 2 * y + 1 - d;
      // In doubled units the radius is d, hence the comparison with d * d. The remainder test
      // holds where x and y are equal modulo 4, which leaves one pixel in four along slanting
      // lines, the same on every run.
      if (dx * dx + dy * dy < d * d && (x * 3 + y * 5) % 4 == 0) {
        s.SetPixelAt(box.left + x, box.top + y, ink);
      }
    }
  }
}

void DrawLineItem(Surface& s, const OptionCell& cell, ColorRef ink) {
  const int thickness = LineWidthFactor(cell.value);
  FillRect(s, Centred(cell.rect, 28, thickness), ink);
}

void DrawBrushItem(Surface& s, const OptionCell& cell, ColorRef ink, char inkChar) {
  const Rect& c = cell.rect;
  switch (cell.value) {
    case 0:
      PaintRows(s, {c.left + (c.Width() - 3) / 2, c.top + (c.Height() - 3) / 2},
                {std::string(".") + inkChar + ".", std::string(3, inkChar),
                 std::string(".") + inkChar + "."});
      break;
    case 1:
      FillRect(s, Centred(c, 2, 2), ink);
      break;
    case 2:
      FillDisc(s, Centred(c, 4, 4), ink);
      break;
    case 3:
      FillRect(s, Centred(c, 4, 4), ink);
      break;
    case 4:
      FillDisc(s, Centred(c, 6, 6), ink);
      break;
    case 5:
      FillDisc(s, Centred(c, 8, 8), ink);
      break;
    case 6: {
      const Rect box = Centred(c, 9, 9);
      for (int dy = 0; dy < 9; ++dy) {
        // The diamond's half width climbs to 4 in the middle row and falls again, so its rows are
        // 1, 3, 5, 7, 9, 7, 5, 3 and 1 pixels wide.
        const int half = dy <= 4 ? dy : 8 - dy;
        FillRect(s, {box.left + 4 - half, box.top + dy, box.left + 5 + half, box.top + dy + 1},
                 ink);
      }
      break;
    }
    case 7:
      FillDisc(s, Centred(c, 10, 10), ink);
      break;
    default:
      FillRect(s, Centred(c, 5, 11), ink);
      break;
  }
}

// The white edges are drawn after the dark ones and so own the two corners they share, top right
// and bottom left.
std::unique_ptr<Surface> Panel() {
  auto s = Surface::Create(kOptionsPictureSize.cx, kOptionsPictureSize.cy);
  const int w = s->Width();
  const int h = s->Height();
  FillRect(*s, s->Bounds(), kLightGrey);
  FillRect(*s, {0, 0, w, 1}, kArtDarkGrey);
  FillRect(*s, {0, 0, 1, h}, kArtDarkGrey);
  FillRect(*s, {0, h - 1, w, h}, kWhite);
  FillRect(*s, {w - 1, 0, w, h}, kWhite);
  return s;
}

// The picture of `tool` with cell `chosen` highlighted.
std::unique_ptr<Surface> Picture(int tool, const OptionCell& chosen) {
  auto s = Panel();
  // The band goes down before the items, or it would cover the chosen one.
  FillRect(*s, chosen.rect, kArtBlue);
  for (const OptionCell& cell : OptionCellsFor(tool)) {
    // Cells are matched by address, so `chosen` must be an element of the tool's own table. A copy
    // with equal values would match nothing and leave its item black on the blue.
    const bool on = &cell == &chosen;
    const ColorRef ink = on ? kWhite : kBlack;
    const char inkChar = on ? 'w' : '#';
    switch (tool) {
      case ID_TOOL_ZOOM:
        DrawZoomItem(*s, cell, ink, inkChar);
        break;
      case ID_TOOL_RECT:
        DrawFillItem(*s, cell, ink);
        break;
      case ID_TOOL_ERASER:
        DrawEraserItem(*s, cell, ink);
        break;
      case ID_TOOL_LINE:
        DrawLineItem(*s, cell, ink);
        break;
      case ID_TOOL_AIRBRUSH:
        DrawAirbrushItem(*s, cell, ink);
        break;
      default:
        DrawBrushItem(*s, cell, ink, inkChar);
        break;
    }
  }
  return s;
}

bool Emit(ArtworkOutput& out, int id, const Surface& s) {
  const auto bytes = Bmp16(s);
  // An empty result means the picture could not be coded in the 16 colours; no file is written for
  // it.
  if (bytes.empty()) {
    std::fprintf(stderr, "picture %d uses a colour outside the 16\n", id);
    return false;
  }
  out.Write(std::to_string(id) + ".bmp", bytes);
  return true;
}

}  // namespace
}  // namespace brivo::artwork

int main(int argc, char** argv) {
  using namespace brivo;
  using namespace brivo::artwork;
  ArtworkOutput out(argc, argv);
  bool ok = Emit(out, IDB_OPT_NONE, *Panel());
  // The three closed shapes share one table and one set of pictures.
  for (int tool : {ID_TOOL_ZOOM, ID_TOOL_RECT, ID_TOOL_ERASER, ID_TOOL_BRUSH, ID_TOOL_LINE,
                   ID_TOOL_AIRBRUSH}) {
    // Emit stands before `&& ok`, so after one failure the remaining pictures are still made and
    // each bad one is reported.
    for (const OptionCell& cell : OptionCellsFor(tool))
      ok = Emit(out, cell.picture, *Picture(tool, cell)) && ok;
  }
  return ok ? out.Finish() : 1;
}
