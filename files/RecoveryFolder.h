#pragma once

#include <QString>
#include <vector>

#include "platform/UniqueFd.h"

namespace brivo {

// The folder of recovery files, $XDG_STATE_HOME/brivo (else
// ~/.local/state/brivo). Each running Brivo keeps "<pid>.recovery" there
// and holds a lock on "<pid>.lock" while it runs: the system lets it go
// when the process ends however it ends, so a file whose lock can be taken
// was left by a process no longer running.
class RecoveryFolder {
 public:
  static QString DefaultLocation();
  explicit RecoveryFolder(QString location = DefaultLocation());

  const QString& Location() const { return location_; }
  // Makes the folder (for the user alone) and takes this process's lock.
  // False when either cannot be had; no recovery is kept then.
  bool Claim();
  bool Claimed() const { return static_cast<bool>(lock_); }
  // This process's recovery file.
  QString OwnFile() const;

  // A file left by a process no longer running, its lock held by this one
  // while the value lives, so that another Brivo starting now leaves it be.
  struct LeftBehind {
    QString file;
    QString lockFile;  // empty when there is none
    UniqueFd lock;
  };
  // Oldest first. A file of this process's own number, which a process
  // that had the number before left, is renamed first.
  std::vector<LeftBehind> FindLeftBehind() const;
  // Deletes the file and its lock.
  static void Forget(LeftBehind& left);
  // Renames the file out of the way ("<name>.damaged"); the name it has now.
  static QString SetAside(LeftBehind& left);

  // Deletes this process's file and lock (a clean quit).
  void Release();

 private:
  QString location_;
  UniqueFd lock_;
};

}  // namespace brivo
