/*
 * Turns a stored picture into the bytes of a WebP or TIFF file. The store is first presented as a
 * QImage, either a view straight over its rows or a converted copy, and that image is written into
 * a memory buffer whose bytes become the result. A view borrows the store's memory, so the store
 * must stay alive and unchanged until the write is done.
 */
#include "files/QtPictureEncoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <cstring>

#include "files/StoreRows.h"

namespace brivo {
namespace {

// The store as a QImage, over the store's own rows where their layout is
// one Qt knows.
QImage ImageOf(const DibStore& store, bool grey, bool keepTable) {
  const int w = store.Width();
  const int h = store.Height();
  const StoreRowKind kind = RowKindOf(store);
  const bool topDown = store.Layout().topDown;
  // QImage neither copies nor owns the rows given to it here. Stores that are not top-down take
  // the copying paths below, which ask for rows by number.
  if (topDown && kind != StoreRowKind::kIndexed && kind != StoreRowKind::kOther) {
    const QImage::Format format = kind == StoreRowKind::kBgr    ? QImage::Format_BGR888
                                  : kind == StoreRowKind::kBgra ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32;
    return QImage(store.RowBits(0), w, h, store.Stride(), format);
  }
  // WebP comes with `keepTable` false, so an indexed store that is not grey falls through to the
  // 32-bit copy at the end.
  if (kind == StoreRowKind::kIndexed && ((grey && HasGreyTable(store)) || keepTable)) {
    const bool levels = grey && HasGreyTable(store);
    QImage image(w, h, levels ? QImage::Format_Grayscale8 : QImage::Format_Indexed8);
    if (image.isNull()) return image;
    if (!levels) {
      QList<QRgb> table;
      // Qt reads the top byte as alpha, so it is set to opaque: 0x00336699 becomes 0xff336699.
      for (const std::uint32_t c : UsedTable(store)) table << (0xff000000u | c);
      image.setColorTable(table);
    }
    for (int y = 0; y < h; ++y) {
      uchar* out = image.scanLine(y);
      for (int x = 0; x < w; ++x) out[x] = static_cast<uchar>(store.ValueAt(x, y));
    }
    return image;
  }
  const bool alpha = kind == StoreRowKind::kBgra;
  QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < h; ++y) RowAsBgr(store, y, true, image.scanLine(y));
  return image;
}

}  // namespace

bool EncodeWithQt(const DibStore& store, const FileFormat& format, std::vector<std::uint8_t>* out,
                  QString* why) {
  out->clear();
  const bool webp = format.format == PictureFormat::kWebp;
  const char* name = webp ? "webp" : "tiff";
  const QImage image = ImageOf(store, format.grey, !webp);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, name);
  // WebP at 100 is lossless.
  if (webp) writer.setQuality(100);
  // A null image means its memory could not be had. It is tested first, so the writer is not run
  // on it and the two failures get their own messages.
  if (image.isNull() || !writer.write(image)) {
    if (why) {
      *why = image.isNull() ? QCoreApplication::translate(
                                  "brivo::Pictures", "there is not enough memory for the picture")
                            : QCoreApplication::translate("brivo::Pictures",
                                                          "the %1 data could not be made (%2)")
                                  .arg(QString::fromLatin1(name).toUpper(), writer.errorString());
    }
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace brivo
