#pragma once

#include <cstdint>

namespace brivo {

// A colour value as the picture tools use it: red in bits 0-7, green in
// 8-15, blue in 16-23, top byte 0. Colours compare by exact equality.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int RedOf(ColorRef c) {
  return static_cast<int>(c & 0xff);
}
constexpr int GreenOf(ColorRef c) {
  return static_cast<int>((c >> 8) & 0xff);
}
constexpr int BlueOf(ColorRef c) {
  return static_cast<int>((c >> 16) & 0xff);
}

// Surfaces hold pixels as Qt's RGB32 words (0xffRRGGBB).
constexpr std::uint32_t ToPixel(ColorRef c) {
  return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}
constexpr ColorRef FromPixel(std::uint32_t p) {
  return ((p >> 16) & 0xffu) | (p & 0xff00u) | ((p & 0xffu) << 16);
}

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kLightGrey = Rgb(192, 192, 192);
constexpr ColorRef kGrey = Rgb(128, 128, 128);

}  // namespace brivo
