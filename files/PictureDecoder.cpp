#include "files/PictureDecoder.h"

#include <QCoreApplication>
#include <QFile>

#include "files/GifDecoder.h"
#include "files/JpegCodec.h"
#include "files/PngDecoder.h"
#include "files/QtPictureDecoder.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

DecodedPicture FromBmp(BmpParseResult parsed) {
  DecodedPicture result;
  result.format = PictureFormat::kBmp;
  result.ok = parsed.ok;
  result.picture = std::move(parsed.picture);
  result.error = ShownText(parsed.error);
  for (const UserText& note : parsed.damage) result.damage << ShownText(note);
  return result;
}

}  // namespace

DecodedPicture DecodePicture(ByteBuffer file) {
  const PictureFormat format = DetectPictureFormat(file.data(), file.size());
  switch (format) {
    case PictureFormat::kBmp:
      return FromBmp(ParseBmp(std::move(file)));
    case PictureFormat::kPng:
      return DecodePng(file.data(), file.size());
    case PictureFormat::kGif:
      return DecodeGif(file.data(), file.size());
    case PictureFormat::kJpeg:
      // Straight into the store where it can; Qt's reader for the rest.
      if (std::optional<DecodedPicture> direct = DecodeJpegDirectly(file.data(), file.size()))
        return std::move(*direct);
      return DecodeWithQt(file.data(), file.size(), format);
    case PictureFormat::kWebp:
    case PictureFormat::kTiff:
      return DecodeWithQt(file.data(), file.size(), format);
    case PictureFormat::kUnknown:
      break;
  }
  DecodedPicture refused;
  refused.error = QCoreApplication::translate(
      "brivo::Pictures", "it is not a picture Brivo can open (BMP, PNG, JPEG, GIF, WebP or TIFF)");
  return refused;
}

PictureFormat FilePictureFormat(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return PictureFormat::kUnknown;
  const QByteArray head = file.read(kFormatSignatureBytes);
  return DetectPictureFormat(reinterpret_cast<const std::uint8_t*>(head.constData()),
                             static_cast<std::size_t>(head.size()));
}

}  // namespace brivo
