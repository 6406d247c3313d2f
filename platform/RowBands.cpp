#include "platform/RowBands.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace brivo {
namespace {

// Below this a thread costs more than it saves.
constexpr std::int64_t kPixelsPerBand = std::int64_t{1} << 20;
// Whole-picture work (a quarter turn of a large picture most of all) waits
// on memory more than on arithmetic, so more threads than cores' worth of
// arithmetic still pay; beyond this they mostly wait on each other.
constexpr int kMaxBands = 8;

}  // namespace

int RowBandCount(int rows, std::int64_t pixels) {
  if (rows <= 1 || pixels < 2 * kPixelsPerBand) return 1;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::int64_t bySize = pixels / kPixelsPerBand;
  return static_cast<int>(std::min<std::int64_t>({kMaxBands, cores, rows, bySize}));
}

void ForEachRowBand(int rows, std::int64_t pixels, const std::function<void(int, int)>& work) {
  if (rows <= 0) return;
  const int bands = RowBandCount(rows, pixels);
  if (bands == 1) {
    work(0, rows);
    return;
  }
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(bands - 1));
  const auto bandStart = [rows, bands](int band) {
    return static_cast<int>(std::int64_t{rows} * band / bands);
  };
  int started = 1;
  for (; started < bands; ++started) {
    try {
      helpers.emplace_back(work, bandStart(started), bandStart(started + 1));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: this one does the rest
    }
  }
  work(0, bandStart(1));
  if (started < bands) work(bandStart(started), rows);
  for (std::thread& t : helpers) t.join();
}

}  // namespace brivo
