#pragma once

// What Undo and Redo should give: every state of the picture kept whole, the
// rules of the history replayed by hand.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/DibStore.h"

namespace brivo::testing {

class HistoryModel {
 public:
  struct State {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const State&) const = default;
  };
  static State Of(const DibStore& picture) {
    return {
        picture.Width(), picture.Height(), {picture.Bits(), picture.Bits() + picture.BitsSize()}};
  }

  // A picture with no history.
  void Start(const DibStore& picture) {
    states_ = {Of(picture)};
    at_ = 0;
    pressStep_ = false;
  }
  // A gesture ended with the picture as `now`: a new state when any byte
  // changed (what could be redone is gone), else a step of the press alone
  // on top.
  void GestureEnded(const DibStore& now) {
    State state = Of(now);
    if (state == states_[at_]) {
      pressStep_ = true;
      return;
    }
    states_.resize(at_ + 1);
    states_.push_back(std::move(state));
    ++at_;
    pressStep_ = false;
  }
  void Undo() {
    if (pressStep_) {
      pressStep_ = false;
    } else if (at_ > 0) {
      --at_;
    }
  }
  void Redo() {
    if (at_ + 1 >= states_.size()) return;
    ++at_;
    pressStep_ = false;
  }
  bool CanUndo() const { return pressStep_ || at_ > 0; }
  bool CanRedo() const { return at_ + 1 < states_.size(); }
  const State& Current() const { return states_[at_]; }
  std::size_t Depth() const { return at_; }

 private:
  std::vector<State> states_;
  std::size_t at_ = 0;
  bool pressStep_ = false;
};

}  // namespace brivo::testing
