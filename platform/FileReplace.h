#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "platform/RegularFile.h"

namespace brivo {

// Replaces the content of the file at `path` (the file a symbolic link
// names) with `pieces`, written in order, so that a failure at any point
// leaves the old content whole and says why. A new file takes the user's
// usual mode. An existing one must be a regular file the user may write; it
// keeps its mode, and its owner and group where the system allows. A file
// of one name is replaced by a complete copy beside it; one with several
// names (hard links) is rewritten where it is, so that every name sees the
// new content, after its old content is copied beside it to be put back
// should the rewrite fail.
FileFault ReplaceFileContent(const QString& path,
                             std::span<const std::span<const std::uint8_t>> pieces);

}  // namespace brivo
