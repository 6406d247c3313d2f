// libFuzzer target: any bytes through the decoders of the formats other than
// BMP, and every accepted picture into the pixel store and out again as
// colours, so that a header that does not match its pixels shows up here.
#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "files/GifDecoder.h"
#include "files/JpegCodec.h"
#include "files/PictureDecoder.h"
#include "files/PngDecoder.h"
#include "platform/DibStore.h"
#include "platform/Surface.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The bytes in pieces of sizes the input itself picks, as a file is read.
class PieceStream final : public brivo::PictureStream {
 public:
  PieceStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Read(std::uint8_t* to, std::size_t most) override {
    const std::size_t piece = 1 + (at_ < size_ ? data_[at_] * 37u : 0u);
    const std::size_t n = std::min({most, piece, size_ - at_});
    if (n > 0) std::memcpy(to, data_ + at_, n);
    at_ += n;
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the piecewise readers make of the bytes, nothing for the formats
// read whole.
std::optional<brivo::DecodedPicture> Streamed(const std::uint8_t* data, std::size_t size) {
  PieceStream stream(data, size);
  switch (brivo::DetectPictureFormat(data, size)) {
    case brivo::PictureFormat::kPng:
      return brivo::DecodePng(stream);
    case brivo::PictureFormat::kGif:
      return brivo::DecodeGif(stream);
    case brivo::PictureFormat::kJpeg:
      return brivo::DecodeJpegDirectly(stream);
    default:
      return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt's image readers find their plugins through the application.
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The BMP reader has a target of its own.
  if (brivo::DetectPictureFormat(data, size) == brivo::PictureFormat::kBmp) return 0;
  brivo::ByteBuffer file;
  Check(file.Assign(data, size) || size == 0);
  brivo::DecodedPicture r = brivo::DecodePicture(std::move(file));
  // Read in pieces, the same picture or the same refusal; a JPEG the
  // piecewise reader leaves is Qt's.
  if (const std::optional<brivo::DecodedPicture> s = Streamed(data, size)) {
    Check(s->ok == r.ok && s->damage == r.damage);
    Check(!s->ok || s->picture.pixels == r.picture.pixels);
  }
  if (!r.ok) {
    Check(!r.error.isEmpty());
    return 0;
  }
  Check(r.error.isEmpty());
  const brivo::BitmapInfoHeader& h = r.picture.info.bmiHeader;
  Check(h.biWidth > 0 && h.biHeight > 0);
  Check(brivo::PictureSizeAllowed(h.biWidth, h.biHeight));
  const auto bytes = static_cast<std::size_t>(brivo::RowStride(h.biWidth, h.biBitCount)) *
                     static_cast<std::size_t>(h.biHeight);
  Check(r.picture.pixels.size() == bytes && h.biSizeImage == bytes);
  Check(r.picture.colorCount >= 0 && r.picture.colorCount <= 256);

  brivo::UserText error;
  auto store = brivo::DibStore::Adopt(r.picture.info, r.picture.colorCount,
                                      std::move(r.picture.pixels), &error, r.picture.layout);
  Check(store != nullptr);
  // Every pixel decoded once, as the canvas shows it.
  auto surface = brivo::Surface::Create(store->Width(), store->Height());
  if (surface) store->RenderTo(*surface, {0, 0}, {0, 0, store->Width(), store->Height()});
  return 0;
}
