/*
 * Hand queues values under the mutex, and a worker thread, started by the first Hand, destroys
 * them one by one with the mutex released, so further hand-overs need not wait for a slow
 * destructor.
 */
#include "platform/BackgroundRelease.h"

#include <system_error>

namespace brivo {

BackgroundRelease::~BackgroundRelease() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void BackgroundRelease::Hand(std::unique_ptr<Held> held) {
  {
    std::unique_lock lock(mutex_);
    try {
      if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
      queue_.push_back(std::move(held));
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
  }
  // Still ours when the worker or the queue could not take it: freed here.
  if (held) {
    held.reset();
    return;
  }
  wake_.notify_one();
}

void BackgroundRelease::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !freeing_; });
}

void BackgroundRelease::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Testing the queue rather than stopping_ lets values still waiting at shutdown be freed
    // first.
    if (queue_.empty()) return;  // stopping, nothing left
    std::unique_ptr<Held> next = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, or WaitUntilIdle could see an empty queue while this
    // value is still being destroyed.
    freeing_ = true;
    lock.unlock();
    next.reset();
    released_.fetch_add(1);
    lock.lock();
    freeing_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace brivo
