/*
 * Sprays on a small white picture and checks where the dots fall, when they appear and how they
 * reach the picture. A press sprays at once and starts the gesture clock, whose beats add dots to
 * the WorkSurface; the release commits them to the picture as one edit. Tests either call the tick
 * by hand for an exact number of beats or let the real timer run.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "AppFixture.h"
#include "canvas/tools/AirbrushTool.h"
#include "settings/ToolId.h"

namespace brivo {
namespace {

using testing::BrivoFixture;

constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr int kW = 60, kH = 50;

class Airbrush : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo();
    FillPicture(kWhite, kW, kH);
    frame->SelectTool(ID_TOOL_AIRBRUSH);
    Settings().m_crColor = kRed;
    // A fixed seed makes the scatter repeatable, so the thresholds below meet the same dots on
    // each run.
    view->SeedRandom(20);
  }

  // The window point over picture pixel p.
  QPoint Over(Point p) {
    const int z = static_cast<int>(Settings().m_nZoom);
    // Aims at the middle of the zoomed pixel: at zoom 4, picture x 30 gives 30 * 4 + 2 = 122.
    return {p.x * z + z / 2, p.y * z + z / 2};
  }

  // Picture pixels the spray has reached so far, read on the WorkSurface
  // while the button is held; every one must be red.
  std::vector<Point> Sprayed() const {
    const int z = view->Zoom();
    std::vector<Point> dots;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // A picture pixel fills a z by z block here, so its top left corner is enough: at zoom 4,
        // pixel (30, 25) is read at (120, 100).
        const ColorRef c = view->WorkSurface()->PixelAt(x * z, y * z);
        if (c == kWhite) continue;
        EXPECT_EQ(c, kRed) << x << "," << y;
        dots.push_back({x, y});
      }
    }
    return dots;
  }
};

TEST_F(Airbrush, DotsFallInsideTheCircleAndThickenWithEveryBeatWhileStill) {
  const Point centre{30, 25};
  for (unsigned zoom : {1u, 2u, 4u}) {
    for (int diameter : kAirbrushSizes) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", diameter " << diameter);
      FillPicture(kWhite, kW, kH);
      SetZoom(zoom);
      Settings().m_nAirbrushSize = diameter;
      const QPoint at = Over(centre);
      Press(at.x(), at.y());
      EXPECT_TRUE(view->GestureClockRunning());
      EXPECT_EQ(view->GestureClockInterval(), AirbrushTool::kBeatMs);
      std::size_t last = Sprayed().size();
      EXPECT_GT(last, 0u) << "the press sprays at once";
      int grew = 0;
      for (int beat = 0; beat < 12; ++beat) {
        view->OnGestureTick();
        const std::size_t now = Sprayed().size();
        EXPECT_GE(now, last);
        // Adds 1 when the beat reached new pixels. Dots may all land on red ones, so two of the
        // twelve beats may add nothing.
        grew += now > last;
        last = now;
      }
      EXPECT_GE(grew, 10) << "nearly every beat adds dots";
      for (Point p : Sprayed()) {
        const int dx = p.x - centre.x;
        const int dy = p.y - centre.y;
        // Distance below the radius, without halving an odd diameter. For a diameter of 9, an
        // offset of (4, 2) gives 80 < 81 and passes; (4, 3) gives 100 and fails.
        EXPECT_LT(4 * (dx * dx + dy * dy), diameter * diameter) << p.x << "," << p.y;
      }
      EXPECT_EQ(view->ImageSurface()->PixelAt(centre.x, centre.y), kWhite)
          << "nothing reaches the picture before the release";
      Release(at.x(), at.y());
      EXPECT_FALSE(view->GestureClockRunning());
      EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
      // The committed ink must have the same bounds as the dots on the WorkSurface, so the release
      // neither loses nor adds any at the edges.
      EXPECT_EQ(PictureInk(kWhite), [&] {
        Rect r;
        for (Point p : Sprayed()) r = r.United({p.x, p.y, p.x + 1, p.y + 1});
        return r;
      }());
    }
  }
}

TEST_F(Airbrush, TheClockRunsInRealTimeAndTheSprayIsOneEdit) {
  frame->SetModified(false);
  const QPoint at = Over({30, 25});
  Press(at.x(), at.y());
  const std::size_t first = Sprayed().size();
  // The macro runs the event loop while it waits, which lets the real timer beat with the pointer
  // still.
  QTRY_VERIFY_WITH_TIMEOUT(Sprayed().size() > first + 2 * kAirbrushSizes[0], 3000);
  // A move carries the spray along; the clock keeps going.
  const QPoint to = Over({10, 10});
  Move(to.x(), to.y());
  QTRY_VERIFY_WITH_TIMEOUT(!testing::Ink(*view->WorkSurface(), {0, 0, 20, 20}, kWhite).IsEmpty(),
                           3000);
  Release(to.x(), to.y());
  EXPECT_TRUE(frame->IsModified());
  EXPECT_FALSE(PictureInk(kWhite).IsEmpty());
  // A beat after the release sprays nothing.
  const Rect ink = PictureInk(kWhite);
  // One beat forced by hand, then time for three real ones, covers both a late tick and a clock
  // left running.
  view->OnGestureTick();
  QTest::qWait(3 * AirbrushTool::kBeatMs);
  EXPECT_EQ(WorkInk(kWhite), ink);
  view->OnEditUndo();
  EXPECT_TRUE(PictureInk(kWhite).IsEmpty());
  EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
}

TEST_F(Airbrush, TheSameSeedSpraysTheSameDots) {
  std::vector<std::vector<Point>> runs;
  for (int run = 0; run < 2; ++run) {
    FillPicture(kWhite, kW, kH);
    // Reseeding before each press is what makes the runs equal; otherwise the second would
    // continue the first one's random sequence.
    view->SeedRandom(7);
    const QPoint at = Over({30, 25});
    Press(at.x(), at.y());
    for (int beat = 0; beat < 5; ++beat) view->OnGestureTick();
    runs.push_back(Sprayed());
    Release(at.x(), at.y());
  }
  EXPECT_EQ(runs[0], runs[1]);
  // Two empty runs would also compare equal.
  EXPECT_FALSE(runs[0].empty());
}

}  // namespace
}  // namespace brivo
