#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace brivo {

// Files larger than this are refused before reading: no picture we can hold
// comes near it.
constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;

// The whole content of the file at `path`. On failure false, and `error`
// (when given) says why, e.g. "cannot be read: No such file or directory".
bool ReadFileBytes(const QString& path, std::vector<std::uint8_t>* out, QString* error);

// Replaces the file at `path` with `bytes` in one step: the bytes go to a
// temporary file beside it that takes the name only once it is complete, so
// a failed save leaves the old file whole.
bool WriteFileAtomically(const QString& path, const std::vector<std::uint8_t>& bytes,
                         QString* error);

}  // namespace brivo
