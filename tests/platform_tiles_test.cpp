/*
 * Checks TiledSurface, a raster whose tiles are made on demand from a source function, against a
 * plain Surface or a model in memory. Pixels mostly come from Word, a function of position and
 * generation, so a word tells both where it belongs and whether the source or a later write put it
 * there. The first tests follow which tiles are held and what the source is asked for; the next
 * run the same drawing or copy on tiled and plain surfaces and compare every word; the last use a
 * DibStore picture, enlarged, as the source and take pixels back into a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "TestPictures.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/DrawContext.h"
#include "platform/Surface.h"
#include "platform/TiledSurface.h"

namespace brivo {

// googletest finds this through the argument's own namespace, so it stands outside the unnamed
// one. Failures then show the four edges instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using brivo::testing::RowOf;
using Words = std::vector<std::uint32_t>;
using WordAt = std::function<std::uint32_t(int x, int y)>;

// Many coordinates and counts below are written for tiles of 128 pixels, such as 127 to 129 for a
// span across the first edge. Another tile size would need new cases.
constexpr int kTile = TiledSurface::kTileSize;

// A word no nearby pixel shares, alpha included, so that a pixel read from
// the wrong place, or a copy that leaves a pixel's alpha as it was, shows.
std::uint32_t Word(int x, int y, int generation = 0) {
  // Unsigned arithmetic wraps by definition, so the words are the same on every platform. Word(0,
  // 0) is 0, since every product and shift of zero stays zero; that one pixel cannot tell a source
  // of generation 0 from no source.
  std::uint32_t v = static_cast<std::uint32_t>(x) * 0x9e3779b1u;
  v ^= static_cast<std::uint32_t>(y) * 0x85ebca77u;
  v ^= static_cast<std::uint32_t>(generation) * 0xc2b2ae3du;
  v ^= v >> 15;
  v *= 0x2c1b3c6du;
  v ^= v >> 12;
  return v;
}

// Fills each area asked for with Word(x, y, generation()) and notes the area.
// Tiles may be made on several threads at once.
TiledSurface::Source WordSource(std::function<int()> generation,
                                std::vector<Rect>* calls = nullptr) {
  // std::function needs a callable that can be copied, and a mutex cannot be. Sharing it by
  // pointer also makes all copies of the source lock the same one.
  auto lock = std::make_shared<std::mutex>();
  return [generation = std::move(generation), calls, lock](const Rect& area, std::uint32_t* pixels,
                                                           int stride) {
    // `calls` is not owned: the vector has to outlive every use of the source. The lock covers
    // only the note of the area, so the filling itself runs in parallel.
    if (calls) {
      const std::lock_guard<std::mutex> hold(*lock);
      calls->push_back(area);
    }
    // Read once for each area and outside the lock, so a test may change the generation only while
    // no tile is being made.
    const int g = generation();
    // `pixels` points at the area's top left and the stride counts words. With area {128, 0, 256,
    // 128} and stride 128, pixel (130, 1) goes to index 1 * 128 + 2 = 130.
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        pixels[static_cast<std::ptrdiff_t>(y - area.top) * stride + (x - area.left)] =
            Word(x, y, g);
  };
}

// A source that gives the same words however often it is asked, for tests in which only writes
// change the content.
TiledSurface::Source FixedSource(int generation, std::vector<Rect>* calls = nullptr) {
  return WordSource([generation] { return generation; }, calls);
}

// Returns null after recording the failure, because an ASSERT cannot be used in a function that
// returns a value. Tests that need the surface check the pointer themselves.
std::unique_ptr<TiledSurface> Tiled(int width, int height, TiledSurface::Source source = {}) {
  auto s = TiledSurface::Create(width, height);
  if (!s) {
    ADD_FAILURE() << "no tiled surface of " << width << " x " << height;
    return s;
  }
  // An empty function tests false and leaves the surface without a source; its missing tiles then
  // read as zero.
  if (source) s->SetSource(std::move(source));
  return s;
}

// The reference for a tiled surface with FixedSource(generation): the same words, all written at
// once through the rows, alpha included.
std::unique_ptr<Surface> Plain(int width, int height, int generation) {
  auto s = Surface::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s->Row(y)[x] = Word(x, y, generation);
  return s;
}

// The tile at column tx, row ty of a surface of `size`, cut at its edges.
Rect TileAt(int tx, int ty, Size size) {
  // For a surface of 300 by 200, tile (2, 1) is {256, 128, 300, 200}: 44 wide and 72 high instead
  // of 128 each way.
  return {tx * kTile, ty * kTile, std::min((tx + 1) * kTile, size.cx),
          std::min((ty + 1) * kTile, size.cy)};
}

// Rounds up both ways, so a partial tile counts as one: 300 by 200 gives 427 / 128 = 3 columns and
// 327 / 128 = 2 rows, six tiles.
int TileCount(Size size) {
  return ((size.cx + kTile - 1) / kTile) * ((size.cy + kTile - 1) / kTile);
}

::testing::AssertionResult Differs(const char* what, int x, int y, std::uint32_t actual,
                                   std::uint32_t expected) {
  // The coordinates go out before std::hex and so stay decimal; the two words after it are printed
  // in hexadecimal.
  return ::testing::AssertionFailure() << what << " first differs at (" << x << ", " << y
                                       << "): " << std::hex << actual << " instead of " << expected;
}

// Every word of `area`, alpha included, is expected(x, y).
::testing::AssertionResult Holds(const Raster& r, const Rect& area, const WordAt& expected) {
  // Reading makes the missing tiles it meets, so a test that counts held tiles has to do so before
  // calling this, unless it means to count them all. `expected` gets surface coordinates, not
  // offsets into the area.
  for (int y = area.top; y < area.bottom; ++y) {
    const Words row = RowOf(r, y, {area.left, y, area.right, y + 1});
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t w = row[static_cast<std::size_t>(x - area.left)];
      if (w != expected(x, y)) return Differs("raster", x, y, w, expected(x, y));
    }
  }
  return ::testing::AssertionSuccess();
}

// Both hold the same words, alpha included, everywhere.
::testing::AssertionResult SameWords(const Raster& actual, const Raster& expected) {
  // The sizes come first, since the rows of both are then read with the bounds of `actual`.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  const Rect all = actual.Bounds();
  for (int y = 0; y < all.bottom; ++y) {
    const Words a = RowOf(actual, y, {0, y, all.right, y + 1});
    const Words e = RowOf(expected, y, {0, y, all.right, y + 1});
    // Whole rows are compared at once, and a row is searched for the first differing word only
    // when it fails.
    if (a == e) continue;
    for (std::size_t x = 0; x < a.size(); ++x)
      if (a[x] != e[x]) return Differs("raster", static_cast<int>(x), y, a[x], e[x]);
  }
  return ::testing::AssertionSuccess();
}

// Writes through ForEachWriteRun, which hands over the span as runs of adjoining words. A span of
// 20 from x = 120 crosses the edge at 128 and can come as 8 and then 12 words, so each word is
// worked out from the run's own start `at` and not from x.
void WriteSpan(Raster& r, int x, int y, int n, int generation) {
  ForEachWriteRun(r, x, y, n, [&](std::uint32_t* p, int at, int run) {
    for (int k = 0; k < run; ++k) p[k] = Word(at + k, y, generation);
  });
}

// Goes row by row through WriteSpan, so each tile the area meets becomes held, while the pixels
// around the area keep what the source gives.
void WriteArea(Raster& r, const Rect& area, int generation) {
  for (int y = area.top; y < area.bottom; ++y) WriteSpan(r, area.left, y, area.Width(), generation);
}

// --- Tiles made from the source, written, dropped and refreshed ---

class TiledSizeTest : public ::testing::TestWithParam<Size> {};

// Runs for each size in the list further down, from a single pixel to several tiles with cut
// edges.
TEST_P(TiledSizeTest, MissingTilesReadAsTheSourceOrZeroAndAreMadeOnce) {
  const Size size = GetParam();
  const int tiles = TileCount(size);
  auto bare = Tiled(size.cx, size.cy);
  ASSERT_NE(bare, nullptr);
  // Without a source every word is zero, alpha included, and reading the whole surface still
  // leaves every tile held.
  EXPECT_TRUE(Holds(*bare, bare->Bounds(), [](int, int) { return 0u; }));
  EXPECT_EQ(bare->TilesHeld(), tiles);

  std::vector<Rect> calls;
  auto s = Tiled(size.cx, size.cy, FixedSource(0, &calls));
  ASSERT_NE(s, nullptr);
  // Creating the surface and giving it a source makes nothing yet; a tile comes with its first
  // use.
  EXPECT_EQ(s->TilesHeld(), 0);
  EXPECT_TRUE(s->HeldBounds().IsEmpty());
  // A read of the last pixel makes the last tile, and only it.
  const int lx = size.cx - 1, ly = size.cy - 1;
  // PixelAt gives a colour and not a raw word, so the expected word goes through FromPixel first.
  EXPECT_EQ(s->PixelAt(lx, ly), FromPixel(Word(lx, ly)));
  EXPECT_EQ(s->TilesHeld(), 1);
  EXPECT_EQ(s->HeldBounds(), TileAt(lx / kTile, ly / kTile, size));
  const WordAt source = [](int x, int y) { return Word(x, y); };
  EXPECT_TRUE(Holds(*s, s->Bounds(), source));
  // The second reading has to find every tile held. Were any made again, the counts of calls and
  // of pixels asked below would be too high.
  EXPECT_TRUE(Holds(*s, s->Bounds(), source));
  EXPECT_EQ(s->TilesHeld(), tiles);
  EXPECT_EQ(s->HeldBounds(), s->Bounds());
  // Each pixel was asked of the source exactly once, in areas within one
  // tile and the surface.
  std::vector<int> asked(static_cast<std::size_t>(size.cx) * size.cy);
  for (const Rect& a : calls) {
    ASSERT_FALSE(a.IsEmpty());
    // An area equal to its own intersection with the surface lies wholly inside it.
    ASSERT_EQ(a.Intersected(s->Bounds()), a);
    // The right and bottom edges are exclusive, hence the minus one: an area from 128 to 256 has
    // 128 / 128 = 1 and 255 / 128 = 1, the same tile.
    EXPECT_EQ(a.left / kTile, (a.right - 1) / kTile);
    EXPECT_EQ(a.top / kTile, (a.bottom - 1) / kTile);
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) ++asked[static_cast<std::size_t>(y) * size.cx + x];
  }
  // One call for each tile: none is split into parts here, and none is asked for twice.
  EXPECT_EQ(static_cast<int>(calls.size()), tiles);
  EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [](int n) { return n == 1; }));
}

TEST(TiledSurfaceTest, ReadyingManyMissingTilesMakesEachOnceAndKeepsThoseHeld) {
  // Enough missing tiles for the source to run on several threads.
  constexpr Size kSize{1536, 1400};
  // Declared before the surface, whose source keeps a pointer to it and may add to it from several
  // threads.
  std::vector<Rect> calls;
  auto s = Tiled(kSize.cx, kSize.cy, FixedSource(0, &calls));
  ASSERT_NE(s, nullptr);
  // Held before: the first three columns of the first two rows of tiles.
  const Rect drawn{100, 100, 300, 200};
  const Rect heldBefore{0, 0, 3 * kTile, 2 * kTile};
  // Writing only part of a tile first fills it from the source, so the held tiles carry generation
  // 0 around the drawn rectangle. The last check of the test relies on this.
  WriteArea(*s, drawn, 1);
  ASSERT_EQ(s->HeldBounds(), heldBefore);
  // Forgets the calls made by the writing, so that what follows counts only what Prepare asks for.
  calls.clear();
  // The rectangle reaches ten pixels past every side and has to be cut to the surface. Of 12 by 11
  // = 132 tiles six are held already, which leaves 126 to make.
  s->Prepare({-10, -10, kSize.cx + 10, kSize.cy + 10}, false);
  EXPECT_EQ(s->TilesHeld(), TileCount(kSize));
  std::vector<int> asked(static_cast<std::size_t>(kSize.cx) * kSize.cy);
  for (const Rect& a : calls)
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) ++asked[static_cast<std::size_t>(y) * kSize.cx + x];
  // Counts the wrong pixels instead of checking each with an EXPECT: with over two million of
  // them, one fault could flood the output.
  int wrong = 0;
  for (int y = 0; y < kSize.cy; ++y)
    for (int x = 0; x < kSize.cx; ++x)
      wrong += asked[static_cast<std::size_t>(y) * kSize.cx + x] !=
               (heldBefore.Contains({x, y}) ? 0 : 1);
  EXPECT_EQ(wrong, 0) << "pixels not asked of the source exactly once, or asked again";
  EXPECT_TRUE(Holds(*s, s->Bounds(), [&](int x, int y) {
    return Word(x, y, drawn.Contains({x, y}) ? 1 : 0);
  }));
}

TEST_P(TiledSizeTest, WrittenSpansReadBackAsOnAPlainSurface) {
  const Size size = GetParam();
  auto tiled = Tiled(size.cx, size.cy, FixedSource(0));
  auto plain = Plain(size.cx, size.cy, 0);
  ASSERT_NE(tiled, nullptr);
  // The seed follows from the size, so each size has its own sequence and a failure comes back on
  // the next run.
  std::mt19937 rng(static_cast<unsigned>(size.cx * 1000 + size.cy));
  // Both ends are included, so the lower must not exceed the upper; the callers below keep to
  // that.
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
  for (int i = 0; i < 300; ++i) {
    const int y = uniform(0, size.cy - 1);
    int x = uniform(0, size.cx - 1);
    // Half the spans start just before a tile edge.
    if (i % 2 == 0 && size.cx > kTile)
      x = std::clamp(kTile * uniform(1, (size.cx - 1) / kTile) - uniform(0, 3), 0, size.cx - 1);
    // At least one pixel and never past the right edge: from x = 290 on a width of 300 the span is
    // 1 to 10 long.
    const int n = uniform(1, size.cx - x);
    // Generations start at 1, apart from the source's 0, and grow. Where spans overlap the later
    // one has to win, and a lost write shows as an older word.
    WriteSpan(*tiled, x, y, n, i + 1);
    WriteSpan(*plain, x, y, n, i + 1);
  }
  EXPECT_TRUE(SameWords(*tiled, *plain));
  // Reads of any span, however its runs fall.
  for (int i = 0; i < 300; ++i) {
    const int y = uniform(0, size.cy - 1);
    const int left = uniform(0, size.cx - 1);
    // Drawn from left + 1 upwards, so the span always holds at least one pixel.
    const int right = uniform(left + 1, size.cx);
    const Rect span{left, y, right, y + 1};
    ASSERT_EQ(RowOf(*tiled, y, span), RowOf(*plain, y, span)) << left << ".." << right << "," << y;
  }
}

// One pixel, exactly one tile, a second tile only one pixel wide or high, and 257 by 385 with 3 by
// 4 tiles whose last column and row are one pixel thick.
INSTANTIATE_TEST_SUITE_P(Sizes, TiledSizeTest,
                         ::testing::Values(Size{1, 1}, Size{128, 128}, Size{129, 1}, Size{1, 129},
                                           Size{300, 200}, Size{257, 385}));

// A rectangle given to DropOutside, and the tiles that have to be left after it.
struct DropCase {
  Rect keep;
  std::vector<Point> kept;  // tile column and row
};

// Stands in the same unnamed namespace as DropCase, where googletest looks for it.
void PrintTo(const DropCase& c, std::ostream* os) {
  *os << "keep {" << c.keep.left << ", " << c.keep.top << ", " << c.keep.right << ", "
      << c.keep.bottom << "}";
}

class TiledDropTest : public ::testing::TestWithParam<DropCase> {};

// Three columns of tiles, the last 44 wide, and two rows, the last 72 high.
constexpr Size kDropSize{300, 200};

TEST_P(TiledDropTest, DropOutsideKeepsExactlyTheTilesMeetingTheRectangle) {
  const DropCase& c = GetParam();
  std::vector<Rect> calls;
  auto s = Tiled(kDropSize.cx, kDropSize.cy, FixedSource(0, &calls));
  ASSERT_NE(s, nullptr);
  // Every tile is held and full of generation 1 before the drop. Afterwards a kept tile still
  // reads as 1, while a dropped one comes back from the source as 0.
  WriteArea(*s, s->Bounds(), 1);
  calls.clear();
  s->DropOutside(c.keep);
  // Starts empty and grows by each kept tile, so it stays empty when none is kept, as HeldBounds
  // has to be too.
  Rect bounds;
  for (const Point& t : c.kept) bounds = bounds.United(TileAt(t.x, t.y, kDropSize));
  EXPECT_EQ(s->TilesHeld(), static_cast<int>(c.kept.size()));
  EXPECT_EQ(s->HeldBounds(), bounds);
  // This reading also makes the dropped tiles again, which the count of calls below depends on.
  EXPECT_TRUE(Holds(*s, s->Bounds(), [&](int x, int y) {
    const bool kept = std::any_of(c.kept.begin(), c.kept.end(), [&](const Point& t) {
      return t.x == x / kTile && t.y == y / kTile;
    });
    return Word(x, y, kept ? 1 : 0);
  }));
  // One call for each tile dropped, none for those kept: of six tiles, a case keeping two gives
  // four calls.
  EXPECT_EQ(static_cast<int>(calls.size()), TileCount(kDropSize) - static_cast<int>(c.kept.size()));
}

// The cases hold rectangles that end exactly on tile edges, cross them by one pixel, lie off the
// surface or are empty. {127, 0, 129, 1} has one pixel on either side of the edge at 128 and so
// keeps two tiles; {10, 10, 5, 5} has its corners reversed, counts as empty and keeps none.
INSTANTIATE_TEST_SUITE_P(
    Rects, TiledDropTest,
    ::testing::Values(DropCase{{0, 0, 300, 200}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
                      DropCase{{127, 0, 129, 1}, {{0, 0}, {1, 0}}},
                      DropCase{{128, 128, 256, 200}, {{1, 1}}},
                      DropCase{{255, 127, 257, 129}, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
                      DropCase{{299, 199, 300, 200}, {{2, 1}}},
                      DropCase{{-50, -50, 1, 1}, {{0, 0}}}, DropCase{{0, 0, 0, 0}, {}},
                      DropCase{{10, 10, 5, 5}, {}},
                      // Beside the narrow last column and below the short last row.
                      DropCase{{300, 0, 400, 200}, {}}, DropCase{{0, 200, 300, 260}, {}}));

TEST(TiledSurfaceTest, TilesHeldFollowUseAndDropsInAnyOrder) {
  // Five columns and four rows of tiles; a model of which are held.
  constexpr Size kSize{600, 500};
  auto s = Tiled(kSize.cx, kSize.cy, FixedSource(0));
  ASSERT_NE(s, nullptr);
  // Starts all false, as a new surface holds no tile. Indexed by row times five plus column, the 5
  // being the number of columns for a width of 600.
  std::vector<bool> held(static_cast<std::size_t>(TileCount(kSize)));
  // For (300, 200) the tile is row 1, column 2, so the index is 1 * 5 + 2 = 7.
  const auto tileOf = [&](int x, int y) {
    return static_cast<std::size_t>(y / kTile * 5 + x / kTile);
  };
  std::mt19937 rng(5);
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
  for (int step = 0; step < 200; ++step) {
    SCOPED_TRACE(step);
    const int x = uniform(0, kSize.cx - 1), y = uniform(0, kSize.cy - 1);
    const std::size_t t = tileOf(x, y);
    switch (uniform(0, 2)) {
      case 0:
        EXPECT_EQ(s->PixelAt(x, y), FromPixel(Word(x, y)));
        held[t] = true;
        break;
      case 1:
        // Writes the very word the source gives there, so the content never changes and only which
        // tiles are held is under test.
        WriteSpan(*s, x, y, 1, 0);
        held[t] = true;
        break;
      default: {
        // May begin up to 100 pixels before the surface and may have no width or height, so some
        // drops keep nothing at all.
        const Rect keep = Rect::FromSize(uniform(-100, kSize.cx), uniform(-100, kSize.cy),
                                         uniform(0, 400), uniform(0, 400));
        s->DropOutside(keep);
        for (std::size_t i = 0; i < held.size(); ++i) {
          const Rect tile = TileAt(static_cast<int>(i % 5), static_cast<int>(i / 5), kSize);
          // A tile goes only when it shares no pixel with the rectangle. The drop never makes a
          // tile, so nothing turns true here.
          if (tile.Intersected(keep).IsEmpty()) held[i] = false;
        }
        break;
      }
    }
    // The expected bounds enclose all held tiles and so may span missing ones in between; the
    // exact count is checked beside them.
    Rect bounds;
    int count = 0;
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (!held[i]) continue;
      ++count;
      bounds = bounds.United(TileAt(static_cast<int>(i % 5), static_cast<int>(i / 5), kSize));
    }
    ASSERT_EQ(s->TilesHeld(), count);
    ASSERT_EQ(s->HeldBounds(), bounds);
    // A look at held pixels only makes no tile, and finds those held where
    // a read would.
    const int px = uniform(0, kSize.cx - 1), py = uniform(0, kSize.cy - 1);
    const int want = uniform(1, 300);
    int run = 0;
    const std::uint32_t* at = s->HeldRun(px, py, std::min(want, kSize.cx - px), &run);
    // The run stops at the tile's right edge even when the tile is missing. From px = 300 with 200
    // wanted, the next edge is at 384, so the run is 84.
    EXPECT_EQ(run, std::min({want, kSize.cx - px, kTile - px % kTile}));
    ASSERT_EQ(at != nullptr, held[tileOf(px, py)]);
    ASSERT_EQ(s->TilesHeld(), count);
    if (at) {
      int readRun = 0;
      // The same address, not just the same words: looking and reading both point into the tile
      // itself. The tile is held, so this read does not change the count.
      EXPECT_EQ(at, s->ReadRun(px, py, 1, &readRun));
    }
  }
  // After dropping everything, a full reading has to give the source's words again.
  s->DropAll();
  EXPECT_EQ(s->TilesHeld(), 0);
  EXPECT_TRUE(s->HeldBounds().IsEmpty());
  EXPECT_TRUE(Holds(*s, s->Bounds(), [](int x, int y) { return Word(x, y); }));
}

TEST(TiledSurfaceTest, RefreshRetakesTheSourceOnlyInHeldTilesAndOnlyInTheArea) {
  int generation = 0;
  std::vector<Rect> calls;
  // The source reads `generation` by reference, so changing the variable later plays the part of a
  // picture that has changed.
  auto s = Tiled(kDropSize.cx, kDropSize.cy, WordSource([&] { return generation; }, &calls));
  ASSERT_NE(s, nullptr);
  // Tile (0, 0) drawn on above and across the area's edge, tile (2, 1) only read.
  WriteSpan(*s, 0, 20, 128, 7);
  // Covers x from 90 to 119 and so crosses the area's left edge at 100: the refresh has to replace
  // the part from 100 on and leave the first ten pixels as drawn.
  WriteSpan(*s, 90, 60, 30, 7);
  // The read alone makes tile (2, 1), which then holds words of generation 0.
  EXPECT_EQ(s->PixelAt(299, 199), FromPixel(Word(299, 199)));
  ASSERT_EQ(s->TilesHeld(), 2);
  // Only calls made by the refresh are to be judged from here on.
  calls.clear();
  generation = 1;
  // Meets all six tiles, though only two are held, so a refresh that also made the missing ones
  // would show in the calls and in the count.
  const Rect area{100, 50, 270, 150};
  s->Refresh(area);
  EXPECT_EQ(s->TilesHeld(), 2);
  const Rect held[] = {TileAt(0, 0, kDropSize), TileAt(2, 1, kDropSize)};
  for (const Rect& a : calls) {
    EXPECT_EQ(a.Intersected(area), a);
    EXPECT_TRUE(a.Intersected(held[0]) == a || a.Intersected(held[1]) == a)
        << "a missing tile was made";
  }
  EXPECT_FALSE(calls.empty());
  // Inside the area the new source; outside it what was held, the drawing
  // included; missing tiles read the new source wherever they are read.
  EXPECT_TRUE(Holds(*s, s->Bounds(), [&](int x, int y) {
    // Names tiles (0, 0) and (2, 1) by their pixels. For example, (95, 60) keeps the drawn 7,
    // (105, 60) is refreshed to 1, (50, 50) lies left of the area and keeps 0, and (200, 20) was
    // missing and reads 1.
    const bool held = (x < 128 && y < 128) || (x >= 256 && y >= 128);
    if (!held || area.Contains({x, y})) return Word(x, y, 1);
    const bool drawn = (y == 20) || (y == 60 && x >= 90 && x < 120);
    return Word(x, y, drawn ? 7 : 0);
  }));
}

// A window over the grid readies its own pixels only: each pixel is asked of
// the source once until its tile goes, the parts readied grow under later
// reads, writes and refreshes, and everything reads as on a plain surface
// the same spans were written to.
TEST(TiledSurfaceTest, ReadiedPartsTakeOnlyThemselvesFromTheSource) {
  constexpr Size kArea{600, 500};
  std::vector<Rect> calls;
  auto s = Tiled(kArea.cx, kArea.cy, FixedSource(0, &calls));
  ASSERT_NE(s, nullptr);
  // Index of a pixel in the row-by-row arrays `model` and `asked`; it is only valid for pixels on
  // the surface.
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * kArea.cx + x; };
  // What each pixel has to read as at any moment, whether its tile is held or not. Writes, drops
  // and refreshes below change it along with the surface.
  Words model(static_cast<std::size_t>(kArea.cx) * kArea.cy);
  for (int y = 0; y < kArea.cy; ++y)
    for (int x = 0; x < kArea.cx; ++x) model[at(x, y)] = Word(x, y);
  // 1 where the source has filled a pixel since its tile was last dropped, 0 elsewhere.
  std::vector<int> asked(model.size());
  // The calls since the last look, each pixel counted; false when one was
  // asked again before its tile went, or a refresh asked one never filled.
  const auto tally = [&](bool refresh) {
    // An ordinary call has to meet a 0, so that no pixel is asked for twice; a refresh has to meet
    // a 1, as it may only take again what was filled. Either way the pixel ends at 1, and the
    // calls are cleared so that none is judged twice.
    bool once = true;
    for (const Rect& a : calls)
      for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x) {
          int& n = asked[at(x, y)];
          if (refresh ? n != 1 : n != 0) once = false;
          n = 1;
        }
    calls.clear();
    return once;
  };

  // A window over four tiles, none of them whole.
  const Rect window{100, 70, 240, 200};
  s->Prepare(window, false);
  // Only the window itself: 140 by 130 gives 18200 pixels, while the four tiles it meets hold 128
  // by 128 each.
  EXPECT_EQ(s->PixelsRendered(), std::int64_t{window.Width()} * window.Height());
  EXPECT_EQ(s->TilesHeld(), 4);
  EXPECT_TRUE(tally(false));

  std::mt19937 rng(23);
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
  // Begins up to 20 pixels before the surface and may run past its far edges, but is never empty.
  const auto someRect = [&] {
    const int x = uniform(-20, kArea.cx - 1), y = uniform(-20, kArea.cy - 1);
    return Rect::FromSize(x, y, uniform(1, 260), uniform(1, 260));
  };
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    switch (uniform(0, 5)) {
      case 0:
        s->Prepare(someRect(), uniform(0, 1) == 1);
        break;
      case 1: {
        const int y = uniform(0, kArea.cy - 1), x = uniform(0, kArea.cx - 1);
        const int n = uniform(1, std::min(300, kArea.cx - x));
        // step + 1 is never 0, so what is written always differs in generation from the source.
        WriteSpan(*s, x, y, n, step + 1);
        for (int k = x; k < x + n; ++k) model[at(k, y)] = Word(k, y, step + 1);
        break;
      }
      case 2: {
        const int y = uniform(0, kArea.cy - 1), x = uniform(0, kArea.cx - 1);
        const Rect span{x, y, uniform(x + 1, kArea.cx), y + 1};
        const Words row = RowOf(*s, y, span);
        // One row lies without gaps in the model, so the span can be compared straight from its
        // first pixel.
        ASSERT_TRUE(std::equal(row.begin(), row.end(), model.begin() + at(x, y)));
        break;
      }
      case 3: {
        // What is held reads as a read would; what is not is the source's.
        const int y = uniform(0, kArea.cy - 1), x = uniform(0, kArea.cx - 1);
        const int want = uniform(1, kArea.cx - x);
        int run = 0;
        // A tile may be filled only in part, so the run may end before the tile does, but it
        // always covers at least one pixel. Null means that the run is not filled; the model then
        // has to hold the source's word there, as nothing written can be missing.
        const std::uint32_t* held = s->HeldRun(x, y, want, &run);
        ASSERT_GE(run, 1);
        ASSERT_LE(run, std::min(want, kTile - x % kTile));
        for (int k = 0; k < run; ++k)
          ASSERT_EQ(held ? held[k] : Word(x + k, y), model[at(x + k, y)]) << "at " << x + k;
        break;
      }
      case 4: {
        // Drops whole tiles. A tile that the rectangle only touches keeps all its content, so the
        // model goes back to the source only in tiles that share no pixel with it. There the
        // source may be asked again.
        const Rect keep = someRect();
        s->DropOutside(keep);
        for (int y = 0; y < kArea.cy; ++y)
          for (int x = 0; x < kArea.cx; ++x)
            if (TileAt(x / kTile, y / kTile, kArea).Intersected(keep).IsEmpty()) {
              model[at(x, y)] = Word(x, y);
              asked[at(x, y)] = 0;
            }
        break;
      }
      default: {
        // Settles the calls of earlier steps under the ordinary rule first, because those of the
        // refresh are judged by the opposite one.
        ASSERT_TRUE(tally(false));
        // Cut to the surface here because the model is indexed with these coordinates just below.
        const Rect area = someRect().Intersected(s->Bounds());
        s->Refresh(area);
        ASSERT_TRUE(tally(true)) << "a refresh filled what was not filled";
        // Drawing inside the area is lost. Pixels never filled may be set as well, since they read
        // as the source anyway.
        for (int y = area.top; y < area.bottom; ++y)
          for (int x = area.left; x < area.right; ++x) model[at(x, y)] = Word(x, y);
        break;
      }
    }
    // Settled at each step, so that a repeated request is reported with the step that made it.
    ASSERT_TRUE(tally(false)) << "a pixel was asked of the source again";
  }
  EXPECT_TRUE(Holds(*s, s->Bounds(), [&](int x, int y) { return model[at(x, y)]; }));
}

// --- Drawing and copying give what they give on a plain surface ---

// Tile edges at 128, 256 and 384 across, 128 and 256 down, the last row of
// tiles 74 high.
constexpr Size kSize{400, 330};

// The random test casts numbers from 0 to 3 to this type, so a value added here is drawn there
// only once that range grows too.
enum class Figure { Line, Rectangle, Ellipse, RoundRect };

// One figure with all that decides its pixels, so that the same case can be drawn on two surfaces.
struct DrawCase {
  Figure figure;
  Rect box;  // a line runs from the first corner to the second
  Pen pen;
  Fill fill = Fill::Hollow();
  Mix mix = Mix::Copy;
  Rect clip = {};  // empty: none
};

// Draws one case and returns the rectangle that the context reports as touched; callers compare it
// between surfaces as well as the pixels. Pen, fill, mix and clip are set before the figure
// because they act on what is drawn after them.
Rect Draw(Raster& r, const DrawCase& c) {
  DrawContext dc(&r);
  dc.SelectPen(c.pen);
  dc.SelectFill(c.fill);
  dc.SetMix(c.mix);
  // An empty clip means that none is set, not that everything is cut away.
  if (!c.clip.IsEmpty()) dc.SetClip(c.clip);
  switch (c.figure) {
    case Figure::Line:
      // The box serves as two end points here, so a line may run to the left or upwards, as from
      // (250, 250) to (140, 120).
      dc.MoveTo({c.box.left, c.box.top});
      dc.LineTo({c.box.right, c.box.bottom});
      break;
    case Figure::Rectangle:
      dc.Rectangle(c.box);
      break;
    case Figure::Ellipse:
      dc.Ellipse(c.box);
      break;
    case Figure::RoundRect:
      dc.RoundRect(c.box, 40, 30);
      break;
  }
  return dc.TakeTouched();
}

constexpr ColorRef kRed = Rgb(200, 30, 90);
constexpr ColorRef kTeal = Rgb(20, 160, 150);
const Pen kThin{PenStyle::Solid, 1, kRed};
const Pen kDotted{PenStyle::Dot, 1, kTeal};

// Boxes and ends are placed so that outlines, fills and dots cross tile edges or leave the
// surface. The mixes other than Copy work with the pixel already there, so they also show whether
// it was read from the right tile.
const DrawCase kDrawCases[] = {
    {Figure::Line, {100, 40, 200, 40}, kThin},
    {Figure::Line, {120, 250, 140, 262}, kDotted, {}, Mix::NotXorPen},
    {Figure::Line, {131, 240, 131, 270}, kDotted},
    {Figure::Line, {141, 121, 115, 135}, kDotted, {}, Mix::Invert},
    {Figure::Line, {90, 100, 170, 140}, {PenStyle::Solid, 5, kRed}},
    {Figure::Line, {250, 230, 260, 290}, {PenStyle::Solid, 2, kTeal}, {}, Mix::Invert},
    {Figure::Line, {250, 250, 140, 120}, {PenStyle::Solid, 9, kTeal}, {}, Mix::NotXorPen},
    {Figure::Line, {380, 320, 420, 340}, {PenStyle::Solid, 4, kRed}},
    // Dotted outlines whose rows start on odd and on even pixels.
    {Figure::Rectangle, {101, 127, 300, 259}, kDotted, Fill::Hollow(), Mix::NotXorPen},
    {Figure::Rectangle, {100, 126, 261, 300}, kDotted, Fill::SolidColor(kRed)},
    {Figure::Rectangle, {127, 1, 129, 329}, kDotted, Fill::Hollow(), Mix::Invert},
    {Figure::Rectangle,
     {0, 0, 400, 330},
     {PenStyle::Solid, 3, kRed},
     Fill::SolidColor(kTeal),
     Mix::NotXorPen},
    {Figure::Rectangle, {120, 250, 390, 262}, {PenStyle::Null, 1, kRed}, Fill::SolidColor(kTeal)},
    {Figure::Ellipse, {60, 200, 200, 320}, {PenStyle::Solid, 3, kRed}, Fill::SolidColor(kTeal)},
    {Figure::Ellipse, {60, 200, 200, 320}, kThin, Fill::SolidColor(kTeal), Mix::Invert},
    {Figure::Ellipse, {113, 113, 143, 271}, kDotted, Fill::SolidColor(kRed), Mix::NotXorPen},
    {Figure::Ellipse, {350, 300, 450, 400}, {PenStyle::Solid, 6, kRed}, Fill::SolidColor(kTeal)},
    {Figure::RoundRect, {120, 100, 390, 329}, kDotted, Fill::SolidColor(kRed), Mix::NotXorPen},
    {Figure::RoundRect,
     {-30, 240, 140, 300},
     {PenStyle::Solid, 2, kTeal},
     Fill::Hollow(),
     Mix::Invert},
    {Figure::Ellipse,
     {20, 20, 380, 310},
     kDotted,
     Fill::SolidColor(kTeal),
     Mix::Copy,
     {127, 0, 257, 330}},
    {Figure::Line,
     {0, 255, 400, 258},
     {PenStyle::Solid, 7, kRed},
     {},
     Mix::NotXorPen,
     {100, 250, 300, 260}},
};

TEST(TiledDifferentialTest, FiguresAcrossTileEdgesMatchAPlainSurface) {
  for (std::size_t i = 0; i < std::size(kDrawCases); ++i) {
    SCOPED_TRACE(i);
    // New surfaces for each case, so that a fault in one figure does not carry over into the next.
    auto tiled = Tiled(kSize.cx, kSize.cy, FixedSource(0));
    auto plain = Plain(kSize.cx, kSize.cy, 0);
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(Draw(*tiled, kDrawCases[i]), Draw(*plain, kDrawCases[i]));
    EXPECT_TRUE(SameWords(*tiled, *plain));
  }
}

TEST(TiledDifferentialTest, RandomFiguresNearTileEdgesMatchAPlainSurface) {
  std::mt19937 rng(128256);
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
  // Half the coordinates fall within a few pixels of a tile edge.
  const auto near = [&](int limit) {
    // For a limit of 400 the edge is 0, 128, 256 or 384, and up to five pixels are added or taken
    // away, so a coordinate may also fall just off the surface.
    if (uniform(0, 1)) return kTile * uniform(0, limit / kTile) + uniform(-5, 5);
    return uniform(-20, limit + 20);
  };
  auto tiled = Tiled(kSize.cx, kSize.cy, FixedSource(0));
  auto plain = Plain(kSize.cx, kSize.cy, 0);
  ASSERT_NE(tiled, nullptr);
  // Dot is listed twice, and width 1 three times below, so that these are drawn more often.
  const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dot, PenStyle::Dot, PenStyle::Null};
  const int widths[] = {1, 1, 1, 2, 3, 6};
  for (int i = 0; i < 300; ++i) {
    // In a braced list the random numbers are drawn from left to right. The same seed therefore
    // gives the same figures with any compiler that has the same distribution.
    DrawCase c{static_cast<Figure>(uniform(0, 3)),
               {near(kSize.cx), near(kSize.cy), near(kSize.cx), near(kSize.cy)},
               {styles[uniform(0, 3)], widths[uniform(0, 5)], Rgb(uniform(0, 255), 40, 80)},
               uniform(0, 1) ? Fill::SolidColor(Rgb(50, uniform(0, 255), 70)) : Fill::Hollow(),
               static_cast<Mix>(uniform(0, 2))};
    // About one figure in four gets a clip. Its corners come in any order and are put in order
    // first; if it still comes out empty, Draw uses none.
    if (uniform(0, 3) == 0)
      c.clip = Rect{near(kSize.cx), near(kSize.cy), near(kSize.cx), near(kSize.cy)}.Normalized();
    // The figures pile up on the same two surfaces, so later ones meet pixels left by earlier
    // ones.
    ASSERT_EQ(Draw(*tiled, c), Draw(*plain, c)) << i;
    // Comparing every word is the slow part, so it is done after each tenth figure; a failure then
    // lies within the last ten.
    if (i % 10 == 9) {
      ASSERT_TRUE(SameWords(*tiled, *plain)) << "after figure " << i;
    }
  }
}

// The four pairings of tiled and plain surfaces, against plain to plain.
enum class Kind { Tiled, Plain };

// Both kinds begin with the same words for the same generation, so a test can swap one for the
// other and expect the same result.
std::unique_ptr<Raster> Make(Kind kind, int generation) {
  if (kind == Kind::Tiled) return Tiled(kSize.cx, kSize.cy, FixedSource(generation));
  return Plain(kSize.cx, kSize.cy, generation);
}

// Runs `copy(dst, src)`, which returns the rectangle written, once between plain surfaces and then
// for all four pairings, the plain one included. The destination starts as generation 1 and the
// source as 0, so a pixel not copied differs from a copied one.
template <typename Copy>
void ExpectEveryPairingAlike(const Copy& copy) {
  auto expectedDst = Make(Kind::Plain, 1);
  auto expectedSrc = Make(Kind::Plain, 0);
  const Rect expected = copy(*expectedDst, *expectedSrc);
  for (const Kind d : {Kind::Tiled, Kind::Plain})
    for (const Kind s : {Kind::Tiled, Kind::Plain}) {
      SCOPED_TRACE(::testing::Message() << (d == Kind::Tiled ? "tiled" : "plain") << " from "
                                        << (s == Kind::Tiled ? "tiled" : "plain"));
      auto dst = Make(d, 1);
      auto src = Make(s, 0);
      EXPECT_EQ(copy(*dst, *src), expected);
      EXPECT_TRUE(SameWords(*dst, *expectedDst));
      // The source must come out unchanged, also where reading it made its tiles.
      EXPECT_TRUE(SameWords(*src, *expectedSrc));
    }
}

struct BlockCase {
  Point dstAt;
  Size size;
  Point srcAt;
};

// In the first case the destination meets a tile edge after 256 - 130 = 126 words and the source
// after 128 - 3 = 125, so neither side's runs fit the other's. Where a block begins at (-10, -7),
// the source moves along with the cut: surface pixel (0, 0) takes source pixel (260, 207).
const BlockCase kBlockCases[] = {
    {{130, 5}, {200, 140}, {3, 120}},  // the two sides' runs split at different places
    {{0, 0}, {400, 330}, {0, 0}},      // tile for tile
    {{1, 1}, {400, 330}, {0, 0}},      // one pixel off, cut at the far edges
    {{-10, -7}, {100, 100}, {250, 200}},
    {{300, 250}, {200, 200}, {5, 5}},    // beyond the right and bottom edges
    {{50, 60}, {200, 150}, {-30, -40}},  // from beyond the left and top edges
    {{127, 255}, {3, 3}, {255, 127}},
    {{129, 0}, {1, 330}, {383, 0}},
    {{0, 128}, {400, 1}, {1, 257}},
};

TEST(TiledDifferentialTest, BlockCopiesBetweenSurfacesMatchPlainSurfaces) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.dstAt.x << "," << c.dstAt.y << " <- " << c.srcAt.x << "," << c.srcAt.y);
    ExpectEveryPairingAlike([&](Raster& dst, const Raster& src) {
      return CopyBlock(dst, c.dstAt, c.size, src, c.srcAt);
    });
  }
}

TEST(TiledDifferentialTest, BlockMovesWithinOneSurfaceReadBeforeWriting) {
  // A block moved by each shift, overlapping where it was.
  const Point shifts[] = {{1, 0},    {-1, 0},  {0, 1},     {0, -1},    {28, 28},
                          {-29, -1}, {130, 3}, {-3, -130}, {100, -29}, {-127, 129}};
  // The second block is the whole surface, so each shift pushes part of it over an edge.
  const Rect blocks[] = {{100, 100, 300, 250}, {0, 0, 400, 330}};
  for (const Rect& block : blocks)
    for (const Point& shift : shifts) {
      SCOPED_TRACE(::testing::Message() << "shift " << shift.x << "," << shift.y);
      const Point to{block.left + shift.x, block.top + shift.y};
      const Size size{block.Width(), block.Height()};
      auto tiled = Make(Kind::Tiled, 0);
      auto plain = Make(Kind::Plain, 0);
      // The move as a copy from elsewhere.
      auto expected = Make(Kind::Plain, 0);
      // A surface of its own, so that writing `expected` cannot change what is still to be read.
      auto original = Make(Kind::Plain, 0);
      const Rect written = CopyBlock(*expected, to, size, *original, {block.left, block.top});
      // Source and destination are the same object. Moved down by one row from the top, row 101
      // takes row 100, and row 102 would then read the new row 101 instead of the old one; every
      // row would repeat the first.
      EXPECT_EQ(CopyBlock(*tiled, to, size, *tiled, {block.left, block.top}), written);
      EXPECT_EQ(CopyBlock(*plain, to, size, *plain, {block.left, block.top}), written);
      EXPECT_TRUE(SameWords(*tiled, *expected));
      EXPECT_TRUE(SameWords(*plain, *expected));
    }
}

// Both are full rectangles and the scale follows from their sizes: a target 200 wide from a source
// 100 wide is twice across.
struct ScaledCase {
  Rect dst;
  Rect src;
};

const ScaledCase kScaledCases[] = {
    {{100, 100, 300, 260}, {50, 80, 150, 160}},    // twice
    {{0, 0, 400, 330}, {120, 120, 220, 230}},      // four times across, three down
    {{-40, -40, 200, 200}, {250, 250, 310, 310}},  // four times, cut at the top left
    {{200, 100, 500, 400}, {300, 200, 450, 350}},  // twice, cut on both sides
    {{10, 250, 130, 330}, {0, 0, 360, 240}},       // a third
    {{127, 127, 129, 129}, {0, 0, 400, 330}},
    {{0, 0, 133, 97}, {7, 11, 407, 341}},      // by no whole factor, from beyond the edges
    {{130, 3, 383, 250}, {127, 1, 384, 258}},  // nearly one to one
};

TEST(TiledDifferentialTest, ScaledCopiesMatchPlainSurfaces) {
  for (const ScaledCase& c : kScaledCases) {
    SCOPED_TRACE(::testing::Message() << "to " << c.dst.left << "," << c.dst.top << " from "
                                      << c.src.left << "," << c.src.top);
    ExpectEveryPairingAlike(
        [&](Raster& dst, const Raster& src) { return CopyBlockScaled(dst, c.dst, src, c.src); });
    // Within one surface, overlapping.
    auto tiled = Make(Kind::Tiled, 0);
    auto plain = Make(Kind::Plain, 0);
    // Here the two kinds are only compared with each other: both have to handle the overlap in the
    // same way, whatever the result is.
    EXPECT_EQ(CopyBlockScaled(*tiled, c.dst, *tiled, c.src),
              CopyBlockScaled(*plain, c.dst, *plain, c.src));
    EXPECT_TRUE(SameWords(*tiled, *plain));
  }
}

// --- The picture rendered zoomed, and taken back ---

constexpr int kPictureWidth = 150;
// With 150 pixels a row of either depth, 150 or 450 bytes, is no multiple of four and so has
// padding in a DIB. At zoom 4 the picture is 600 by 280 and covers several tiles each way.
constexpr int kPictureHeight = 70;

// For i from 0 to 255 the red part alone makes every entry different; i = 2 gives (2, 253, 74).
ColorRef PaletteColor(int i) {
  return Rgb(i, 255 - i, (i * 37) & 0xff);
}

// Distinct colours, and for 8 bits a table of 256 distinct entries: every
// colour below is one of them, so reducing to the table changes none.
ColorRef PictureColor(int bits, int x, int y) {
  // The remainder by 255 gives entries 0 to 254 only. Entry 255 is thus never part of a picture,
  // and TakeScaledFromReadsATiledSurfaceAsAPlainOne uses it as a marker.
  const std::uint32_t w = Word(x, y, 3);
  return bits == 8 ? PaletteColor(static_cast<int>(w % 255)) : FromPixel(w);
}

std::unique_ptr<DibStore> MakePicture(int bits, int width = kPictureWidth,
                                      int height = kPictureHeight) {
  BitmapInfo info = NewPictureHeader(width, height, bits);
  // A 24-bit picture has no colour table, so the loop below does nothing for it.
  const int entries = bits == 8 ? 256 : 0;
  for (int i = 0; i < entries; ++i) {
    // The table's entries hold blue, green, red and then a spare byte, the reverse of the order
    // Rgb takes.
    const ColorRef c = PaletteColor(i);
    info.bmiColors[i] = {static_cast<std::uint8_t>(BlueOf(c)),
                         static_cast<std::uint8_t>(GreenOf(c)), static_cast<std::uint8_t>(RedOf(c)),
                         0};
  }
  UserText error;
  auto store = DibStore::Create(info, entries, &error);
  if (!store) {
    // Returns null with the store's own message as the failure; callers assert on the pointer.
    ADD_FAILURE() << error;
    return store;
  }
  // At 8 bits the table has to be complete before this, because each colour set here is looked up
  // in it.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) store->SetPixelAt(x, y, PictureColor(bits, x, y));
  return store;
}

// The parameters are the bit depth and the zoom, in that order.
class ZoomedPictureTest : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests may use the store and the
  // expected surface without checking them.
  void SetUp() override {
    zoom_ = std::get<1>(GetParam());
    store_ = MakePicture(std::get<0>(GetParam()));
    ASSERT_NE(store_, nullptr);
    // The picture rendered, then enlarged; zero beyond it.
    zoomedWidth_ = kPictureWidth * zoom_;
    zoomedHeight_ = kPictureHeight * zoom_;
    auto picture = Surface::Create(kPictureWidth, kPictureHeight);
    // The picture is checked at its own size before it is enlarged, so a wrong rendering is
    // reported here and not as a fault of the zoom.
    store_->RenderTo(*picture, {0, 0}, picture->Bounds());
    ASSERT_TRUE(Holds(*picture, picture->Bounds(), [&](int x, int y) {
      return ToPixel(PictureColor(std::get<0>(GetParam()), x, y));
    }));
    // Sixteen pixels more to the right and below, where a rendering of the zoomed picture has to
    // give zero.
    expected_ = Surface::Create(zoomedWidth_ + 16, zoomedHeight_ + 16);
    CopyBlockScaled(*expected_, {0, 0, zoomedWidth_, zoomedHeight_}, *picture, picture->Bounds());
  }
  int zoom_ = 1;
  int zoomedWidth_ = 0;
  int zoomedHeight_ = 0;
  std::unique_ptr<DibStore> store_;
  // The enlarged picture with its zero margin, which the tests read at the same coordinates as the
  // area they render.
  std::unique_ptr<Surface> expected_;
};

TEST_P(ZoomedPictureTest, RenderZoomedFillsTheAreaAsRenderingThenEnlargingDoes) {
  const int w = zoomedWidth_, h = zoomedHeight_;
  // No area may reach more than 16 pixels past the picture, as `expected_` ends there. At zoom 2,
  // where w is 300 and h 140, the second one is {293, 135, 306, 149}: seven columns of picture and
  // six of zero.
  const Rect areas[] = {
      {0, 0, w, h},
      {w - 7, h - 5, w + 6, h + 9},  // across the right and bottom edges
      {3, 1, 64, 30},                // starting inside a block
      {1, h - 3, w + 16, h + 16},
      {w, 0, w + 9, 5},   // wholly beyond the right edge
      {0, h, 10, h + 4},  // wholly below
      {w - 1, h - 1, w, h},
  };
  constexpr std::uint32_t kUntouched = 0x5a5a5a5au;  // alpha no rendering gives
  for (const Rect& area : areas) {
    SCOPED_TRACE(::testing::Message() << "area " << area.left << "," << area.top << " "
                                      << area.Width() << "x" << area.Height());
    // Three words past each row of the area must stay as they were.
    const int stride = area.Width() + 3;
    // Filled beforehand with a value no rendering gives, so that a word left out inside the area
    // shows as well as one written past it.
    Words out(static_cast<std::size_t>(stride) * area.Height(), kUntouched);
    store_->RenderZoomed(area, zoom_, out.data(), stride);
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < stride; ++x) {
        const std::uint32_t word = out[static_cast<std::size_t>(y) * stride + x];
        // Inside the area the word comes from `expected_` at surface coordinates; in the three
        // words after each row it must still be the filler.
        const std::uint32_t want =
            x < area.Width() ? expected_->Row(area.top + y)[area.left + x] : kUntouched;
        ASSERT_EQ(word, want) << "at " << area.left + x << "," << area.top + y;
      }
  }
}

TEST_P(ZoomedPictureTest, ATiledSurfaceSourcedFromItReadsAsTheEnlargedPicture) {
  auto tiled = Tiled(expected_->Width(), expected_->Height(),
                     [this](const Rect& area, std::uint32_t* pixels, int stride) {
                       // Called once for each tile made, so blocks of enlarged pixels are cut by
                       // tile edges: at zoom 3 the edge at 128 falls inside the block from 126 to
                       // 128, which has to go on in the next tile.
                       store_->RenderZoomed(area, zoom_, pixels, stride);
                     });
  ASSERT_NE(tiled, nullptr);
  EXPECT_TRUE(SameWords(*tiled, *expected_));
}

TEST_P(ZoomedPictureTest, TakeScaledFromReadsATiledSurfaceAsAPlainOne) {
  const auto [bits, zoom] = GetParam();
  // One pixel short of the last block on both sides: the last column and row
  // are read only at the offsets that still fall inside.
  const int w = kPictureWidth * zoom - 1, h = kPictureHeight * zoom - 1;
  // The colours are worked out at surface coordinates and are not an enlarged picture, so each
  // offset inside a block gives a different sample.
  const auto source = [bits = bits](int x, int y) { return ToPixel(PictureColor(bits, x, y)); };
  auto tiled = Tiled(w, h, [&](const Rect& area, std::uint32_t* pixels, int stride) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        pixels[static_cast<std::ptrdiff_t>(y - area.top) * stride + (x - area.left)] = source(x, y);
  });
  auto plain = Surface::Create(w, h);
  ASSERT_TRUE(tiled && plain);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) plain->Row(y)[x] = source(x, y);
  // The rectangles are in picture coordinates, and some reach past the picture's sides or begin
  // before it. Pixels outside the picture must simply be left out.
  const Rect rects[] = {
      {0, 0, kPictureWidth, kPictureHeight},
      {3, 2, kPictureWidth + 5, kPictureHeight - 1},
      {-2, -2, 5, 5},
      {kPictureWidth - 1, kPictureHeight - 1, kPictureWidth + 4, kPictureHeight + 4}};
  // Stands for a pixel not taken. At 8 bits it has to be an entry of the table, or setting it
  // would change it to another colour.
  const ColorRef marker = bits == 8 ? PaletteColor(255) : Rgb(1, 2, 3);
  for (int offset = 0; offset < zoom; ++offset)
    for (const Rect& rect : rects) {
      SCOPED_TRACE(::testing::Message()
                   << "offset " << offset << ", rect " << rect.left << "," << rect.top);
      // New pictures for each offset and rectangle, so that pixels taken earlier cannot pass for
      // ones taken now.
      auto fromTiled = MakePicture(bits);
      auto fromPlain = MakePicture(bits);
      ASSERT_TRUE(fromTiled && fromPlain);
      for (DibStore* store : {fromTiled.get(), fromPlain.get()})
        for (int y = 0; y < kPictureHeight; ++y)
          for (int x = 0; x < kPictureWidth; ++x) store->SetPixelAt(x, y, marker);
      fromTiled->TakeScaledFrom(*tiled, zoom, rect, offset);
      fromPlain->TakeScaledFrom(*plain, zoom, rect, offset);
      // Compares the stored bytes and not only the colours, so table entries and row padding have
      // to agree as well.
      EXPECT_TRUE(std::equal(fromTiled->Bits(), fromTiled->Bits() + fromTiled->BitsSize(),
                             fromPlain->Bits()));
      for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
          // The sample for a picture pixel lies `offset` into its block on both axes. At zoom 4 w
          // is 599, and column 149 begins at 596: offsets 0 to 2 are read, while offset 3 gives
          // 599, which is outside, and the pixel keeps the marker.
          const int sx = x * zoom + offset, sy = y * zoom + offset;
          const bool taken = rect.Contains({x, y}) && sx < w && sy < h;
          ASSERT_EQ(fromTiled->PixelAt(x, y), taken ? FromPixel(source(sx, sy)) : marker)
              << x << "," << y;
        }
    }
}

TEST(TiledPictureTest, RenderToAndTakeFromMeetTiledSurfacesAsPlainOnes) {
  struct Case {
    Point at;  // where the picture rectangle lies on the surface
    Rect picture;
  };
  // In the second case picture pixel (10, 10) lies at (-20, 5), so picture columns 10 to 29 fall
  // left of the surface and column 30 is the first one to meet it.
  const Case cases[] = {
      {{100, 120}, {0, 0, kPictureWidth, kPictureHeight}},
      {{-20, 5}, {10, 10, kPictureWidth, kPictureHeight}},
      {{300, 250}, {0, 0, kPictureWidth, kPictureHeight}},  // cut at the surface's edges
      {{127, 255}, {3, 3, 140, 60}},
      {{127, 127}, {kPictureWidth - 1, kPictureHeight - 1, kPictureWidth, kPictureHeight}},
  };
  for (const int bits : {24, 8}) {
    auto store = MakePicture(bits);
    ASSERT_NE(store, nullptr);
    // Colours of the table for 8 bits, so that taking them back keeps them.
    const auto surfaceWord = [bits](int x, int y) {
      // Moved by 1000 columns so that the surface does not hold the picture's own colours; a pixel
      // taken back can then be told from one left alone.
      return ToPixel(PictureColor(bits, x + 1000, y));
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << bits << " bits at " << c.at.x << "," << c.at.y);
      // Serves both as the tiles' source and for filling a plain surface directly, so both begin
      // with the same words.
      const auto fill = [&](const Rect& area, std::uint32_t* pixels, int stride) {
        for (int y = area.top; y < area.bottom; ++y)
          for (int x = area.left; x < area.right; ++x)
            pixels[static_cast<std::ptrdiff_t>(y - area.top) * stride + (x - area.left)] =
                surfaceWord(x, y);
      };
      auto tiled = Tiled(kSize.cx, kSize.cy, fill);
      auto plain = Surface::Create(kSize.cx, kSize.cy);
      ASSERT_TRUE(tiled && plain);
      // Fills the whole surface through its first row, which works because the rows follow one
      // another Width() words apart.
      fill(plain->Bounds(), plain->Row(0), plain->Width());
      // On the tiled surface no tile is held yet, so the words around the picture have to come
      // from the source as tiles are made.
      store->RenderTo(*tiled, c.at, c.picture);
      store->RenderTo(*plain, c.at, c.picture);
      EXPECT_TRUE(SameWords(*tiled, *plain));

      auto fromTiled = MakePicture(bits);
      auto fromPlain = MakePicture(bits);
      ASSERT_TRUE(fromTiled && fromPlain);
      // Taken back from surfaces as they were before the rendering.
      auto tiledSource = Tiled(kSize.cx, kSize.cy, fill);
      auto plainSource = Surface::Create(kSize.cx, kSize.cy);
      ASSERT_TRUE(tiledSource && plainSource);
      fill(plainSource->Bounds(), plainSource->Row(0), plainSource->Width());
      fromTiled->TakeFrom(*tiledSource, c.at, c.picture);
      fromPlain->TakeFrom(*plainSource, c.at, c.picture);
      EXPECT_TRUE(std::equal(fromTiled->Bits(), fromTiled->Bits() + fromTiled->BitsSize(),
                             fromPlain->Bits()));
      for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
          // Where a picture pixel lies on the surface. In the fourth case pixel (3, 3) is at (127,
          // 255), and pixel (4, 4) already belongs to the next tile across and down.
          const Point at{x - c.picture.left + c.at.x, y - c.picture.top + c.at.y};
          const bool taken =
              c.picture.Contains({x, y}) && Rect{0, 0, kSize.cx, kSize.cy}.Contains(at);
          // Pixels outside the rectangle, or whose place is off the surface, keep the colour
          // MakePicture gave them.
          ASSERT_EQ(fromTiled->PixelAt(x, y),
                    taken ? FromPixel(surfaceWord(at.x, at.y)) : PictureColor(bits, x, y))
              << x << "," << y;
        }
    }
  }
}

TEST(TiledPictureTest, ManyTilesRenderedAtOnceReadAsTheEnlargedPicture) {
  // Four times 400 by 350: over a hundred tiles, made on several threads.
  constexpr int kZoom = 4;
  auto store = MakePicture(24, 400, 350);
  ASSERT_NE(store, nullptr);
  // 1600 by 1400; with the five pixels added below, the surface has 13 columns and 11 rows, 143
  // tiles.
  const int w = store->Width() * kZoom, h = store->Height() * kZoom;
  auto picture = Surface::Create(store->Width(), store->Height());
  store->RenderTo(*picture, {0, 0}, picture->Bounds());
  auto expected = Surface::Create(w + 5, h + 5);
  CopyBlockScaled(*expected, {0, 0, w, h}, *picture, picture->Bounds());
  // Runs on several threads at once over the same store, so RenderZoomed has to allow calls side
  // by side; each call writes only to the pixels it was handed.
  auto tiled = Tiled(w + 5, h + 5, [&](const Rect& area, std::uint32_t* pixels, int stride) {
    store->RenderZoomed(area, kZoom, pixels, stride);
  });
  ASSERT_NE(tiled, nullptr);
  // Asks for all tiles in one go, which lets them be made together; the reading afterwards finds
  // them all held.
  tiled->Prepare(tiled->Bounds(), true);
  EXPECT_EQ(tiled->TilesHeld(), TileCount({w + 5, h + 5}));
  EXPECT_TRUE(SameWords(*tiled, *expected));
}

// Two depths by four zooms give eight sets for each test of the fixture. Zoom 1 is the border case
// in which every block is a single pixel and only offset 0 exists.
INSTANTIATE_TEST_SUITE_P(DepthsAndZooms, ZoomedPictureTest,
                         ::testing::Combine(::testing::Values(24, 8),
                                            ::testing::Values(1, 2, 3, 4)));

}  // namespace
}  // namespace brivo
