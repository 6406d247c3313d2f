#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/RowBands.h"

namespace brivo {
namespace {

// Every row is given to exactly one band, bands are contiguous, and a large
// job is shared between threads while a small one stays on the caller's.
TEST(RowBands, EveryRowOnceInContiguousBands) {
  struct Case {
    int rows;
    std::int64_t pixels;
    bool shared;
  };
  const bool manyCores = std::thread::hardware_concurrency() > 1;
  const Case cases[] = {
      {0, 0, false},
      {1, std::int64_t{1} << 30, false},
      {3000, 1000, false},
      {3000, 48000000, manyCores},
      {5, 48000000, manyCores},
  };
  for (const Case& c : cases) {
    std::vector<int> visits(static_cast<std::size_t>(c.rows), 0);
    std::mutex lock;
    std::condition_variable joined;
    std::vector<std::pair<int, int>> bands;
    std::set<std::thread::id> threads;
    ForEachRowBand(c.rows, c.pixels, [&](int first, int last) {
      for (int row = first; row < last; ++row) ++visits[static_cast<std::size_t>(row)];
      std::unique_lock<std::mutex> held(lock);
      bands.emplace_back(first, last);
      threads.insert(std::this_thread::get_id());
      joined.notify_all();
      // The caller takes bands too and could finish alone before another
      // thread wakes: a band waits a while for a second thread.
      if (c.shared)
        joined.wait_for(held, std::chrono::seconds(5), [&] { return threads.size() > 1; });
    });
    EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](int n) { return n == 1; })) << c.rows;
    std::sort(bands.begin(), bands.end());
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].first, bands[i - 1].second);
    EXPECT_EQ(static_cast<int>(bands.size()), c.rows == 0 ? 0 : RowBandCount(c.rows, c.pixels));
    EXPECT_EQ(threads.size() > 1, c.shared) << c.rows << " rows, " << c.pixels << " pixels";
  }
}

constexpr std::int64_t kLarge = 48000000;

// A job started inside a band runs there whole; jobs from two threads at
// once both finish with every row done once.
TEST(RowBands, JobsInsideBandsAndFromTwoThreadsAtOnceEachDoEveryRowOnce) {
  const auto countRows = [](int rows, std::vector<int>& visits) {
    ForEachRowBand(rows, kLarge, [&](int first, int last) {
      for (int row = first; row < last; ++row) ++visits[static_cast<std::size_t>(row)];
    });
  };
  std::vector<std::vector<int>> inner(64, std::vector<int>(100, 0));
  ForEachRowBand(64, kLarge, [&](int first, int last) {
    for (int row = first; row < last; ++row) countRows(100, inner[static_cast<std::size_t>(row)]);
  });
  for (const std::vector<int>& visits : inner)
    EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](int n) { return n == 1; }));

  std::vector<int> a(5000, 0), b(5000, 0);
  std::thread other([&] {
    for (int i = 0; i < 50; ++i) countRows(100, b);
  });
  for (int i = 0; i < 50; ++i) countRows(100, a);
  other.join();
  for (const std::vector<int>* visits : {&a, &b})
    for (int row = 0; row < 5000; ++row)
      ASSERT_EQ((*visits)[static_cast<std::size_t>(row)], row < 100 ? 50 : 0) << row;
}

// A band's exception reaches the caller once every band has finished, and
// the next job runs as before.
TEST(RowBands, ABandsExceptionReachesTheCallerAfterTheOtherBands) {
  if (RowBandCount(8, kLarge) < 2) GTEST_SKIP() << "one core: no other bands";
  std::vector<int> visits(8, 0);
  EXPECT_THROW(ForEachRowBand(8, kLarge,
                              [&](int first, int last) {
                                for (int row = first; row < last; ++row)
                                  ++visits[static_cast<std::size_t>(row)];
                                if (last == 8) throw std::bad_alloc();
                              }),
               std::bad_alloc);
  EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](int n) { return n == 1; }));
  std::vector<int> again(8, 0);
  ForEachRowBand(8, kLarge, [&](int first, int last) {
    for (int row = first; row < last; ++row) ++again[static_cast<std::size_t>(row)];
  });
  EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](int n) { return n == 1; }));
}

int ThreadCount() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                        std::filesystem::directory_iterator{}));
}

// A wake-up ahead of a job starts no thread before a job has, and runs
// nothing itself; the jobs after it, and one inside a band that wakes the
// threads again, still do every row once.
TEST(RowBands, AWakeUpAheadOfAJobStartsNothingAndRunsNothing) {
  const int before = ThreadCount();
  WakeBandThreads();
  EXPECT_EQ(ThreadCount(), before);
  std::vector<int> visits(64, 0);
  const auto countRows = [&visits] {
    ForEachRowBand(64, kLarge, [&](int first, int last) {
      WakeBandThreads();
      for (int row = first; row < last; ++row) ++visits[static_cast<std::size_t>(row)];
    });
  };
  countRows();
  for (int i = 0; i < 20; ++i) {
    WakeBandThreads();
    if (i % 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    countRows();
  }
  EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](int n) { return n == 21; }));
}

}  // namespace
}  // namespace brivo
