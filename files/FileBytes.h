#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ByteBuffer.h"

namespace brivo {

// Files larger than this are refused before reading: no picture we can hold
// comes near it.
constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;

// The whole content of the file at `path`, read straight into memory that
// no one wrote before. On failure false, and `error` (when given) says why,
// e.g. "cannot be read: No such file or directory".
bool ReadFileBytes(const QString& path, ByteBuffer* out, QString* error);

// Replaces the file at `path` with `bytes` in one step: the bytes go to a
// temporary file beside it that takes the name only once it is complete, so
// a failed save leaves the old file whole.
bool WriteFileAtomically(const QString& path, const std::vector<std::uint8_t>& bytes,
                         QString* error);
// The same with the file's bytes given as consecutive pieces, each written
// from where it lies.
bool WriteFileAtomically(const QString& path, std::span<const std::span<const std::uint8_t>> pieces,
                         QString* error);

}  // namespace brivo
