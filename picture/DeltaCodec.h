#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace brivo {

// Packs the XOR of a tile's old and new bytes, mostly zeros for a stroke,
// and unpacks it again. One per picture: its working memory is kept between
// calls.
class DeltaCodec {
 public:
  DeltaCodec();
  ~DeltaCodec();
  DeltaCodec(const DeltaCodec&) = delete;
  DeltaCodec& operator=(const DeltaCodec&) = delete;

  // False when memory ran out; `packed` is then empty.
  bool Pack(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>* packed);
  // Exactly `size` bytes back into `bytes`; false when `packed` does not
  // hold that many.
  bool Unpack(const std::vector<std::uint8_t>& packed, std::uint8_t* bytes, std::size_t size);

 private:
  ZSTD_CCtx_s* packer_;
  ZSTD_DCtx_s* unpacker_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace brivo
