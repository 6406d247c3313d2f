#include <gtest/gtest.h>

#include <map>

#include "settings/CToolOptionsBar.h"
#include "settings/DrawingSettings.h"
#include "settings/ToolSelection.h"

namespace brivo {
namespace {

// Records what the selection asked of the tool bar.
class RecordingToolBar : public ToolSelectionUi {
 public:
  // Takes the count from CToolOptionsBar instead of a number of its own, so the two cannot drift
  // apart.
  int ButtonCount() const override { return CToolOptionsBar::SlotCount(); }
  // Keeps just the latest state of each id, so a button pressed and then released counts as
  // released.
  void SetButtonPressed(int id, bool pressed) override { pressed_[id] = pressed; }
  void ShowOptionsPicture(int bitmapId) override { shown.push_back(bitmapId); }
  int PressedCount() const {
    int n = 0;
    for (auto& [id, p] : pressed_) n += p;
    return n;
  }
  bool IsPressed(int id) const {
    // An id that was never set counts as not pressed; find, unlike operator[], adds no entry and
    // works in a const method.
    auto it = pressed_.find(id);
    return it != pressed_.end() && it->second;
  }
  // One entry for each call, in order, so repeated requests for the same picture stay visible.
  std::vector<int> shown;

 private:
  std::map<int, bool> pressed_;
};

// The two widths agree with the choices beside them: at zoom 1, line index 0 gives 1 and brush
// shape 3 gives 6, as DeriveZoomWidths would compute.
TEST(DrawingSettings, DefaultsMatchTheStartingRecord) {
  const DrawingSettings s;
  EXPECT_EQ(s.m_crColor, kBlack);
  EXPECT_EQ(s.m_nEraserSize, 1);
  EXPECT_EQ(s.m_nZoom, 1u);
  EXPECT_EQ(s.m_nLineWidth, 1);
  EXPECT_EQ(s.m_nLineWidthIndex, 0);
  EXPECT_EQ(s.m_nBrushShape, 3);
  EXPECT_EQ(s.m_nPencilWidth, 1);
  EXPECT_EQ(s.m_nBrushSize, 6);
  EXPECT_EQ(s.m_nOutlineStyle, 0);
  EXPECT_EQ(s.m_nRectFill, 0);
  EXPECT_EQ(s.m_nEllipseFill, 0);
  EXPECT_EQ(s.m_nRoundRectFill, 0);
}

TEST(DrawingSettings, ZoomWidthsFollowTheChoicesAndIgnoreOutOfRange) {
  struct Case {
    unsigned zoom;
    int lineIndex, brushShape;
    int lineWidth, brushSize;
  };
  // The line width is zoom * (2 * index + 1): zoom 4 with index 3 gives 4 * 7 = 28. The brush size
  // is a base size for the shape times the zoom: shape 8 has base 11, so zoom 4 gives 44.
  const Case cases[] = {{1, 0, 3, 1, 6},  {2, 1, 3, 6, 12},  {4, 3, 8, 28, 44},  {2, 3, 8, 14, 22},
                        {4, 0, 0, 4, 12}, {2, 4, 9, 99, 77}, {1, -1, -1, 99, 77}};
  for (const Case& c : cases) {
    DrawingSettings s;
    s.m_nZoom = c.zoom;
    s.m_nLineWidthIndex = c.lineIndex;
    s.m_nBrushShape = c.brushShape;
    // 99 and 77 are values no valid case here yields, so finding them afterwards proves that an
    // index out of range left the width untouched.
    s.m_nLineWidth = 99;
    s.m_nBrushSize = 77;
    DeriveZoomWidths(s);
    EXPECT_EQ(s.m_nLineWidth, c.lineWidth) << c.zoom << " " << c.lineIndex;
    EXPECT_EQ(s.m_nBrushSize, c.brushSize) << c.zoom << " " << c.brushShape;
  }
}

TEST(ToolSelection, EveryToolShowsItsPictureAndPressesOnlyItsButton) {
  struct Case {
    int tool;
    int picture;
    bool remembered;
  };
  // Default choices: eraser size 1, zoom 1, brush tip 3, line width 0, fills 0.
  const Case cases[] = {
      {ID_TOOL_SELECT, IDB_OPT_NONE, false},
      {ID_TOOL_ERASER, IDB_OPT_ERASER_1, false},
      {ID_TOOL_PICKER, IDB_OPT_NONE, false},
      {ID_TOOL_ZOOM, IDB_OPT_ZOOM_1X, false},
      {ID_TOOL_PENCIL, IDB_OPT_NONE, true},
      {ID_TOOL_BRUSH, 155, true},
      {ID_TOOL_LINE, IDB_OPT_LINE_0, true},
      {ID_TOOL_RECT, IDB_OPT_FILL_OUTLINE, true},
      {ID_TOOL_ROUNDRECT, IDB_OPT_FILL_OUTLINE, true},
      {ID_TOOL_ELLIPSE, IDB_OPT_FILL_OUTLINE, true},
      {ID_TOOL_FILL, IDB_OPT_NONE, true},
      {ID_TOOL_AIRBRUSH, IDB_OPT_AIRBRUSH_1, true},
  };
  for (const Case& c : cases) {
    DrawingSettings s;
    // Seeded with a known tool, so a row with remembered false can show that the choice left
    // m_nLastTool alone.
    s.m_nLastTool = ID_TOOL_BRUSH;
    RecordingToolBar bar;
    SelectTool(s, &bar, c.tool);
    EXPECT_EQ(s.m_nTool, c.tool);
    EXPECT_EQ(s.m_hOptionsBitmap, c.picture) << c.tool;
    ASSERT_EQ(bar.shown.size(), 1u);
    EXPECT_EQ(bar.shown[0], c.picture);
    EXPECT_EQ(bar.PressedCount(), 1);
    EXPECT_TRUE(bar.IsPressed(c.tool));
    EXPECT_EQ(s.m_nLastTool, c.remembered ? c.tool : ID_TOOL_BRUSH) << c.tool;
  }
}

TEST(ToolSelection, PicturesFollowEachToolsCurrentChoice) {
  DrawingSettings s;
  s.m_nEraserSize = 3;
  s.m_nZoom = 4;
  s.m_nBrushShape = 8;
  s.m_nLineWidthIndex = 2;
  s.m_nRectFill = kFillSolid;
  s.m_nRoundRectFill = kFillOutlineWhite;
  SelectTool(s, nullptr, ID_TOOL_ERASER);
  // Pictures step with the choice: brush shape 3 gave 155 in the table above, and shape 8 gives
  // 160 here.
  EXPECT_EQ(s.m_hOptionsBitmap, 151);
  SelectTool(s, nullptr, ID_TOOL_BRUSH);
  EXPECT_EQ(s.m_hOptionsBitmap, 160);
  SelectTool(s, nullptr, ID_TOOL_LINE);
  EXPECT_EQ(s.m_hOptionsBitmap, 166);
  SelectTool(s, nullptr, ID_TOOL_RECT);
  EXPECT_EQ(s.m_hOptionsBitmap, IDB_OPT_FILL_SOLID);
  SelectTool(s, nullptr, ID_TOOL_ROUNDRECT);
  EXPECT_EQ(s.m_hOptionsBitmap, IDB_OPT_FILL_BOTH);
  SelectTool(s, nullptr, ID_TOOL_ZOOM);
  EXPECT_EQ(s.m_hOptionsBitmap, IDB_OPT_ZOOM_4X);
  s.m_nAirbrushSize = 24;
  SelectTool(s, nullptr, ID_TOOL_AIRBRUSH);
  EXPECT_EQ(s.m_hOptionsBitmap, IDB_OPT_AIRBRUSH_3);
  // A size that is none of the three shows, and sprays, the smallest.
  s.m_nAirbrushSize = 10;
  SelectTool(s, nullptr, ID_TOOL_AIRBRUSH);
  EXPECT_EQ(s.m_hOptionsBitmap, IDB_OPT_AIRBRUSH_1);
  EXPECT_EQ(AirbrushDiameter(s.m_nAirbrushSize), 9);
}

TEST(ToolSelection, PencilTakesTheZoomInForceWhenChosen) {
  DrawingSettings s;
  s.m_nZoom = 4;
  SelectTool(s, nullptr, ID_TOOL_PENCIL);
  EXPECT_EQ(s.m_nPencilWidth, 4);
  s.m_nZoom = 1;  // a later picture load; the pencil is not chosen again
  SelectTool(s, nullptr, ID_TOOL_BRUSH);
  EXPECT_EQ(s.m_nPencilWidth, 4);
}

TEST(ToolSelection, MagnifierDividesTheWidthsByTheZoom) {
  DrawingSettings s;
  s.m_nZoom = 2;
  s.m_nLineWidthIndex = 1;
  DeriveZoomWidths(s);
  ASSERT_EQ(s.m_nLineWidth, 6);
  ASSERT_EQ(s.m_nBrushSize, 12);
  // Choosing the magnifier divides the stored widths in place: 6 / 2 = 3 and 12 / 2 = 6.
  SelectTool(s, nullptr, ID_TOOL_ZOOM);
  EXPECT_EQ(s.m_nLineWidth, 3);
  EXPECT_EQ(s.m_nBrushSize, 6);
  // Another tool keeps the halved widths until the zoom is applied again.
  SelectTool(s, nullptr, ID_TOOL_LINE);
  EXPECT_EQ(s.m_nLineWidth, 3);

  // At zoom 1 the division changes nothing.
  DrawingSettings one;
  SelectTool(one, nullptr, ID_TOOL_ZOOM);
  EXPECT_EQ(one.m_nLineWidth, 1);
  EXPECT_EQ(one.m_nBrushSize, 6);
}

TEST(ToolSelection, OutlineStyleFollowsTheChosenShapesFill) {
  DrawingSettings s;
  s.m_nRectFill = kFillSolid;
  SelectTool(s, nullptr, ID_TOOL_RECT);
  EXPECT_EQ(s.m_nOutlineStyle, 5);
  SelectTool(s, nullptr, ID_TOOL_ELLIPSE);
  // The rectangle's fill is still solid here, so 0 shows that the ellipse's own fill decides.
  EXPECT_EQ(s.m_nOutlineStyle, 0);
  s.m_nRoundRectFill = kFillOutlineWhite;
  SelectTool(s, nullptr, ID_TOOL_ROUNDRECT);
  EXPECT_EQ(s.m_nOutlineStyle, 0);
}

// Choosing the current tool again is not skipped: the bar is asked for the picture both times.
TEST(ToolSelection, SelectingTheSameToolAgainReplacesThePicture) {
  DrawingSettings s;
  RecordingToolBar bar;
  SelectTool(s, &bar, ID_TOOL_BRUSH);
  SelectTool(s, &bar, ID_TOOL_BRUSH);
  EXPECT_EQ(bar.shown.size(), 2u);
}

}  // namespace
}  // namespace brivo
