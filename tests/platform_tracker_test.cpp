// The rectangle tracker: hit testing, the rubber-band and move gestures fed
// with pointer positions, Escape, and its border.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "TestPictures.h"
#include "platform/RectTracker.h"

namespace brivo::testing {
namespace {

TEST(RectTrackerTest, HitsExactlyTheInsideOfItsRectangle) {
  // Corners in either order; the right and bottom edges are outside.
  for (const Rect r : {Rect{10, 20, 30, 40}, Rect{30, 40, 10, 20}}) {
    // Rect{30, 40, 10, 20} is Rect{10, 20, 30, 40} with both corners swapped, so one table of hits
    // serves both. (29, 39) is the last point inside; x = 30 or y = 40 already misses.
    const RectTracker t(r, RectTracker::kDottedLine);
    const struct {
      Point p;
      int hit;
    } cases[] = {{{10, 20}, RectTracker::kHitBody},    {{29, 39}, RectTracker::kHitBody},
                 {{20, 30}, RectTracker::kHitBody},    {{30, 30}, RectTracker::kHitNothing},
                 {{20, 40}, RectTracker::kHitNothing}, {{9, 30}, RectTracker::kHitNothing},
                 {{20, 19}, RectTracker::kHitNothing}};
    for (const auto& c : cases) EXPECT_EQ(t.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(RectTracker().HitTest({0, 0}), RectTracker::kHitNothing) << "an empty tracker";
  // Each axis is sorted on its own: 30 and 10 swap to left 10 and right 30, 5 and 2 swap to top 2
  // and bottom 5.
  EXPECT_EQ(RectTracker::NormalizeRect({30, 5, 10, 2}), (Rect{10, 2, 30, 5}));
}

TEST(RectTrackerTest, ARubberBandSpansFromTheStartToThePointer) {
  RectTracker t({1, 2, 3, 4}, RectTracker::kDottedLine);
  // With no window given, the test plays the pointer itself through TrackTo and End. The flag
  // allows the band to invert, that is, to run left of or above its start.
  t.BeginRubberBand(nullptr, {50, 60}, true, nullptr);
  EXPECT_TRUE(t.IsTracking());
  EXPECT_TRUE(t.IsRubberBand());
  // Beginning a band throws the old {1, 2, 3, 4} away and leaves a point at the start.
  EXPECT_EQ(t.m_rect, (Rect{50, 60, 50, 60}));
  EXPECT_TRUE(t.TrackTo({80, 70}));
  EXPECT_EQ(t.Feedback(), (Rect{50, 60, 80, 70}));
  // TrackTo answers whether the feedback changed, which tells a caller when to redraw.
  EXPECT_FALSE(t.TrackTo({80, 70})) << "no change, no redraw";
  EXPECT_TRUE(t.TrackTo({20, 30}));
  EXPECT_EQ(t.Feedback(), (Rect{20, 30, 50, 60})) << "shown normalised";
  EXPECT_EQ(t.m_rect, (Rect{50, 60, 50, 60})) << "the rectangle changes at the end";
  EXPECT_TRUE(t.End({25, 30}));
  EXPECT_FALSE(t.IsTracking());
  // End keeps the start as the first corner and the release point as the second, so right 25 is
  // less than left 50. Code that needs ordered edges must normalise m_rect first.
  EXPECT_EQ(t.m_rect, (Rect{50, 60, 25, 30})) << "corners inverted";

  // Back at the start point: nothing was marked.
  t.BeginRubberBand(nullptr, {5, 5}, true, nullptr);
  t.TrackTo({40, 40});
  // Only the release point decides: the band was 35 pixels wide in between, yet ending on the
  // start leaves it empty and End answers false.
  EXPECT_FALSE(t.End({5, 5}));
  // Without inversion the corner stays right of and below the start.
  t.BeginRubberBand(nullptr, {50, 50}, false, nullptr);
  t.TrackTo({10, 70});
  // x = 10 lies left of the start and is held at 50, while y = 70 is kept. The band has no width,
  // but its height of 20 is enough for End to answer true.
  EXPECT_EQ(t.Feedback(), (Rect{50, 50, 50, 70}));
  EXPECT_TRUE(t.End({10, 70}));
}

TEST(RectTrackerTest, AMoveDisplacesTheRectangleByThePointersDisplacement) {
  RectTracker t({10, 20, 30, 40}, RectTracker::kDottedLine);
  t.BeginMove(nullptr, {15, 25}, true, nullptr);
  EXPECT_FALSE(t.IsRubberBand());
  EXPECT_TRUE(t.TrackTo({45, 20}));
  // The pointer went from (15, 25) to (45, 20), by 30 and -5, so {10, 20, 30, 40} becomes {40, 15,
  // 60, 35}. Until End only the feedback moves.
  EXPECT_EQ(t.Feedback(), (Rect{40, 15, 60, 35}));
  EXPECT_EQ(t.m_rect, (Rect{10, 20, 30, 40}));
  // The displacement is taken from the press and not from the last TrackTo: (16, 27) less (15, 25)
  // moves the rectangle by 1 and 2.
  EXPECT_TRUE(t.End({16, 27}));
  EXPECT_EQ(t.m_rect, (Rect{11, 22, 31, 42})) << "the release point counts";
  // Dragged away and back: no change.
  t.BeginMove(nullptr, {20, 30}, true, nullptr);
  t.TrackTo({200, 300});
  EXPECT_FALSE(t.End({20, 30}));
  EXPECT_EQ(t.m_rect, (Rect{11, 22, 31, 42}));
  EXPECT_FALSE(t.End({0, 0})) << "no gesture";
}

TEST(RectTrackerTest, CancelPutsTheRectangleBackAndAnswersFalse) {
  RectTracker t({10, 20, 30, 40}, RectTracker::kDottedLine);
  t.BeginMove(nullptr, {15, 25}, true, nullptr);
  t.TrackTo({100, 100});
  EXPECT_FALSE(t.Cancel());
  EXPECT_FALSE(t.IsTracking());
  EXPECT_EQ(t.m_rect, (Rect{10, 20, 30, 40}));
  // With no gesture running, the feedback falls back to m_rect.
  EXPECT_EQ(t.Feedback(), (Rect{10, 20, 30, 40}));
  EXPECT_FALSE(t.TrackTo({0, 0})) << "moves after the end do nothing";
}

TEST(RectTrackerTest, EscapeInTheTrackedWindowCancelsTheGesture) {
  QWidget window, other;
  window.show();
  other.show();
  RectTracker t({10, 20, 30, 40}, RectTracker::kDottedLine);
  int cancels = 0;
  // The callback counts cancellations that come from the keyboard; it refers to the local counter,
  // which is declared before the gesture begins.
  t.BeginMove(&window, {15, 25}, true, [&] { ++cancels; });
  t.TrackTo({50, 50});
  QTest::keyClick(&other, Qt::Key_Escape);
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_TRUE(t.IsTracking()) << "another window's Escape and other keys do nothing";
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(t.IsTracking());
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(t.m_rect, (Rect{10, 20, 30, 40}));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1) << "the watch ends with the gesture";

  // A band ended normally: Escape afterwards changes nothing.
  t.BeginRubberBand(&window, {5, 5}, true, [&] { ++cancels; });
  EXPECT_TRUE(t.End({9, 9}));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(t.m_rect, (Rect{5, 5, 9, 9}));
}

// The border: a dotted outline one pixel outside the rectangle, inverting
// what lies under it, exactly within the four strips.
TEST(RectTrackerTest, TheBorderInvertsDotsJustOutsideTheRectangle) {
  // The three channels differ from each other and from their complements, so paper and inverted
  // dots can't be mistaken for one another.
  constexpr ColorRef kPaper = Rgb(30, 200, 90);
  auto surface = Surface::Create(30, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x) surface->SetPixelAt(x, y, kPaper);
  DrawContext dc(surface.get());
  const RectTracker t({20, 15, 5, 4}, RectTracker::kDottedLine);
  t.Draw(dc);
  // {20, 15, 5, 4} normalises to {5, 4, 20, 15}, and one pixel more on each side gives {4, 3, 21,
  // 16}.
  const Rect outer{4, 3, 21, 16};
  const ColorRef inverted = FromPixel(~ToPixel(kPaper));
  Rect strips;
  for (const Rect& s : RectTracker::BorderStrips(t.m_rect)) strips = strips.United(s);
  EXPECT_EQ(strips, outer);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool edge = outer.Contains({x, y}) && !Rect{5, 4, 20, 15}.Contains({x, y});
      // The dots sit where x + y is even, counted from the surface's origin and not from the
      // rectangle's corner: (4, 4) is inverted, the corner (4, 3) is not.
      const ColorRef want = edge && (x + y) % 2 == 0 ? inverted : kPaper;
      ASSERT_EQ(surface->PixelAt(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(dc.CurrentMix(), Mix::Copy) << "the context is given back its mix";
  EXPECT_EQ(dc.CurrentPen(), Pen{}) << "and its pen";

  // A point has no border; a line-shaped rectangle has one.
  auto blank = Copy(*surface);
  RectTracker::DrawBorder(dc, {7, 7, 7, 7}, RectTracker::kDottedLine);
  // The copy already holds the first border, so a difference here could come only from the second
  // call.
  EXPECT_FALSE(FirstDifference(*surface, *blank, surface->Bounds()));
  for (const Rect& s : RectTracker::BorderStrips({7, 7, 7, 7})) EXPECT_TRUE(s.IsEmpty());
  RectTracker::DrawBorder(dc, {22, 2, 26, 2}, RectTracker::kDottedLine);
  // {22, 2, 26, 2} has no height; widened by one it covers rows 1 and 2. The outermost dots are
  // (21, 1) and (26, 2), hence {21, 1, 27, 3}. The searched area starts at column 21 and stops
  // above row 3, which keeps the first border out.
  EXPECT_EQ(Ink(*surface, {21, 0, 30, 3}, kPaper), (Rect{21, 1, 27, 3}));
}

}  // namespace
}  // namespace brivo::testing
