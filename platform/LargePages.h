#pragma once

#include <cstddef>
#include <cstdint>

namespace brivo {

// Memory of a large picture about to be written whole: large pages, where
// the system offers them, take it in a few faults instead of one per page.
// Smaller blocks (below 8 MiB) mostly come from memory the allocator already holds,
// touched before, where the advice only costs; they are left alone.
void PreferLargePages(std::uint8_t* bytes, std::size_t size);

}  // namespace brivo
