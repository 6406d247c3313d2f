// libFuzzer target: any bytes through the recovery file's reader. A file it
// accepts holds a whole store of its header's size, a file name and a time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/RecoveryFile.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brivo::RecoveredPicture r = brivo::DecodeRecovery(data, size);
  if (!r.store) {
    Check(!r.why.isEmpty());
    return 0;
  }
  Check(r.why.isEmpty() && r.takenAt != 0);
  Check(r.store->Width() > 0 && r.store->Height() > 0);
  Check(r.store->BitsSize() >=
        static_cast<std::size_t>(r.store->Stride()) * static_cast<std::size_t>(r.store->Height()));
  // Every pixel read once.
  std::uint64_t sum = 0;
  for (int y = 0; y < r.store->Height(); ++y)
    for (int x = 0; x < r.store->Width(); ++x) sum += r.store->ValueAt(x, y);
  Check(sum != ~std::uint64_t{0});
  return 0;
}
