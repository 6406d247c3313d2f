// The About box's logo (bitmap 172): a palm tree on a small island in the
// sea, under the sun. 91 x 110 pixels, 8 bits per pixel, painted in flat
// bands and strokes from a small palette.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Surface.h"
#include "artwork/ArtCanvas.h"
#include "artwork/ArtworkOutput.h"

namespace brivo::artwork {
namespace {

constexpr int kWidth = 91;
constexpr int kHeight = 110;
constexpr int kHorizon = 64;

const ColorRef kSky[] = {Rgb(64, 128, 208),  Rgb(88, 148, 220),  Rgb(112, 168, 228),
                         Rgb(140, 188, 236), Rgb(168, 208, 240), Rgb(196, 224, 244)};
const ColorRef kSea[] = {Rgb(40, 120, 176), Rgb(32, 100, 160), Rgb(24, 80, 140), Rgb(16, 64, 120)};
constexpr ColorRef kFoam = Rgb(220, 240, 248);
constexpr ColorRef kSun = Rgb(255, 224, 64);
constexpr ColorRef kSunRim = Rgb(248, 168, 32);
constexpr ColorRef kSand = Rgb(236, 208, 140);
constexpr ColorRef kSandShade = Rgb(200, 164, 100);
constexpr ColorRef kTrunk = Rgb(140, 92, 44);
constexpr ColorRef kTrunkRing = Rgb(96, 60, 28);
constexpr ColorRef kLeaf = Rgb(40, 152, 56);
constexpr ColorRef kLeafDark = Rgb(20, 100, 36);
constexpr ColorRef kCoconut = Rgb(80, 48, 24);
constexpr ColorRef kGull = Rgb(48, 56, 72);

void Stroke(DrawContext& dc, ColorRef color, int width, std::initializer_list<Point> points) {
  dc.SelectPen({PenStyle::Solid, width, color});
  auto p = points.begin();
  dc.MoveTo(*p);
  for (++p; p != points.end(); ++p) dc.LineTo(*p);
}

void Blob(DrawContext& dc, ColorRef color, const Rect& r) {
  dc.SelectPen({PenStyle::Null, 1, color});
  dc.SelectFill(Fill::SolidColor(color));
  dc.Ellipse(r);
}

void Band(DrawContext& dc, ColorRef color, int top, int bottom) {
  dc.SelectPen({PenStyle::Null, 1, color});
  dc.SelectFill(Fill::SolidColor(color));
  dc.Rectangle({0, top, kWidth + 1, bottom + 1});
}

void Paint(DrawContext& dc) {
  // Sky, lighter towards the horizon, in flat bands.
  const int skyBands = static_cast<int>(std::size(kSky));
  for (int i = 0; i < skyBands; ++i)
    Band(dc, kSky[i], i * kHorizon / skyBands, (i + 1) * kHorizon / skyBands);
  // The sun with its rim, and two gulls.
  Blob(dc, kSunRim, {56, 8, 82, 34});
  Blob(dc, kSun, {58, 10, 80, 32});
  Stroke(dc, kGull, 1, {{8, 9}, {11, 8}, {14, 11}, {17, 8}, {20, 9}});
  Stroke(dc, kGull, 1, {{26, 5}, {28, 4}, {30, 6}, {32, 4}, {34, 5}});
  // The sea, darker towards the viewer, with lines of foam.
  const int seaBands = static_cast<int>(std::size(kSea));
  for (int i = 0; i < seaBands; ++i)
    Band(dc, kSea[i], kHorizon + i * (kHeight - kHorizon) / seaBands,
         kHorizon + (i + 1) * (kHeight - kHorizon) / seaBands);
  Stroke(dc, kFoam, 1, {{60, 70}, {64, 68}, {68, 70}, {72, 68}, {76, 70}});
  Stroke(dc, kFoam, 1, {{6, 96}, {10, 94}, {14, 96}, {18, 94}, {22, 96}});
  Stroke(dc, kFoam, 1, {{62, 100}, {66, 98}, {70, 100}, {74, 98}, {78, 100}, {82, 98}});
  Stroke(dc, kFoam, 1, {{70, 86}, {74, 84}, {78, 86}, {82, 84}});
  // The island, with its shaded shore, and foam where the sea meets it.
  Blob(dc, kFoam, {6, 76, 74, 94});
  Blob(dc, kSandShade, {8, 76, 72, 92});
  Blob(dc, kSand, {10, 75, 70, 88});
  // The trunk leans right as it rises, with rings of darker bark.
  const Point trunk[] = {{30, 82}, {32, 72}, {35, 62}, {38, 53}, {42, 45}, {46, 38}};
  for (int i = 0; i + 1 < static_cast<int>(std::size(trunk)); ++i)
    Stroke(dc, kTrunk, 6 - i / 2, {trunk[i], trunk[i + 1]});
  for (int i = 1; i + 1 < static_cast<int>(std::size(trunk)); ++i)
    Stroke(dc, kTrunkRing, 1, {{trunk[i].x - 2, trunk[i].y + 1}, {trunk[i].x + 3, trunk[i].y}});
  // Fronds from the crown: dark undersides first, light tops over them.
  const Point crown{47, 37};
  const std::initializer_list<Point> fronds[] = {
      {crown, {36, 30}, {24, 32}, {16, 40}},  // left, drooping
      {crown, {40, 26}, {34, 18}, {28, 16}},  // up and left
      {crown, {50, 26}, {56, 20}, {62, 22}},  // up and right
      {crown, {58, 32}, {70, 34}, {78, 42}},  // right, drooping
      {crown, {54, 40}, {62, 46}, {66, 54}},  // down and right
      {crown, {40, 40}, {32, 46}, {28, 54}},  // down and left
  };
  for (const auto& frond : fronds) Stroke(dc, kLeafDark, 5, frond);
  for (const auto& frond : fronds) Stroke(dc, kLeaf, 3, frond);
  Blob(dc, kCoconut, {43, 37, 48, 42});
  Blob(dc, kCoconut, {47, 38, 52, 43});
}

std::vector<std::uint8_t> LogoBmp() {
  auto surface = Surface::Create(kWidth, kHeight);
  DrawContext dc(surface.get());
  Paint(dc);

  // Every colour painted gets a table entry, in order of first use from the
  // top-left, so the file is the same on every run.
  std::vector<ColorRef> table;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const ColorRef c = surface->PixelAt(x, y);
      if (std::find(table.begin(), table.end(), c) == table.end()) table.push_back(c);
    }
  }
  return PackBmp(*surface, 8, table);
}

}  // namespace
}  // namespace brivo::artwork

int main(int argc, char** argv) {
  brivo::artwork::ArtworkOutput out(argc, argv);
  out.Write("172.bmp", brivo::artwork::LogoBmp());
  return out.Finish();
}
