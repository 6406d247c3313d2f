/*
 * Gives each process a recovery file and a lock file named by its process id, and finds the files
 * of processes that have ended. Claim takes this process's lock, and Release deletes both files on
 * a clean quit. FindLeftBehind returns entries that carry the locks they needed, and Forget or
 * SetAside then settles an entry and lets its lock go.
 */
#include "files/RecoveryFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace brivo {
namespace {

constexpr auto kSuffix = ".recovery";

// Open and locked, or an empty fd when another process holds the lock.
UniqueFd TakeLock(const QString& path) {
  // A flock belongs to the open file, so without O_CLOEXEC a program started from here could keep
  // the lock after this process ends. LOCK_NB makes a held lock fail at once instead of waiting.
  UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return {};
  return fd;
}

}  // namespace

QString RecoveryFolder::DefaultLocation() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative value is to be ignored, as the base directory rules say.
  if (state.isEmpty() || QDir::isRelativePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/brivo");
}

RecoveryFolder::RecoveryFolder(QString location) : location_(std::move(location)) {}

bool RecoveryFolder::Claim() {
  // Opening the lock file again would conflict even with this process's own lock, so a repeated
  // call must stop here.
  if (lock_) return true;
  if (!QDir().mkpath(location_)) return false;
  ::chmod(QFile::encodeName(location_).constData(), 0700);
  lock_ = TakeLock(QStringLiteral("%1/%2.lock").arg(location_).arg(::getpid()));
  return static_cast<bool>(lock_);
}

QString RecoveryFolder::OwnFile() const {
  return QStringLiteral("%1/%2%3").arg(location_).arg(::getpid()).arg(QLatin1String(kSuffix));
}

std::vector<RecoveryFolder::LeftBehind> RecoveryFolder::FindLeftBehind() const {
  std::vector<LeftBehind> found;
  QFileInfoList files =
      QDir(location_).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden);
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified() < b.lastModified();
  });
  const QString own = QFileInfo(OwnFile()).fileName();
  for (const QFileInfo& info : files) {
    LeftBehind left;
    left.file = info.absoluteFilePath();
    if (info.fileName() == own) {
      // Left by an earlier process of this number: moved to a name no
      // process owns, so that this one's writes cannot take its place.
      left.file = QStringLiteral("%1/%2.%3%4")
                      .arg(location_)
                      .arg(::getpid())
                      .arg(QDateTime::currentMSecsSinceEpoch())
                      .arg(QLatin1String(kSuffix));
      if (!QFile::rename(info.absoluteFilePath(), left.file)) continue;
    }
    // "1234.recovery" gives "1234", whose lock is "1234.lock". A renamed file such as
    // "1234.1700000000000.recovery" does not give a number and gets no lock.
    const QString base = info.fileName().chopped(static_cast<int>(qstrlen(kSuffix)));
    bool isPid = false;
    base.toLongLong(&isPid);
    if (isPid && info.fileName() != own) {
      // Its process holds the lock while it runs.
      left.lockFile = QStringLiteral("%1/%2.lock").arg(location_, base);
      left.lock = TakeLock(left.lockFile);
      if (!left.lock) continue;
    }
    found.push_back(std::move(left));
  }
  return found;
}

void RecoveryFolder::Forget(LeftBehind& left) {
  QFile::remove(left.file);
  if (!left.lockFile.isEmpty()) QFile::remove(left.lockFile);
  // Let go last, so the recovery file is already gone when another process could take the lock.
  left.lock.Close();
}

QString RecoveryFolder::SetAside(LeftBehind& left) {
  const QString aside =
      QStringLiteral("%1.%2.damaged").arg(left.file).arg(QDateTime::currentMSecsSinceEpoch());
  // On failure the entry keeps its lock and its old name. After a rename, the new ending no longer
  // matches the pattern FindLeftBehind looks for.
  if (!QFile::rename(left.file, aside)) return left.file;
  if (!left.lockFile.isEmpty()) QFile::remove(left.lockFile);
  left.lock.Close();
  return aside;
}

void RecoveryFolder::Release() {
  // Without a claim, a file of this name may be one an earlier process left, so it is not deleted.
  if (!lock_) return;
  QFile::remove(OwnFile());
  QFile::remove(QStringLiteral("%1/%2.lock").arg(location_).arg(::getpid()));
  lock_.Close();
}

}  // namespace brivo
