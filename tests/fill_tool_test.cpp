/*
 * Tests the fill tool through the running application: a picture holding a black rectangle on
 * white is imported, a click is sent to the window, and the resulting pixels are compared one by
 * one with what the geometry predicts. The fixture class supplies the import and click helpers,
 * while the free functions classify a pixel as border, interior or neither. Each test imports
 * first, then selects the tool and sets the colour, and only then clicks, since the expected
 * result depends on all three.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/DibStore.h"
#include "settings/ToolId.h"

namespace brivo {
namespace {

using testing::BrivoFixture;

constexpr int kW = 30, kH = 20;
// A closed black outline; the click lands inside it.
constexpr Rect kOutline{5, 4, 16, 13};
constexpr Point kInside{10, 8};
constexpr ColorRef kRed = Rgb(255, 0, 0);

// Right and bottom are exclusive, so the last black column is 15 and the last black row is 12.
bool OnOutline(int x, int y) {
  const bool inX = x >= kOutline.left && x < kOutline.right;
  const bool inY = y >= kOutline.top && y < kOutline.bottom;
  return inX && inY &&
         (x == kOutline.left || x == kOutline.right - 1 || y == kOutline.top ||
          y == kOutline.bottom - 1);
}

bool Enclosed(int x, int y) {
  return x > kOutline.left && x < kOutline.right - 1 && y > kOutline.top && y < kOutline.bottom - 1;
}

// Takes a copy, so a snapshot from before the click stays unchanged while the picture is edited.
std::vector<std::uint8_t> Bytes(const DibStore& s) {
  return {s.Bits(), s.Bits() + s.BitsSize()};
}

class FillTool : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }

  // A white picture of `bits` bits per pixel holding the outline.
  void ImportOutline(int bits) {
    BitmapInfo info = NewPictureHeader(kW, kH, bits);
    // Black and white come first because a 1-bit picture takes just the first two entries; 2, 4
    // and 8 bits take all four, and deeper pictures take none.
    const ColorRef table[] = {kBlack, kWhite, kRed, Rgb(0, 0, 255)};
    const int entries = bits == 1 ? 2 : bits <= 8 ? 4 : 0;
    testing::SetColorTable(info, table, entries);
    UserText error;
    auto store = DibStore::Create(info, entries, &error);
    ASSERT_TRUE(store) << error.English();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) store->SetPixelAt(x, y, OnOutline(x, y) ? kBlack : kWhite);
    QString why;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(view->ImportImage(&store->Info(), store->Bits(), &why)) << why.toStdString();
  }

  // A click on picture pixel p, at the block's last work pixel.
  void ClickPixel(Point p) {
    const int z = static_cast<int>(Settings().m_nZoom);
    // At zoom 4, unscrolled, picture column 10 covers 40 to 43, and this gives 10 * 4 + 3 = 43. An
    // off-by-one in the mapping back to picture pixels would land in column 11.
    const int x = p.x * z + z - 1 - view->m_ptScroll.x;
    const int y = p.y * z + z - 1 - view->m_ptScroll.y;
    Press(x, y);
    Release(x, y);
  }
};

TEST_F(FillTool, FillsTheEnclosedAreaAtEveryDepthAndZoomAndUndoGivesBackItsBytes) {
  for (int bits : {1, 2, 4, 8, 16, 24, 32}) {
    for (unsigned zoom : {1u, 2u, 4u}) {
      SCOPED_TRACE(std::to_string(bits) + " bits at zoom " + std::to_string(zoom));
      ImportOutline(bits);
      SetZoom(zoom);
      frame->SelectTool(ID_TOOL_FILL);
      // On one bit the nearest entry to red is black, the outline's own.
      const ColorRef ink = bits == 1 ? kBlack : kRed;
      Settings().m_crColor = kRed;
      // Cleared after the import, so the later check can only be satisfied by the fill.
      frame->SetModified(false);
      const std::vector<std::uint8_t> before = Bytes(*view->ImageSurface());
      ClickPixel(kInside);
      const DibStore& pic = *view->ImageSurface();
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const ColorRef want = Enclosed(x, y) ? ink : OnOutline(x, y) ? kBlack : kWhite;
          ASSERT_EQ(pic.PixelAt(x, y), want) << x << "," << y;
        }
      }
      EXPECT_TRUE(frame->IsModified());
      EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
      EXPECT_EQ(WorkAgainstPicture(), std::nullopt);
      ASSERT_TRUE(view->CanUndo());
      view->OnEditUndo();
      EXPECT_EQ(Bytes(*view->ImageSurface()), before);
      EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
    }
  }
}

// Outside the outline the fill reaches the picture's edges and stops at the
// outline.
TEST_F(FillTool, TheAreaOutsideReachesTheEdgesAndStopsAtTheOutline) {
  ImportOutline(24);
  frame->SelectTool(ID_TOOL_FILL);
  Settings().m_crColor = kRed;
  // The white margin is connected all round the outline, so one click on the top row must reach
  // all four edges.
  ClickPixel({2, 0});
  const DibStore& pic = *view->ImageSurface();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const ColorRef want = OnOutline(x, y) ? kBlack : Enclosed(x, y) ? kWhite : kRed;
      ASSERT_EQ(pic.PixelAt(x, y), want) << x << "," << y;
    }
}

TEST_F(FillTool, AClickOnTheColourAlreadyThereMakesNoEdit) {
  ImportOutline(8);
  frame->SelectTool(ID_TOOL_FILL);
  Settings().m_crColor = kWhite;
  frame->SetModified(false);
  const std::vector<std::uint8_t> before = Bytes(*view->ImageSurface());
  ClickPixel(kInside);
  // Beyond the picture there is nothing to fill either.
  Settings().m_crColor = kRed;
  // These are window coordinates, not picture pixels: 35,25 lies outside the 30 by 20 picture at
  // zoom 1, but would fall inside it at zoom 2.
  Press(kW + 5, kH + 5);
  Release(kW + 5, kH + 5);
  EXPECT_EQ(Bytes(*view->ImageSurface()), before);
  EXPECT_FALSE(frame->IsModified());
  // Holds only if the import itself leaves no undo step.
  EXPECT_FALSE(view->CanUndo());
}

}  // namespace
}  // namespace brivo
