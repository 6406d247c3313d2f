/*
 * Keeps a picture as packed BMP rows and converts between those bytes and the 32-bit words of
 * drawing surfaces. The creating functions all end in Make, which checks the header, fixes the row
 * stride, builds the codec and only then obtains the bytes, so a caller gets a complete store or
 * nullptr. Afterwards pixels are reached through RowBits, which does no range check; the functions
 * that use it therefore test or clip coordinates first. Colours pass through the codec, while the
 * value functions also work on the stored bits directly.
 */
#include "platform/DibStore.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/MemoryCheck.h"
#include "platform/PixelCodec.h"
#include "platform/PixelValue.h"
#include "platform/RowBands.h"

namespace brivo {

// Adds nothing to PixelCodec; being a nested type, it lets the header declare the codec without
// including its definition.
struct DibStore::Codec : PixelCodec {
  using PixelCodec::PixelCodec;
};

namespace {

bool SupportedDepth(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::unique_ptr<DibStore> Refuse(UserText* error, UserText reason) {
  if (error) *error = std::move(reason);
  return nullptr;
}

// The part of picture rectangle r that lies inside the picture and maps into
// [loX, hiX) x [loY, hiY), the picture-space extent of the other surface.
// Wide arithmetic, so that no offset or rectangle can overflow.
Rect ClipBoth(const Rect& r, int width, int height, std::int64_t loX, std::int64_t hiX,
              std::int64_t loY, std::int64_t hiY) {
  // The larger of the starts and the smaller of the ends: columns 10 to 50 of a picture 30 wide,
  // against a surface covering 20 to 100, leave 20 to 30. The result lies within the picture, so
  // the casts back to int lose nothing.
  const std::int64_t left = std::max({std::int64_t{r.left}, std::int64_t{0}, loX});
  const std::int64_t top = std::max({std::int64_t{r.top}, std::int64_t{0}, loY});
  const std::int64_t right = std::min({std::int64_t{r.right}, std::int64_t{width}, hiX});
  const std::int64_t bottom = std::min({std::int64_t{r.bottom}, std::int64_t{height}, hiY});
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
          static_cast<int>(bottom)};
}

}  // namespace

std::unique_ptr<DibStore> DibStore::Create(const BitmapInfo& info, int colorCount, UserText* error,
                                           BitmapLayout layout) {
  return Make(info, colorCount, error, std::move(layout), nullptr);
}

std::unique_ptr<DibStore> DibStore::Adopt(const BitmapInfo& info, int colorCount, ByteBuffer pixels,
                                          UserText* error, BitmapLayout layout) {
  // Make moves the bytes out through this pointer, which stays valid because the parameter lives
  // until Make returns.
  return Make(info, colorCount, error, std::move(layout), &pixels);
}

bool DibStore::SizedInfo(const DibStore& like, int width, int height, BitmapInfo& info) {
  // Depth, compression and colours are taken over whole; only the size fields change below. On
  // failure info is still overwritten, so it is of use only after true.
  info = like.Info();
  const std::optional<std::int64_t> stride = CheckedRowStride(width, info.bmiHeader.biBitCount);
  if (!stride || !PictureSizeAllowed(width, height)) return false;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  // Create refuses a size that is not positive before this could matter.
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(*stride * std::max(height, 0));
  return true;
}

std::unique_ptr<DibStore> DibStore::CreateSized(const DibStore& like, int width, int height,
                                                UserText* error) {
  BitmapInfo info;
  if (!SizedInfo(like, width, height, info)) return Refuse(error, PictureTooLarge(width, height));
  return Create(info, like.ColorCount(), error, like.Layout());
}

std::unique_ptr<DibStore> DibStore::CreateSizedForOverwrite(const DibStore& like, int width,
                                                            int height, UserText* error) {
  BitmapInfo info;
  if (!SizedInfo(like, width, height, info)) return Refuse(error, PictureTooLarge(width, height));
  return Make(info, like.ColorCount(), error, like.Layout(), nullptr, false);
}

std::unique_ptr<DibStore> DibStore::Make(const BitmapInfo& info, int colorCount, UserText* error,
                                         BitmapLayout layout, ByteBuffer* pixels, bool cleared) {
  const BitmapInfoHeader& header = info.bmiHeader;
  const int bits = header.biBitCount;
  if (!SupportedDepth(bits)) {
    return Refuse(error, {QT_TRANSLATE_NOOP("brivo::Pictures",
                                            "a depth of %1 bits per pixel is not supported"),
                          {UserText::Number(bits)}});
  }
  const bool bitFields = header.biCompression == kBiBitfields;
  if (header.biCompression != kBiRgb && !(bitFields && (bits == 16 || bits == 32))) {
    return Refuse(error, QT_TRANSLATE_NOOP("brivo::Pictures",
                                           "compressed pictures of this kind are not supported"));
  }
  // A negative height, BMP's usual mark for top-down rows, is refused too: here the layout carries
  // the row order. The division by the height further down relies on this check.
  if (header.biWidth <= 0 || header.biHeight <= 0) {
    return Refuse(error, QT_TRANSLATE_NOOP("brivo::Pictures", "the picture size is not valid"));
  }
  if (!PictureSizeAllowed(header.biWidth, header.biHeight)) {
    return Refuse(error, PictureTooLarge(header.biWidth, header.biHeight));
  }
  if (colorCount < 0 || colorCount > 256)
    return Refuse(error, QT_TRANSLATE_NOOP("brivo::Pictures", "the colour table is not valid"));
  // The three channel masks are counted as entries of the colour table.
  if (bitFields && colorCount < 3)
    return Refuse(error, QT_TRANSLATE_NOOP("brivo::Pictures", "the colour masks are missing"));

  const std::optional<std::int64_t> stride = CheckedRowStride(header.biWidth, bits);
  // The stride has to fit the int member, and stride times height a ptrdiff_t. Dividing the limit
  // by the height tests the product without forming it, so the multiplication below cannot
  // overflow.
  if (!stride || *stride > INT_MAX ||
      *stride > static_cast<std::int64_t>(PTRDIFF_MAX) / header.biHeight) {
    return Refuse(error, PictureTooLarge(header.biWidth, header.biHeight));
  }
  const auto size = static_cast<std::size_t>(*stride * header.biHeight);

  std::unique_ptr<DibStore> store(new (std::nothrow) DibStore);
  if (!store)
    return Refuse(
        error, QT_TRANSLATE_NOOP("brivo::Pictures", "there is not enough memory for the picture"));
  store->info_.bmiHeader = header;
  std::copy_n(info.bmiColors, colorCount, store->info_.bmiColors);
  store->colorCount_ = colorCount;
  store->stride_ = static_cast<int>(*stride);
  // Read before the layout is moved into the store, since the codec needs the mask afterwards.
  const std::uint32_t alpha = layout.AlphaMask(header);
  try {
    store->layout_ = std::move(layout);
    store->codec_ = std::make_shared<const Codec>(store->info_, colorCount, alpha);
  } catch (const std::bad_alloc&) {
    return Refuse(
        error, QT_TRANSLATE_NOOP("brivo::Pictures", "there is not enough memory for the picture"));
  }
  // Bytes the file gave are held already; only what they lack is new.
  const std::uint64_t fresh = pixels == nullptr || pixels->size() < size ? size : 0;
  if (!PictureMemoryAvailable(fresh, error)) return nullptr;
  // An adopted buffer takes precedence over the cleared flag and is moved, so the caller's copy is
  // given up even if resizing fails.
  const bool held = pixels != nullptr ? (store->bits_ = std::move(*pixels)).Resize(size)
                    : cleared         ? store->bits_.AllocateZeroed(size)
                                      : store->bits_.Allocate(size);
  if (!held)
    return Refuse(
        error, QT_TRANSLATE_NOOP("brivo::Pictures", "there is not enough memory for the picture"));
  if (!cleared && pixels == nullptr) {
    // From the byte holding the last pixel's end (a packed row's last byte
    // is only partly written) to the row's end.
    const auto used = static_cast<std::size_t>(std::int64_t{header.biWidth} * bits / 8);
    const auto rowBytes = static_cast<std::size_t>(*stride);
    if (used < rowBytes) {
      for (std::uint8_t* row = store->bits_.data(); row < store->bits_.data() + size;
           row += rowBytes)
        std::memset(row + used, 0, rowBytes - used);
    }
  }
  return store;
}

// Outside the picture a pixel reads as black and takes no colour.
bool DibStore::HasAlpha() const {
  return codec_->CarriesAlpha();
}

ColorRef DibStore::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kBlack;
  std::uint32_t word = 0;
  codec_->DecodeRow(RowBits(y), x, 1, &word);
  return FromPixel(word);
}

