#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "files/RecoveryFolder.h"
#include "files/RecoveryWriter.h"

namespace brivo {

class CBrivoDoc;
class CMainFrame;

// Keeps the document's unsaved picture in this process's recovery file and
// offers, at start, the pictures that processes no longer running left.
// A write follows a change once the picture has stood still for a tick and
// no gesture is under way; it copies only the tiles changed since the last
// one on this thread and leaves the disk to the writer's. A picture with
// nothing unsaved has no file: a save, New, Open or a clean quit removes it.
class RecoveryKeeper : public QObject {
 public:
  static constexpr int kTickMs = 1000;

  RecoveryKeeper(CMainFrame& frame, CBrivoDoc& doc,
                 QString location = RecoveryFolder::DefaultLocation());
  // A clean quit: the file goes.
  ~RecoveryKeeper() override;

  // Takes the folder's lock for this process and starts the ticks; false
  // (and no recovery kept) when the folder cannot be had.
  bool Start();
  // Asks about each picture left behind, oldest first, until one is
  // recovered; true when one was. A damaged file is reported and set aside.
  bool OfferRecovery();
  // One tick: a write when one is due, the file removed when nothing is
  // unsaved.
  void Update();
  // Writes now whatever changed, whether due or not, and waits for it.
  void Flush();

  const RecoveryFolder& Folder() const { return folder_; }
  RecoveryWriter* Writer() const { return writer_.get(); }

 private:
  bool GestureUnderWay() const;
  void Write();

  CMainFrame& frame_;
  CBrivoDoc& doc_;
  RecoveryFolder folder_;
  std::unique_ptr<RecoveryWriter> writer_;
  QTimer timer_;
  std::uint64_t seen_ = 0;
  bool written_ = false;
};

}  // namespace brivo
