#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "picture/Edit.h"

namespace brivo {

// The edits that can be undone, then those that can be redone, and which
// state of the picture was last saved or opened. It holds at most its
// budget of memory, giving up its oldest edits first; the newest edit stays
// whatever its size, so that it can be undone once.
class History {
 public:
  // The smaller of 512 MiB and an eighth of the machine's memory.
  static std::size_t DefaultBudget();

  explicit History(std::size_t budget = DefaultBudget()) : budget_(budget) {}

  // After the current state: what could be redone is dropped.
  void Record(std::unique_ptr<Edit> edit);
  // The same, or false with `edit` still the caller's and the history as it
  // was when there is no memory to hold it.
  bool TryRecord(std::unique_ptr<Edit>& edit);
  // No edits; the state now is the saved one.
  void Clear();
  // The same, the edits handed to the caller to free.
  std::deque<std::unique_ptr<Edit>> TakeAll();

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ < edits_.size(); }
  const Edit* NextUndo() const { return CanUndo() ? edits_[current_ - 1].get() : nullptr; }
  const Edit* NextRedo() const { return CanRedo() ? edits_[current_].get() : nullptr; }
  // Moves one edit back or forward, `apply` applying it (an edit of the
  // whole picture then holds the other store, of another size). The edit
  // applied, or nullptr when there is none. When `apply` throws, the
  // position stays where it was.
  using Apply = std::function<void(Edit&)>;
  const Edit* StepBack(const Apply& apply);
  const Edit* StepForward(const Apply& apply);

  // The saved state: the current one, or none any more (after a save that
  // failed half-way or a state given up).
  void MarkSaved() { saved_ = Absolute(); }
  void ForgetSaved() { saved_ = kNever; }
  bool AtSaved() const { return saved_ == Absolute(); }

  // Gives up the oldest edits that can be undone, down to half the memory
  // held, to make room when memory runs out, keeping the newest `keep` of
  // them (an Undo needs its own); false when there was none to give up.
  bool GiveUpOldest(std::size_t keep = 0);

  void SetBudget(std::size_t budget);
  std::size_t Budget() const { return budget_; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return edits_.size(); }
  // How many edits can be undone.
  std::size_t Position() const { return current_; }

 private:
  static constexpr std::int64_t kNever = -1;
  // States are counted from the first one ever held, so that one given up
  // with its edit is never mistaken for a later one.
  std::int64_t Absolute() const { return dropped_ + static_cast<std::int64_t>(current_); }
  const Edit* Applied(Edit& edit, const Apply& apply);
  void DropRedo();
  void KeepWithinBudget();

  std::deque<std::unique_ptr<Edit>> edits_;
  std::size_t current_ = 0;
  std::int64_t dropped_ = 0;
  std::int64_t saved_ = 0;
  std::size_t bytes_ = 0;
  std::size_t budget_;
};

}  // namespace brivo
