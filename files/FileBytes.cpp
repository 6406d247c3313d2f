#include "files/FileBytes.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace brivo {

namespace {

bool Fail(QString* error, const QString& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

bool ReadFileBytes(const QString& path, ByteBuffer* out, QString* error) {
  QFile file(path);
  // Unbuffered: the bytes go from the system straight into the buffer.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    return Fail(error, QStringLiteral("cannot be read: %1").arg(file.errorString()));
  }
  const QString tooLarge = QStringLiteral("cannot be read: it is larger than 1 GiB");
  const QString noMemory = QStringLiteral("cannot be read: there is not enough memory for it");
  if (file.size() > kMaxFileBytes) return Fail(error, tooLarge);

  // Read to the end rather than trusting size(), which a device or a file
  // that is still growing does not report truly: the byte beyond the size
  // shows whether there is more.
  ByteBuffer bytes;
  if (!bytes.Allocate(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)) + 1)) {
    return Fail(error, noMemory);
  }
  std::size_t at = 0;
  for (;;) {
    if (at == bytes.size()) {
      if (static_cast<std::int64_t>(at) > kMaxFileBytes) return Fail(error, tooLarge);
      const auto grown = std::min<std::size_t>(std::max<std::size_t>(2 * at, 1 << 16),
                                               static_cast<std::size_t>(kMaxFileBytes) + 1);
      if (!bytes.Resize(grown)) return Fail(error, noMemory);
    }
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data() + at),
                                 static_cast<qint64>(bytes.size() - at));
    if (got < 0) {
      return Fail(error, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    }
    if (got == 0) break;
    at += static_cast<std::size_t>(got);
  }
  if (static_cast<std::int64_t>(at) > kMaxFileBytes) return Fail(error, tooLarge);
  bytes.Resize(at);
  *out = std::move(bytes);
  return true;
}

bool WriteFileAtomically(const QString& path, const std::vector<std::uint8_t>& bytes,
                         QString* error) {
  const std::span<const std::uint8_t> whole(bytes);
  return WriteFileAtomically(path, std::span(&whole, 1), error);
}

bool WriteFileAtomically(const QString& path, std::span<const std::span<const std::uint8_t>> pieces,
                         QString* error) {
  QSaveFile file(path);
  const auto failure = [&] {
    return Fail(error, QStringLiteral("cannot be written: %1").arg(file.errorString()));
  };
  // Unbuffered: each piece goes to the system from where it lies.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure();
  for (const std::span<const std::uint8_t>& piece : pieces) {
    const auto size = static_cast<qint64>(piece.size());
    if (size > 0 && file.write(reinterpret_cast<const char*>(piece.data()), size) != size) {
      const bool failed = failure();
      file.cancelWriting();
      return failed;
    }
  }
  if (!file.commit()) return failure();
  return true;
}

}  // namespace brivo
