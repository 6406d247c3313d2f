/*
 * Changes a picture so that each change can be taken back, keeping old bytes by tile and handing
 * finished edits to the history. WillChange saves tiles into kept_, EndChange turns them into
 * packed XORs, and Undo and Redo let the history step while Apply works on the store. kept_,
 * isKept_ and changing_ describe one change and are cleared together by DropChange. Keeping,
 * packing, recording and getting room to apply run through WithRoom, which gives up old edits when
 * memory runs out.
 */
#include "picture/Picture.h"

#include <algorithm>
#include <new>
#include <utility>

#include "picture/PictureTiles.h"
#include "platform/AllocationGuard.h"

namespace brivo {

Picture::Picture() = default;
Picture::~Picture() = default;

// Clears fileFormat as well, so a caller sets the format after this call; path and fileSize stay
// as they are.
void Picture::Reset(std::unique_ptr<DibStore> store) {
  std::unique_ptr<DibStore> old = std::exchange(store_, std::move(store));
  if (old) releases_.Release(std::move(old));
  fileFormat = {};
  changed_.MarkWhole();
  Restart();
}

void Picture::Restart() {
  ++generation_;
  DropChange();
  std::deque<std::unique_ptr<Edit>> edits = history_.TakeAll();
  if (!edits.empty()) releases_.Release(std::move(edits));
}

// Forgets the old bytes without writing them back; AbandonChange writes them back first.
void Picture::DropChange() {
  changing_ = false;
  kept_.clear();
  isKept_.clear();
}

void Picture::BeginChange() {
  DropChange();
  if (!store_) return;
  changing_ = true;
  // One flag for each tile of the present store, so the flags must not outlive it: Reset, Replace,
  // Undo and Redo all drop the change.
  isKept_.assign(static_cast<std::size_t>(PictureTiles(*store_).Count()), false);
}

// `make` can run twice, so it has to be repeatable after a partial try. With 80 MiB held, the
// first failure gives up edits until 40 MiB or less is held or only `keep` undoable ones are left;
// a second failure ends the loop.
template <typename Make>
bool Picture::WithRoom(Make make, std::size_t keep) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      make();
      return true;
    } catch (const std::bad_alloc&) {
      if (attempt == 0 && !history_.GiveUpOldest(keep)) return false;
    }
  }
  return false;
}

void Picture::WillChange(const Rect& picture) {
  if (!store_) return;
  ++generation_;
  if (!changing_) BeginChange();
  const PictureTiles tiles(*store_);
  for (const int tile : tiles.Meeting(picture)) {
    // A tile met again may have changed since, so another copy would pass half-changed bytes off
    // as the old ones.
    if (isKept_[static_cast<std::size_t>(tile)]) continue;
    const bool kept = WithRoom([&] {
      AllocationGuard::Check();
      Kept old{tile, std::vector<std::uint8_t>(tiles.TileBytes(tile))};
      tiles.CopyOut(*store_, tile, old.bytes.data());
      kept_.push_back(std::move(old));
    });
    if (!kept) throw std::bad_alloc();
    isKept_[static_cast<std::size_t>(tile)] = true;
  }
}

void Picture::AbandonChange() {
  if (store_) {
    const PictureTiles tiles(*store_);
    for (const Kept& kept : kept_) {
      tiles.CopyIn(*store_, kept.tile, kept.bytes.data());
      // Marked although the old bytes are back, since a copy made during the change could hold the
      // others.
      changed_.Mark(kept.tile);
    }
  }
  DropChange();
}

