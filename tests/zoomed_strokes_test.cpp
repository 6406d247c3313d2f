// At zoom 2 and 4 a stroke lands on the picture pixels under the pointer,
// wherever in their blocks the pointer is, and after the commit the window
// shows exactly the picture that Save writes.
#include <ostream>
#include <string>
#include <vector>

#include "AppFixture.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kRed = Rgb(200, 30, 40);

struct Probe {
  Point pixel;  // picture coordinates
  bool inked;
};

// A stroke through picture pixels: the pointer goes through `path` (picture
// coordinates), each point at offset `at` inside its block.
struct ZoomedStroke {
  const char* name;
  int tool;
  unsigned zoom;
  unsigned pencilZoom;  // the zoom the pencil was chosen at: its width
  std::vector<Point> path;
  Rect ink;  // picture pixels not of the ground colour
  std::vector<Probe> probes;
};

struct StrokeCase {
  ZoomedStroke stroke;
  int at;
};
void PrintTo(const StrokeCase& c, std::ostream* os) {
  *os << c.stroke.name << " zoom " << c.stroke.zoom << " at +" << c.at;
}

class ZoomedCanvas : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(240, 268); }
};

class ZoomedStrokes : public ZoomedCanvas, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(ZoomedStrokes, LandOnThePicturePixelsUnderThePointer) {
  const ZoomedStroke& c = GetParam().stroke;
  const int at = GetParam().at;
  const ColorRef ground = c.tool == ID_TOOL_ERASER ? kBlack : kWhite;
  FillPicture(ground, 96, 80);
  SetZoom(c.pencilZoom);
  frame->SelectTool(c.tool);
  SetZoom(c.zoom);
  Settings().m_crColor = kRed;
  const int z = static_cast<int>(c.zoom);
  auto window = [&](Point p) { return Point{p.x * z + at, p.y * z + at}; };

  const Point first = window(c.path.front());
  Press(first.x, first.y);
  for (const Point& p : c.path) {
    const Point w = window(p);
    Move(w.x, w.y);
  }
  const Point last = window(c.path.back());
  Release(last.x, last.y);

  EXPECT_EQ(PictureInk(ground), c.ink);
  for (const Probe& probe : c.probes) {
    EXPECT_EQ(view->ImageSurface()->PixelAt(probe.pixel.x, probe.pixel.y) != ground, probe.inked)
        << "picture pixel " << probe.pixel.x << "," << probe.pixel.y;
  }
  const auto shown = WindowAgainstPicture();
  EXPECT_FALSE(shown) << "the window differs from the picture at " << shown->x << "," << shown->y;
  EXPECT_FALSE(WorkAgainstPicture());
}

std::vector<ZoomedStroke> Strokes(unsigned z) {
  std::vector<ZoomedStroke> strokes = {
      // One picture pixel wide, end blocks included (the pen's round ends).
      {"pencil_across", ID_TOOL_PENCIL, z, z, {{4, 6}, {8, 6}, {12, 6}}, {4, 6, 13, 7}, {}},
      {"pencil_down", ID_TOOL_PENCIL, z, z, {{5, 3}, {5, 9}}, {5, 3, 6, 10}, {}},
      // Right, then down: the band on screen is the band saved, no row below.
      {"pencil_turning",
       ID_TOOL_PENCIL,
       z,
       z,
       {{4, 4}, {12, 4}, {12, 10}},
       {4, 4, 13, 11},
       {{{8, 4}, true}, {{8, 5}, false}, {{12, 7}, true}, {{11, 7}, false}, {{13, 7}, false}}},
      {"pencil_diagonal",
       ID_TOOL_PENCIL,
       z,
       z,
       {{4, 4}, {10, 10}},
       {4, 4, 11, 11},
       {{{7, 7}, true}, {{8, 8}, true}, {{8, 6}, false}, {{6, 8}, false}}},
      {"pencil_antidiagonal",
       ID_TOOL_PENCIL,
       z,
       z,
       {{4, 10}, {10, 4}},
       {4, 4, 11, 11},
       {{{7, 7}, true}, {{8, 6}, true}, {{8, 8}, false}, {{6, 6}, false}}},
      {"line_across", ID_TOOL_LINE, z, z, {{4, 6}, {12, 6}}, {4, 6, 13, 7}, {}},
      // Corners at the pressed and released pixels, the released one left
      // out as at zoom 1.
      {"rectangle",
       ID_TOOL_RECT,
       z,
       z,
       {{4, 3}, {12, 9}},
       {4, 3, 12, 9},
       {{{4, 5}, true}, {{11, 5}, true}, {{5, 5}, false}, {{7, 8}, true}, {{7, 7}, false}}},
      // An 8-pixel square from the pointer's block.
      {"eraser",
       ID_TOOL_ERASER,
       z,
       z,
       {{4, 3}},
       {4, 3, 4 + 8 / static_cast<int>(z), 3 + 8 / static_cast<int>(z)},
       {}},
  };
  // A pen two picture pixels wide (chosen at zoom 4, used at zoom 2): the
  // pointer's row and the one above, as a 2-pixel pen at zoom 1.
  if (z == 2) {
    strokes.push_back({"wide_pencil_across",
                       ID_TOOL_PENCIL,
                       2,
                       4,
                       {{4, 6}, {12, 6}},
                       {3, 5, 13, 7},
                       {{{8, 5}, true}, {{8, 6}, true}, {{8, 7}, false}, {{8, 4}, false}}});
  }
  return strokes;
}

std::vector<StrokeCase> AllCases() {
  std::vector<StrokeCase> cases;
  for (unsigned zoom : {2u, 4u}) {
    for (const ZoomedStroke& s : Strokes(zoom)) {
      for (int at = 0; at < static_cast<int>(zoom); ++at) cases.push_back({s, at});
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<StrokeCase>& info) {
  return std::string(info.param.stroke.name) + "_zoom" + std::to_string(info.param.stroke.zoom) +
         "_at" + std::to_string(info.param.at);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomedStrokes, ::testing::ValuesIn(AllCases()), CaseName);

// A brush stroke: the pointer's row and the same number of rows above and
// below it, and the window shows the picture after the release.
TEST_F(ZoomedCanvas, ABrushStrokeIsCentredOnThePointersRow) {
  for (unsigned zoom : {2u, 4u}) {
    for (int tip : {0, 2}) {
      for (int at : {0, static_cast<int>(zoom) - 1}) {
        SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " tip " << tip << " at +" << at);
        FillPicture(kWhite, 96, 80);
        Settings().m_nBrushShape = tip;
        SetZoom(zoom);
        frame->SelectTool(ID_TOOL_BRUSH);
        const int z = static_cast<int>(zoom);
        Press(10 * z + at, 20 * z + at);
        Move(30 * z + at, 20 * z + at);
        Release(30 * z + at, 20 * z + at);
        // Midway, k = tip + 3 rows centred on the pointer's.
        const int k = tip + 3;
        const DibStore& pic = *view->ImageSurface();
        for (int y = 20 - k / 2; y <= 20 + k / 2; ++y) EXPECT_EQ(pic.PixelAt(20, y), kBlack) << y;
        EXPECT_EQ(pic.PixelAt(20, 20 - k / 2 - 1), kWhite);
        EXPECT_EQ(pic.PixelAt(20, 20 + k / 2 + 1), kWhite);
        for (int x = 10; x <= 30; ++x) EXPECT_EQ(pic.PixelAt(x, 20), kBlack);
        EXPECT_FALSE(WindowAgainstPicture());
      }
    }
  }
}

}  // namespace
}  // namespace brivo::testing
