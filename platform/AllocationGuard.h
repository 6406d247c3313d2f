#pragma once

#include <cstdint>

namespace brivo {

// The allocations a user's action needs (tiles, edits, surfaces, a picture's
// bytes) pass through here first. It does nothing until a test arms it;
// armed, the n-th check from then on fails as the allocation itself would
// when memory runs out, so tests reach every refusal without exhausting the
// machine's memory.
class AllocationGuard {
 public:
  // Throws std::bad_alloc when armed and this is the failing check.
  static void Check();
  // The same as an answer: false for the failing check.
  static bool Allowed();

  // Check number `n` from now (1: the next) fails, and the `count` - 1
  // after it too; 0 disarms.
  static void FailAt(std::int64_t n, std::int64_t count = 1);
  // Checks since the last FailAt.
  static std::int64_t Checks();
};

}  // namespace brivo
