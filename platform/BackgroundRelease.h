#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace brivo {

// Frees what it is handed on a thread of its own, so that letting go of a
// large block (a picture's pages take tens of milliseconds to unmap) never
// holds up the caller. Everything handed over is freed by the time the
// object goes: its destructor waits for the worker.
class BackgroundRelease {
 public:
  BackgroundRelease() = default;
  ~BackgroundRelease();
  BackgroundRelease(const BackgroundRelease&) = delete;
  BackgroundRelease& operator=(const BackgroundRelease&) = delete;

  // `value` is destroyed on the worker; here, at once, when not even the
  // little the hand-over takes can be had.
  template <typename T>
  void Release(T value) {
    std::unique_ptr<Held> held;
    try {
      held = std::make_unique<HeldValue<T>>(std::move(value));
    } catch (const std::bad_alloc&) {
      return;
    }
    Hand(std::move(held));
  }

  // Blocks until everything handed over so far is freed.
  void WaitUntilIdle();
  // How many values the worker has freed.
  std::size_t Released() const { return released_.load(); }

 private:
  struct Held {
    virtual ~Held() = default;
  };
  template <typename T>
  struct HeldValue final : Held {
    explicit HeldValue(T v) : value(std::move(v)) {}
    T value;
  };
  void Hand(std::unique_ptr<Held> held);
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::unique_ptr<Held>> queue_;  // guarded by mutex_
  bool freeing_ = false;                     // guarded by mutex_
  bool stopping_ = false;                    // guarded by mutex_
  std::atomic<std::size_t> released_{0};
  std::thread worker_;  // started at the first hand-over
};

}  // namespace brivo
