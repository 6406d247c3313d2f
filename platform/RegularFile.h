#pragma once

#include <sys/types.h>

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/ByteBuffer.h"
#include "platform/UniqueFd.h"

namespace brivo {

// What a path names. Only a regular file is read or replaced: a pipe would
// keep its reader waiting, a device give bytes without end.
enum class FileKind { kRegular, kFolder, kPipe, kDevice, kSocket };

FileKind KindOfMode(mode_t mode);
// What is at `path`, links followed; nothing when nothing is there or it
// cannot be looked at.
std::optional<FileKind> KindOfPath(const QString& path);

// Why reading or replacing a file failed; `ok()` when it did not.
struct FileFault {
  enum class Cause { kNone, kSystem, kNotAFile, kTooLarge, kNoMemory };
  Cause cause = Cause::kNone;
  int error = 0;                       // the errno, for kSystem; never 0 there
  FileKind kind = FileKind::kRegular;  // what the path names, for kNotAFile
  // Where the old content stays when a failed rewrite could not put it back.
  QString keptCopy;

  bool ok() const { return cause == Cause::kNone; }
  static FileFault System(int error);
  static FileFault NotAFile(FileKind kind);
  static FileFault Of(Cause cause);
};

// The whole content of the regular file at `path`, read straight into
// memory no one wrote before. Anything else is refused by what it is before
// it is opened. The size is taken once the file is open: a file that grows
// meanwhile is read up to that size, one that shrinks to its new end, and
// one larger than `maxBytes` is refused unread. A file whose size says 0
// (the system's pseudo-files) is read to its end, up to `maxBytes`.
FileFault ReadRegularFile(const QString& path, std::int64_t maxBytes, ByteBuffer* out);
// The regular file at `path` read a piece at a time, for a reader that
// keeps only what it makes of the bytes. It refuses what ReadRegularFile
// refuses, at Open; reading past `maxBytes` in all (a pseudo-file whose
// size says 0) fails with kTooLarge.
class RegularFileReader {
 public:
  FileFault Open(const QString& path, std::int64_t maxBytes);
  // Up to `most` bytes, after those read before, into `to`; 0 at the end
  // and when reading failed, then Fault() says why.
  std::size_t Read(std::uint8_t* to, std::size_t most);
  const FileFault& Fault() const { return fault_; }
  std::int64_t BytesRead() const { return read_; }
  // The size the file had when opened; 0 for a pseudo-file.
  std::int64_t Size() const { return size_; }

 private:
  UniqueFd fd_;
  std::int64_t read_ = 0;
  std::int64_t size_ = 0;
  std::int64_t maxBytes_ = 0;
  FileFault fault_;
};

// The first `maxBytes` of the regular file at `path` (all of a shorter
// one), refused as ReadRegularFile refuses what is not a regular file.
FileFault ReadRegularFileHead(const QString& path, std::size_t maxBytes, ByteBuffer* out);

}  // namespace brivo
