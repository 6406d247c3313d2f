#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/ChangedTiles.h"
#include "picture/DeltaCodec.h"
#include "picture/FileFormat.h"
#include "picture/History.h"
#include "platform/BackgroundRelease.h"
#include "platform/DibStore.h"

namespace brivo {

// The picture a document holds: its pixel store (the file's own depth,
// table and layout, what Save writes), the file it belongs to, and its
// history of edits.
//
// A change is recorded as it happens: before the store's bytes change
// under a rectangle, WillChange keeps the old bytes of each tile there not
// kept yet; EndChange turns them into one edit of the tiles whose bytes
// differ.
class Picture {
 public:
  Picture();
  ~Picture();

  DibStore* Store() { return store_.get(); }
  const DibStore* Store() const { return store_.get(); }
  // A new picture (New, Open): an empty history whose only state is the
  // saved one. The old store and history are freed on a worker thread.
  void Reset(std::unique_ptr<DibStore> store);
  // The picture as it is now is where the history starts; the edits are
  // freed on the worker.
  void Restart();
  // The worker that frees what Reset and Restart let go.
  BackgroundRelease& Releases() { return releases_; }

  // Recording a change. WillChange begins one if none is under way.
  void BeginChange();
  bool Changing() const { return changing_; }
  // Throws std::bad_alloc, with nothing under `picture` changed, when the
  // old bytes cannot be kept even after the history gave up its oldest
  // edits; the caller then abandons the change.
  void WillChange(const Rect& picture);
  // The store's bytes back as they were at BeginChange; nothing recorded.
  void AbandonChange();
  // The edit of what changed since BeginChange, recorded under `name`; the
  // picture pixels it changed, empty when no byte did (then nothing is
  // recorded). Throws std::bad_alloc, the change
  // abandoned, when the edit cannot be kept even after the history gave up
  // its oldest edits.
  Rect EndChange(const QString& name, const ViewAtEdit& before, const ViewAtEdit& after);
  // An edit of the whole picture: `store` takes the place of the current
  // one, which the edit keeps for Undo. Throws std::bad_alloc, the picture
  // and its history as they were, when the edit cannot be kept even after
  // the history gave up its oldest edits.
  void Replace(std::unique_ptr<DibStore> store, const QString& name, const ViewAtEdit& before,
               const ViewAtEdit& after);

  // The edit undone or redone, or nullptr when there was none. Throws
  // std::bad_alloc, nothing moved, when the room to apply it cannot be had
  // even after the history gave up its oldest edits (never the one to
  // apply).
  const Edit* Undo();
  const Edit* Redo();
  const History& Edits() const { return history_; }
  History& Edits() { return history_; }

  // Unsaved: the history is away from the saved state, or a change under
  // way has touched the picture.
  bool IsModified() const { return !history_.AtSaved() || (changing_ && !kept_.empty()); }
  void MarkSaved() { history_.MarkSaved(); }
  void ForgetSaved() {
    history_.ForgetSaved();
    ++generation_;
  }
  // Grows with every change to the pixels, the store or the history's
  // place, so that a save finishing later can tell whether the picture is
  // still the one it wrote.
  std::uint64_t Generation() const { return generation_; }

  // The tiles changed since a copy of the picture last took them: every
  // edit, undo and redo marks its tiles, a new or replaced store the whole.
  ChangedTiles& Changed() { return changed_; }
  const ChangedTiles& Changed() const { return changed_; }

  // The file the picture belongs to, empty when untitled, and the length of
  // the file last read. New and Open set them; the history leaves them.
  QString path;
  std::int64_t fileSize = 0;
  // How Save writes it: as read, or as last saved; BMP for a new picture.
  FileFormat fileFormat;

 private:
  struct Kept {
    int tile;
    std::vector<std::uint8_t> bytes;
  };
  void Apply(Edit& edit, std::vector<std::uint8_t>& scratch);
  // The scratch Apply needs for `edit`, had before it changes any tile.
  std::vector<std::uint8_t> RoomToApply(const Edit& edit, std::size_t keep);
  // Runs `make`; when memory runs out, once more after the history gave up
  // its oldest edits but the newest `keep`. False when it failed both
  // times.
  template <typename Make>
  bool WithRoom(Make make, std::size_t keep = 0);
  void DropChange();

  // First, so that it goes last and waits for every store handed to it.
  BackgroundRelease releases_;
  std::unique_ptr<DibStore> store_;
  History history_;
  DeltaCodec codec_;
  bool changing_ = false;
  std::vector<Kept> kept_;
  std::vector<bool> isKept_;
  ChangedTiles changed_;
  std::uint64_t generation_ = 0;
};

}  // namespace brivo
