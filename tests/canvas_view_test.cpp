#include <QScrollBar>
#include <algorithm>
#include <ostream>

#include "AppFixture.h"
#include "platform/MemoryCheck.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

// Distinct colour per picture pixel.
ColorRef DistinctColor(int x, int y) {
  return Rgb(x * 7 + 1, y * 5 + 2, (x ^ y) & 0xff);
}

class CanvasView : public BrivoFixture {};

TEST_F(CanvasView, ZoomRendersEveryPicturePixelAsABlock) {
  StartBrivo();
  ImportPicture(30, 20, DistinctColor);
  for (unsigned zoom : {1u, 2u, 4u}) {
    SetZoom(zoom);
    const int z = static_cast<int>(zoom);
    EXPECT_EQ(view->m_sizeZoomed, (Size{30 * z, 20 * z}));
    for (int y = 0; y < 20 * z; ++y) {
      for (int x = 0; x < 30 * z; ++x) {
        ASSERT_EQ(view->WorkSurface()->PixelAt(x, y), DistinctColor(x / z, y / z))
            << "zoom " << z << " at " << x << "," << y;
      }
    }
    const Surface& w = Window();
    EXPECT_EQ(w.PixelAt(30 * z - 1, 20 * z - 1), DistinctColor(29, 19));
    EXPECT_EQ(w.PixelAt(30 * z, 0), kGrey);
  }
}

TEST_F(CanvasView, ZoomTwoShowsBothScrollBarsAndScrollsWithinTheLimits) {
  StartBrivo(240, 268);
  SetZoom(2);
  EXPECT_EQ(view->m_sizeZoomed, (Size{384, 428}));
  EXPECT_TRUE(view->horizontalScrollBar()->isVisibleTo(frame));
  EXPECT_TRUE(view->verticalScrollBar()->isVisibleTo(frame));
  const Size client = view->ClientSize();
  const int limitX = 384 - client.cx;
  const int limitY = 428 - client.cy;
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), limitX);

  view->OnScrollBy(-5, -5);
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  view->OnScrollBy(10, 7);
  EXPECT_EQ(view->m_ptScroll, (Point{10, 7}));
  view->OnScrollBy(10000, 10000);
  EXPECT_EQ(view->m_ptScroll, (Point{limitX, limitY}));
  // Scrolling through the bar lands in the same place.
  view->horizontalScrollBar()->setValue(20);
  EXPECT_EQ(view->m_ptScroll.x, 20);

  // The window shows the WorkSurface from the scroll position.
  const Surface& w = Window();
  for (Point p : {Point{0, 0}, Point{5, 9}, Point{client.cx - 1, client.cy - 1}}) {
    EXPECT_EQ(w.PixelAt(p.x, p.y), view->WorkSurface()->PixelAt(p.x + 20, p.y + limitY));
  }
  // Every re-layout scrolls back, also at the same zoom.
  view->RelayoutCanvas();
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
}

TEST_F(CanvasView, AZoomedWidthEqualToTheClientWidthShowsABarWithNothingToScroll) {
  StartBrivo(240, 268);
  ImportPicture(240, 50, DistinctColor);
  EXPECT_TRUE(view->horizontalScrollBar()->isVisibleTo(frame));
  EXPECT_FALSE(view->verticalScrollBar()->isVisibleTo(frame));
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  view->OnScrollBy(30, 0);
  EXPECT_EQ(view->m_ptScroll.x, 0);
  ImportPicture(239, 50, DistinctColor);
  EXPECT_FALSE(view->horizontalScrollBar()->isVisibleTo(frame));
}

// Each bar is decided on the area the other one leaves: every pixel of the
// zoomed picture can be scrolled into view. Sizes are given about the canvas
// (w by h, no bars) and the bar's thickness e.
struct BarCase {
  Size client;
  Size fromEdge;  // picture = client + fromEdge, where -1000 means "minus e"
  int zoom;
  bool horizontal;
  bool vertical;
};
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.client.cx << "x" << c.client.cy << " + " << c.fromEdge.cx << "," << c.fromEdge.cy
      << " zoom " << c.zoom;
}

class ScrollBars : public CanvasView, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ScrollBars, ReachEveryPixelOfTheZoomedPicture) {
  const BarCase& c = GetParam();
  StartBrivo(c.client.cx, c.client.cy);
  const int e = view->verticalScrollBar()->sizeHint().width();
  ASSERT_EQ(e, view->horizontalScrollBar()->sizeHint().height());
  auto side = [e](int client, int from) {
    return client + (from <= -1000 ? from + 1000 - e : from);
  };
  const int z = c.zoom;
  const Size zoomed{side(c.client.cx, c.fromEdge.cx), side(c.client.cy, c.fromEdge.cy)};
  ASSERT_EQ(zoomed.cx % z, 0);
  ASSERT_EQ(zoomed.cy % z, 0);
  ImportPicture(zoomed.cx / z, zoomed.cy / z, DistinctColor);
  SetZoom(static_cast<unsigned>(z));
  EXPECT_EQ(view->horizontalScrollBar()->isVisibleTo(frame), c.horizontal);
  EXPECT_EQ(view->verticalScrollBar()->isVisibleTo(frame), c.vertical);

