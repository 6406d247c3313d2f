#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace brivo {

// The bytes of a picture file as a decoder takes them: all at once when
// they are in memory already, else a piece at a time from the file, so that
// the decoder keeps only the pixels it makes of them.
class PictureStream {
 public:
  virtual ~PictureStream() = default;
  // The whole file when it lies in memory; empty for a file read in pieces.
  virtual std::span<const std::uint8_t> Whole() const { return {}; }
  // Up to `most` bytes after those given before, into `to`; 0 at the end
  // (or when reading failed: the stream's owner tells that).
  virtual std::size_t Read(std::uint8_t* to, std::size_t most) = 0;
};

// Bytes in memory, which must outlive the stream.
class MemoryPictureStream final : public PictureStream {
 public:
  MemoryPictureStream(const std::uint8_t* data, std::size_t size) : bytes_(data, data ? size : 0) {}
  std::span<const std::uint8_t> Whole() const override { return bytes_; }
  std::size_t Read(std::uint8_t* to, std::size_t most) override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace brivo
