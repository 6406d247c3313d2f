#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/ByteBuffer.h"
#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Raster.h"
#include "platform/UserText.h"

namespace brivo {

// A device-independent pixel store in exactly the BMP layout: rows of
// RowStride bytes (bottom-up, or top-down when its layout says so), 1, 2, 4,
// 8, 16, 24 or 32 bits per pixel, with the colour table (or masks) of its
// header. Writing back a pixel whose colour did not change leaves its bytes
// as they were, alpha included; a changed pixel of a picture with an alpha
// channel becomes opaque, as it is shown. A 32-bit picture whose alpha is
// the top byte reads and writes it in its surface words (HasAlpha): what
// is drawn there is opaque, what is read and put back keeps its alpha.
class DibStore {
 public:
  // Validates the header (positive width and height within the limits above,
  // a supported bit count, uncompressed or bit fields for 16/32 bits) and
  // makes a zero-filled store. nullptr and a reason when it cannot.
  static std::unique_ptr<DibStore> Create(const BitmapInfo& info, int colorCount, UserText* error,
                                          BitmapLayout layout = {});
  // The same, holding `pixels` as its bytes without copying them: bytes
  // beyond the store's size are dropped, missing ones become 0.
  static std::unique_ptr<DibStore> Adopt(const BitmapInfo& info, int colorCount, ByteBuffer pixels,
                                         UserText* error, BitmapLayout layout = {});
  // An all-zero store of `width` by `height` in the depth, table and layout
  // of `like`, its header describing its own bytes.
  static std::unique_ptr<DibStore> CreateSized(const DibStore& like, int width, int height,
                                               UserText* error);
  // The same for a caller about to write every pixel: only each row's bytes
  // beyond its pixels are cleared, so that the padding stays zero, and the
  // rest is not written twice.
  static std::unique_ptr<DibStore> CreateSizedForOverwrite(const DibStore& like, int width,
                                                           int height, UserText* error);

  const BitmapInfoHeader& Header() const { return info_.bmiHeader; }
  const BitmapInfo& Info() const { return info_; }
  int ColorCount() const { return colorCount_; }
  const BitmapLayout& Layout() const { return layout_; }
  int Width() const { return info_.bmiHeader.biWidth; }
  int Height() const { return info_.bmiHeader.biHeight; }
  int Stride() const { return stride_; }
  std::uint8_t* Bits() { return bits_.data(); }
  const std::uint8_t* Bits() const { return bits_.data(); }
  std::size_t BitsSize() const { return bits_.size(); }
  // The bytes of picture row y (0 the top row), wherever the layout keeps it.
  std::uint8_t* RowBits(int y) { return bits_.data() + RowOffset(y); }
  const std::uint8_t* RowBits(int y) const { return bits_.data() + RowOffset(y); }

  ColorRef PixelAt(int x, int y) const;
  void SetPixelAt(int x, int y, ColorRef c);
  // The same as drawing writes it: opaque on a picture with alpha, even in
  // the colour it had.
  void PaintPixelAt(int x, int y, ColorRef c);
  // The stored value of pixel (x, y): its table index, or its 16, 24 or 32
  // bits; 0 outside the picture.
  std::uint32_t ValueAt(int x, int y) const;
  // The value a write of `c` leaves in a pixel now holding `value`: the
  // nearest table entry on an indexed picture, as drawing maps colours.
  std::uint32_t ValueWritten(std::uint32_t value, ColorRef c) const;
  // The colour pixel (x, y) shows after a write of `c`: `c` as this depth
  // keeps it.
  ColorRef ColorWritten(int x, int y, ColorRef c) const;
  int BitCount() const { return info_.bmiHeader.biBitCount; }
  // The bits of a full-colour value that hold its colour channels; 0 for an
  // indexed picture.
  std::uint32_t ColorFieldBits() const;
  bool HasAlpha() const;

  // Render picture rectangle src into dst with its top-left at dstAt.
  // Clipped to both.
  void RenderTo(Raster& dst, Point dstAt, const Rect& src) const;
  // The picture enlarged `zoom` times, each pixel a zoom by zoom block, in
  // `area` of that enlargement: into `out`, rows `stride` pixels apart. Beyond
  // the picture the area reads as zero.
  void RenderZoomed(const Rect& area, int zoom, std::uint32_t* out, int stride) const;
  // Take pixels back: picture pixel (x, y) of dstRect becomes
  // src(srcAt + (x, y) - dstRect.topLeft), reduced to this store's depth.
  void TakeFrom(const Raster& src, Point srcAt, const Rect& dstRect);
  // Commit from a zoomed surface: picture pixel (x, y) of dstRect takes
  // src(x * zoom + offset, y * zoom + offset), 0 <= offset < zoom.
  void TakeScaledFrom(const Raster& src, int zoom, const Rect& dstRect, int offset = 0);

 private:
  DibStore() = default;
  // `cleared`: all bytes zero; else only each row's end past its pixels.
  static std::unique_ptr<DibStore> Make(const BitmapInfo& info, int colorCount, UserText* error,
                                        BitmapLayout layout, ByteBuffer* pixels,
                                        bool cleared = true);
  // `like`'s header for a store of `width` by `height`; false when too large.
  static bool SizedInfo(const DibStore& like, int width, int height, BitmapInfo& info);
  std::size_t RowOffset(int y) const {
    const int stored = layout_.topDown ? y : Height() - 1 - y;
    return static_cast<std::size_t>(stored) * static_cast<std::size_t>(stride_);
  }
  BitmapInfo info_{};
  BitmapLayout layout_;
  int colorCount_ = 0;
  int stride_ = 0;
  ByteBuffer bits_;
  // Implementation detail for mask decoding and nearest-entry lookups.
  struct Codec;
  std::shared_ptr<const Codec> codec_;
};

}  // namespace brivo
