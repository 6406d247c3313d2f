#pragma once

#include <QString>
#include <QStringList>

namespace brivo {

// Whether a path names a BMP file by its extension, in either case: the
// only files Brivo saves.
inline bool HasBmpExtension(const QString& path) {
  return path.right(4).compare(QLatin1String(".BMP"), Qt::CaseInsensitive) == 0;
}

// The extensions of the pictures Open reads, lower case, as its dialog
// offers them. Open itself goes by a file's content, whatever its name.
inline const QStringList& PictureExtensions() {
  static const QStringList extensions{
      QStringLiteral("bmp"), QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
      QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("tif"), QStringLiteral("tiff")};
  return extensions;
}

inline bool HasPictureExtension(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot >= 0 && PictureExtensions().contains(path.mid(dot + 1).toLower());
}

// The media types of the files Open reads: BMP's canonical name, then the
// older one some programs still give BMP files, then the other formats. The
// desktop entry and the software-centre metadata offer Brivo for exactly
// these.
inline const QStringList& OpenedMediaTypes() {
  static const QStringList types{QStringLiteral("image/bmp"), QStringLiteral("image/x-bmp"),
                                 QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                 QStringLiteral("image/gif"), QStringLiteral("image/webp"),
                                 QStringLiteral("image/tiff")};
  return types;
}

}  // namespace brivo
