/*
 * Asks the kernel for huge pages over the whole 2 MiB blocks inside a big buffer.
 */
#include "platform/LargePages.h"

#include <sys/mman.h>

namespace brivo {

void PreferLargePages(std::uint8_t* bytes, std::size_t size) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  if (size < (std::size_t{8} << 20)) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
  // Rounded inward: a buffer from 3 to 13 MiB is advised from 4 to 12.
  const std::uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
  const std::uintptr_t last = (begin + size) & ~(kLarge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace brivo
