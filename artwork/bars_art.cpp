// Makes the button strips: the tool bar's 16 x 15 tool images side by side
// in tool-bar order (bitmap 106) and the command bar's four 16 x 16 images
// (bitmap 128: cut, copy, paste, about). Light grey is the button face: the
// bars show it as transparent.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "artwork/ArtCanvas.h"
#include "artwork/ArtworkOutput.h"
#include "settings/ToolRegistry.h"

namespace brivo::artwork {
namespace {

using Rows = std::vector<std::string>;

// Each tool's image; the strip puts them in the registry's order.
struct ToolArt {
  // Matched against the id of a tool descriptor in ToolImages; it says nothing about the place in
  // the strip.
  int tool;
  Rows rows;
};
// The order of entries here is free, since ToolImages looks them up by id, but a tool in the
// registry without an entry stops the whole tool strip. Rows run from top to bottom, 15 to an
// image, one character to a pixel. In the pencil, for instance, the third row has ten dots, then
// '#', 'w', 'w', '#' and two dots: black at columns 10 and 13, white at 11 and 12, and the grey
// ground elsewhere.
const ToolArt kToolArt[] = {
    {ID_TOOL_SELECT,
     {"................", "................", "##.##.##.##.##..", "#.............#.",
      "..............#.", "#...............", "#.............#.", "..............#.",
      "#...............", "#.............#.", "..............#.", "#...............",
      "##.##.##.##.##..", "................", "................"}},
    {ID_TOOL_ERASER,
     {"................", "................", "........######..", ".......#wwwww#..",
      "......#wwwww##..", ".....#wwwww#.#..", "....#wwwww#..#..", "...#######...#..",
      "...#ppppp#..#...", "...#ppppp#.#....", "...#ppppp##.....", "...#######......",
      "................", "................", "................"}},
    {ID_TOOL_PICKER,
     {"................", "...........##...", "..........####..", ".........#####..",
      "........######..", "..........##....", ".........#w#....", "........#w#.....",
      ".......#w#......", "......#w#.......", ".....#w#........", "....#w#.........",
      "...##...........", "...#............", "................"}},
    {ID_TOOL_ZOOM,
     {"................", "....####........", "...#wwww#.......", "..#wwcwww#......",
      "..#wcwwww#......", "..#wwwwww#......", "..#wwwwww#......", "...#wwww#.......",
      "....#####.......", "........###.....", ".........###....", "..........###...",
      "...........###..", "............#...", "................"}},
    {ID_TOOL_PENCIL,
     {"................", "...........##...", "..........#ww#..", ".........#yy#...",
      "........#yy#....", ".......#yy#.....", "......#yy#......", ".....#yy#.......",
      "....#yy#........", "...#yy#.........", "...#y#..........", "...##...........",
      "...#............", "................", "................"}},
    {ID_TOOL_BRUSH,
     {"................", "............##..", "...........#oo#.", "..........#oo#..",
      ".........#oo#...", "........#oo#....", ".......#oo#.....", "......#gg#......",
      ".....#gg#.......", "....###.........", "...####.........", "..####..........",
      "..###...........", ".##.............", "................"}},
    {ID_TOOL_LINE,
     {"................", "................", ".............##.", "............##..",
      "...........##...", "..........##....", ".........##.....", "........##......",
      ".......##.......", "......##........", ".....##.........", "....##..........",
      "...##...........", "................", "................"}},
    {ID_TOOL_RECT,
     {"................", "................", "................", "..############..",
      "..#..........#..", "..#..........#..", "..#..........#..", "..#..........#..",
      "..#..........#..", "..#..........#..", "..#..........#..", "..############..",
      "................", "................", "................"}},
    {ID_TOOL_ROUNDRECT,
     {"................", "................", "................", "....########....",
      "...#........#...", "..#..........#..", "..#..........#..", "..#..........#..",
      "..#..........#..", "..#..........#..", "...#........#...", "....########....",
      "................", "................", "................"}},
    {ID_TOOL_ELLIPSE,
     {"................", "................", "......####......", "....##....##....",
      "...#........#...", "..#..........#..", "..#..........#..", "..#..........#..",
      "..#..........#..", "...#........#...", "....##....##....", "......####......",
      "................", "................", "................"}},
    {ID_TOOL_FILL,
     {"................", "....#####.......", "...#.....#......", "..#..###..#.....",
      "..#.#www#.#.....", "...#wwwww#......", "..#wwwwwww#.....", ".#wwwwwwwww#cc..",
      "#wwwwwwwww#cccc.", ".#wwwwwww#.cccc.", "..#wwwww#...ccc.", "...#www#.....c..",
      "....###......c..", "................", "................"}},
    {ID_TOOL_AIRBRUSH,
     {"................", "...........#.#..", "......###.#.#.#.", "......#w#..#.#..",
      "......###.#.#.#.", ".....#####......", "....#sssss#.....", "....#sgggs#.....",
      "....#sgggs#.....", "....#sgggs#.....", "....#sgggs#.....", "....#sgggs#.....",
      "....#sssss#.....", ".....#####......", "................"}},
};

// Cut, copy, paste, about.
const Rows kCommands[4] = {
    {"................", "....#.....#.....", "....#.....#.....", "....#.....#.....",
     "....##...##.....", ".....#...#......", ".....##.##......", "......#.#.......",
     ".......#........", "......#.#.......", "....###.###.....", "...#..#.#..#....",
     "...#..#.#..#....", "...#..#.#..#....", "....##...##.....", "................"},
    {"................", "#######.........", "#wwwww##........", "#w###w#w#.......",
     "#wwwww#######...", "#w####wwwww##...", "#wwwww#w###w#w#.", "#w####wwwww####.",
     "#wwwww#w#####w#.", "#######wwwwwww#.", "......#w#####w#.", "......#wwwwwww#.",
     "......#w#####w#.", "......#wwwwwww#.", "......#########.", "................"},
    {"................", "......####......", "..####w##w####..", ".#ooo#wwww#ooo#.",
     ".#oo########oo#.", ".#oo#wwwwww#oo#.", ".#oo#w####w#oo#.", ".#oo#wwwwww#oo#.",
     ".#oo#w####w#oo#.", ".#oo#wwwwww#oo#.", ".#oo#w###ww#oo#.", ".#oo#wwwwww#oo#.",
     ".#oo########oo#.", ".#oooooooooooo#.", "..############..", "................"},
    {"................", ".....######.....", "....##nnnn##....", "...##nn..nn##...",
     "...##n....nn#...", "..........nn#...", ".........nn##...", "........nn##....",
     ".......nn##.....", ".......nn#......", ".......nn#......", "................",
     ".......nn#......", ".......nn#......", "................", "................"},
};

// Lays the images side by side in the order given and hands the result to `out` as one BMP. An
// image must have exactly h rows of w characters, or the strip is given up before Write is called
// and no file is touched. The true result means only that the strip was drawn and packed: a failed
// write or a difference found by --check is kept in `out` and shows up in Finish.
bool Strip(ArtworkOutput& out, int id, const std::vector<Rows>& images, int w, int h) {
  const int count = static_cast<int>(images.size());
  auto s = Surface::Create(w * count, h);
  // The ground goes down first because PaintRows leaves the pixels under '.' as they are.
  // kLightGrey has to be exactly one of the sixteen palette colours, since PackBmp returns nothing
  // for a surface with any other.
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) s->SetPixelAt(x, y, kLightGrey);
  for (int i = 0; i < count; ++i) {
    // Image i starts at column i * w: with w at 16, the third image (i = 2) covers columns 32 to
    // 47. The row count is tested before painting, so an image of the wrong height is never drawn;
    // an unknown character is found while painting.
    if (static_cast<int>(images[i].size()) != h || !PaintRows(*s, {i * w, 0}, images[i])) {
      std::fprintf(stderr, "image %d of strip %d is malformed\n", i, id);
      return false;
    }
    for (const std::string& row : images[i]) {
      // PaintRows accepts rows of any length, so the width is checked here. A longer row would
      // have spilled into the next image's columns, and a shorter one would have left bare ground
      // at its right. The surface may already be spoilt by then, which does no harm because it is
      // dropped on return.
      if (static_cast<int>(row.size()) != w) {
        std::fprintf(stderr, "image %d of strip %d has a row of %zu pixels\n", i, id, row.size());
        return false;
      }
    }
  }
  const auto bytes = Bmp16(*s);
  // Empty bytes mean that a pixel had no palette entry or that the store could not be made;
  // writing them would replace the artwork with an empty file.
  if (bytes.empty()) return false;
  out.Write(std::to_string(id) + ".bmp", bytes);
  return true;
}

// The tool images in tool-bar order; empty when a tool has none.
std::vector<Rows> ToolImages() {
  // The registry drives the loop, so its order becomes the order of the images and a change there
  // moves them in the strip without an edit to kToolArt. An entry whose id the registry does not
  // list is left out.
  std::vector<Rows> images;
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    const auto art = std::find_if(std::begin(kToolArt), std::end(kToolArt),
                                  [&](const ToolArt& a) { return a.tool == tool.id; });
    if (art == std::end(kToolArt)) {
      std::fprintf(stderr, "no image for the tool %s\n", tool.name);
      // The images gathered so far are dropped too: a strip with a gap closed up would show each
      // later tool under its neighbour's picture.
      return {};
    }
    images.push_back(art->rows);
  }
  return images;
}

}  // namespace
}  // namespace brivo::artwork

int main(int argc, char** argv) {
  using namespace brivo::artwork;
  // A usage error does not end the program here. The strips are still drawn, Write ignores them
  // for want of a directory, and Finish returns 1.
  ArtworkOutput out(argc, argv);
  const std::vector<Rows> tools = ToolImages();
  // The emptiness test comes first so that Strip is never asked for a strip of no images.
  bool ok = !tools.empty() && Strip(out, brivo::IDB_TOOLBAR, tools, brivo::kToolImageWidth, 15);
  // Strip stands before `&& ok` so that the command images are made and checked even when the tool
  // strip failed; the other way round, the short circuit would skip them.
  ok = Strip(out, 128, {std::begin(kCommands), std::end(kCommands)}, 16, 16) && ok;
  // A malformed image gives 1 whatever happened to the files; otherwise the exit code is what
  // Write recorded over both strips.
  return ok ? out.Finish() : 1;
}
