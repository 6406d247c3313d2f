#include "platform/AllocationGuard.h"

#include <atomic>
#include <new>

namespace brivo {
namespace {

// The recovery writer allocates on its own thread, so the count is atomic.
std::atomic<std::int64_t> failAt{0};
std::atomic<std::int64_t> failures{0};
std::atomic<std::int64_t> checks{0};

}  // namespace

bool AllocationGuard::Allowed() {
  if (failAt.load(std::memory_order_relaxed) == 0) return true;
  const std::int64_t n = ++checks;
  const std::int64_t first = failAt.load();
  return n < first || n - first >= failures.load();
}

void AllocationGuard::Check() {
  if (!Allowed()) throw std::bad_alloc();
}

void AllocationGuard::FailAt(std::int64_t n, std::int64_t count) {
  checks = 0;
  failures = count;
  failAt = n;
}

std::int64_t AllocationGuard::Checks() {
  return checks;
}

}  // namespace brivo