// PaintPixelAt would make a pixel opaque even in its own colour, so with alpha the colours are
// compared first. Outside the picture PixelAt answers black, but nothing is written in either
// case, because PaintPixelAt tests the range itself.
void DibStore::SetPixelAt(int x, int y, ColorRef c) {
  // The colour it shows already: its alpha too stays.
  if (HasAlpha() && PixelAt(x, y) == c) return;
  PaintPixelAt(x, y, c);
}

void DibStore::PaintPixelAt(int x, int y, ColorRef c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  const std::uint32_t word = ToPixel(c);
  NearestCache cache;
  codec_->EncodeRow(&word, 1, RowBits(y), x, 1, cache);
}

std::uint32_t DibStore::ValueAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return LoadPixelValue(RowBits(y), x, BitCount());
}

std::uint32_t DibStore::ColorFieldBits() const {
  return BitCount() == 24 ? 0xffffffu : codec_->FieldBits();
}

// Runs the real encoder on a scratch pixel, so the answer agrees with an actual write and the
// picture stays untouched. The old value goes in first because the result can depend on it: an
// unchanged colour keeps its alpha. Four bytes hold a pixel of the largest depth.
std::uint32_t DibStore::ValueWritten(std::uint32_t value, ColorRef c) const {
  std::uint8_t pixel[4] = {};
  StorePixelValue(pixel, 0, BitCount(), value);
  const std::uint32_t word = ToPixel(c);
  NearestCache cache;
  codec_->EncodeRow(&word, 1, pixel, 0, 1, cache);
  return LoadPixelValue(pixel, 0, BitCount());
}

