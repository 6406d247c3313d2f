#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/ByteBuffer.h"
#include "platform/RegularFile.h"

namespace brivo {

// Files larger than this are refused before reading: the largest picture
// we hold, 32 bits a pixel, with room for the headers, tables and chunks
// around its pixels.
constexpr std::int64_t kMaxFileBytes =
    std::int64_t{kMaxPictureSide} * kMaxPictureSide * 4 + (std::int64_t{64} << 20);

// Why a path that is not a regular file is neither read nor written, e.g.
// "it is a folder".
QString NotAFileReason(FileKind kind);

// The whole content of the regular file at `path`, read straight into
// memory that no one wrote before. On failure false, and `error` (when
// given) says why, e.g. "cannot be read: No such file or directory" or "it
// is a named pipe".
bool ReadFileBytes(const QString& path, ByteBuffer* out, QString* error);
// Why a read failed, in those words; `fault` is not ok.
QString ReadFaultReason(const FileFault& fault);

// Replaces the content of the file at `path` with `bytes` in one step, so
// that a failed save leaves the old content whole; the file keeps its mode,
// owner, group and every hard link to it (ReplaceFileContent). `error` says
// why not in the system's words, e.g. "cannot be written: No space left on
// device".
bool WriteFileAtomically(const QString& path, const std::vector<std::uint8_t>& bytes,
                         QString* error);
// The same with the file's bytes given as consecutive pieces, each written
// from where it lies.
bool WriteFileAtomically(const QString& path, std::span<const std::span<const std::uint8_t>> pieces,
                         QString* error);

}  // namespace brivo
