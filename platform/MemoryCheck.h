#pragma once

#include <cstdint>
#include <optional>

#include "platform/UserText.h"

namespace brivo {

// The memory the system could still give this program, in bytes: what it
// says is available without swapping plus the free swap; nothing when it
// does not say.
std::optional<std::uint64_t> AvailableMemory();

// True when `bytes` for a picture can be had. Otherwise false and `error`
// (when given) says how much the picture needs. Memory handed out on demand
// (as large blocks are) fails only when first written, far from here: so
// large requests are held to what the system has available.
bool PictureMemoryAvailable(std::uint64_t bytes, UserText* error);

// Tests: the available memory taken as `bytes` (nothing: as the system
// says) for the life of this object.
class ScopedAvailableMemory {
 public:
  explicit ScopedAvailableMemory(std::optional<std::uint64_t> bytes);
  ~ScopedAvailableMemory();
  ScopedAvailableMemory(const ScopedAvailableMemory&) = delete;
  ScopedAvailableMemory& operator=(const ScopedAvailableMemory&) = delete;

 private:
  std::optional<std::optional<std::uint64_t>> kept_;
};

}  // namespace brivo
