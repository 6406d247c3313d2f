#include "files/FileBytes.h"

#include <QFile>
#include <QSaveFile>

namespace brivo {

namespace {

bool Fail(QString* error, const QString& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

}  // namespace

bool ReadFileBytes(const QString& path, std::vector<std::uint8_t>* out, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return Fail(error, QStringLiteral("cannot be read: %1").arg(file.errorString()));
  }
  const QString tooLarge = QStringLiteral("cannot be read: it is larger than 1 GiB");
  if (file.size() > kMaxFileBytes) return Fail(error, tooLarge);

  // Read to the end rather than trusting size(), which a device or a file
  // that is still growing does not report truly.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(file.size()));
  constexpr qint64 kChunk = 1 << 20;
  for (;;) {
    const std::size_t at = bytes.size();
    if (static_cast<std::int64_t>(at) >= kMaxFileBytes + 1) return Fail(error, tooLarge);
    bytes.resize(at + kChunk);
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data() + at), kChunk);
    if (got < 0) {
      return Fail(error, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    }
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  if (static_cast<std::int64_t>(bytes.size()) > kMaxFileBytes) return Fail(error, tooLarge);
  *out = std::move(bytes);
  return true;
}

bool WriteFileAtomically(const QString& path, const std::vector<std::uint8_t>& bytes,
                         QString* error) {
  QSaveFile file(path);
  const auto failure = [&] {
    return Fail(error, QStringLiteral("cannot be written: %1").arg(file.errorString()));
  };
  if (!file.open(QIODevice::WriteOnly)) return failure();
  const qint64 size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
    const bool failed = failure();
    file.cancelWriting();
    return failed;
  }
  if (!file.commit()) return failure();
  return true;
}

}  // namespace brivo
