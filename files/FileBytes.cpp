/*
 * Reads and replaces whole files through the platform layer, turning each FileFault into a bool
 * and a translated reason. The reasons are fragments without a capital or full stop, because
 * callers set them into a sentence such as "Cannot open %1: %2.".
 */
#include "files/FileBytes.h"

#include <QCoreApplication>

#include "platform/FileReplace.h"
#include "platform/RegularFile.h"

namespace brivo {

namespace {

// Returns false in every case, so a caller can store the reason and return in one expression; a
// null `error` just drops the text.
bool Fail(QString* error, const QString& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// The system's own words for an errno, e.g. "No space left on device".
QString SystemReason(int error) {
  return qt_error_string(error);
}

}  // namespace

// A regular file has no wording of its own and would come out as "it is a device", so ask only
// about other kinds.
QString NotAFileReason(FileKind kind) {
  switch (kind) {
    case FileKind::kFolder:
      return QCoreApplication::translate("brivo::Files", "it is a folder");
    case FileKind::kPipe:
      return QCoreApplication::translate("brivo::Files", "it is a named pipe");
    case FileKind::kSocket:
      return QCoreApplication::translate("brivo::Files", "it is a socket");
    case FileKind::kDevice:
    case FileKind::kRegular:
      break;
  }
  return QCoreApplication::translate("brivo::Files", "it is a device");
}

bool ReadFileBytes(const QString& path, ByteBuffer* out, QString* error) {
  const FileFault fault = ReadRegularFile(path, kMaxFileBytes, out);
  return fault.ok() || Fail(error, ReadFaultReason(fault));
}

QString ReadFaultReason(const FileFault& fault) {
  switch (fault.cause) {
    case FileFault::Cause::kNone:
    // Both leave the switch for the text built from fault.error, which means something only if a
    // system call failed.
    case FileFault::Cause::kSystem:
      break;
    case FileFault::Cause::kNotAFile:
      return NotAFileReason(fault.kind);
    case FileFault::Cause::kTooLarge:
      return QCoreApplication::translate(
          "brivo::Files", "cannot be read: it is larger than any picture Brivo holds");
    case FileFault::Cause::kNoMemory:
      return QCoreApplication::translate("brivo::Files",
                                         "cannot be read: there is not enough memory for it");
  }
  return QCoreApplication::translate("brivo::Files", "cannot be read: %1")
      .arg(SystemReason(fault.error));
}

bool WriteFileAtomically(const QString& path, const std::vector<std::uint8_t>& bytes,
                         QString* error) {
  // A list of one piece that points into `bytes`, so nothing is copied; both locals last until the
  // call returns.
  const std::span<const std::uint8_t> whole(bytes);
  return WriteFileAtomically(path, std::span(&whole, 1), error);
}

bool WriteFileAtomically(const QString& path, std::span<const std::span<const std::uint8_t>> pieces,
                         QString* error) {
  const FileFault fault = ReplaceFileContent(path, pieces);
  if (fault.ok()) return true;
  if (fault.cause == FileFault::Cause::kNotAFile) return Fail(error, NotAFileReason(fault.kind));
  QString reason = QCoreApplication::translate("brivo::Files", "cannot be written: %1")
                       .arg(SystemReason(fault.error));
  // Tells the user where the old content went, giving for example "cannot be written: No space
  // left on device; the old content is kept in a.tmp".
  if (!fault.keptCopy.isEmpty()) {
    reason += QCoreApplication::translate("brivo::Files", "; the old content is kept in %1")
                  .arg(fault.keptCopy);
  }
  return Fail(error, reason);
}

}  // namespace brivo
