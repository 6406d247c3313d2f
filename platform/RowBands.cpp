#include "platform/RowBands.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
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

int MostBands() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(kMaxBands, cores);
}

// On a thread serving a band: a job started there runs on that thread, the
// others being busy with the job it is part of.
thread_local bool tInBand = false;

// Threads kept waiting for bands, so that a job pays a wake-up rather than a
// thread's start for each of its bands: a start costs about as much as a
// band of a reduced window.
class BandPool {
 public:
  static BandPool& Shared() {
    static BandPool pool;
    return pool;
  }

  // Band 0 on the caller's thread, the others on the pool's; returns once
  // all are done, with the first exception a band threw. False, with
  // nothing run, while another thread's job has the pool.
  bool Run(int bands, const std::function<void(int)>& band) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (busy_ || threads_.empty()) return false;
      busy_ = true;
      job_ = &band;
      bands_ = bands;
      next_ = 1;
      running_ = 0;
      failure_ = nullptr;
    }
    wake_.notify_all();
    std::exception_ptr failed;
    tInBand = true;
    try {
      band(0);
    } catch (...) {
      failed = std::current_exception();
    }
    tInBand = false;
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return next_ >= bands_ && running_ == 0; });
    if (!failed) failed = failure_;
    job_ = nullptr;
    failure_ = nullptr;
    busy_ = false;
    lock.unlock();
    if (failed) std::rethrow_exception(failed);
    return true;
  }

  ~BandPool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  BandPool() {
    for (int i = 1; i < MostBands(); ++i) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // fewer threads: each serves more bands
      }
    }
  }

  void Serve() {
    tInBand = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || (job_ && next_ < bands_); });
      if (stop_) return;
      const int band = next_++;
      ++running_;
      const std::function<void(int)>* job = job_;
      lock.unlock();
      std::exception_ptr failed;
      try {
        (*job)(band);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      if (failed && !failure_) failure_ = failed;
      --running_;
      if (next_ >= bands_ && running_ == 0) finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0;
  int next_ = 0;
  int running_ = 0;
  std::exception_ptr failure_;
  bool busy_ = false;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

int RowBandCount(int rows, std::int64_t pixels) {
  if (rows <= 1 || pixels < 2 * kPixelsPerBand) return 1;
  const std::int64_t bySize = pixels / kPixelsPerBand;
  return static_cast<int>(std::min<std::int64_t>({MostBands(), rows, bySize}));
}

void ForEachRowBand(int rows, std::int64_t pixels, const std::function<void(int, int)>& work) {
  if (rows <= 0) return;
  const int bands = RowBandCount(rows, pixels);
  if (bands == 1 || tInBand) {
    work(0, rows);
    return;
  }
  const auto bandStart = [rows, bands](int band) {
    return static_cast<int>(std::int64_t{rows} * band / bands);
  };
  if (BandPool::Shared().Run(bands, [&](int band) { work(bandStart(band), bandStart(band + 1)); }))
    return;
  // Another thread's job has the pool: threads of this job's own.
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(bands - 1));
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