// Encodes as ValueWritten does, then decodes the result. Outside the picture ValueAt gives 0, so
// the answer is that for a pixel holding 0.
ColorRef DibStore::ColorWritten(int x, int y, ColorRef c) const {
  std::uint8_t pixel[4] = {};
  StorePixelValue(pixel, 0, BitCount(), ValueWritten(ValueAt(x, y), c));
  std::uint32_t word = 0;
  codec_->DecodeRow(pixel, 0, 1, &word);
  return FromPixel(word);
}

void DibStore::RenderTo(Raster& dst, Point dstAt, const Rect& src) const {
  // Adding dx and dy takes picture coordinates to surface ones, so the surface's own extent in
  // picture space starts at -dx. With dstAt.x = 5 and src.left = 20, dx is -15 and a surface 100
  // wide covers picture columns 15 to 115.
  const std::int64_t dx = std::int64_t{dstAt.x} - src.left;
  const std::int64_t dy = std::int64_t{dstAt.y} - src.top;
  const Rect r = ClipBoth(src, Width(), Height(), -dx, dst.Width() - dx, -dy, dst.Height() - dy);
  if (r.IsEmpty()) return;
  dst.Prepare(r.Offset(static_cast<int>(dx), static_cast<int>(dy)), true);
  ForEachRowBand(r.Height(), std::int64_t{r.Width()} * r.Height(), [&](int first, int last) {
    for (int y = r.top + first; y < r.top + last; ++y) {
      const int left = static_cast<int>(r.left + dx);
      // The surface may hand out a row in several pieces. x is a surface column, so x - left is
      // the distance into the clipped row and gives the picture column to decode from.
      ForEachWriteRun(dst, left, static_cast<int>(y + dy), r.Width(),
                      [&](std::uint32_t* out, int x, int n) {
                        codec_->DecodeRow(RowBits(y), r.left + (x - left), n, out);
                      });
    }
  });
}

