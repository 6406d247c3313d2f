#include "picture/DeltaCodec.h"

#include <zstd.h>

#include <new>

namespace brivo {
namespace {

// The fastest level: the deltas are mostly runs of zeros, which every
// level packs alike, and a stroke's end must not wait.
constexpr int kLevel = 1;

}  // namespace

DeltaCodec::DeltaCodec() : packer_(ZSTD_createCCtx()), unpacker_(ZSTD_createDCtx()) {}

DeltaCodec::~DeltaCodec() {
  ZSTD_freeCCtx(packer_);
  ZSTD_freeDCtx(unpacker_);
}

bool DeltaCodec::Pack(const std::uint8_t* bytes, std::size_t size,
                      std::vector<std::uint8_t>* packed) {
  packed->clear();
  if (!packer_) return false;
  try {
    // Packed into room of the worst case, then kept at its own length.
    scratch_.resize(ZSTD_compressBound(size));
    const std::size_t n =
        ZSTD_compressCCtx(packer_, scratch_.data(), scratch_.size(), bytes, size, kLevel);
    if (ZSTD_isError(n)) return false;
    packed->assign(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(n));
  } catch (const std::bad_alloc&) {
    packed->clear();
    return false;
  }
  return true;
}

bool DeltaCodec::Unpack(const std::vector<std::uint8_t>& packed, std::uint8_t* bytes,
                        std::size_t size) {
  if (!unpacker_) return false;
  const std::size_t n = ZSTD_decompressDCtx(unpacker_, bytes, size, packed.data(), packed.size());
  return !ZSTD_isError(n) && n == size;
}

}  // namespace brivo
