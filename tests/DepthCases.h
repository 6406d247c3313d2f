#pragma once

// Pictures of every depth the store keeps, for tests run once per depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/BitmapInfo.h"

namespace brivo::testing {

// A picture of some depth and table.
struct DepthCase {
  const char* name;
  int bits;
  std::uint32_t compression;
  std::uint32_t clrUsed;
};

inline auto EveryDepth() {
  return ::testing::Values(
      DepthCase{"OneBit", 1, kBiRgb, 0}, DepthCase{"FourBits", 4, kBiRgb, 0},
      DepthCase{"EightBitsSixteenEntries", 8, kBiRgb, 16}, DepthCase{"SixteenBits", 16, kBiRgb, 0},
      DepthCase{"SixteenBitsFiveSixFive", 16, kBiBitfields, 0},
      DepthCase{"TwentyFourBits", 24, kBiRgb, 0}, DepthCase{"ThirtyTwoBits", 32, kBiRgb, 0});
}

inline std::string DepthName(const ::testing::TestParamInfo<DepthCase>& info) {
  return info.param.name;
}

}  // namespace brivo::testing
