/*
 * Checks the table that divides each tool's 40 by 62 options picture into cells, and what a press
 * on a cell does to the drawing settings. OptionCellAt only looks a point up, while ChooseOption
 * also writes the choice, any size that follows from the zoom, and the picture to show. The last
 * test closes the circle: OptionsPictureFor must derive from the changed settings the same picture
 * that the cell names.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "settings/OptionCells.h"
#include "settings/ToolId.h"
#include "settings/ToolSelection.h"

namespace brivo {
namespace {

// Everything but the tool and the zoom keeps its default, and some tests lean on that, such as the
// brush shape 3 expected after presses that miss.
DrawingSettings WithTool(int tool, unsigned zoom = 1) {
  DrawingSettings s;
  s.m_nTool = tool;
  s.m_nZoom = zoom;
  return s;
}

// Each tool's cells tile x 0-39, y 0-61 exactly once, and nothing beyond.
TEST(OptionCells, EveryToolsCellsCoverThePictureOnceWithoutOverlap) {
  for (int tool : {ID_TOOL_ERASER, ID_TOOL_ZOOM, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT,
                   ID_TOOL_ELLIPSE, ID_TOOL_BRUSH, ID_TOOL_AIRBRUSH}) {
    ASSERT_FALSE(OptionCellsFor(tool).empty()) << tool;
    // Runs one pixel past the picture on all four sides, so a cell that sticks out is caught as
    // well.
    for (int y = -1; y <= 62; ++y) {
      for (int x = -1; x <= 40; ++x) {
        int hits = 0;
        for (const OptionCell& c : OptionCellsFor(tool)) hits += c.rect.Contains({x, y});
        const bool inside = x >= 0 && x < 40 && y >= 0 && y < 62;
        // Counting tells the faults apart: 0 inside is a gap, 2 an overlap, and 1 outside a cell
        // that reaches too far.
        ASSERT_EQ(hits, inside ? 1 : 0) << "tool " << tool << " at " << x << "," << y;
      }
    }
  }
  for (int tool : {ID_TOOL_SELECT, ID_TOOL_PICKER, ID_TOOL_PENCIL, ID_TOOL_FILL})
    EXPECT_TRUE(OptionCellsFor(tool).empty()) << tool;
}

// The edges: a left or top edge belongs to its cell, a right or bottom edge
// to the next.
TEST(OptionCells, BoundariesPickTheCellOnTheirRightAndBelow) {
  struct Case {
    int tool;
    Point p;
    int value;
    int picture;
  };
  // Points sit in pairs on both sides of a border. The brush's columns change at x 15 and 27 and
  // its rows at y 20 and 40, with value = 3 * row + column: (27, 39) is row 1, column 2, so 5.
  // Values need not rise downwards: the rectangle's cells give 0, 2, 1.
  const Case cases[] = {
      {ID_TOOL_BRUSH, {14, 19}, 0, 152},    {ID_TOOL_BRUSH, {15, 19}, 1, 153},
      {ID_TOOL_BRUSH, {26, 19}, 1, 153},    {ID_TOOL_BRUSH, {27, 19}, 2, 154},
      {ID_TOOL_BRUSH, {14, 20}, 3, 155},    {ID_TOOL_BRUSH, {15, 20}, 4, 156},
      {ID_TOOL_BRUSH, {27, 39}, 5, 157},    {ID_TOOL_BRUSH, {0, 40}, 6, 158},
      {ID_TOOL_BRUSH, {15, 40}, 7, 159},    {ID_TOOL_BRUSH, {39, 61}, 8, 160},
      {ID_TOOL_LINE, {20, 14}, 0, 164},     {ID_TOOL_LINE, {20, 15}, 1, 165},
      {ID_TOOL_LINE, {20, 29}, 1, 165},     {ID_TOOL_LINE, {20, 30}, 2, 166},
      {ID_TOOL_LINE, {20, 42}, 2, 166},     {ID_TOOL_LINE, {20, 43}, 3, 167},
      {ID_TOOL_ERASER, {0, 19}, 1, 149},    {ID_TOOL_ERASER, {39, 20}, 2, 150},
      {ID_TOOL_ERASER, {5, 40}, 3, 151},    {ID_TOOL_ZOOM, {5, 0}, 1, 143},
      {ID_TOOL_ZOOM, {5, 39}, 2, 144},      {ID_TOOL_ZOOM, {5, 61}, 4, 145},
      {ID_TOOL_RECT, {5, 5}, 0, 146},       {ID_TOOL_RECT, {5, 20}, 2, 147},
      {ID_TOOL_RECT, {5, 40}, 1, 148},      {ID_TOOL_AIRBRUSH, {39, 19}, 9, 168},
      {ID_TOOL_AIRBRUSH, {0, 20}, 16, 169}, {ID_TOOL_AIRBRUSH, {20, 61}, 24, 170},
  };
  for (const Case& c : cases) {
    const OptionCell* cell = OptionCellAt(c.tool, c.p);
    // Asserted, not expected, because the next lines read through the pointer.
    ASSERT_NE(cell, nullptr) << c.tool << " at " << c.p.x << "," << c.p.y;
    EXPECT_EQ(cell->value, c.value) << c.tool << " at " << c.p.x << "," << c.p.y;
    EXPECT_EQ(cell->picture, c.picture) << c.tool << " at " << c.p.x << "," << c.p.y;
  }
}

TEST(OptionCells, ChoicesWriteTheirFieldsWithSizesFromTheZoom) {
  struct Case {
    int tool;
    unsigned zoom;
    Point p;
    // Pointers to members let one loop check a different field of the settings in each row.
    int DrawingSettings::*field;
    int value;
    // Null for the tools whose choice has no second field to follow it; the loop then skips that
    // check.
    int DrawingSettings::*size;
    int sizeValue;
  };
  // Sizes are a base times the zoom. Line index 3 has base 7, so 14 at zoom 2, and index 2 has
  // base 5, so 20 at zoom 4. Brush shape 0 has base 3, giving 3 at zoom 1 and 12 at zoom 4, and
  // shape 8 has base 11, giving 22 at zoom 2.
  const Case cases[] = {
      {ID_TOOL_BRUSH,
       1,
       {14, 19},
       &DrawingSettings::m_nBrushShape,
       0,
       &DrawingSettings::m_nBrushSize,
       3},
      {ID_TOOL_BRUSH,
       1,
       {15, 20},
       &DrawingSettings::m_nBrushShape,
       4,
       &DrawingSettings::m_nBrushSize,
       7},
      {ID_TOOL_BRUSH,
       2,
       {39, 61},
       &DrawingSettings::m_nBrushShape,
       8,
       &DrawingSettings::m_nBrushSize,
       22},
      {ID_TOOL_BRUSH,
       4,
       {0, 0},
       &DrawingSettings::m_nBrushShape,
       0,
       &DrawingSettings::m_nBrushSize,
       12},
      {ID_TOOL_LINE,
       2,
       {0, 61},
       &DrawingSettings::m_nLineWidthIndex,
       3,
       &DrawingSettings::m_nLineWidth,
       14},
      {ID_TOOL_LINE,
       2,
       {0, 15},
       &DrawingSettings::m_nLineWidthIndex,
       1,
       &DrawingSettings::m_nLineWidth,
       6},
      {ID_TOOL_LINE,
       4,
       {0, 30},
       &DrawingSettings::m_nLineWidthIndex,
       2,
       &DrawingSettings::m_nLineWidth,
       20},
      {ID_TOOL_ERASER, 2, {0, 45}, &DrawingSettings::m_nEraserSize, 3, nullptr, 0},
      {ID_TOOL_AIRBRUSH, 4, {10, 25}, &DrawingSettings::m_nAirbrushSize, 16, nullptr, 0},
  };
  for (const Case& c : cases) {
    DrawingSettings s = WithTool(c.tool, c.zoom);
    const OptionCell* cell = ChooseOption(s, c.p);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(s.*c.field, c.value) << c.tool << " at " << c.p.x << "," << c.p.y;
    if (c.size) {
      EXPECT_EQ(s.*c.size, c.sizeValue) << c.tool << " at " << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(s.m_hOptionsBitmap, cell->picture);
    EXPECT_EQ(s.m_nZoom, c.zoom) << "only the magnifier changes the zoom";
  }
}

TEST(OptionCells, TheMagnifierSetsTheZoomOnly) {
  for (auto [y, zoom] : {std::pair{10, 1u}, {30, 2u}, {50, 4u}}) {
    DrawingSettings s = WithTool(ID_TOOL_ZOOM, 2);
    // 6 is the width of line index 1 at zoom 2. It has to survive a change to zoom 1 or 4, where 3
    // or 12 would fit, because ChooseOption does not rescale it.
    s.m_nLineWidth = 6;
    ASSERT_NE(ChooseOption(s, {20, y}), nullptr);
    EXPECT_EQ(s.m_nZoom, zoom);
    EXPECT_EQ(s.m_nLineWidth, 6) << "widths follow when the canvas applies the zoom";
  }
}

TEST(OptionCells, ToolsWithoutOptionsAndPointsOutsideChangeNothing) {
  for (int tool : {ID_TOOL_SELECT, ID_TOOL_PICKER, ID_TOOL_PENCIL, ID_TOOL_FILL}) {
    DrawingSettings s = WithTool(tool);
    s.m_hOptionsBitmap = IDB_OPT_NONE;
    s.m_nOutlineStyle = 5;
    // The whole settings are compared with this copy, so a write to any compared field shows. The
    // outline style is set to 5 beforehand because a stray reset to 0 could otherwise go
    // unnoticed.
    const DrawingSettings before = s;
    EXPECT_EQ(ChooseOption(s, {20, 30}), nullptr);
    EXPECT_TRUE(s == before) << tool;
  }
  DrawingSettings s = WithTool(ID_TOOL_BRUSH);
  s.m_hOptionsBitmap = 155;
  // y 62 and x 40 are the first coordinates past the picture, as its last pixel is (39, 61).
  EXPECT_EQ(ChooseOption(s, {20, 62}), nullptr);
  EXPECT_EQ(ChooseOption(s, {40, 10}), nullptr);
  EXPECT_EQ(s.m_nBrushShape, 3);
  EXPECT_EQ(s.m_hOptionsBitmap, 155);
}

// One outline style for the three shapes; the line always draws solid.
TEST(OptionCells, TheOutlineStyleIsSharedAndTheLineResetsIt) {
  DrawingSettings s = WithTool(ID_TOOL_RECT);
  ChooseOption(s, {5, 50});  // filled, no outline
  EXPECT_EQ(s.m_nRectFill, kFillSolid);
  EXPECT_EQ(s.m_nOutlineStyle, 5);

  s.m_nTool = ID_TOOL_ELLIPSE;
  ChooseOption(s, {5, 25});  // outline with a white interior
  EXPECT_EQ(s.m_nEllipseFill, kFillOutlineWhite);
  EXPECT_EQ(s.m_nOutlineStyle, 0);
  EXPECT_EQ(s.m_nRectFill, kFillSolid) << "the rectangle keeps its own fill";
  // No press has been made for the rounded rectangle yet, so this is its default: the fills are
  // kept per shape, and only the outline style is common to all three.
  EXPECT_EQ(s.m_nRoundRectFill, kFillOutline);

  s.m_nTool = ID_TOOL_ROUNDRECT;
  ChooseOption(s, {5, 45});
  EXPECT_EQ(s.m_nRoundRectFill, kFillSolid);
  EXPECT_EQ(s.m_nOutlineStyle, 5);
  EXPECT_EQ(s.m_nEllipseFill, kFillOutlineWhite);

  s.m_nTool = ID_TOOL_LINE;
  ChooseOption(s, {5, 5});
  EXPECT_EQ(s.m_nOutlineStyle, 0);
  // Even a press outside the line's cells.
  s.m_nOutlineStyle = 5;
  // A null result does not mean untouched settings: with the line tool the outline style is reset
  // before or regardless of the search for a cell.
  EXPECT_EQ(ChooseOption(s, {5, 62}), nullptr);
  EXPECT_EQ(s.m_nOutlineStyle, 0);
}

// The selection shows each cell's picture once more when its tool is made
// current: the two agree on every cell.
TEST(OptionCells, EachCellsPictureIsTheOneTheToolSelectionShowsForItsChoice) {
  for (int tool : {ID_TOOL_ERASER, ID_TOOL_ZOOM, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT,
                   ID_TOOL_ELLIPSE, ID_TOOL_BRUSH, ID_TOOL_AIRBRUSH}) {
    for (const OptionCell& cell : OptionCellsFor(tool)) {
      DrawingSettings s = WithTool(tool);
      // The top left corner is a sure hit, since left and top edges belong to their cell.
      ASSERT_NE(ChooseOption(s, {cell.rect.left, cell.rect.top}), nullptr);
      // Choosing a zoom leaves m_nLineWidth as it was, so the sizes here would still be those of
      // zoom 1. Both are set to 0 before the picture is looked up.
      if (tool == ID_TOOL_ZOOM) s.m_nLineWidth = s.m_nBrushSize = 0;
      EXPECT_EQ(OptionsPictureFor(s, tool), cell.picture) << tool << " value " << cell.value;
    }
  }
}

}  // namespace
}  // namespace brivo
