#include "picture/ChangedTiles.h"

#include <new>

namespace brivo {

void ChangedTiles::Mark(int tile) {
  ++count_;
  if (whole_ || tile < 0) return;
  const auto at = static_cast<std::size_t>(tile);
  try {
    if (at >= marked_.size()) marked_.resize(at + 1, false);
    if (marked_[at]) return;
    tiles_.push_back(tile);
    marked_[at] = true;
  } catch (const std::bad_alloc&) {
    // Without room for the mark, the whole picture counts as changed.
    MarkWhole();
  }
}

void ChangedTiles::MarkWhole() {
  ++count_;
  whole_ = true;
  tiles_.clear();
  marked_.clear();
}

ChangedTiles::Taken ChangedTiles::Take() {
  Taken taken{whole_, std::move(tiles_)};
  // Only the marks set are cleared: O(changed), not O(tiles).
  for (const int tile : taken.tiles) marked_[static_cast<std::size_t>(tile)] = false;
  tiles_.clear();
  whole_ = false;
  return taken;
}

}  // namespace brivo
