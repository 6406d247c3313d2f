/*
 * Decodes a picture with Qt's image readers and copies it into the store's form. DecodeWithQt
 * checks that the data can be read and that the declared size is allowed, then decodes to a
 * QImage, whose pixel format decides between the indexed, grey and colour copies. Qt may give a
 * picture even for a file that stops early, so the raw bytes are searched separately for a missing
 * end, which becomes a damage note or the reason for a refusal.
 */
#include "files/QtPictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstring>

#include "files/StorePicture.h"
#include "platform/RowBands.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

// Qt's name for the format's reader, and the name users know.
struct FormatNames {
  const char* qt;
  const char* shown;
};

// Whatever is not JPEG or WebP gets TIFF's names, so only these three formats may be passed in.
FormatNames NamesOf(PictureFormat format) {
  if (format == PictureFormat::kJpeg) return {"jpeg", "JPEG"};
  if (format == PictureFormat::kWebp) return {"webp", "WebP"};
  return {"tiff", "TIFF"};
}

// A JPEG's data ends in an end-of-picture mark after its first scan; a
// file cut short has none.
bool JpegEnds(const std::uint8_t* data, std::size_t size) {
  // Looks for ff da, the start of a scan, and then for ff d9 after it. In scan data an 0xff byte
  // of the picture is followed by 00, so ff d9 there is a marker and not pixels.
  const std::uint8_t* end = data + size;
  const std::uint8_t* scan = nullptr;
  for (const std::uint8_t* p = data; p + 1 < end; ++p) {
    if (p[0] != 0xff) continue;
    if (p[1] == 0xda && scan == nullptr) scan = p;
    if (p[1] == 0xd9 && scan != nullptr) return true;
  }
  return false;
}

// A WebP file's container says how long it is.
bool WebpWhole(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return false;
  const std::uint32_t riff =
      data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
  // The length field leaves out the 8 bytes up to its own end: a field of 1000 needs a file of at
  // least 1008 bytes. Bytes beyond that do no harm. The sum is made in 64 bits so that a huge
  // field cannot wrap.
  return std::uint64_t{riff} + 8 <= size;
}

bool CutShort(const std::uint8_t* data, std::size_t size, PictureFormat format) {
  if (format == PictureFormat::kJpeg) return !JpegEnds(data, size);
  if (format == PictureFormat::kWebp) return !WebpWhole(data, size);
  // TIFF has no such test here, so a short TIFF file is told only by Qt failing to read it.
  return false;
}

void CopyIndexed(const QImage& source, BmpPicture* picture) {
  // One-bit images come packed in either bit order; converted, each has one index a byte, which
  // PutIndex then packs to the store's depth.
  const QImage image = source.convertToFormat(QImage::Format_Indexed8);
  // Read from the picture's header, so the store must have been started before this.
  const int bits = picture->info.bmiHeader.biBitCount;
  const auto stride = static_cast<std::size_t>(RowStride(image.width(), bits));
  for (int y = 0; y < image.height(); ++y) {
    const uchar* in = image.constScanLine(y);
    std::uint8_t* out = picture->pixels.data() + y * stride;
    for (int x = 0; x < image.width(); ++x) PutIndex(out, bits, x, in[x]);
  }
}

void CopyGrey(const QImage& image, BmpPicture* picture) {
  const auto stride = static_cast<std::size_t>(RowStride(image.width(), 8));
  // Copied row by row, as a QImage pads its lines by its own rule and only the first `width`
  // samples are pixels.
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* out = picture->pixels.data() + y * stride;
    if (image.format() == QImage::Format_Grayscale16) {
      const auto* in = reinterpret_cast<const quint16*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) out[x] = RoundTo8(in[x]);
    } else {
      std::memcpy(out, image.constScanLine(y), static_cast<std::size_t>(image.width()));
    }
  }
}

// Colour, with or without alpha: B, G, R (and A) bytes a pixel. Rows are
// shared among a few threads, as the program's other large copies are.
void CopyColour(const QImage& source, bool alpha, BmpPicture* picture) {
  const int bytes = alpha ? 4 : 3;
  const bool wide = source.depth() == 64;
  const bool direct =
      source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
  // Converted once, before the rows are shared out, so that the threads only read one finished
  // image. 64-bit pixels stay 16 bits a sample here, and the rounding to 8 is left to the loop
  // below.
  const QImage image = direct ? source
                       : wide ? source.convertToFormat(QImage::Format_RGBA64)
                              : source.convertToFormat(QImage::Format_ARGB32);
  const auto stride = static_cast<std::size_t>(RowStride(image.width(), bytes * 8));
  const int width = image.width();
  // Each call writes only rows `first` to `last` - 1, so threads with different bands do not meet.
  ForEachRowBand(image.height(), std::int64_t{width} * image.height(), [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      std::uint8_t* out = picture->pixels.data() + y * stride;
      if (wide) {
        const auto* in = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x, out += bytes) {
          out[0] = RoundTo8(in[x].blue());
          out[1] = RoundTo8(in[x].green());
          out[2] = RoundTo8(in[x].red());
          if (alpha) out[3] = RoundTo8(in[x].alpha());
        }
      } else if (alpha) {
        // ARGB32 words are B, G, R, A bytes in memory already.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        std::memcpy(out, image.constScanLine(y), static_cast<std::size_t>(width) * 4);
      } else {
        // Each word is 0xAARRGGBB, so its low byte is blue: 0xff102030 is stored as 30 20 10, and
        // the top byte is dropped.
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x, out += 3) {
          out[0] = static_cast<std::uint8_t>(in[x]);
          out[1] = static_cast<std::uint8_t>(in[x] >> 8);
          out[2] = static_cast<std::uint8_t>(in[x] >> 16);
        }
      }
    }
  });
}

