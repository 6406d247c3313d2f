#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

#include "platform/UniqueFd.h"

namespace brivo {

namespace {

using Pieces = std::span<const std::span<const std::uint8_t>>;

// 0, or the errno that stopped it: writes all of `bytes` from `offset`.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t put = ::pwrite(fd, p, left, offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return EIO;
    p += put;
    left -= static_cast<std::size_t>(put);
    offset += put;
  }
  return 0;
}

int WritePieces(int fd, Pieces pieces) {
  off_t at = 0;
  for (const std::span<const std::uint8_t>& piece : pieces) {
    if (const int error = WriteAll(fd, piece, at)) return error;
    at += static_cast<off_t>(piece.size());
  }
  return 0;
}

off_t SizeOf(Pieces pieces) {
  off_t size = 0;
  for (const std::span<const std::uint8_t>& piece : pieces)
    size += static_cast<off_t>(piece.size());
  return size;
}

// Copies the first `size` bytes of one file over the start of another.
int CopyContent(int from, int to, off_t size) {
  ByteBuffer buffer;
  if (!buffer.Allocate(1 << 20)) return ENOMEM;
  for (off_t at = 0; at < size;) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(size - at, 1 << 20));
    const ssize_t got = ::pread(from, buffer.data(), want, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return EIO;  // shorter than it was a moment ago
    if (const int error = WriteAll(to, {buffer.data(), static_cast<std::size_t>(got)}, at)) {
      return error;
    }
    at += got;
  }
  return 0;
}

// A new file beside `target`, named after it so that it is found should the
// program stop before it goes, and made by this call alone.
UniqueFd CreateBeside(const QByteArray& target, mode_t mode, QByteArray* name, int* error) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = target + '.';
    for (int i = 0; i < 6; ++i) *name += kLetters[QRandomGenerator::global()->bounded(36)];
    const int fd = ::open(name->constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return UniqueFd(fd);
    if (errno != EEXIST) break;
  }
  *error = errno;
  return UniqueFd();
}

// Makes a rename in the folder of `target` last; a failure costs nothing
// but that.
void SyncFolderOf(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : target.left(slash);
  const UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

FileFault ReplaceByRename(const QByteArray& target, const struct stat* old, Pieces pieces) {
  QByteArray temp;
  int error = 0;
  // Private while written when it takes over another file's mode.
  UniqueFd fd = CreateBeside(target, old != nullptr ? 0600 : 0666, &temp, &error);
  if (!fd) return FileFault::System(error);
  const auto fail = [&](int why) {
    fd.Close();
    ::unlink(temp.constData());
    return FileFault::System(why);
  };
  if (const int why = WritePieces(fd.get(), pieces)) return fail(why);
  if (old != nullptr) {
    // Owner and group first, as far as the system lets them go: a change of
    // owner clears the set-id bits, which the mode then puts back.
    if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0 &&
        ::fchown(fd.get(), static_cast<uid_t>(-1), old->st_gid) != 0) {
      // Neither is the user's to give: the copy stays theirs.
    }
    if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return fail(errno);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (const int why = fd.Close()) return fail(why);
  if (::rename(temp.constData(), target.constData()) != 0) return fail(errno);
  SyncFolderOf(target);
  return {};
}

FileFault RewriteInPlace(const QByteArray& target, const struct stat& old, Pieces pieces) {
  const UniqueFd file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!file) return FileFault::System(errno);
  QByteArray backupName;
  int error = 0;
  UniqueFd backup = CreateBeside(target, 0600, &backupName, &error);
  if (!backup) return FileFault::System(error);
  const auto dropBackup = [&](FileFault fault) {
    backup.Close();
    ::unlink(backupName.constData());
    return fault;
  };
  error = CopyContent(file.get(), backup.get(), old.st_size);
  if (error == 0 && ::fsync(backup.get()) != 0) error = errno;
  if (error != 0) return dropBackup(FileFault::System(error));

  // Room for the new content is had before a byte of the old is overwritten,
  // where the file system can promise it.
  const off_t size = SizeOf(pieces);
  if (size > old.st_size && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return dropBackup(FileFault::System(errno));
  }
  error = WritePieces(file.get(), pieces);
  if (error == 0 && ::ftruncate(file.get(), size) != 0) error = errno;
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (error == 0) return dropBackup({});

  // The old content goes back over what was written; it needs no more room
  // than it had.
  FileFault fault = FileFault::System(error);
  if (CopyContent(backup.get(), file.get(), old.st_size) == 0 &&
      ::ftruncate(file.get(), old.st_size) == 0 && ::fsync(file.get()) == 0) {
    return dropBackup(fault);
  }
  fault.keptCopy = QFile::decodeName(backupName);
  return fault;
}

}  // namespace

FileFault ReplaceFileContent(const QString& path, Pieces pieces) {
  // A symbolic link stays one: the file it names is replaced.
  const QString resolved = QFileInfo(path).canonicalFilePath();
  const QByteArray target = QFile::encodeName(resolved.isEmpty() ? path : resolved);
  struct stat old {};
  if (::stat(target.constData(), &old) != 0) {
    if (errno != ENOENT) return FileFault::System(errno);
    return ReplaceByRename(target, nullptr, pieces);
  }
  if (!S_ISREG(old.st_mode)) return FileFault::NotAFile(KindOfMode(old.st_mode));
  // A file the user may not write is not replaced, though its folder would
  // let it be.
  if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
    return FileFault::System(errno);
  }
  if (old.st_nlink > 1) return RewriteInPlace(target, old, pieces);
  return ReplaceByRename(target, &old, pieces);
}

}  // namespace brivo
