/*
 * Arms a process-wide counter of allocation checks and shows that the chosen checks fail, both
 * when asked directly and through ByteBuffer and Surface; the closing FailAt(0) disarms it so
 * later tests are unaffected.
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/AllocationGuard.h"
#include "platform/ByteBuffer.h"
#include "platform/Surface.h"

namespace brivo {
namespace {

TEST(AllocationGuard, FailsTheChecksItWasArmedForAndNoOthers) {
  AllocationGuard::FailAt(0);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(AllocationGuard::Allowed());
  // Checks 3 and 4 fail. Arming restarts the count, so Checks() is 6, not 106.
  AllocationGuard::FailAt(3, 2);
  std::vector<bool> answers;
  for (int i = 0; i < 6; ++i) answers.push_back(AllocationGuard::Allowed());
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false, true, true}));
  EXPECT_EQ(AllocationGuard::Checks(), 6);
  AllocationGuard::FailAt(1);
  EXPECT_THROW(AllocationGuard::Check(), std::bad_alloc);
  EXPECT_NO_THROW(AllocationGuard::Check());
  // The platform's allocations answer as a failed allocation does.
  ByteBuffer bytes;
  AllocationGuard::FailAt(1);
  EXPECT_FALSE(bytes.Allocate(64));
  EXPECT_TRUE(bytes.Allocate(64));
  AllocationGuard::FailAt(1);
  EXPECT_EQ(Surface::Create(8, 8), nullptr);
  EXPECT_NE(Surface::Create(8, 8), nullptr);
  AllocationGuard::FailAt(0);
}

}  // namespace
}  // namespace brivo
