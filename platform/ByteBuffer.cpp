/*
 * Keeps a heap block together with the window of it that is shown, so narrowing and shrinking
 * change just a pointer and a size. The allocating methods clear first, so a failure leaves an
 * empty buffer, and then pass the new block to Hold, which sets the four fields together. Resize
 * uses the room behind the window before it moves to a new block.
 */
#include "platform/ByteBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/AllocationGuard.h"
#include "platform/LargePages.h"

namespace brivo {

void ByteBuffer::Free::operator()(std::uint8_t* p) const {
  std::free(p);
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this == &other) return *this;
  memory_ = std::move(other.memory_);
  // The unique_ptr empties itself when moved from; these plain fields need it done by hand, or
  // `other` would still point into a block it no longer owns.
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

bool ByteBuffer::Allocate(std::size_t size) {
  Clear();
  if (size == 0) return true;
  auto* memory =
      static_cast<std::uint8_t*>(AllocationGuard::Allowed() ? std::malloc(size) : nullptr);
  if (!memory) return false;
  Hold(memory, size);
  return true;
}

bool ByteBuffer::AllocateZeroed(std::size_t size) {
  Clear();
  if (size == 0) return true;
  auto* memory =
      static_cast<std::uint8_t*>(AllocationGuard::Allowed() ? std::calloc(size, 1) : nullptr);
  if (!memory) return false;
  Hold(memory, size);
  return true;
}

void ByteBuffer::Hold(std::uint8_t* memory, std::size_t size) {
  // A whole large picture is read and written across its rows (turns,
  // zoomed views): in large pages its memory comes in a few faults and
  // stays within the processor's page cache.
  PreferLargePages(memory, size);
  memory_.reset(memory);
  data_ = memory;
  size_ = capacity_ = size;
}

// `data` must not point into this buffer: Allocate frees the old block before the copy.
bool ByteBuffer::Assign(const std::uint8_t* data, std::size_t size) {
  if (!Allocate(size)) return false;
  if (size > 0) std::memcpy(data_, data, size);
  return true;
}

void ByteBuffer::Narrow(std::size_t offset, std::size_t size) {
  // Clipping the offset first keeps the subtraction from wrapping. With 100 bytes shown, (30, 200)
  // shows 70 and (120, 5) shows none.
  offset = std::min(offset, size_);
  data_ += offset;
  size_ = std::min(size, size_ - offset);
}

bool ByteBuffer::Resize(std::size_t size) {
  if (size <= size_) {
    size_ = size;
    return true;
  }
  // Bytes in front of the window count against the room: a block of 100 narrowed by 30 grows in
  // place to 70 at most.
  const std::size_t start = static_cast<std::size_t>(data_ - memory_.get());
  if (memory_ && size <= capacity_ - start) {
    // These bytes may hold old content that a narrowing or shrinking hid, so they are zeroed here
    // too.
    std::memset(data_ + size_, 0, size - size_);
    size_ = size;
    return true;
  }
  // Growing into a second buffer leaves this one untouched if the memory is refused.
  ByteBuffer grown;
  if (!grown.Allocate(size)) return false;
  if (size_ > 0) std::memcpy(grown.data_, data_, size_);
  std::memset(grown.data_ + size_, 0, size - size_);
  *this = std::move(grown);
  return true;
}

void ByteBuffer::Clear() {
  memory_.reset();
  data_ = nullptr;
  size_ = capacity_ = 0;
}

bool operator==(const ByteBuffer& a, const ByteBuffer& b) {
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

bool operator==(const ByteBuffer& a, const std::vector<std::uint8_t>& b) {
  return a.size_ == b.size() && (a.size_ == 0 || std::memcmp(a.data_, b.data(), a.size_) == 0);
}

}  // namespace brivo
