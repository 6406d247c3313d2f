/*
 * Checks the turning, copying, inverting, filling and scaling of pictures held in a DibStore, and
 * the end-for-end byte copy, against results worked out slowly in the tests themselves. Most tests
 * loop over AllDepthCases, build a source with ChancePicture, run one operation and compare raw
 * pixel values, bytes or colour tables. Where an operation changes a picture in place, a second
 * ChancePicture made with the same arguments stands for the unchanged one, so that helper has to
 * give the same picture for the same arguments. The tests share no state, and each can run alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DepthPictures.h"
#include "platform/PixelTransform.h"
#include "platform/ReversedBytes.h"

namespace brivo {
namespace {

using testing::AllDepthCases;
using testing::BytesOf;
using testing::ChancePicture;
using testing::DepthCase;
using testing::kTurns;
using testing::ReferenceSource;

// The counts are compared first because the byte compare takes its length from `a` alone; with
// unequal tables it could run past the end of the shorter one.
bool SameTable(const DibStore& a, const DibStore& b) {
  return a.ColorCount() == b.ColorCount() &&
         std::memcmp(a.Info().bmiColors, b.Info().bmiColors,
                     sizeof(RgbQuad) * static_cast<std::size_t>(a.ColorCount())) == 0;
}

// Lengths below, at and around the register's width, and a long odd one.
TEST(ReversedBytes, CopiesEveryLengthEndForEndAndTouchesNothingBeyond) {
  // At length 0 the vector's data pointer may be null, so the copy has to accept that and write
  // nothing.
  for (const std::size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 1001u}) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> from(n);
    // The factor 37 is odd, so the bytes differ from one another for 256 places before the pattern
    // repeats (5, 42, 79, ...), and a byte put in the wrong place shows up.
    for (std::size_t i = 0; i < n; ++i) from[i] = static_cast<std::uint8_t>(i * 37 + 5);
    // One guard byte of 0xAB stands on each side of the target; `expected` has the same guards, so
    // a write one byte too early or too late fails the comparison.
    std::vector<std::uint8_t> to(n + 2, 0xAB);
    CopyReversedBytes(from.data(), n, to.data() + 1);
    std::vector<std::uint8_t> expected(n + 2, 0xAB);
    std::reverse_copy(from.begin(), from.end(), expected.begin() + 1);
    EXPECT_EQ(to, expected);
  }
}

// Every bit of each row past its last pixel: saved as it is.
bool PaddingIsZero(const DibStore& store) {
  // Counted in 64 bits, so that width times depth cannot overflow an int.
  const std::int64_t bits = std::int64_t{store.Width()} * store.BitCount();
  for (int y = 0; y < store.Height(); ++y) {
    const std::uint8_t* row = store.RowBits(y);
    // The leftmost pixel sits in the high bits, so the unused bits of a partly filled byte are its
    // low ones. For 13 pixels of 1 bit, byte 1 holds 5 of them and the mask is 0xff >> 5 = 0x07;
    // the whole padding bytes then start at (13 + 7) / 8 = 2.
    if (bits % 8 && (row[bits / 8] & (0xffu >> (bits % 8)))) return false;
    for (int i = static_cast<int>((bits + 7) / 8); i < store.Stride(); ++i)
      if (row[i]) return false;
  }
  return true;
}

// Each turned picture is checked for its shape, depth, layout, table and zeroed padding, and then
// every result pixel is traced back to the source pixel it should have come from.
TEST(PixelTransform, TurnsWholePicturesAtEveryDepthAndRowOrder) {
  for (const DepthCase& c : AllDepthCases()) {
    // Sizes whole blocks divide, sizes they do not, and single rows and
    // columns, which have no whole block.
    for (const Size size : {Size{7, 5}, Size{13, 3}, Size{1, 9}, Size{33, 2}, Size{83, 70},
                            Size{16, 16}, Size{17, 33}, Size{1, 40}, Size{40, 1}}) {
      auto src = ChancePicture(c, size.cx, size.cy, 7);
      ASSERT_TRUE(src);
      for (const Turn turn : kTurns) {
        SCOPED_TRACE(c.Name() + ", " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
                     ", turn " + std::to_string(static_cast<int>(turn)));
        UserText error;
        // Memory of the turn's size just freed full of ones, for its picture
        // to be given.
        {
          const bool quarter = turn == Turn::kRotateLeft || turn == Turn::kRotateRight;
          // A quarter turn swaps the sides, so this picture swaps them too; only a block of the
          // same size is likely to be handed out again. The scope must close before the turn, or
          // the memory would still be in use.
          auto like = DibStore::CreateSized(*src, quarter ? size.cy : size.cx,
                                            quarter ? size.cx : size.cy, &error);
          ASSERT_TRUE(like);
          std::memset(like->Bits(), 0xff, like->BitsSize());
        }
        auto turned = TurnedPicture(*src, turn, &error);
        ASSERT_TRUE(turned);
        // Means more because of the ones left in freed memory above: a turn that left its padding
        // unwritten could otherwise pass on memory that happened to be zero.
        EXPECT_TRUE(PaddingIsZero(*turned));
        const bool quarter = turn == Turn::kRotateLeft || turn == Turn::kRotateRight;
        EXPECT_EQ(turned->Width(), quarter ? size.cy : size.cx);
        EXPECT_EQ(turned->Height(), quarter ? size.cx : size.cy);
        EXPECT_EQ(turned->BitCount(), c.bits);
        EXPECT_EQ(turned->Layout(), src->Layout());
        EXPECT_TRUE(SameTable(*turned, *src));
        EXPECT_EQ(turned->Header().biSizeImage, turned->BitsSize());
        int wrong = 0;
        for (int y = 0; y < turned->Height(); ++y) {
          for (int x = 0; x < turned->Width(); ++x) {
            // ReferenceSource maps backwards, from a place in the result to one in the source, and
            // so takes the source's size and not the turned one.
            const Point s = ReferenceSource(turn, size.cx, size.cy, x, y);
            // Mismatches are counted, so that a broken turn gives one failure for each case and
            // not one for each pixel.
            wrong += turned->ValueAt(x, y) != src->ValueAt(s.x, s.y);
          }
        }
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

// A picture large enough to be turned on several threads and across
// several tiles each way, of odd sides: every byte of the result, row
// padding included, against a pixel-by-pixel reference.
TEST(PixelTransform, QuarterTurnsLargePicturesExactlyAcrossTilesAndThreads) {
  constexpr int kWidth = 1453;
  constexpr int kHeight = 1451;
  for (const int bits : {8, 24, 32}) {
    for (const bool topDown : {false, true}) {
      auto src = ChancePicture({bits, topDown}, kWidth, kHeight, 11);
      ASSERT_TRUE(src);
      const int bytes = bits / 8;
      for (const Turn turn : {Turn::kRotateRight, Turn::kRotateLeft}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, turn " +
                     std::to_string(static_cast<int>(turn)));
        UserText error;
        auto turned = TurnedPicture(*src, turn, &error);
        ASSERT_TRUE(turned);
        // Sides swapped: the result is kHeight wide and kWidth high, which is why y runs to kWidth
        // and x to kHeight below.
        auto reference = DibStore::CreateSized(*src, kHeight, kWidth, &error);
        ASSERT_TRUE(reference);
        for (int y = 0; y < kWidth; ++y) {
          for (int x = 0; x < kHeight; ++x) {
            const Point s = ReferenceSource(turn, kWidth, kHeight, x, y);
            // Copying by bytes works because the depths used here are whole bytes per pixel; a
            // depth under 8 bits would need shifting as in the block test below.
            std::memcpy(reference->RowBits(y) + x * bytes, src->RowBits(s.y) + s.x * bytes, bytes);
          }
        }
        EXPECT_TRUE(BytesOf(*turned) == BytesOf(*reference));
      }
    }
  }
}

TEST(PixelTransform, TurnsABlockIntoAnotherPlaceClippedAndTouchesNothingElse) {
  for (const DepthCase& c : AllDepthCases()) {
    auto src = ChancePicture(c, 13, 11, 3);
    const Rect from{2, 3, 9, 6};  // 7 x 3, odd on both sides
    for (const Turn turn : kTurns) {
      // Placed so that the block's right part falls off the picture.
      for (const Point to : {Point{1, 1}, Point{9, 7}}) {
        SCOPED_TRACE(c.Name() + ", turn " + std::to_string(static_cast<int>(turn)));
        auto dst = ChancePicture(c, 13, 11, 4);
        const auto before = BytesOf(*dst);
        // Starts out equal to `dst`. The loop then changes only the pixels the turned block should
        // cover, so the full compare also catches writes outside it.
        auto reference = ChancePicture(c, 13, 11, 4);
        const Size turned = TurnedSize({from.Width(), from.Height()}, turn);
        for (int y = 0; y < turned.cy; ++y) {
          for (int x = 0; x < turned.cx; ++x) {
            const Point s = ReferenceSource(turn, from.Width(), from.Height(), x, y);
            // At {9, 7} a block still 7 x 3 keeps columns 9 to 12 of its 9 to 15, and one turned
            // to 3 x 7 keeps rows 7 to 10 of its 7 to 13. At {1, 1} both shapes fit whole.
            if (to.x + x >= 13 || to.y + y >= 11) continue;
            // The reference writes through the store's own pixel setter
            // only for full colour; values go by the byte otherwise.
            const std::uint32_t v = src->ValueAt(from.left + s.x, from.top + s.y);
            const int bits = c.bits;
            std::uint8_t* row = reference->RowBits(to.y + y);
            const int px = to.x + x;
            if (bits < 8) {
              // Pixels fill a byte from its high bits down. At 4 bits, pixel 9 is the second in
              // byte 4, so the shift is 8 - 4 * 2 = 0; pixel 8 gets 8 - 4 * 1 = 4.
              const int shift = 8 - bits * (px % (8 / bits) + 1);
              std::uint8_t& byte = row[px / (8 / bits)];
              byte =
                  static_cast<std::uint8_t>((byte & ~(((1 << bits) - 1) << shift)) | (v << shift));
            } else {
              // Values of 8 bits and more are stored lowest byte first.
              for (int i = 0; i < bits / 8; ++i) row[px * (bits / 8) + i] = (v >> (8 * i)) & 0xff;
            }
          }
        }
        TurnBlock(*src, from, turn, *dst, to);
        EXPECT_EQ(BytesOf(*dst), BytesOf(*reference));
        // Guards against a test that proves nothing: the block must really have changed the
        // target.
        EXPECT_NE(BytesOf(*dst), before);
      }
    }
  }
}

TEST(PixelTransform, CopiesABlockExactly) {
  for (const DepthCase& c : AllDepthCases()) {
    SCOPED_TRACE(c.Name());
    auto src = ChancePicture(c, 13, 5, 9);
    UserText error;
    // Right and bottom are exclusive, so the copy is 10 - 3 = 7 by 4 - 1 = 3, and its pixel (0, 0)
    // is the source's (3, 1).
    auto copy = CopyOfBlock(*src, {3, 1, 10, 4}, &error);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Width(), 7);
    EXPECT_EQ(copy->Height(), 3);
    EXPECT_TRUE(SameTable(*copy, *src));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(copy->ValueAt(x, y), src->ValueAt(x + 3, y + 1));
  }
}

TEST(PixelTransform, InvertsColoursInABlockAndTwiceGivesTheBytesBack) {
  for (const DepthCase& c : AllDepthCases()) {
    SCOPED_TRACE(c.Name());
    auto store = ChancePicture(c, 13, 7, 5);
    const auto original = BytesOf(*store);
    auto before = ChancePicture(c, 13, 7, 5);
    const Rect area{1, 2, 8, 7};
    InvertBlock(*store, area);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 13; ++x) {
        const ColorRef was = before->PixelAt(x, y);
        const ColorRef expected = area.Contains({x, y})
                                      ? Rgb(255 - RedOf(was), 255 - GreenOf(was), 255 - BlueOf(was))
                                      : was;
        ASSERT_EQ(store->PixelAt(x, y), expected) << x << ", " << y;
        // PixelAt gives only the colour, so the remaining bits are compared through the raw
        // values. With 5-5-5 fields, 0x7fff, the mask `others` keeps the 16th bit.
        if (c.bits > 8) {
          // Bits beyond the colour channels (alpha, the 16th bit) stay.
          const std::uint32_t others = ~store->ColorFieldBits();
          EXPECT_EQ(store->ValueAt(x, y) & others, before->ValueAt(x, y) & others);
        }
      }
    }
    InvertBlock(*store, area);
    // Compares bytes and not colours, so in an indexed picture the index itself has to come back,
    // not just an equal colour.
    EXPECT_EQ(BytesOf(*store), original);
  }
}

TEST(PixelTransform, InvertsAnIndexedTableKeepingEveryIndex) {
  for (const DepthCase& c : AllDepthCases()) {
    if (c.bits > 8) continue;
    SCOPED_TRACE(c.Name());
    auto store = ChancePicture(c, 7, 5, 2);
    UserText error;
    auto inverted = WithInvertedTable(*store, &error);
    ASSERT_TRUE(inverted);
    EXPECT_EQ(BytesOf(*inverted), BytesOf(*store));
    for (int i = 0; i < store->ColorCount(); ++i) {
      const RgbQuad& a = store->Info().bmiColors[i];
      const RgbQuad& b = inverted->Info().bmiColors[i];
      // The sums also show that the source keeps its own table: were both tables inverted, the two
      // entries would be equal and their sum even, never 255.
      EXPECT_EQ(a.rgbRed + b.rgbRed, 255);
      EXPECT_EQ(a.rgbGreen + b.rgbGreen, 255);
      EXPECT_EQ(a.rgbBlue + b.rgbBlue, 255);
    }
  }
}

TEST(PixelTransform, FillsABlockInThePicturesDepth) {
  for (const DepthCase& c : AllDepthCases()) {
    SCOPED_TRACE(c.Name());
    auto store = ChancePicture(c, 13, 5, 1);
    auto before = ChancePicture(c, 13, 5, 1);
    const Rect area{3, 1, 10, 4};
    FillBlock(*store, area, kWhite);
    // The raw value that stands for white in this picture, whether an index or packed channels, so
    // one comparison serves every depth.
    const std::uint32_t white = store->ValueWritten(0, kWhite);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x)
        EXPECT_EQ(store->ValueAt(x, y), area.Contains({x, y}) ? white : before->ValueAt(x, y));
  }
}

TEST(PixelTransform, ScalesByNearestNeighbourExactly) {
  for (const DepthCase& c : AllDepthCases()) {
    auto src = ChancePicture(c, 13, 7, 8);
    const Rect from{2, 1, 9, 6};  // 7 x 5
    for (const Size size : {Size{14, 10}, Size{3, 2}, Size{20, 5}, Size{1, 1}}) {
      SCOPED_TRACE(c.Name() + ", to " + std::to_string(size.cx) + " x " + std::to_string(size.cy));
      UserText error;
      auto scaled = ScaledBlock(*src, from, size, ScaleFilter::kNearest, &error);
      ASSERT_TRUE(scaled);
      EXPECT_EQ(scaled->Width(), size.cx);
      EXPECT_EQ(scaled->Height(), size.cy);
      EXPECT_TRUE(SameTable(*scaled, *src));
      for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
          // The source pixel under the target pixel's centre.
          const int sx = static_cast<int>(std::floor((x + 0.5) * from.Width() / size.cx));
          // Five rows scaled to two take rows 1 and 3: 0.5 * 5 / 2 = 1.25 and 1.5 * 5 / 2 = 3.75,
          // rounded down. The result counts from the block's corner, hence the added from.left and
          // from.top.
          const int sy = static_cast<int>(std::floor((y + 0.5) * from.Height() / size.cy));
          ASSERT_EQ(scaled->ValueAt(x, y), src->ValueAt(from.left + sx, from.top + sy))
              << x << ", " << y;
        }
      }
    }
  }
}

TEST(PixelTransform, ScalesSmoothlyWithinATolerance) {
  // A gentle gradient halved: each pixel is near the mean of its 2 x 2
  // source pixels; doubled, near the source pixel it covers.
  BitmapInfo info = NewPictureHeader(40, 30, 24);
  UserText error;
  auto src = DibStore::Create(info, 0, &error);
  ASSERT_TRUE(src);
  // The largest values are 39 * 6 = 234, 29 * 8 = 232 and 100 + 39 + 29 = 168, so no channel
  // leaves the byte range and the gradient has no jumps.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) src->SetPixelAt(x, y, Rgb(x * 6, y * 8, 100 + x + y));
  auto half = ScaledBlock(*src, {0, 0, 40, 30}, {20, 15}, ScaleFilter::kSmooth, &error);
  ASSERT_TRUE(half);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 20; ++x) {
      int mean[3] = {};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const ColorRef p = src->PixelAt(2 * x + dx, 2 * y + dy);
          mean[0] += RedOf(p);
          mean[1] += GreenOf(p);
          mean[2] += BlueOf(p);
        }
      const ColorRef got = half->PixelAt(x, y);
      // The exact mean of red is 12 * x + 3, so the division by 4 loses nothing and the tolerance
      // of 4 is left wholly to the filter.
      EXPECT_LE(std::abs(RedOf(got) - mean[0] / 4), 4) << x << ", " << y;
      EXPECT_LE(std::abs(GreenOf(got) - mean[1] / 4), 4) << x << ", " << y;
      EXPECT_LE(std::abs(BlueOf(got) - mean[2] / 4), 4) << x << ", " << y;
    }
  }
  auto twice = ScaledBlock(*src, {0, 0, 40, 30}, {80, 60}, ScaleFilter::kSmooth, &error);
  ASSERT_TRUE(twice);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const ColorRef got = twice->PixelAt(x, y);
      const ColorRef near = src->PixelAt(x / 2, y / 2);
      // Neighbouring source pixels differ by 6 in red and 8 in green, so the limits of 7 and 9
      // allow a blend towards the next pixel but little more.
      EXPECT_LE(std::abs(RedOf(got) - RedOf(near)), 7) << x << ", " << y;
      EXPECT_LE(std::abs(GreenOf(got) - GreenOf(near)), 9) << x << ", " << y;
    }
  }
  // An indexed picture scaled smoothly keeps its table: every pixel one of
  // its entries.
  auto indexed = ChancePicture({8, false}, 13, 7, 3);
  auto grown = ScaledBlock(*indexed, {0, 0, 13, 7}, {20, 11}, ScaleFilter::kSmooth, &error);
  ASSERT_TRUE(grown);
  EXPECT_TRUE(SameTable(*grown, *indexed));
}

// Only the width is too large, and by just one; the block and the height are ordinary. A refusal
// must give no picture and also leave a message for the user.
TEST(PixelTransform, RefusesSizesBeyondTheLimits) {
  auto src = ChancePicture({8, false}, 7, 5, 1);
  UserText error;
  EXPECT_FALSE(
      ScaledBlock(*src, {0, 0, 7, 5}, {kMaxPictureSide + 1, 2}, ScaleFilter::kNearest, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace brivo
