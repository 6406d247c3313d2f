#include "picture/ReframedStore.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/PixelValue.h"
#include "platform/Surface.h"

namespace brivo {
namespace {

// Every pixel of `store` white, in its own depth. Rows are whole bytes and
// every row encodes white alike.
bool FillWhite(DibStore& store) {
  auto white = Surface::Create(store.Width(), 1);
  if (!white) return false;
  std::fill_n(white->Row(0), store.Width(), ToPixel(kWhite));
  store.TakeFrom(*white, {0, 0}, {0, 0, store.Width(), 1});
  const auto stride = static_cast<std::size_t>(store.Stride());
  const std::uint8_t* first = store.RowBits(0);
  for (int y = 1; y < store.Height(); ++y) std::memcpy(store.RowBits(y), first, stride);
  return true;
}

// `n` pixels from column `fromX` of one row to column `toX` of another, bit
// for bit. Whole bytes are copied as bytes; packed pixels one by one unless
// both runs start on a byte.
void CopyRun(std::uint8_t* to, int toX, const std::uint8_t* from, int fromX, int n, int bits) {
  if (bits >= 8) {
    const int bytes = bits / 8;
    std::memcpy(to + static_cast<std::ptrdiff_t>(toX) * bytes,
                from + static_cast<std::ptrdiff_t>(fromX) * bytes,
                static_cast<std::size_t>(n) * bytes);
    return;
  }
  for (int i = 0; i < n; ++i) {
    StorePixelValue(to, toX + i, bits, LoadPixelValue(from, fromX + i, bits));
  }
}

}  // namespace

std::unique_ptr<DibStore> ReframedStore(const DibStore& from, const Rect& area, UserText* error) {
  const int width = area.Width();
  const int height = area.Height();
  if (width <= 0 || height <= 0 || !PictureSizeAllowed(width, height)) {
    if (error) *error = PictureTooLarge(width, height);
    return nullptr;
  }
  BitmapInfo info = from.Info();
  const int bits = info.bmiHeader.biBitCount;
  const std::optional<std::int64_t> stride = CheckedRowStride(width, bits);
  if (!stride) {
    if (error) *error = PictureTooLarge(width, height);
    return nullptr;
  }
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(*stride * height);
  auto store = DibStore::Create(info, from.ColorCount(), error, from.Layout());
  if (!store) return nullptr;
  if (!FillWhite(*store)) {
    if (error) {
      *error = UserText(
          QT_TRANSLATE_NOOP("brivo::Pictures", "there is not enough memory for the picture"));
    }
    return nullptr;
  }
  const Rect kept = area.Intersected({0, 0, from.Width(), from.Height()});
  for (int y = kept.top; y < kept.bottom; ++y) {
    CopyRun(store->RowBits(y - area.top), kept.left - area.left, from.RowBits(y), kept.left,
            kept.Width(), bits);
  }
  return store;
}

}  // namespace brivo
