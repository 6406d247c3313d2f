#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "files/RecoveryFile.h"

namespace brivo {

class DeltaCodec;

// Writes recovery states to one file on a thread of its own, in the order
// given, so that the user interface never waits for the disk. A whole state
// replaces the file atomically (a copy beside it, synced, then renamed over
// it); a partial one is appended and synced. Removing goes in the same
// queue, so that no write still under way brings the file back after it.
class RecoveryWriter {
 public:
  explicit RecoveryWriter(QString path);
  // Finishes what is queued.
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  const QString& Path() const { return path_; }
  void Write(RecoveryState state);
  void Remove();
  // Something is queued or being written.
  bool Busy() const;
  void WaitUntilIdle();
  // Whether the next state must be whole: there is no file to append to
  // (none yet, removed, or a write failed), or the appended records have
  // grown past the base, which a whole write then compacts.
  bool NeedsWhole() const;
  // Bytes of the last write.
  std::uint64_t LastWriteBytes() const { return lastBytes_.load(); }

 private:
  struct RemoveFile {};
  using Job = std::variant<RecoveryState, RemoveFile>;
  void Run();
  bool WriteWhole(const RecoveryState& state, DeltaCodec& codec);
  bool Append(const RecoveryState& state, DeltaCodec& codec);

  QString path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool working_ = false;
  bool stopping_ = false;
  // Kept by the writing thread, read by the UI thread.
  std::atomic<bool> haveBase_{false};
  std::atomic<std::uint64_t> baseBytes_{0};
  std::atomic<std::uint64_t> appendedBytes_{0};
  std::atomic<std::uint64_t> lastBytes_{0};
  // Whole states queued and not yet written count as a base.
  std::atomic<int> wholeQueued_{0};
  std::thread thread_;
};

}  // namespace brivo
