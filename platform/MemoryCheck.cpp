/*
 * Decides whether a picture's memory can be had by comparing its size with the kernel's figures in
 * /proc/meminfo. An override shared by the whole process takes the place of those figures while it
 * is set. Where no figure is found, the request passes.
 */
#include "platform/MemoryCheck.h"

#include <QFile>

namespace brivo {
namespace {

// Below this a request is not worth reading the system's figures for.
constexpr std::uint64_t kCheckedFrom = std::uint64_t{64} << 20;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// Outer empty: the system is read. Outer set but inner empty: AvailableMemory reports no figure.
std::optional<std::optional<std::uint64_t>>& Override() {
  static std::optional<std::optional<std::uint64_t>> bytes;
  return bytes;
}

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
  if (Override()) return *Override();
  QFile info(QStringLiteral("/proc/meminfo"));
  if (!info.open(QIODevice::ReadOnly)) return std::nullopt;
  std::optional<std::uint64_t> available;
  std::uint64_t swapFree = 0;
  for (const QByteArray& line : info.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2) continue;
    const std::uint64_t kib = fields[1].toULongLong();
    // The file counts in KiB: a field of 2048 becomes 2097152 bytes.
    if (fields[0] == "MemAvailable:") available = kib * 1024;
    if (fields[0] == "SwapFree:") swapFree = kib * 1024;
  }
  if (!available) return std::nullopt;
  return *available + swapFree;
}

bool PictureMemoryAvailable(std::uint64_t bytes, UserText* error) {
  if (bytes < kCheckedFrom && !Override()) return true;
  const std::optional<std::uint64_t> available = AvailableMemory();
  if (!available || bytes <= *available) return true;
  // Need rounds up and free rounds down, so the two numbers shown always differ.
  if (error) {
    *error = {QT_TRANSLATE_NOOP("brivo::Pictures",
                                "the picture needs %1 MiB of memory, and %2 MiB are free"),
              {UserText::Number(static_cast<std::int64_t>((bytes + kMiB - 1) / kMiB)),
               UserText::Number(static_cast<std::int64_t>(*available / kMiB))}};
  }
  return false;
}

// Keeps the earlier override, so nested scopes must end in reverse order.
ScopedAvailableMemory::ScopedAvailableMemory(std::optional<std::uint64_t> bytes)
    : kept_(Override()) {
  Override() = bytes;
}

ScopedAvailableMemory::~ScopedAvailableMemory() {
  Override() = kept_;
}

}  // namespace brivo
