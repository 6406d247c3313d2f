#include "picture/History.h"

#include <unistd.h>

#include <algorithm>
#include <new>

#include "platform/AllocationGuard.h"

namespace brivo {

std::size_t History::DefaultBudget() {
  constexpr std::size_t kMost = std::size_t{512} << 20;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kMost;
  const auto memory =
      static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
  return static_cast<std::size_t>(std::min<unsigned long long>(kMost, memory / 8));
}

void History::Record(std::unique_ptr<Edit> edit) {
  if (!TryRecord(edit)) throw std::bad_alloc();
}

bool History::TryRecord(std::unique_ptr<Edit>& edit) {
  if (!edit) return true;
  // Added first, since only adding can fail; the edits it makes impossible
  // to redo go after.
  try {
    AllocationGuard::Check();
    edits_.push_back(std::move(edit));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::size_t i = current_; i + 1 < edits_.size(); ++i) bytes_ -= edits_[i]->Bytes();
  edits_.erase(edits_.begin() + static_cast<std::ptrdiff_t>(current_), edits_.end() - 1);
  // A saved state among those dropped can no longer be reached.
  if (saved_ > Absolute()) saved_ = kNever;
  bytes_ += edits_.back()->Bytes();
  ++current_;
  KeepWithinBudget();
  return true;
}

void History::Clear() {
  TakeAll();
}

std::deque<std::unique_ptr<Edit>> History::TakeAll() {
  std::deque<std::unique_ptr<Edit>> taken;
  taken.swap(edits_);
  current_ = 0;
  dropped_ = 0;
  saved_ = 0;
  bytes_ = 0;
  return taken;
}

const Edit* History::StepBack(const Apply& apply) {
  if (!CanUndo()) return nullptr;
  const Edit* edit = Applied(*edits_[current_ - 1], apply);
  --current_;
  return edit;
}

const Edit* History::StepForward(const Apply& apply) {
  if (!CanRedo()) return nullptr;
  const Edit* edit = Applied(*edits_[current_], apply);
  ++current_;
  return edit;
}

const Edit* History::Applied(Edit& edit, const Apply& apply) {
  // An edit of the whole picture holds the other store after it applied.
  const std::size_t before = edit.Bytes();
  apply(edit);
  bytes_ = bytes_ - before + edit.Bytes();
  return &edit;
}

void History::SetBudget(std::size_t budget) {
  budget_ = budget;
  KeepWithinBudget();
}

bool History::GiveUpOldest(std::size_t keep) {
  const std::size_t target = bytes_ / 2;
  bool any = false;
  while (current_ > keep && (!any || bytes_ > target)) {
    bytes_ -= edits_.front()->Bytes();
    edits_.pop_front();
    --current_;
    ++dropped_;
    any = true;
  }
  if (saved_ != kNever && saved_ < dropped_) saved_ = kNever;
  return any;
}

void History::DropRedo() {
  while (edits_.size() > current_) {
    bytes_ -= edits_.back()->Bytes();
    edits_.pop_back();
  }
  // A saved state among those dropped can no longer be reached.
  if (saved_ > Absolute()) saved_ = kNever;
}

void History::KeepWithinBudget() {
  // The oldest first, down to the newest one.
  while (bytes_ > budget_ && edits_.size() > 1 && current_ > 0) {
    bytes_ -= edits_.front()->Bytes();
    edits_.pop_front();
    --current_;
    ++dropped_;
  }
  if (saved_ != kNever && saved_ < dropped_) saved_ = kNever;
}

}  // namespace brivo
