#pragma once

#include <QString>

namespace brivo {

// Whether a path names a BMP file by its extension, in either case: the only
// files Brivo opens and saves.
inline bool HasBmpExtension(const QString& path) {
  return path.right(4).compare(QLatin1String(".BMP"), Qt::CaseInsensitive) == 0;
}

}  // namespace brivo
