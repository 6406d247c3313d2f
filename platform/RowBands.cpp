#include "platform/RowBands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace brivo {
namespace {

// Below this a thread costs more than it saves: each thread that joins a
// job takes at least this much of it.
constexpr std::int64_t kPixelsPerBand = std::int64_t{1} << 20;
// A shared job is cut finer than its threads, so that a thread woken late
// takes less of it rather than holding up the rest.
constexpr std::int64_t kPixelsPerChunk = std::int64_t{1} << 18;
constexpr int kChunksPerThread = 4;
// Whole-picture work (a quarter turn of a large picture most of all) waits
// on memory more than on arithmetic, so more threads than cores' worth of
// arithmetic still pay; beyond this they mostly wait on each other.
constexpr int kMaxThreads = 8;
// Tries of a new job before a thread sleeps: after a job, briefly, as jobs
// often come in quick succession (a window composed, then its edges); after
// a wake-up ahead of a job, for about a millisecond, as that job is due.
constexpr int kSpinsAfterJob = 4000;
constexpr int kSpinsAfterWake = 40000;

int MostThreads() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(kMaxThreads, cores);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins a while, then gives way to other threads (one that holds a band may
// have been put off its core) until `done`.
template <typename Done>
void WaitUntil(const Done& done) {
  for (int spins = 0; !done(); ++spins) {
    if (spins < kSpinsAfterJob) {
      Pause();
    } else {
      std::this_thread::yield();
    }
  }
}

// On a thread serving a band: a job started there runs on that thread, the
// others being busy with the job it is part of.
thread_local bool tInBand = false;

// Threads kept waiting for bands, so that a job pays a wake-up rather than a
// thread's start for each of its bands: a start costs about as much as a
// band of a reduced window. Bands are taken from a counter, by the caller
// too, so a job never waits on a thread that has yet to wake.
class BandPool {
 public:
  static BandPool& Shared() {
    static BandPool pool;
    return pool;
  }
  // The threads start with the first job that shares its bands, not before.
  static bool Started() { return started_.load(std::memory_order_acquire); }

  // Every band, on the caller's thread and the pool's; returns once all
  // are done, with the first exception a band threw. False, with nothing
  // run, while another thread's job has the pool.
  bool Run(int bands, const std::function<void(int)>& band) {
    if (threads_.empty() || busy_.exchange(true, std::memory_order_acquire)) return false;
    // No thread is inside a job now, so its fields are ours to set.
    job_ = &band;
    bands_ = bands;
    next_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    active_.store(true);
    Announce();
    tInBand = true;
    TakeBands();
    tInBand = false;
    // What is left is bands already running: the caller never sleeps on
    // them, so no wake-up can be lost.
    WaitUntil([this, bands] { return done_.load(std::memory_order_acquire) == bands; });
    // Threads that woke for this job leave it before the next one is set.
    active_.store(false);
    WaitUntil([this] { return inside_.load() == 0; });
    const std::exception_ptr failed = failure_;
    failure_ = nullptr;
    busy_.store(false, std::memory_order_release);
    if (failed) std::rethrow_exception(failed);
    return true;
  }

  // The threads wake and wait a while for a job.
  void Wake() {
    if (!threads_.empty()) Announce();
  }

  ~BandPool() {
    stop_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  BandPool() {
    // A thread slow to start must still see the first job as new.
    const unsigned first = generation_.load();
    for (int i = 1; i < MostThreads(); ++i) {
      try {
        threads_.emplace_back([this, first] { Serve(first); });
      } catch (const std::system_error&) {
        break;  // fewer threads: each serves more bands
      }
    }
    started_.store(true, std::memory_order_release);
  }

  // Waking each sleeping thread costs its waker a few microseconds: the
  // caller wakes one, and each thread woken wakes the rest.
  void Announce() {
    generation_.fetch_add(1);
    generation_.notify_one();
  }

  void TakeBands() {
    for (int band = next_.fetch_add(1, std::memory_order_relaxed); band < bands_;
         band = next_.fetch_add(1, std::memory_order_relaxed)) {
      try {
        (*job_)(band);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock_);
        if (!failure_) failure_ = std::current_exception();
      }
      done_.fetch_add(1, std::memory_order_release);
    }
  }

  void Serve(unsigned seen) {
    tInBand = true;
    int spinning = 0;
    for (;;) {
      unsigned now = generation_.load();
      for (int spins = 0; now == seen && spins < spinning; ++spins, now = generation_.load())
        Pause();
      if (now == seen) {
        generation_.wait(seen);
        generation_.notify_all();
        now = generation_.load();
      }
      if (stop_.load()) return;
      seen = now;
      // Between these two the caller either waits for this thread to leave
      // or this thread sees the job over.
      inside_.fetch_add(1);
      const bool job = active_.load();
      if (job) TakeBands();
      inside_.fetch_sub(1);
      spinning = job ? kSpinsAfterJob : kSpinsAfterWake;
    }
  }

  static inline std::atomic<bool> started_{false};
  std::atomic<bool> busy_{false};
  std::atomic<bool> active_{false};
  std::atomic<bool> stop_{false};
  std::atomic<unsigned> generation_{0};
  std::atomic<int> inside_{0};
  std::atomic<int> next_{0};
  std::atomic<int> done_{0};
  // Set by the caller while no thread is inside a job.
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0;
  std::mutex failureLock_;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace

int RowBandCount(int rows, std::int64_t pixels) {
  if (rows <= 1 || pixels < kPixelsPerBand) return 1;
  const std::int64_t byThreads = std::min<std::int64_t>(MostThreads(), pixels / kPixelsPerBand);
  const std::int64_t byChunks = pixels / kPixelsPerChunk;
  return static_cast<int>(
      std::min<std::int64_t>({byThreads * kChunksPerThread, byChunks, std::int64_t{rows}}));
}

void WakeBandThreads() {
  if (!tInBand && BandPool::Started()) BandPool::Shared().Wake();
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
  // Another thread's job has the pool: threads of this job's own, taking
  // bands as the pool's do.
  std::atomic<int> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto take = [&] {
    tInBand = true;
    for (int band = next++; band < bands; band = next++) {
      try {
        work(bandStart(band), bandStart(band + 1));
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
    tInBand = false;
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < std::min(bands, MostThreads()); ++i) {
    try {
      helpers.emplace_back(take);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the others take more bands
    }
  }
  take();
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace brivo
