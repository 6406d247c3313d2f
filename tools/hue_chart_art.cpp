// The More Color dialog's hue chart (bitmap 129): hue across, from red
// through yellow, green, cyan, blue and magenta back to red, and saturation
// falling from full at the top to nearly grey at the bottom, in flat blocks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "files/BmpFormat.h"
#include "platform/BitmapInfo.h"
#include "tools/ArtworkOutput.h"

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
  brivo::tools::ArtworkOutput out(argc, argv);
  brivo::BitmapInfo info = brivo::NewPictureHeader(kWidth, kHeight, 24);
  const int stride = brivo::RowStride(kWidth, 24);
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(stride * kHeight);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // Rows are stored bottom-up.
    std::uint8_t* row = &bits[static_cast<std::size_t>(kHeight - 1 - y) * stride];
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = BlockColor(x / kBlockWidth, y / kBlockHeight);
      row[3 * x] = static_cast<std::uint8_t>(c.b);
      row[3 * x + 1] = static_cast<std::uint8_t>(c.g);
      row[3 * x + 2] = static_cast<std::uint8_t>(c.r);
    }
  }
  out.Write("129.bmp", brivo::SerializeBmp(info, 0, bits.data(), bits.size()));
  return out.Finish();
}
