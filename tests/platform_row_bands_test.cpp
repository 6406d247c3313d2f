#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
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
    std::vector<std::pair<int, int>> bands;
    std::set<std::thread::id> threads;
    ForEachRowBand(c.rows, c.pixels, [&](int first, int last) {
      for (int row = first; row < last; ++row) ++visits[static_cast<std::size_t>(row)];
      const std::lock_guard<std::mutex> held(lock);
      bands.emplace_back(first, last);
      threads.insert(std::this_thread::get_id());
    });
    EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](int n) { return n == 1; })) << c.rows;
    std::sort(bands.begin(), bands.end());
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].first, bands[i - 1].second);
    EXPECT_EQ(static_cast<int>(bands.size()), c.rows == 0 ? 0 : RowBandCount(c.rows, c.pixels));
    EXPECT_EQ(threads.size() > 1, c.shared) << c.rows << " rows, " << c.pixels << " pixels";
  }
}

}  // namespace
}  // namespace brivo
