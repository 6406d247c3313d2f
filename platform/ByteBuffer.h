#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace brivo {

// Owned bytes for memory that is about to be overwritten whole (a file read,
// decoded pixels): made without a pass that zero-fills them first. A buffer
// may show only a window of the memory it holds, so that the bytes of a file
// past its headers can become a picture's pixels without a copy.
class ByteBuffer {
 public:
  using value_type = std::uint8_t;
  using iterator = std::uint8_t*;
  using const_iterator = const std::uint8_t*;

  ByteBuffer() = default;
  // A moved-from buffer is empty.
  ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  // False, leaving the buffer empty, when the memory cannot be had. The
  // content starts undefined.
  bool Allocate(std::size_t size);
  // The same, every byte 0; large buffers get the system's zero pages, which
  // cost nothing until written.
  bool AllocateZeroed(std::size_t size);
  // A copy of `size` bytes at `data`; false when the memory cannot be had.
  bool Assign(const std::uint8_t* data, std::size_t size);
  // Shows only `size` bytes from `offset` of what is shown now (clipped to
  // it); the memory before and after stays held until the buffer goes.
  void Narrow(std::size_t offset, std::size_t size);
  // Changes the size shown, keeping the bytes both sizes share; new bytes
  // are 0. False, leaving the buffer as it was, when memory runs out.
  bool Resize(std::size_t size);
  void Clear();

  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  iterator begin() { return data_; }
  iterator end() { return data_ + size_; }
  const_iterator begin() const { return data_; }
  const_iterator end() const { return data_ + size_; }
  std::uint8_t& operator[](std::size_t i) { return data_[i]; }
  const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }

  friend bool operator==(const ByteBuffer& a, const ByteBuffer& b);
  friend bool operator==(const ByteBuffer& a, const std::vector<std::uint8_t>& b);

 private:
  // Takes `memory` (size bytes from malloc) as the whole buffer.
  void Hold(std::uint8_t* memory, std::size_t size);

  struct Free {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t, Free> memory_;
  // What is shown: data_ lies inside memory_'s block, which holds
  // capacity_ bytes from memory_.get().
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace brivo
