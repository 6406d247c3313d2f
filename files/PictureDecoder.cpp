/*
 * Opens a picture by its content: the first bytes choose the decoder, and every outcome comes back
 * as a DecodedPicture. Given a path, the bytes read to detect the format are replayed in front of
 * the rest of the file, so a PNG or GIF decodes from one reading. What the streaming branch does
 * not take is read again as a whole from the path and goes through the in-memory branch, which
 * detects the format afresh.
 */
#include "files/PictureDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <optional>

#include "files/FileBytes.h"
#include "files/GifDecoder.h"
#include "files/JpegCodec.h"
#include "files/PngDecoder.h"
#include "files/QtPictureDecoder.h"
#include "platform/RegularFile.h"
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

// The file from its first bytes, already read to tell its format.
class FileStream final : public PictureStream {
 public:
  FileStream(const std::uint8_t* head, std::size_t headSize, RegularFileReader& reader)
      : head_(head), headSize_(headSize), reader_(reader) {}
  // Gives out what is left of the head, then goes on to the reader. One call never joins the two,
  // so a short count does not mean the end: with a 12-byte head, a request for 65536 bytes gets
  // 12, and the next call reads from the file.
  std::size_t Read(std::uint8_t* to, std::size_t most) override {
    if (at_ < headSize_) {
      const std::size_t n = std::min(most, headSize_ - at_);
      std::memcpy(to, head_ + at_, n);
      at_ += n;
      return n;
    }
    return reader_.Read(to, most);
  }

 private:
  const std::uint8_t* head_;
  std::size_t headSize_;
  std::size_t at_ = 0;
  // Borrowed, as head_ is: both must outlive the stream, and the reader must stand just past the
  // head's bytes.
  RegularFileReader& reader_;
};

DecodedPicture Refused(const QString& why) {
  DecodedPicture refused;
  refused.error = why;
  return refused;
}

}  // namespace

DecodedPicture ReadPictureFile(const QString& path, std::int64_t* fileBytes) {
  RegularFileReader reader;
  if (const FileFault fault = reader.Open(path, kMaxFileBytes); !fault.ok())
    return Refused(ReadFaultReason(fault));
  std::uint8_t head[kFormatSignatureBytes];
  std::size_t headSize = 0;
  // One read may give fewer bytes than asked for, so this goes on until the head is full or a read
  // gives 0. A file of 5 bytes leaves headSize at 5, and the detector looks no further.
  while (headSize < sizeof head) {
    const std::size_t got = reader.Read(head + headSize, sizeof head - headSize);
    if (got == 0) break;
    headSize += got;
  }
  // A read gives 0 at the end and on a failure alike, so the fault is asked for before a short
  // head is taken for a short file.
  if (!reader.Fault().ok()) return Refused(ReadFaultReason(reader.Fault()));
  FileStream stream(head, headSize, reader);
  std::optional<DecodedPicture> streamed;
  switch (DetectPictureFormat(head, headSize)) {
    case PictureFormat::kPng:
      streamed = DecodePng(stream);
      break;
    case PictureFormat::kGif:
      streamed = DecodeGif(stream);
      break;
    case PictureFormat::kJpeg:
      // Nothing: Qt's reader takes it whole.
      streamed = DecodeJpegDirectly(stream);
      break;
    default:
      break;
  }
  if (streamed) {
    // A decoder may stop before the end, at what ends the picture.
    *fileBytes = std::max(reader.Size(), reader.BytesRead());
    // To the decoder a failed read looks like the end of the file, so it may have made a partial
    // picture of it; the reader's fault outranks that result.
    if (!reader.Fault().ok()) return Refused(ReadFaultReason(reader.Fault()));
    return std::move(*streamed);
  }
  // The file is opened afresh, since the head and a streaming attempt have already used up bytes
  // of `reader`.
  ByteBuffer bytes;
  QString why;
  if (!ReadFileBytes(path, &bytes, &why)) return Refused(why);
  *fileBytes = static_cast<std::int64_t>(bytes.size());
  return DecodePicture(std::move(bytes));
}

DecodedPicture DecodePicture(ByteBuffer file) {
  const PictureFormat format = DetectPictureFormat(file.data(), file.size());
  switch (format) {
    case PictureFormat::kBmp:
      // The buffer is given away here, so the format has to be told before this and `file` is not
      // to be used after it.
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
