/*
 * Writes recovery states to disk on a thread of its own. Write and Remove only queue jobs, and Run
 * takes them in order, replacing the file for a whole state and appending to it for a partial one.
 * Callers use NeedsWhole to learn which kind to hand over, since a partial state with no good file
 * under it is dropped.
 */
#include "files/RecoveryWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "picture/DeltaCodec.h"
#include "platform/UniqueFd.h"

namespace brivo {
namespace {

// A write may take fewer bytes than asked, so it goes on from where it stopped. A result of zero
// counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Run may start before the constructor returns, so the members it uses must be declared ahead of
// `thread_`.
RecoveryWriter::RecoveryWriter(QString path) : path_(std::move(path)), thread_([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RecoveryWriter::Write(RecoveryState state) {
  {
    std::lock_guard lock(mutex_);
    if (state.whole) ++wholeQueued_;
    jobs_.emplace_back(std::move(state));
  }
  wake_.notify_one();
}

void RecoveryWriter::Remove() {
  {
    std::lock_guard lock(mutex_);
    jobs_.emplace_back(RemoveFile{});
  }
  wake_.notify_one();
}

bool RecoveryWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return working_ || !jobs_.empty();
}

void RecoveryWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !working_ && jobs_.empty(); });
}

bool RecoveryWriter::NeedsWhole() const {
  // A whole state already queued will be the base for what follows. Otherwise, with a base of 1000
  // bytes, 1000 appended bytes are still accepted and 1001 ask for a fresh file, which keeps the
  // file from growing without end.
  if (wholeQueued_ > 0) return false;
  return !haveBase_ || appendedBytes_ > baseBytes_;
}

void RecoveryWriter::Run() {
  // Its working memory is kept from one write to the next.
  DeltaCodec codec;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      working_ = false;
      idle_.notify_all();
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // No job after the wait means stopping, so jobs queued before destruction are still written.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      working_ = true;
    }
    if (std::holds_alternative<RemoveFile>(job)) {
      QFile::remove(path_);
      haveBase_ = false;
      continue;
    }
    const RecoveryState& state = std::get<RecoveryState>(job);
    bool ok = false;
    try {
      ok = state.whole ? WriteWhole(state, codec) : haveBase_ && Append(state, codec);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    if (state.whole) --wholeQueued_;
    // The file may now hold less than the picture: the next write is whole.
    if (!ok) haveBase_ = false;
  }
}

bool RecoveryWriter::WriteWhole(const RecoveryState& state, DeltaCodec& codec) {
  const std::vector<std::uint8_t> bytes = EncodeRecoveryBase(state, codec);
  const QByteArray target = QFile::encodeName(path_);
  const QByteArray temp = target + ".new";
  {
    // Written under another name and synced before the rename, so the real name holds either the
    // old file or a complete new one. Close is checked because it too can report a failed write.
    UniqueFd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd || !WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || fd.Close() != 0) {
      ::unlink(temp.constData());
      return false;
    }
  }
  if (::rename(temp.constData(), target.constData()) != 0) {
    ::unlink(temp.constData());
    return false;
  }
  // The rename itself lasts once the folder is synced.
  UniqueFd folder(::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  haveBase_ = true;
  baseBytes_ = bytes.size();
  appendedBytes_ = 0;
  lastBytes_ = bytes.size();
  return true;
}

bool RecoveryWriter::Append(const RecoveryState& state, DeltaCodec& codec) {
  const std::vector<std::uint8_t> bytes = EncodeRecoveryAppend(state, codec);
  // Without O_CREAT a missing file fails here, and Run then asks for a whole state instead of
  // starting a file with no base.
  UniqueFd fd(::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd || !WriteAll(fd.get(), bytes) || ::fdatasync(fd.get()) != 0 || fd.Close() != 0)
    return false;
  appendedBytes_ += bytes.size();
  lastBytes_ = bytes.size();
  return true;
}

}  // namespace brivo