// The area must not start at negative coordinates: rows and columns are found by plain division
// and are limited only at the picture's far edges.
void DibStore::RenderZoomed(const Rect& area, int zoom, std::uint32_t* out, int stride) const {
  if (area.IsEmpty() || zoom < 1) return;
  const auto rowAt = [&](int y) {
    return out + static_cast<std::ptrdiff_t>(y - area.top) * stride;
  };
  // The picture columns under the area, decoded once per picture row.
  const int firstColumn = area.left / zoom;
  // One past the last column touched. With zoom 4 and an area from 6 to 15, the columns are 6 / 4
  // = 1 up to 14 / 4 + 1 = 4, exclusive; column 1 then fills only 6 and 7, and column 3 only 12 to
  // 14.
  const int lastColumn = std::min((area.right - 1) / zoom + 1, Width());
  const int count = std::max(0, lastColumn - firstColumn);
  std::vector<std::uint32_t> line(zoom == 1 ? 0 : static_cast<std::size_t>(count));
  // Past the picture's right edge and below it nothing is held: zero.
  const int inside = std::clamp(Width() * zoom, area.left, area.right);
  int decoded = -1;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = rowAt(y);
    const int pictureRow = y / zoom;
    if (pictureRow >= Height()) {
      std::fill_n(row, area.Width(), 0u);
      continue;
    }
    // The row above came from the same picture row and is complete, so it is copied. Starting
    // decoded at -1 makes the area's first row decode, so y - 1 never lies above the area.
    if (pictureRow == decoded) {
      std::copy_n(rowAt(y - 1), area.Width(), row);
      continue;
    }
    decoded = pictureRow;
    if (zoom == 1) {
      // At zoom 1 the words go straight to the output, which is why line is left empty then.
      if (count > 0) codec_->DecodeRow(RowBits(pictureRow), firstColumn, count, row);
    } else if (count > 0) {
      codec_->DecodeRow(RowBits(pictureRow), firstColumn, count, line.data());
      // Each column fills its block's share of the area.
      for (int c = 0; c < count; ++c) {
        const int from = std::max(area.left, (firstColumn + c) * zoom);
        const int to = std::min(inside, (firstColumn + c + 1) * zoom);
        std::fill(row + (from - area.left), row + (to - area.left),
                  line[static_cast<std::size_t>(c)]);
      }
    }
    // When the area begins beyond the picture's right edge, inside equals area.left and this
    // clears the whole row.
    std::fill(row + (inside - area.left), row + area.Width(), 0u);
  }
}

void DibStore::TakeFrom(const Raster& src, Point srcAt, const Rect& dstRect) {
  // The reverse of RenderTo: here dx and dy lead from the picture to the source surface.
  const std::int64_t dx = std::int64_t{srcAt.x} - dstRect.left;
  const std::int64_t dy = std::int64_t{srcAt.y} - dstRect.top;
  const Rect r =
      ClipBoth(dstRect, Width(), Height(), -dx, src.Width() - dx, -dy, src.Height() - dy);
  if (r.IsEmpty()) return;
  NearestCache cache;
  const int left = static_cast<int>(r.left + dx);
  for (int y = r.top; y < r.bottom; ++y) {
    ForEachReadRun(src, left, static_cast<int>(y + dy), r.Width(),
                   [&](const std::uint32_t* in, int x, int n) {
                     codec_->EncodeRow(in, 1, RowBits(y), r.left + (x - left), n, cache);
                   });
  }
}

void DibStore::TakeScaledFrom(const Raster& src, int zoom, const Rect& dstRect, int offset) {
  if (zoom < 1 || offset < 0 || offset >= zoom) return;
  // Picture pixel x reads source column x * zoom + offset, inside the
  // source while x < ceil((width - offset) / zoom).
  const std::int64_t z = zoom;
  // A source 10 wide at zoom 4 and offset 1 gives (10 - 1 + 3) / 4 = 3 picture columns, read from
  // 1, 5 and 9. The check on offset keeps the numerator from going negative.
  const Rect r = ClipBoth(dstRect, Width(), Height(), 0, (src.Width() - offset + z - 1) / z, 0,
                          (src.Height() - offset + z - 1) / z);
  if (r.IsEmpty()) return;
  NearestCache cache;
  const int left = r.left * zoom + offset;
  // The columns read span (count - 1) * zoom + 1 source pixels.
  const int span = (r.Width() - 1) * zoom + 1;
  for (int y = r.top; y < r.bottom; ++y) {
    ForEachReadRun(src, left, y * zoom + offset, span, [&](const std::uint32_t* in, int x, int n) {
      // The first read column at or after x, and how many fall in the run.
      const int skip = (zoom - (x - left) % zoom) % zoom;
      // A short run can lie wholly between two read columns.
      if (skip >= n) return;
      const int first = (x - left + skip) / zoom;
      const int count = (n - skip + zoom - 1) / zoom;
      // The second argument is the step between source words, so the encoder itself passes over
      // the pixels in between.
      codec_->EncodeRow(in + skip, zoom, RowBits(y), r.left + first, count, cache);
    });
  }
}

}  // namespace brivo
