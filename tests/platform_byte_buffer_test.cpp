/*
 * Checks ByteBuffer by filling it with known bytes, then windowing, resizing, moving or refilling
 * it and comparing what it shows with a plain vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ByteBuffer.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds 1 to n, so each value tells its original position and none is zero, which sets old bytes
// apart from zero fill.
ByteBuffer Counting(std::size_t n) {
  ByteBuffer b;
  EXPECT_TRUE(b.Allocate(n));
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i + 1);
  return b;
}

TEST(ByteBuffer, NarrowShowsAWindowClippedToWhatIsShown) {
  struct Case {
    std::size_t offset, size;
    Bytes shown;
  };
  const Case cases[] = {
      {0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {2, 3, {3, 4, 5}},
      {6, 10, {7, 8}},
      {9, 1, {}},
  };
  for (const Case& c : cases) {
    ByteBuffer b = Counting(8);
    b.Narrow(c.offset, c.size);
    EXPECT_EQ(b, c.shown) << c.offset << " " << c.size;
  }
  // A window of a window counts from the first.
  ByteBuffer b = Counting(8);
  b.Narrow(1, 6);
  // The first window shows 2 to 7, so offset 2 within it starts at 4.
  b.Narrow(2, 2);
  EXPECT_EQ(b, (Bytes{4, 5}));
}

TEST(ByteBuffer, ResizeKeepsTheSharedBytesAndZeroesNewOnes) {
  // Within the memory held (after a window) and beyond it.
  ByteBuffer inside = Counting(8);
  // Bytes 5 and 6 still lie in memory behind this window; growing over them must show zeros, not
  // the old values.
  inside.Narrow(1, 3);
  ASSERT_TRUE(inside.Resize(5));
  EXPECT_EQ(inside, (Bytes{2, 3, 4, 0, 0}));

  ByteBuffer beyond = Counting(4);
  beyond.Narrow(2, 2);
  ASSERT_TRUE(beyond.Resize(4));
  EXPECT_EQ(beyond, (Bytes{3, 4, 0, 0}));

  ByteBuffer shorter = Counting(4);
  ASSERT_TRUE(shorter.Resize(1));
  EXPECT_EQ(shorter, Bytes{1});
}

// The address check shows that moving hands over the memory, window included, instead of copying
// it.
TEST(ByteBuffer, MovingLeavesTheSourceEmptyAndTheBytesInPlace) {
  ByteBuffer a = Counting(4);
  a.Narrow(1, 2);
  const std::uint8_t* at = a.data();
  ByteBuffer b = std::move(a);
  EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): the state moved from is defined
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(b.data(), at);
  EXPECT_EQ(b, (Bytes{2, 3}));
  a = std::move(b);
  EXPECT_EQ(a, (Bytes{2, 3}));
  EXPECT_TRUE(b.empty());
}

TEST(ByteBuffer, ZeroedAndCopiedBuffersHoldWhatTheySay) {
  ByteBuffer zeroed = Counting(3);
  ASSERT_TRUE(zeroed.AllocateZeroed(5));
  EXPECT_EQ(zeroed, Bytes(5, 0));
  ByteBuffer copy;
  const std::uint8_t src[] = {9, 8, 7};
  ASSERT_TRUE(copy.Assign(src, 3));
  EXPECT_EQ(copy, (Bytes{9, 8, 7}));
}

}  // namespace
}  // namespace brivo
