#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace brivo {

// Writes files one after another on a thread of its own, in the order they
// were queued, and tells each outcome on the thread that made the queue:
// from its event loop, or at once in Wait.
class SaveQueue {
 public:
  struct Outcome {
    QString path;
    bool ok = false;
    QString why;  // when not ok
    // What the picture was at the snapshot the file was written from.
    std::uint64_t generation = 0;
  };
  // Writes the file; false and why when it cannot. Runs on the worker.
  using Write = std::function<bool(QString* why)>;
  using Done = std::function<void(const Outcome&)>;

  explicit SaveQueue(Done done);
  // Waits for the writes under way; their outcomes go untold.
  ~SaveQueue();
  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;

  void Start(const QString& path, std::uint64_t generation, Write write);
  // Some write is queued or under way, or its outcome not told yet.
  bool Busy() const { return untold_ > 0; }
  // Blocks until every write queued has finished, then tells their
  // outcomes.
  void Wait();

 private:
  void TellFinished();

  Done done_;
  QThreadPool worker_;
  QObject receiver_;  // lives on the queue's own thread
  std::mutex mutex_;
  std::deque<Outcome> finished_;  // guarded by mutex_
  int untold_ = 0;
};

}  // namespace brivo
