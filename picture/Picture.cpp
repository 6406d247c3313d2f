#include "picture/Picture.h"

#include <algorithm>
#include <new>

#include "picture/PictureTiles.h"

namespace brivo {

Picture::Picture() = default;
Picture::~Picture() = default;

void Picture::Reset(std::unique_ptr<DibStore> store) {
  store_ = std::move(store);
  fileFormat = {};
  changed_.MarkWhole();
  Restart();
}

void Picture::Restart() {
  DropChange();
  history_.Clear();
}

void Picture::DropChange() {
  changing_ = false;
  kept_.clear();
  isKept_.clear();
}

void Picture::BeginChange() {
  DropChange();
  if (!store_) return;
  changing_ = true;
  isKept_.assign(static_cast<std::size_t>(PictureTiles(*store_).Count()), false);
}

void Picture::WillChange(const Rect& picture) {
  if (!store_) return;
  if (!changing_) BeginChange();
  const PictureTiles tiles(*store_);
  for (const int tile : tiles.Meeting(picture)) {
    if (isKept_[static_cast<std::size_t>(tile)]) continue;
    Kept kept{tile, {}};
    try {
      kept.bytes.resize(tiles.TileBytes(tile));
      tiles.CopyOut(*store_, tile, kept.bytes.data());
      kept_.push_back(std::move(kept));
    } catch (const std::bad_alloc&) {
      // Without the old bytes the change cannot be undone: the history
      // before it no longer leads back to the saved picture either.
      for (const Kept& k : kept_) changed_.Mark(k.tile);
      changed_.Mark(tile);
      DropChange();
      history_.Clear();
      history_.ForgetSaved();
      return;
    }
    isKept_[static_cast<std::size_t>(tile)] = true;
  }
}

Rect Picture::EndChange(const QString& name, const ViewAtEdit& before, const ViewAtEdit& after) {
  if (!changing_ || !store_) {
    DropChange();
    return {};
  }
  const PictureTiles tiles(*store_);
  auto edit = std::make_unique<Edit>();
  edit->name = name;
  edit->before = before;
  edit->after = after;
  for (Kept& kept : kept_) {
    tiles.XorWith(*store_, kept.tile, kept.bytes.data());
    if (std::all_of(kept.bytes.begin(), kept.bytes.end(), [](std::uint8_t b) { return b == 0; }))
      continue;
    changed_.Mark(kept.tile);
    Edit::TileChange change{kept.tile, {}};
    if (!codec_.Pack(kept.bytes.data(), kept.bytes.size(), &change.packed)) {
      changed_.MarkWhole();
      DropChange();
      history_.Clear();
      history_.ForgetSaved();
      return tiles.TileRect(kept.tile);
    }
    edit->area = edit->area.United(tiles.TileRect(kept.tile));
    edit->tiles.push_back(std::move(change));
  }
  DropChange();
  const Rect area = edit->area;
  if (!edit->tiles.empty()) history_.Record(std::move(edit));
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
  changed_.MarkWhole();
  history_.Record(std::move(edit));
}

void Picture::Apply(Edit& edit) {
  if (edit.ReplacesStore()) {
    std::swap(store_, edit.otherStore);
    edit.area = {0, 0, store_->Width(), store_->Height()};
    changed_.MarkWhole();
    return;
  }
  const PictureTiles tiles(*store_);
  for (const Edit::TileChange& change : edit.tiles) {
    const std::size_t size = tiles.TileBytes(change.tile);
    if (scratch_.size() < size) scratch_.resize(size);
    // Unpacks what it packed itself: only a lack of memory for the
    // scratch above could stop it, and that throws before any byte moved.
    if (codec_.Unpack(change.packed, scratch_.data(), size))
      tiles.XorInto(*store_, change.tile, scratch_.data());
    changed_.Mark(change.tile);
  }
}

const Edit* Picture::Undo() {
  DropChange();
  return history_.StepBack([this](Edit& edit) { Apply(edit); });
}

const Edit* Picture::Redo() {
  DropChange();
  return history_.StepForward([this](Edit& edit) { Apply(edit); });
}

}  // namespace brivo
