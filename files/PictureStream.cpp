/*
 * Serves a picture held in memory, each Read going on where the last one stopped.
 */
#include "files/PictureStream.h"

#include <algorithm>
#include <cstring>

namespace brivo {

std::size_t MemoryPictureStream::Read(std::uint8_t* to, std::size_t most) {
  // at_ never passes the size, so the subtraction cannot wrap.
  const std::size_t n = std::min(most, bytes_.size() - at_);
  if (n > 0) std::memcpy(to, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

}  // namespace brivo
