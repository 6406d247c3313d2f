#pragma once

#include <QString>
#include <QStringList>

namespace brivo {

// Whether a path names a BMP file by its extension, in either case: the only
// files Brivo opens and saves.
inline bool HasBmpExtension(const QString& path) {
  return path.right(4).compare(QLatin1String(".BMP"), Qt::CaseInsensitive) == 0;
}

// The media types of the files Open accepts: the canonical name, then the
// older one some programs still give BMP files. The desktop entry and the
// software-centre metadata offer Brivo for exactly these.
inline const QStringList& OpenedMediaTypes() {
  static const QStringList types{QStringLiteral("image/bmp"), QStringLiteral("image/x-bmp")};
  return types;
}

}  // namespace brivo
