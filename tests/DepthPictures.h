#pragma once

// Pictures of every depth and both row orders, filled with chance values,
// and the stored values they hold, for tests that move pixels.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/Geometry.h"
#include "platform/PixelTransform.h"

namespace brivo::testing {

struct DepthCase {
  int bits;
  bool topDown;
  std::string Name() const {
    return std::to_string(bits) + (topDown ? " bits, top-down" : " bits, bottom-up");
  }
};

inline std::vector<DepthCase> AllDepthCases() {
  std::vector<DepthCase> cases;
  for (const int bits : {1, 2, 4, 8, 16, 24, 32}) {
    for (const bool topDown : {false, true}) cases.push_back({bits, topDown});
  }
  return cases;
}

// Every byte (row padding too) by chance. An indexed picture's full table
// holds pairs of opposite colours, entry i against entry n - 1 - i, so the
// opposite of every entry's colour is in the table.
inline std::unique_ptr<DibStore> ChancePicture(const DepthCase& c, int w, int h,
                                               std::uint32_t seed) {
  std::mt19937 random(seed);
  BitmapInfo info = NewPictureHeader(w, h, c.bits);
  const int entries = c.bits <= 8 ? 1 << c.bits : 0;
  for (int i = 0; i < entries / 2; ++i) {
    const std::uint32_t rgb = random() & 0xffffffu;
    info.bmiColors[i] = {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb >> 16), 0};
    const RgbQuad& q = info.bmiColors[i];
    info.bmiColors[entries - 1 - i] = {static_cast<std::uint8_t>(255 - q.rgbBlue),
                                       static_cast<std::uint8_t>(255 - q.rgbGreen),
                                       static_cast<std::uint8_t>(255 - q.rgbRed), 0};
  }
  BitmapLayout layout;
  layout.topDown = c.topDown;
  UserText error;
  auto store = DibStore::Create(info, entries, &error, layout);
  if (store) {
    for (std::size_t i = 0; i < store->BitsSize(); ++i) {
      store->Bits()[i] = static_cast<std::uint8_t>(random());
    }
  }
  return store;
}

// The stored value of every pixel, row by row.
inline std::vector<std::uint32_t> ValuesOf(const DibStore& store) {
  std::vector<std::uint32_t> values;
  for (int y = 0; y < store.Height(); ++y) {
    for (int x = 0; x < store.Width(); ++x) values.push_back(store.ValueAt(x, y));
  }
  return values;
}

// Where pixel (x, y) of a w by h block turned comes from, written out for
// each turn on its own.
inline Point ReferenceSource(Turn turn, int w, int h, int x, int y) {
  switch (turn) {
    case Turn::kFlipHorizontal:
      return {w - 1 - x, y};
    case Turn::kFlipVertical:
      return {x, h - 1 - y};
    case Turn::kRotate180:
      return {w - 1 - x, h - 1 - y};
    case Turn::kRotateRight:  // clockwise: the top row becomes the right column
      return {y, h - 1 - x};
    case Turn::kRotateLeft:
      return {w - 1 - y, x};
  }
  return {};
}

constexpr Turn kTurns[] = {Turn::kFlipHorizontal, Turn::kFlipVertical, Turn::kRotateRight,
                           Turn::kRotateLeft, Turn::kRotate180};

inline std::vector<std::uint8_t> BytesOf(const DibStore& store) {
  return {store.Bits(), store.Bits() + store.BitsSize()};
}

}  // namespace brivo::testing
