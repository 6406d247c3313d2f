/*
 * Reads regular files whole, by their first bytes or piece by piece, and reports failure as a
 * FileFault value. All three ways go through OpenRegular, which settles what the path names and
 * fills in the status that the size checks rely on. Sized reads then fill a buffer allocated in
 * advance, while a file reporting size 0 is gathered until the system signals its end. The sized
 * and head reads hand over their buffer only after success, so a failure there leaves the caller's
 * output as it was.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <vector>

#include "platform/LargePages.h"
#include "platform/UniqueFd.h"

namespace brivo {

FileFault FileFault::System(int error) {
  FileFault fault;
  fault.cause = Cause::kSystem;
  fault.error = error != 0 ? error : EIO;
  return fault;
}

FileFault FileFault::NotAFile(FileKind kind) {
  FileFault fault;
  fault.cause = Cause::kNotAFile;
  fault.kind = kind;
  return fault;
}

FileFault FileFault::Of(Cause cause) {
  FileFault fault;
  fault.cause = cause;
  return fault;
}

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISFIFO(mode)) return FileKind::kPipe;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  // Character and block devices both end here, as does any type not tested above.
  return FileKind::kDevice;
}

std::optional<FileKind> KindOfPath(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return KindOfMode(st.st_mode);
}

namespace {

// The rest of a file whose size says nothing, a piece at a time.
FileFault ReadToEnd(int fd, std::int64_t maxBytes, ByteBuffer* out) {
  std::vector<std::uint8_t> all;
  std::uint8_t piece[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0) {
      // A signal arrived before any byte was read, so the same read is simply tried again.
      if (errno == EINTR) continue;
      return FileFault::System(errno);
    }
    if (got == 0) break;
    // Tested before the piece is added, so the gathered bytes never exceed the limit. With a limit
    // of 100000, a first piece of 65536 fits and a second full one, making 131072, is refused;
    // exactly 100000 would pass.
    if (static_cast<std::int64_t>(all.size()) + got > maxBytes) {
      return FileFault::Of(FileFault::Cause::kTooLarge);
    }
    all.insert(all.end(), piece, piece + got);
  }
  if (!out->Assign(all.data(), all.size())) return FileFault::Of(FileFault::Cause::kNoMemory);
  return {};
}

// The regular file at `path` opened for reading, its status in `st`.
FileFault OpenRegular(const QString& path, UniqueFd* fd, struct stat* st) {
  const QByteArray name = QFile::encodeName(path);
  // Looked at before it is opened: the open of a pipe waits for a writer,
  // and some devices act when opened.
  if (::stat(name.constData(), st) != 0) return FileFault::System(errno);
  if (!S_ISREG(st->st_mode)) return FileFault::NotAFile(KindOfMode(st->st_mode));
  // Without waiting, should it have become a pipe since.
  *fd = UniqueFd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!*fd) return FileFault::System(errno);
  // The path may have come to name something else between the first look and the open. From here
  // the status describes the opened descriptor itself, so the kind and size checked are those of
  // the file that will be read.
  if (::fstat(fd->get(), st) != 0) return FileFault::System(errno);
  if (!S_ISREG(st->st_mode)) return FileFault::NotAFile(KindOfMode(st->st_mode));
  return {};
}

// Up to `size` bytes from the start into `bytes`, which holds that many.
FileFault ReadUpTo(int fd, std::size_t size, ByteBuffer& bytes) {
  // A single read may return fewer bytes than asked for, so the loop goes on from `at` until the
  // buffer is full or the file ends.
  std::size_t at = 0;
  while (at < size) {
    const ssize_t got = ::read(fd, bytes.data() + at, size - at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileFault::System(errno);
    }
    if (got == 0) break;
    at += static_cast<std::size_t>(got);
  }
  // Cuts the buffer to what arrived: if 1000 bytes were expected and the file ended at 600, it
  // holds 600.
  bytes.Resize(at);
  return {};
}

}  // namespace

FileFault ReadRegularFile(const QString& path, std::int64_t maxBytes, ByteBuffer* out) {
  UniqueFd fd;
  struct stat st {};
  if (const FileFault fault = OpenRegular(path, &fd, &st); !fault.ok()) return fault;
  if (st.st_size > maxBytes) return FileFault::Of(FileFault::Cause::kTooLarge);
  // A truly empty file takes this way too; its first read reports the end and the result has no
  // bytes.
  if (st.st_size == 0) return ReadToEnd(fd.get(), maxBytes, out);

  const auto size = static_cast<std::size_t>(st.st_size);
  ByteBuffer bytes;
  if (!bytes.Allocate(size)) return FileFault::Of(FileFault::Cause::kNoMemory);
  // The read writes every byte, and a picture's pixels may stay in them.
  PreferLargePages(bytes.data(), size);
  if (const FileFault fault = ReadUpTo(fd.get(), size, bytes); !fault.ok()) return fault;
  *out = std::move(bytes);
  return {};
}

FileFault RegularFileReader::Open(const QString& path, std::int64_t maxBytes) {
  struct stat st {};
  read_ = 0;
  maxBytes_ = maxBytes;
  fault_ = OpenRegular(path, &fd_, &st);
  // Set before the limit is checked, so Size() still tells how large a file refused as too large
  // was.
  size_ = fault_.ok() ? st.st_size : 0;
  if (fault_.ok() && st.st_size > maxBytes) fault_ = FileFault::Of(FileFault::Cause::kTooLarge);
  // Also closes a file left from an earlier Open when the new path failed before its descriptor
  // could replace the old one.
  if (!fault_.ok()) fd_ = UniqueFd();
  return fault_;
}

std::size_t RegularFileReader::Read(std::uint8_t* to, std::size_t most) {
  if (!fd_ || !fault_.ok() || most == 0) return 0;
  for (;;) {
    const ssize_t got = ::read(fd_.get(), to, most);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      fault_ = FileFault::System(errno);
      return 0;
    }
    read_ += got;
    // With a limit of 100 and 90 bytes read, another 20 make 110 and fail. Those 20 are already in
    // `to` and counted in BytesRead(), but the result is 0, and the fault makes later calls return
    // 0 until the next Open.
    if (read_ > maxBytes_) {
      fault_ = FileFault::Of(FileFault::Cause::kTooLarge);
      return 0;
    }
    return static_cast<std::size_t>(got);
  }
}

FileFault ReadRegularFileHead(const QString& path, std::size_t maxBytes, ByteBuffer* out) {
  UniqueFd fd;
  struct stat st {};
  if (const FileFault fault = OpenRegular(path, &fd, &st); !fault.ok()) return fault;
  ByteBuffer bytes;
  // The full amount is allocated however short the file is, so `maxBytes` should stay modest. The
  // reported size is not consulted, which lets pseudo-files work here too.
  if (!bytes.Allocate(maxBytes)) return FileFault::Of(FileFault::Cause::kNoMemory);
  if (const FileFault fault = ReadUpTo(fd.get(), maxBytes, bytes); !fault.ok()) return fault;
  *out = std::move(bytes);
  return {};
}

}  // namespace brivo
