// The block means the view keeps at a third, a quarter and an eighth: the
// reduced window made from them is the one made from the pixels, tile held
// or not, with alpha or without, and stays so through every change made
// there.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <atomic>
#include <new>
#include <random>

#include "AppFixture.h"
#include "canvas/BlockMeans.h"
#include "canvas/ReducedView.h"
#include "res/ResourceIds.h"
#include "settings/ZoomLevel.h"

namespace brivo::testing {
namespace {

constexpr ZoomLevel kServed[] = {{1, 3}, {1, 4}, {1, 8}};

// A picture in memory as a WorkSurface's source reads it.
struct Pixels {
  int w, h;
  std::vector<std::uint32_t> argb;
  TiledSurface::Source Source() const {
    return [this](const Rect& area, std::uint32_t* out, int stride) {
      for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(&argb[static_cast<std::size_t>(y) * w + area.left], area.Width(),
                    out + static_cast<std::ptrdiff_t>(y - area.top) * stride);
    };
  }
};

Pixels RandomPixels(int w, int h, std::mt19937& rng, bool alpha) {
  Pixels p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (std::uint32_t& v : p.argb) v = alpha ? rng() : (rng() | 0xff000000u);
  return p;
}

// Both ways of composing the whole shown picture, scrolled to `scroll`.
std::optional<Point> MeansAgainstPixels(const Pixels& p, const TiledSurface& work, ZoomLevel z,
                                        bool alpha, const BlockMeans& means, Point scroll) {
  const Size shown = ShownSize({p.w, p.h}, z);
  const Rect target{0, 0, shown.cx - scroll.x, shown.cy - scroll.y};
  auto fromMeans = Surface::Create(target.right, target.bottom);
  auto fromPixels = Surface::Create(target.right, target.bottom);
  ComposeReduced(*fromMeans, target, scroll, z, work, p.Source(), alpha, &means);
  ComposeReduced(*fromPixels, target, scroll, z, work, p.Source(), alpha);
  for (int y = 0; y < target.bottom; ++y)
    for (int x = 0; x < target.right; ++x)
      if (fromMeans->Row(y)[x] != fromPixels->Row(y)[x]) return Point{x, y};
  return std::nullopt;
}

// The rounded mean of the picture pixels screen pixel (x, y) covers, each
// weighted by the part of it covered, worked out pixel by pixel.
std::uint32_t CoveredMean(const Pixels& p, ZoomLevel z, int x, int y) {
  // Along one axis: the weight of picture pixel s in 1/num of a pixel.
  const auto weight = [&z](int shown, int s, int side) {
    const std::int64_t from = std::int64_t{shown} * z.den;
    const std::int64_t to = std::min(from + z.den, std::int64_t{side} * z.num);
    return std::max<std::int64_t>(
        0, std::min(to, std::int64_t{s + 1} * z.num) - std::max(from, std::int64_t{s} * z.num));
  };
  std::int64_t sum[3] = {}, area = 0;
  for (int sy = 0; sy < p.h; ++sy)
    for (int sx = 0; sx < p.w; ++sx) {
      const std::int64_t w = weight(x, sx, p.w) * weight(y, sy, p.h);
      const std::uint32_t c = p.argb[static_cast<std::size_t>(sy) * p.w + sx];
      for (int k = 0; k < 3; ++k) sum[k] += w * ((c >> (8 * k)) & 0xffu);
      area += w;
    }
  std::uint32_t mean = 0xff000000u;
  for (int k = 0; k < 3; ++k)
    mean |= static_cast<std::uint32_t>((sum[k] + area / 2) / area) << (8 * k);
  return mean;
}

// Every level below 100 %, made from the pixels, is exactly that mean at
// every screen pixel, the last ones that cover the picture only in part
// included.
TEST(ReducedView, EachScreenPixelIsTheRoundedMeanOfWhatItCovers) {
  std::mt19937 rng(11);
  for (const ZoomLevel z : {ZoomLevel{1, 8}, {1, 4}, {1, 3}, {1, 2}, {2, 3}})
    for (const Size size : {Size{61, 43}, Size{5, 2}}) {
      SCOPED_TRACE(::testing::Message()
                   << z.num << "/" << z.den << ", " << size.cx << " x " << size.cy);
      const Pixels p = RandomPixels(size.cx, size.cy, rng, false);
      auto work = TiledSurface::Create(size.cx, size.cy);
      work->SetSource(p.Source());
      const Size shown = ShownSize(size, z);
      auto window = Surface::Create(shown.cx, shown.cy);
      ComposeReduced(*window, {0, 0, shown.cx, shown.cy}, {}, z, *work, p.Source());
      for (int y = 0; y < shown.cy; ++y)
        for (int x = 0; x < shown.cx; ++x)
          ASSERT_EQ(window->Row(y)[x], CoveredMean(p, z, x, y)) << x << "," << y;
    }
}

// Edges that cut blocks, areas and tiles, a tile held and drawn on (at a
// third a block may reach into the next tile), a change of the source under
// an area marked stale, and means made only where they are read.
TEST(BlockMeans, ComposeAsThePixelsDoAtAThirdAQuarterAndAnEighth) {
  std::mt19937 rng(7);
  for (const ZoomLevel z : kServed)
    for (const bool alpha : {false, true})
      for (const Size size : {Size{301, 203}, Size{3, 2}, Size{256, 130}, Size{390, 260}}) {
        SCOPED_TRACE(::testing::Message() << "1/" << z.den << ", " << size.cx << " x " << size.cy
                                          << (alpha ? " with alpha" : ""));
        Pixels p = RandomPixels(size.cx, size.cy, rng, alpha);
        auto work = TiledSurface::Create(size.cx, size.cy);
        work->SetSource(p.Source());
        BlockMeans means(z.den);
        ASSERT_TRUE(means.Allocate(size, alpha));
        EXPECT_TRUE(means.Holds(size, alpha));
        EXPECT_FALSE(means.Holds(size, !alpha));
        // Made where read: a corner first, then the rest.
        means.Refresh(p.Source(), {0, 0, 1, 1});
        EXPECT_EQ(means.Stale(), size.cx > 129 || size.cy > 129);
        means.Refresh(p.Source());
        EXPECT_FALSE(means.Stale());
        for (const Point scroll : {Point{0, 0}, Point{3, 1}}) {
          const Size shown = ShownSize(size, z);
          if (scroll.x >= shown.cx || scroll.y >= shown.cy) continue;
          SCOPED_TRACE(::testing::Message() << "from " << scroll.x);
          EXPECT_FALSE(MeansAgainstPixels(p, *work, z, alpha, means, scroll));
        }
        // A stroke in progress: held tiles differ from the source, the
        // last column and the first of the second tile.
        for (const int x : {size.cx - 1, 128}) {
          if (x >= size.cx) continue;
          int run = 0;
          std::uint32_t* drawn = work->WriteRun(x, size.cy - 1, 1, &run);
          *drawn ^= 0x00ffffffu;
          EXPECT_FALSE(MeansAgainstPixels(p, *work, z, alpha, means, {})) << "drawn at " << x;
          work->DropAll();
        }
        // The source changes under a rectangle.
        const Rect changed{1, 1, std::min(size.cx, 140), std::min(size.cy, 9)};
        for (int y = changed.top; y < changed.bottom; ++y)
          for (int x = changed.left; x < changed.right; ++x)
            p.argb[static_cast<std::size_t>(y) * p.w + x] = alpha ? rng() : rng() | 0xff000000u;
        means.MarkStale(changed);
        EXPECT_TRUE(means.Stale() || changed.IsEmpty());
        means.Refresh(p.Source());
        EXPECT_FALSE(means.Stale());
        EXPECT_FALSE(MeansAgainstPixels(p, *work, z, alpha, means, {}));
      }
}

// A source that fails for want of memory part way leaves every area it
// did not finish stale, to be made again at the next read.
TEST(BlockMeans, AnAreaLeftUnmadeForWantOfMemoryStaysStale) {
  std::mt19937 rng(5);
  const Size size{300, 300};
  const Pixels p = RandomPixels(size.cx, size.cy, rng, false);
  auto work = TiledSurface::Create(size.cx, size.cy);
  work->SetSource(p.Source());
  BlockMeans means(3);
  ASSERT_TRUE(means.Allocate(size, false));
  std::atomic<int> reads{0};
  const TiledSurface::Source failing = [&](const Rect& area, std::uint32_t* out, int stride) {
    if (++reads == 4) throw std::bad_alloc();
    p.Source()(area, out, stride);
  };
  EXPECT_THROW(means.Refresh(failing), std::bad_alloc);
  EXPECT_TRUE(means.Stale());
  means.Refresh(p.Source());
  EXPECT_FALSE(means.Stale());
  EXPECT_FALSE(MeansAgainstPixels(p, *work, {1, 3}, false, means, {}));
}

ColorRef Varied(int x, int y) {
  return Rgb((x * 37 + y * 11) & 0xff, (x * x + y * 3) & 0xff, (x ^ (y * 7)) & 0xff);
}

class KeptMeans : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(240, 200); }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
  void Zoom(ZoomLevel z) {
    brivo::SetZoom(Settings(), z);
    view->RelayoutCanvas();
  }
  bool Run(int id) {
    frame->Menus()->UpdateEnableStates();
    return frame->Router().Dispatch(id);
  }
  // The first shown pixel of the window, as it stands and composed afresh,
  // that is not the exact mean of what `colorAt` holds under it (rounded as
  // a whole number mean): at these levels every covered pixel counts whole.
  std::optional<Point> WindowAgainst(const std::function<ColorRef(int, int)>& colorAt) {
    for (const bool afresh : {false, true}) {
      if (afresh) view->RequestFullRefresh();
      const Surface& w = Window();
      const ZoomLevel z = view->Scale();
      const Point s = view->m_ptScroll;
      const Rect shown = Zoomed().Offset(-s.x, -s.y).Intersected(w.Bounds());
      const Size pic = view->m_sizePicture;
      // The tracker's border is drawn over the picture.
      const auto border = RectTracker::BorderStrips(view->TrackerBorder());
      for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x) {
          if (std::any_of(border.begin(), border.end(), [&](const Rect& r) {
                return r.Contains({x, y});
              }))
            continue;
          int sum[3] = {}, n = 0;
          for (int py = (y + s.y) * z.den; py < std::min(pic.cy, (y + s.y + 1) * z.den); ++py)
            for (int px = (x + s.x) * z.den; px < std::min(pic.cx, (x + s.x + 1) * z.den); ++px) {
              const ColorRef c = colorAt(px, py);
              sum[0] += RedOf(c);
              sum[1] += GreenOf(c);
              sum[2] += BlueOf(c);
              ++n;
            }
          const ColorRef want =
              Rgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
          if (w.PixelAt(x, y) != want) return Point{x, y};
        }
    }
    return std::nullopt;
  }
  std::optional<Point> WindowAgainstPicture() {
    const DibStore& pic = *view->ImageSurface();
    return WindowAgainst([&pic](int x, int y) { return pic.PixelAt(x, y); });
  }
  // While a stroke is in progress it is on the WorkSurface only.
  std::optional<Point> WindowAgainstWork() {
    const TiledSurface& work = *view->WorkSurface();
    return WindowAgainst([&work](int x, int y) { return work.PixelAt(x, y); });
  }
};