  // The rule holds on the area left: a bar is shown exactly when the zoomed
  // picture is at least as long as the canvas beside the other bar.
  const Size client = view->ClientSize();
  EXPECT_EQ(c.horizontal, zoomed.cx >= client.cx);
  EXPECT_EQ(c.vertical, zoomed.cy >= client.cy);
  EXPECT_EQ(client.cx, c.client.cx - (c.vertical ? e : 0));
  EXPECT_EQ(client.cy, c.client.cy - (c.horizontal ? e : 0));

  // Scrolled to the end, the last picture pixel is in the window's corner.
  view->OnScrollBy(1 << 20, 1 << 20);
  const Surface& w = Window();
  const Point last{std::min(zoomed.cx, client.cx) - 1, std::min(zoomed.cy, client.cy) - 1};
  EXPECT_EQ(w.PixelAt(last.x, last.y), DistinctColor(zoomed.cx / z - 1, zoomed.cy / z - 1));
  EXPECT_EQ(view->m_ptScroll,
            (Point{std::max(0, zoomed.cx - client.cx), std::max(0, zoomed.cy - client.cy)}));
}

constexpr int kMinusE = -1000;

INSTANTIATE_TEST_SUITE_P(
    AroundTheEdges, ScrollBars,
    ::testing::Values(
        // 250 by 260 in 240 by 268: the horizontal bar leaves too little height.
        BarCase{{240, 268}, {10, -8}, 1, true, true}, BarCase{{800, 580}, {20, -10}, 1, true, true},
        BarCase{{240, 268}, {-1, -1}, 1, false, false}, BarCase{{240, 268}, {0, -1}, 1, true, true},
        BarCase{{240, 268}, {-1, 0}, 1, true, true},
        BarCase{{240, 268}, {0, kMinusE - 1}, 1, true, false},
        BarCase{{240, 268}, {kMinusE - 1, 0}, 1, false, true},
        BarCase{{240, 268}, {kMinusE, 0}, 1, true, true},
        BarCase{{240, 268}, {0, kMinusE}, 1, true, true},
        BarCase{{240, 268}, {kMinusE - 1, kMinusE - 1}, 1, false, false},
        BarCase{{240, 268}, {0, 0}, 1, true, true}, BarCase{{240, 268}, {10, -8}, 2, true, true},
        BarCase{{240, 268}, {-40, 4}, 4, false, true},
        BarCase{{240, 268}, {-40, -40}, 4, false, false}));

// A zoom change renders only the tiles the window shows, and zooming out
// shows nothing of the old rendering.
TEST_F(CanvasView, AZoomChangeRendersOnlyWhatTheWindowShows) {
  StartBrivo();
  ImportPicture(300, 200, DistinctColor);
  const Size client = view->ClientSize();
  const auto tileAligned = [](const Rect& r) {
    const auto up = [](int v) {
      return (v + TiledSurface::kTileSize - 1) / TiledSurface::kTileSize * TiledSurface::kTileSize;
    };
    return Rect{0, 0, up(r.right), up(r.bottom)};
  };
  for (const unsigned zoom : {4u, 2u, 1u}) {
    SetZoom(zoom);
    Window();
    const Rect seen = Rect::FromSize(0, 0, client.cx, client.cy).Intersected(Zoomed());
    const Rect held = view->WorkSurface()->HeldBounds();
    EXPECT_FALSE(held.IsEmpty()) << zoom;
    EXPECT_EQ(held.United(tileAligned(seen)), tileAligned(seen)) << "zoom " << zoom;
    EXPECT_FALSE(WindowAgainstPicture()) << "zoom " << zoom;
    // Beyond the zoomed picture the window shows the background.
    const Surface& w = Window();
    if (Zoomed().right < w.Width()) {
      EXPECT_EQ(w.PixelAt(Zoomed().right, 0), kGrey) << zoom;
    }
    if (Zoomed().bottom < w.Height()) {
      EXPECT_EQ(w.PixelAt(0, Zoomed().bottom), kGrey) << zoom;
    }
  }
}

