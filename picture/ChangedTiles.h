#pragma once

#include <cstdint>
#include <vector>

namespace brivo {

// The picture tiles whose bytes changed since the last time they were
// taken, for keeping a copy of the picture elsewhere up to date in
// proportion to what changed. A change of the whole picture (a new store,
// of another size or depth) is told apart from one of tiles.
class ChangedTiles {
 public:
  struct Taken {
    bool whole = false;
    std::vector<int> tiles;  // in the order first changed; empty when whole
  };

  void Mark(int tile);
  void MarkWhole();
  bool Any() const { return whole_ || !tiles_.empty(); }
  // Grows on every mark, so that a reader tells whether anything changed
  // since it last looked without taking.
  std::uint64_t Count() const { return count_; }
  // What changed since the last take; afterwards nothing has.
  Taken Take();

 private:
  bool whole_ = true;
  std::vector<int> tiles_;
  std::vector<bool> marked_;
  std::uint64_t count_ = 1;
};

}  // namespace brivo
