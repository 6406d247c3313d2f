#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "picture/FileFormat.h"
#include "platform/DibStore.h"

namespace brivo {

// "*.png *.PNG" for {"png"}: Linux file names are case-sensitive.
QString FilePatterns(const QStringList& extensions);

// The format a file name's extension names, in either case (.png, .jpg and
// .jpeg, .gif, .webp, .tif and .tiff, .bmp and .dib); unknown otherwise.
PictureFormat FormatOfName(const QString& path);
// The extension a bare name takes for `format`, e.g. "png".
QString ExtensionOf(PictureFormat format);
// The format as users know it: "PNG", "JPEG".
QString ShownName(PictureFormat format);

// The Save As filters: `first`'s, then the others, then all files; made in
// the language of the moment. FilterFormat reads the format back from one.
QStringList SaveFilters(PictureFormat first);
PictureFormat FilterFormat(const QString& filter);

// What writing the store in `format` would lose, as questions to ask first
// (each ends "Save all the same?"); empty when nothing is lost.
QStringList SaveLosses(const DibStore& store, PictureFormat format);

// The store as the bytes of a file in `format` (not BMP, whose writer is
// the document's own). False and why when it cannot be made.
bool EncodePicture(const DibStore& store, const FileFormat& format, std::vector<std::uint8_t>* out,
                   QString* why);

}  // namespace brivo
