/*
 * Keeps one table of the formats a picture can be saved in and answers from it what a name, an
 * extension or a dialog filter stands for. The lookups walk the table in order and fall back to
 * BMP or to the unknown format when no row fits. Filters go out as text and are read back by
 * building the same text again, so both directions rest on FilterOf. SaveLosses looks at the store
 * for what a format cannot hold, and EncodePicture passes the store to the encoder of the format.
 */
#include "files/SaveFormats.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "files/GifEncoder.h"
#include "files/JpegCodec.h"
#include "files/PngEncoder.h"
#include "files/QtPictureEncoder.h"
#include "files/StoreRows.h"

namespace brivo {
namespace {

struct Named {
  PictureFormat format;
  const char* shown;
  QStringList extensions;  // the first is added to a bare name
  int inFilter;            // how many of them the filter shows
};

// The order of the rows is the order of the filters in the dialog. The list is built on the first
// call and then shared, so the reference stays valid.
const std::vector<Named>& Formats() {
  static const std::vector<Named> formats{
      {PictureFormat::kBmp, "BMP", {"bmp", "dib"}, 1},
      {PictureFormat::kPng, "PNG", {"png"}, 1},
      {PictureFormat::kJpeg, "JPEG", {"jpg", "jpeg"}, 2},
      {PictureFormat::kGif, "GIF", {"gif"}, 1},
      {PictureFormat::kWebp, "WebP", {"webp"}, 1},
      {PictureFormat::kTiff, "TIFF", {"tif", "tiff"}, 2},
  };
  return formats;
}

// Only the first `inFilter` extensions are shown: BMP gives "BMP (*.bmp *.BMP)", while a name
// ending in .dib is still recognised by FormatOfName.
QString FilterOf(const Named& named) {
  return QStringLiteral("%1 (%2)").arg(QLatin1String(named.shown),
                                       FilePatterns(named.extensions.mid(0, named.inFilter)));
}

QString AllTheSame(const QString& loss) {
  //: A question before a save: "<what is lost>. Save all the same?"
  return QCoreApplication::translate("brivo::Files", "%1 Save all the same?").arg(loss);
}

}  // namespace

QString FilePatterns(const QStringList& extensions) {
  QStringList out;
  for (const QString& e : extensions) out << QStringLiteral("*.") + e;
  for (const QString& e : extensions) out << QStringLiteral("*.") + e.toUpper();
  return out.join(u' ');
}

PictureFormat FormatOfName(const QString& path) {
  // Only what follows the last dot counts, so "a.b.PNG" gives "png". A name without a dot gives an
  // empty suffix, which no row lists.
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const Named& named : Formats())
    if (named.extensions.contains(suffix)) return named.format;
  return PictureFormat::kUnknown;
}

QString ExtensionOf(PictureFormat format) {
  for (const Named& named : Formats())
    if (named.format == format) return named.extensions.first();
  return QStringLiteral("bmp");
}

QString ShownName(PictureFormat format) {
  for (const Named& named : Formats())
    if (named.format == format) return QLatin1String(named.shown);
  return QStringLiteral("BMP");
}

QStringList SaveFilters(PictureFormat first) {
  QStringList filters;
  for (const Named& named : Formats())
    if (named.format == first) filters << FilterOf(named);
  // With an unknown `first` the loop above adds nothing and this one adds every row, so no format
  // is left out.
  for (const Named& named : Formats())
    if (named.format != first) filters << FilterOf(named);
  filters << QCoreApplication::translate("brivo::Files", "All files (*.*)");
  return filters;
}

// The whole text is compared, so a filter must come back exactly as SaveFilters gave it. The "All
// files" entry matches no row and gives kUnknown, which leaves the choice to the caller.
PictureFormat FilterFormat(const QString& filter) {
  for (const Named& named : Formats())
    if (filter == FilterOf(named)) return named.format;
  return PictureFormat::kUnknown;
}

QStringList SaveLosses(const DibStore& store, PictureFormat format) {
  QStringList losses;
  const QString name = ShownName(format);
  // The format is tested first, so that the pixels are scanned only for the two formats without
  // alpha.
  if ((format == PictureFormat::kJpeg || format == PictureFormat::kGif) && AnyTransparent(store)) {
    losses << AllTheSame(
        QCoreApplication::translate("brivo::Files",
                                    "A %1 file holds no alpha: the picture's transparency will "
                                    "be lost.")
            .arg(name));
  }
  // At 8 bits or fewer an index can name at most 256 colours, so only deeper stores are counted.
  // Exactly 256 colours raise no question; 257 do.
  if (format == PictureFormat::kGif && store.BitCount() > 8 && MoreColoursThan(store, 256)) {
    losses << AllTheSame(QCoreApplication::translate(
        "brivo::Files",
        "A GIF file holds at most 256 colours: this picture has more, and each pixel will take "
        "the nearest of a fixed table of 256."));
  }
  return losses;
}

bool EncodePicture(const DibStore& store, const FileFormat& format, std::vector<std::uint8_t>* out,
                   QString* why) {
  switch (format.format) {
    case PictureFormat::kPng:
      return EncodePng(store, format.grey, out, why);
    case PictureFormat::kGif:
      return EncodeGif(store, out, why);
    case PictureFormat::kJpeg:
      return EncodeJpeg(store, format.grey, format.jpegQuality, out, why);
    case PictureFormat::kWebp:
    case PictureFormat::kTiff:
      return EncodeWithQt(store, format, out, why);
    // Both leave the switch for the refusal below, which fills `why` only when the caller gave
    // one.
    case PictureFormat::kBmp:
    case PictureFormat::kUnknown:
      break;
  }
  if (why) *why = QCoreApplication::translate("brivo::Files", "the format is not known");
  return false;
}

}  // namespace brivo
