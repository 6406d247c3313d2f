#pragma once

// The program with the allocation guard at hand: how many checked
// allocations an action makes, and the picture's bytes to compare.
#include <cstdint>
#include <limits>
#include <vector>

#include "AppFixture.h"
#include "app/CBrivoDoc.h"
#include "platform/AllocationGuard.h"

namespace brivo::testing {

class OutOfMemoryFixture : public BrivoFixture {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  void TearDown() override { AllocationGuard::FailAt(0); }
  Bytes PictureBytes() const {
    const DibStore& store = *view->ImageSurface();
    return {store.Bits(), store.Bits() + store.BitsSize()};
  }
  CBrivoDoc& Doc() { return *app.Document(); }
  // How many checked allocations `action` makes.
  template <typename Action>
  std::int64_t ChecksOf(Action action) {
    AllocationGuard::FailAt(std::numeric_limits<std::int64_t>::max() / 2);
    action();
    const std::int64_t checks = AllocationGuard::Checks();
    AllocationGuard::FailAt(0);
    return checks;
  }
};

}  // namespace brivo::testing
