#include "files/SaveQueue.h"

#include <QMetaObject>
#include <utility>

namespace brivo {

SaveQueue::SaveQueue(Done done) : done_(std::move(done)) {
  // One thread: a second save of the same file must land after the first.
  worker_.setMaxThreadCount(1);
}

SaveQueue::~SaveQueue() {
  worker_.waitForDone();
}

void SaveQueue::Start(const QString& path, std::uint64_t generation, Write write) {
  ++untold_;
  worker_.start([this, path, generation, write = std::move(write)] {
    Outcome outcome{path, false, {}, generation};
    outcome.ok = write(&outcome.why);
    {
      const std::lock_guard lock(mutex_);
      finished_.push_back(std::move(outcome));
    }
    QMetaObject::invokeMethod(
        &receiver_, [this] { TellFinished(); }, Qt::QueuedConnection);
  });
}

void SaveQueue::Wait() {
  worker_.waitForDone();
  TellFinished();
}

void SaveQueue::TellFinished() {
  std::deque<Outcome> told;
  {
    const std::lock_guard lock(mutex_);
    told.swap(finished_);
  }
  // A queued call that finds them told already by Wait does nothing.
  for (const Outcome& outcome : told) {
    --untold_;
    if (done_) done_(outcome);
  }
}

}  // namespace brivo