TEST_F(CanvasView, RefusedHeadersLeaveEverythingAsItWas) {
  StartBrivo();
  ImportPicture(30, 20, DistinctColor);
  SetZoom(2);
  const TiledSurface* work = view->WorkSurface();
  const DibStore* image = view->ImageSurface();
  const std::vector<std::uint8_t> bytes(image->Bits(), image->Bits() + image->BitsSize());
  const ScopedAvailableMemory scarce(std::uint64_t{64} << 20);

  struct Case {
    const char* what;
    int w, h, bits;
  };
  const Case cases[] = {{"depth 7", 10, 10, 7},
                        {"zero width", 0, 10, 24},
                        {"both negative", -10, -10, 24},
                        {"too large", 20000, 20000, 24},
                        {"more than the memory there is", 16384, 16384, 8},
                        {"overflowing width", 0x7fffffff, 2, 32}};
  for (const Case& c : cases) {
    BitmapInfo info = NewPictureHeader(c.w, c.h, c.bits);
    QString why;
    EXPECT_FALSE(view->ImportImage(&info, nullptr, &why)) << c.what;
    EXPECT_FALSE(why.isEmpty()) << c.what;
    EXPECT_EQ(view->WorkSurface(), work);
    EXPECT_EQ(view->ImageSurface(), image);
    EXPECT_EQ(view->m_sizePicture, (Size{30, 20}));
    EXPECT_EQ(Settings().m_nZoom, 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(image->Bits(), image->Bits() + image->BitsSize()), bytes);
  }
  EXPECT_FALSE(view->ImportImage(nullptr, nullptr));
}

// New in a window so wide that four fifths of it are more than a picture
// may be: the refusal is told, and the picture, its zoom, surfaces, path and
// modified flag stay as they were; no later paint whitens the old picture.
TEST_F(CanvasView, ARefusedNewPictureLeavesEverythingAsItWas) {
  StartBrivo();
  ImportPicture(30, 20, DistinctColor);
  SetZoom(2);
  frame->SelectTool(ID_TOOL_BRUSH);
  Press(10, 10);
  Release(10, 10);
  view->m_strPathName = QStringLiteral("/pictures/kept.bmp");
  frame->SetDocumentTitle(QStringLiteral("kept"));
  ASSERT_TRUE(frame->IsModified());
  const TiledSurface* work = view->WorkSurface();
  const DibStore* image = view->ImageSurface();
  const std::vector<std::uint8_t> bytes(image->Bits(), image->Bits() + image->BitsSize());
  const QString title = frame->windowTitle();

  SetClientSize(5 * kMaxPictureSide / 4 + 10, 120);
  prompts->saveAnswers = {SaveChoice::Discard};
  frame->Router().Dispatch(ids::ID_FILE_NEW);
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].startsWith(QStringLiteral("Cannot make a new picture")))
      << prompts->errors[0].toStdString();
  Window();  // the next paint
  EXPECT_EQ(view->WorkSurface(), work);
  EXPECT_EQ(view->ImageSurface(), image);
  EXPECT_EQ(view->m_sizePicture, (Size{30, 20}));
  EXPECT_EQ(Settings().m_nZoom, 2u);
  EXPECT_EQ(std::vector<std::uint8_t>(image->Bits(), image->Bits() + image->BitsSize()), bytes);
  EXPECT_FALSE(WorkAgainstPicture());
  EXPECT_EQ(view->m_strPathName, QStringLiteral("/pictures/kept.bmp"));
  EXPECT_TRUE(frame->IsModified());
  EXPECT_EQ(frame->windowTitle(), title);
  EXPECT_FALSE(view->m_bClearPending);
}

TEST_F(CanvasView, ImportKeepsDepthAndColourTable) {
  StartBrivo();
  BitmapInfo info = NewPictureHeader(3, 2, 8);
  info.bmiHeader.biClrUsed = 2;
  info.bmiColors[0] = {0, 0, 255, 0};                     // red
  info.bmiColors[1] = {255, 0, 0, 0};                     // blue
  const std::uint8_t bits[8] = {1, 0, 1, 0, 0, 0, 0, 0};  // bottom row first
  ASSERT_TRUE(view->ImportImage(&info, bits));
  EXPECT_EQ(view->m_nColorCount, 2);
  EXPECT_EQ(view->ImageSurface()->Header().biBitCount, 8);
  EXPECT_EQ(view->ImageSurface()->Header().biSizeImage, 8u);
  EXPECT_EQ(view->m_nNewWidth, 3);
  EXPECT_EQ(view->m_nNewHeight, 2);
  EXPECT_EQ(view->WorkSurface()->PixelAt(0, 1), Rgb(0, 0, 255));
  EXPECT_EQ(view->WorkSurface()->PixelAt(1, 1), Rgb(255, 0, 0));
  EXPECT_EQ(view->WorkSurface()->PixelAt(0, 0), Rgb(255, 0, 0));
  // Until a stroke is committed the picture is not modified.
  EXPECT_FALSE(frame->IsModified());
}

}  // namespace
}  // namespace brivo::testing
