#pragma once

#include <sys/types.h>

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/ByteBuffer.h"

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
// The first `maxBytes` of the regular file at `path` (all of a shorter
// one), refused as ReadRegularFile refuses what is not a regular file.
FileFault ReadRegularFileHead(const QString& path, std::size_t maxBytes, ByteBuffer* out);

}  // namespace brivo
