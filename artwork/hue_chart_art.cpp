// The More Color dialog's hue chart (bitmap 129): hue across, from red
// through yellow, green, cyan, blue and magenta back to red, and saturation
// falling from full at the top to nearly grey at the bottom, in flat blocks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "artwork/ArtCanvas.h"
#include "artwork/ArtworkOutput.h"

namespace {

constexpr int kWidth = 175;
constexpr int kHeight = 187;
constexpr int kBlockWidth = 7;    // 25 columns of blocks
constexpr int kBlockHeight = 11;  // 17 rows of blocks
constexpr int kColumns = kWidth / kBlockWidth;
constexpr int kRows = kHeight / kBlockHeight;
// Every row of blocks mixes a little more of this grey into the hue; the
// last row stops short of it.
constexpr double kGrey = 128.0;
constexpr double kGreyStep = 1.0 / (kRows - 0.5);

struct Rgb {
  int r, g, b;
};

// Fully saturated, full value; hue in sixths of the circle, 0 to 6.
Rgb PureHue(double sixths) {
  const int sector = static_cast<int>(std::floor(sixths)) % 6;
  const double f = sixths - std::floor(sixths);
  const int rise = static_cast<int>(std::lround(255.0 * f));
  const int fall = 255 - rise;
  switch (sector) {
    case 0:
      return {255, rise, 0};
    case 1:
      return {fall, 255, 0};
    case 2:
      return {0, 255, rise};
    case 3:
      return {0, fall, 255};
    case 4:
      return {rise, 0, 255};
    default:
      return {255, 0, fall};
  }
}

int Mix(int hue, double greyShare) {
  return static_cast<int>(std::lround(hue * (1.0 - greyShare) + kGrey * greyShare));
}

Rgb BlockColor(int column, int row) {
  // The last column is red again, so the strip closes the circle.
  const Rgb hue = PureHue(6.0 * column / (kColumns - 1));
  const double grey = row * kGreyStep;
  return {Mix(hue.r, grey), Mix(hue.g, grey), Mix(hue.b, grey)};
}

}  // namespace

int main(int argc, char** argv) {
  brivo::artwork::ArtworkOutput out(argc, argv);
  auto chart = brivo::Surface::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = BlockColor(x / kBlockWidth, y / kBlockHeight);
      chart->SetPixelAt(x, y, brivo::Rgb(c.r, c.g, c.b));
    }
  }
  out.Write("129.bmp", brivo::artwork::PackBmp(*chart, 24, {}));
  return out.Finish();
}