TEST_F(KeptMeans, StayTheMeanThroughStrokesUndoRedoAFlipAndAPaste) {
  for (const ZoomLevel z : kServed) {
    SCOPED_TRACE(::testing::Message() << "zoom 1/" << z.den);
    ImportPicture(1001, 777, Varied);
    Zoom(z);
    ASSERT_FALSE(WindowAgainstPicture()) << "the means as first made";
    frame->SelectTool(ID_TOOL_BRUSH);
    Settings().m_crColor = Rgb(250, 10, 90);
    Press(5, 7);
    Move(120, 90);
    EXPECT_FALSE(WindowAgainstWork()) << "a stroke in progress";
    Release(200, 40);
    EXPECT_FALSE(WindowAgainstPicture()) << "the stroke";
    ASSERT_TRUE(Run(ids::ID_EDIT_UNDO));
    EXPECT_FALSE(WindowAgainstPicture()) << "its Undo";
    ASSERT_TRUE(Run(ids::ID_EDIT_REDO));
    EXPECT_FALSE(WindowAgainstPicture()) << "its Redo";
    ASSERT_TRUE(Run(ids::ID_IMAGE_FLIP_HORIZONTAL));
    EXPECT_FALSE(WindowAgainstPicture()) << "a flip";

    QImage image(90, 70, QImage::Format_RGB32);
    image.fill(qRgb(20, 200, 120));
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(Run(ids::ID_EDIT_PASTE));
    ASSERT_TRUE(view->Floating());
    const Rect pasted = view->SelectedPicture();
    ASSERT_EQ(pasted.Width(), 90);
    const DibStore& pic = *view->ImageSurface();
    EXPECT_FALSE(WindowAgainst([&](int x, int y) {
      return pasted.Contains({x, y}) ? Rgb(20, 200, 120) : pic.PixelAt(x, y);
    })) << "a paste floating";
    view->PutDownFloating();
    EXPECT_FALSE(WindowAgainstPicture()) << "the paste put down";
    ASSERT_TRUE(Run(ids::ID_EDIT_UNDO));
    EXPECT_FALSE(WindowAgainstPicture()) << "its Undo";
    view->OnScrollBy(100000, 100000);
    EXPECT_FALSE(WindowAgainstPicture()) << "scrolled to the far end";
  }
}

// Changes made at 100 % reach the means kept from an earlier quarter and
// third.
TEST_F(KeptMeans, FollowChangesMadeAboveAQuarter) {
  ImportPicture(700, 500, Varied);
  Zoom({1, 3});
  ASSERT_FALSE(WindowAgainstPicture());
  Zoom({1, 4});
  ASSERT_FALSE(WindowAgainstPicture());
  Zoom({1, 1});
  frame->SelectTool(ID_TOOL_BRUSH);
  Settings().m_crColor = kBlack;
  Press(10, 10);
  Move(150, 120);
  Release(150, 120);
  ASSERT_TRUE(Run(ids::ID_IMAGE_FLIP_VERTICAL));
  for (const ZoomLevel z : kServed) {
    Zoom(z);
    EXPECT_FALSE(WindowAgainstPicture()) << "at 1/" << z.den;
  }
}

}  // namespace
}  // namespace brivo::testing