bool IsIndexed(const QImage& image) {
  return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB ||
         image.format() == QImage::Format_Indexed8;
}

bool IsGrey(const QImage& image) {
  return image.format() == QImage::Format_Grayscale8 ||
         image.format() == QImage::Format_Grayscale16;
}

}  // namespace

DecodedPicture DecodeWithQt(const std::uint8_t* data, std::size_t size, PictureFormat format) {
  DecodedPicture result;
  result.format = format;
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
    result.error = QCoreApplication::translate("brivo::Pictures", "the file is cut short");
    return result;
  }
  // Shares the caller's bytes without a copy, so `data` has to stay in place until the reader is
  // done.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  const FormatNames names = NamesOf(format);
  QImageReader reader(&buffer, names.qt);
  // Applies the orientation the file asks for. A picture turned by 90 degrees comes out with its
  // sides swapped, so the store is sized from the decoded image and not from the declared size.
  reader.setAutoTransform(true);
  const QString kind = QString::fromLatin1(names.shown);
  if (!reader.canRead()) {
    // canRead fails for bad data and for a missing plugin alike; the list of supported formats
    // tells which it was.
    result.error =
        QImageReader::supportedImageFormats().contains(names.qt)
            ? QCoreApplication::translate("brivo::Pictures", "its %1 data is damaged").arg(kind)
            : QCoreApplication::translate(
                  "brivo::Pictures",
                  "%1 pictures cannot be read here: Qt's image plugin for them is "
                  "missing (Debian package qt6-image-formats-plugins)")
                  .arg(kind);
    return result;
  }
  const QSize declared = reader.size();
  // Tested before the pixels are decoded, so a picture that is too large costs no memory for them.
  // An invalid size only means that the reader could not tell, and decoding goes on.
  if (declared.isValid() && !PictureSizeAllowed(declared.width(), declared.height())) {
    result.error = ShownText(PictureTooLarge(declared.width(), declared.height()));
    return result;
  }
  QImage image;
  // Serves both outcomes: it names the reason when the read fails, and adds a damage note when Qt
  // still gives a picture.
  const bool cut = CutShort(data, size, format);
  if (!reader.read(&image) || image.isNull()) {
    result.error =
        cut ? QCoreApplication::translate("brivo::Pictures", "the file is cut short")
            : QCoreApplication::translate("brivo::Pictures", "its %1 data is damaged (%2)")
                  .arg(kind, reader.errorString());
    return result;
  }
  // Indexed comes first, because an indexed image with a transparent table entry also says it has
  // an alpha channel and would otherwise become a 32-bit picture.
  const int bits = IsIndexed(image)          ? IndexedStoreBitsFor(image.colorCount())
                   : IsGrey(image)           ? 8
                   : image.hasAlphaChannel() ? 32
                                             : 24;
  if (!StartStorePicture(image.width(), image.height(), bits, &result.picture, &result.error)) {
    return result;
  }
  if (IsIndexed(image)) {
    const QList<QRgb> table = image.colorTable();
    const int entries = std::min<int>(static_cast<int>(table.size()), 256);
    std::uint32_t colours[256] = {};
    bool alpha = false;
    for (int i = 0; i < entries; ++i) {
      // The store's table takes the colour alone; any entry that is not opaque is remembered in
      // `alpha` and told in a notice.
      colours[i] = table[i] & 0xffffffu;
      alpha |= qAlpha(table[i]) != 255;
    }
    SetStoreTable(&result.picture, colours, entries);
    CopyIndexed(image, &result.picture);
    if (alpha) result.notices << TableAlphaNotice();
  } else if (IsGrey(image)) {
    SetStoreGreyTable(&result.picture);
    CopyGrey(image, &result.picture);
    result.grey = true;
  } else {
    CopyColour(image, bits == 32, &result.picture);
  }
  // These are the two forms whose 16-bit samples were rounded to 8 by the copies above.
  if (image.depth() == 64 || image.format() == QImage::Format_Grayscale16) {
    result.notices << SixteenBitNotice();
  }
  if (cut) {
    result.damage << QCoreApplication::translate(
        "brivo::Pictures", "is cut short: the end of the picture is missing and shown grey");
  }
  result.ok = true;
  return result;
}

}  // namespace brivo
