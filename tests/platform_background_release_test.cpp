// What BackgroundRelease is handed is freed on its worker, never while the
// caller waits, and all of it by the time the object goes.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/BackgroundRelease.h"

namespace brivo::testing {
namespace {

// Tells where it was destroyed; when given a gate, waits for it first.
struct Watched {
  std::shared_ptr<std::atomic<int>> freed;
  std::shared_ptr<std::thread::id> freedOn;
  std::shared_future<void> gate;
  Watched(std::shared_ptr<std::atomic<int>> f, std::shared_ptr<std::thread::id> on,
          std::shared_future<void> g = {})
      : freed(std::move(f)), freedOn(std::move(on)), gate(std::move(g)) {}
  Watched(Watched&&) = default;
  ~Watched() {
    if (!freed) return;  // moved from
    if (gate.valid()) gate.wait();
    *freedOn = std::this_thread::get_id();
    ++*freed;
  }
};

TEST(BackgroundRelease, FreesOnItsWorkerWhileTheCallerGoesOn) {
  BackgroundRelease releases;
  auto freed = std::make_shared<std::atomic<int>>(0);
  auto on = std::make_shared<std::thread::id>();
  std::promise<void> open;
  // The worker is held inside the first value's destructor: the hand-over
  // of the second must not wait for it.
  releases.Release(Watched(freed, on, open.get_future().share()));
  releases.Release(Watched(freed, on));
  EXPECT_EQ(*freed, 0);
  EXPECT_EQ(releases.Released(), 0u);
  open.set_value();
  releases.WaitUntilIdle();
  EXPECT_EQ(*freed, 2);
  EXPECT_EQ(releases.Released(), 2u);
  EXPECT_NE(*on, std::this_thread::get_id());
}

TEST(BackgroundRelease, GoingFreesEverythingStillQueued) {
  auto freed = std::make_shared<std::atomic<int>>(0);
  auto on = std::make_shared<std::thread::id>();
  {
    BackgroundRelease releases;
    for (int i = 0; i < 50; ++i) releases.Release(Watched(freed, on));
    releases.Release(std::make_unique<int[]>(1 << 20));  // what a leak check would see
  }
  EXPECT_EQ(*freed, 50);
}

}  // namespace
}  // namespace brivo::testing
