// What the view asks of the picture at each level from 100 % up: a zoom
// change renders the view plus at most one tile row and one tile column, a
// scroll the strip it brings into view, and the window shows the picture
// after scrolls to offsets off the tile grid and strokes across the edge.
#include <cstdlib>

#include "AppFixture.h"
#include "res/ResourceIds.h"
#include "settings/ZoomLevel.h"

namespace brivo::testing {
namespace {

constexpr int kTile = TiledSurface::kTileSize;
constexpr Size kClient{240, 200};

ColorRef Varied(int x, int y) {
  return Rgb((x * 37 + y * 11) & 0xff, (x * x + y * 3) & 0xff, (x ^ (y * 7)) & 0xff);
}

class RenderArea : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(kClient.cx, kClient.cy); }
  // The pixels the WorkSurface takes from the picture while `step` runs
  // and the window is shown after it. A zoom change to a new block size
  // makes a WorkSurface afresh.
  std::int64_t RenderedBy(const std::function<void()>& step) {
    Window();
    const TiledSurface* work = view->WorkSurface();
    const std::int64_t before = work->PixelsRendered();
    step();
    Window();
    const std::int64_t after = view->WorkSurface()->PixelsRendered();
    return view->WorkSurface() == work ? after - before : after;
  }
};

TEST_F(RenderArea, ZoomChangesAndScrollsRenderOnlyAboutWhatTheyShow) {
  // Scroll positions at the level below: the zoom change about the
  // window's centre lands off the tile grid from most of them.
  const Point kStarts[] = {{0, 0}, {3, 13}, {61, 7}, {40, 45}};
  // Steps across tile edges, one pixel and more, each way.
  const Point kSteps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {37, 0}, {0, 129}, {-130, 0}, {0, -61}};
  for (const ZoomLevel z : brivo::ZoomLevels()) {
    if (z.Reduced()) continue;
    ImportPicture(300, 260, Varied);
    for (const Point start : kStarts) {
      SCOPED_TRACE(::testing::Message()
                   << "zoom " << z.num << " from scroll " << start.x << ", " << start.y);
      SetZoomLevel(ZoomOut(z));
      view->OnScrollBy(start.x, start.y);
      const std::int64_t zoomed = RenderedBy([&] { view->ZoomTo(z); });
      SCOPED_TRACE(::testing::Message()
                   << "at " << view->m_ptScroll.x << ", " << view->m_ptScroll.y);
      const Size client = view->ClientSize();
      EXPECT_LE(zoomed, std::int64_t{client.cx + kTile} * (client.cy + kTile));
      EXPECT_FALSE(WindowAgainstPicture());
      for (const Point step : kSteps) {
        const Point from = view->m_ptScroll;
        const std::int64_t scrolled = RenderedBy([&] { view->OnScrollBy(step.x, step.y); });
        const Point moved = view->m_ptScroll - from;
        SCOPED_TRACE(::testing::Message() << "scrolled by " << moved.x << ", " << moved.y);
        // The strip brought into view, at most as long as the tiles it
        // ends in make it.
        EXPECT_LE(scrolled, std::int64_t{std::abs(moved.x)} * (client.cy + 2 * kTile) +
                                std::int64_t{std::abs(moved.y)} * (client.cx + 2 * kTile));
        ASSERT_FALSE(WindowAgainstPicture());
      }
    }
  }
}

TEST_F(RenderArea, StrokesAcrossTheWindowEdgeShowAsThePictureHoldsThem) {
  for (const ZoomLevel z : brivo::ZoomLevels()) {
    if (z.Reduced()) continue;
    SCOPED_TRACE(::testing::Message() << "zoom " << z.num);
    ImportPicture(300, 260, Varied);
    SetZoomLevel(z);
    view->OnScrollBy(127, 61);
    Window();
    for (const int tool : {ID_TOOL_PENCIL, ID_TOOL_BRUSH}) {
      frame->SelectTool(tool);
      Settings().m_crColor = tool == ID_TOOL_PENCIL ? Rgb(200, 0, 40) : Rgb(0, 90, 250);
      // From inside the window to beyond its right and bottom edges.
      const Point end{kClient.cx + 90, kClient.cy + 70};
      view->OnLButtonDown({kClient.cx - 30, 20});
      view->OnMouseMove(end);
      view->OnLButtonUp(end);
      EXPECT_FALSE(WindowAgainstPicture());
      const Point drawn = view->PictureAt(end);
      if (drawn.x < 300 && drawn.y < 260) {
        EXPECT_EQ(view->ImageSurface()->PixelAt(drawn.x, drawn.y), Settings().m_crColor);
      }
    }
    // What the strokes drew out of sight shows once scrolled to.
    view->OnScrollBy(91, 77);
    EXPECT_FALSE(WindowAgainstPicture());
    view->OnScrollBy(-300, -300);
    EXPECT_FALSE(WindowAgainstPicture());
  }
}

}  // namespace
}  // namespace brivo::testing