Rect Picture::EndChange(const QString& name, const ViewAtEdit& before, const ViewAtEdit& after) {
  if (!changing_ || !store_) {
    DropChange();
    return {};
  }
  const PictureTiles tiles(*store_);
  std::unique_ptr<Edit> edit;
  // The XOR of a tile's old and new bytes; each kept tile's bytes stay the
  // old ones until every pack is made, so that a refusal can put them back.
  std::vector<std::uint8_t> delta;
  const bool made = WithRoom([&] {
    AllocationGuard::Check();
    edit = std::make_unique<Edit>();
    edit->name = name;
    edit->before = before;
    edit->after = after;
    // Room for all that the loop appends is had here, leaving packing as the one step in it that
    // can run out of memory.
    edit->tiles.reserve(kept_.size());
    std::size_t most = 0;
    for (const Kept& kept : kept_) most = std::max(most, kept.bytes.size());
    delta.reserve(most);
  });
  for (std::size_t i = 0; made && i < kept_.size(); ++i) {
    const Kept& kept = kept_[i];
    delta.assign(kept.bytes.begin(), kept.bytes.end());
    // Turns delta from the old bytes into the XOR: old 0x0F and new 0x3F give 0x30, which takes
    // 0x3F back to 0x0F and 0x0F on to 0x3F.
    tiles.XorWith(*store_, kept.tile, delta.data());
    if (std::all_of(delta.begin(), delta.end(), [](std::uint8_t b) { return b == 0; })) continue;
    Edit::TileChange change{kept.tile, {}};
    const bool packed = WithRoom([&] {
      AllocationGuard::Check();
      if (!codec_.Pack(delta.data(), delta.size(), &change.packed)) throw std::bad_alloc();
    });
    if (!packed) {
      edit.reset();
      break;
    }
    edit->area = edit->area.United(tiles.TileRect(kept.tile));
    edit->tiles.push_back(std::move(change));
    changed_.Mark(kept.tile);
  }
  // Read now, since recording moves the edit into the history.
  const Rect area = edit ? edit->area : Rect{};
  const bool recorded = edit && (edit->tiles.empty() || WithRoom([&] {
                                   if (!history_.TryRecord(edit)) throw std::bad_alloc();
                                 }));
  if (!recorded) {
    AbandonChange();
    throw std::bad_alloc();
  }
  DropChange();
  return area;
}

void Picture::Replace(std::unique_ptr<DibStore> store, const QString& name,
                      const ViewAtEdit& before, const ViewAtEdit& after) {
  DropChange();
  auto edit = std::make_unique<Edit>();
  edit->name = name;
  edit->before = before;
  edit->after = after;
  edit->area = {0, 0, store->Width(), store->Height()};
  edit->otherStore = std::move(store_);
  store_ = std::move(store);
  // Kept by the edit the history could not take, the old store comes back.
  if (!WithRoom([&] {
        if (!history_.TryRecord(edit)) throw std::bad_alloc();
      })) {
    store_ = std::move(edit->otherStore);
    throw std::bad_alloc();
  }
  ++generation_;
  changed_.MarkWhole();
}

void Picture::Apply(Edit& edit, std::vector<std::uint8_t>& scratch) {
  if (edit.ReplacesStore()) {
    std::swap(store_, edit.otherStore);
    edit.area = {0, 0, store_->Width(), store_->Height()};
    changed_.MarkWhole();
    return;
  }
  const PictureTiles tiles(*store_);
  for (const Edit::TileChange& change : edit.tiles) {
    const std::size_t size = tiles.TileBytes(change.tile);
    // Unpacks what it packed itself into the scratch had before the first
    // tile changed: nothing here can stop half way.
    if (codec_.Unpack(change.packed, scratch.data(), size))
      tiles.XorInto(*store_, change.tile, scratch.data());
    changed_.Mark(change.tile);
  }
}

std::vector<std::uint8_t> Picture::RoomToApply(const Edit& edit, std::size_t keep) {
  std::vector<std::uint8_t> scratch;
  if (edit.ReplacesStore() || !store_) return scratch;
  const PictureTiles tiles(*store_);
  // Tiles at the right and bottom edges can be smaller, so the largest one sizes the scratch for
  // all.
  std::size_t most = 0;
  for (const Edit::TileChange& change : edit.tiles) {
    most = std::max(most, tiles.TileBytes(change.tile));
  }
  // Held only while the edit applies: an Undo needs no memory kept for it.
  const bool had = WithRoom(
      [&] {
        AllocationGuard::Check();
        scratch.resize(most);
      },
      keep);
  if (!had) throw std::bad_alloc();
  return scratch;
}

const Edit* Picture::Undo() {
  const Edit* next = history_.NextUndo();
  if (!next) return nullptr;
  // The edit to undo is the newest the history could give up: it stays.
  std::vector<std::uint8_t> scratch = RoomToApply(*next, 1);
  ++generation_;
  DropChange();
  return history_.StepBack([&](Edit& edit) { Apply(edit, scratch); });
}

const Edit* Picture::Redo() {
  const Edit* next = history_.NextRedo();
  if (!next) return nullptr;
  // The history gives up only undoable edits, so the one to redo stays even with none kept.
  std::vector<std::uint8_t> scratch = RoomToApply(*next, 0);
  ++generation_;
  DropChange();
  return history_.StepForward([&](Edit& edit) { Apply(edit, scratch); });
}

}  // namespace brivo
