#include "platform/PixelTransform.h"

#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/BlockTranspose.h"
#include "platform/PixelValue.h"
#include "platform/ReversedBytes.h"
#include "platform/RowBands.h"
#include "platform/Surface.h"

namespace brivo {
namespace {

// Where the pixel (x, y) of a turned w by h block comes from: the source
// pixel origin + x * alongX + y * alongY, in block coordinates.
struct SourceWalk {
  Point origin;
  Point alongX;
  Point alongY;
};

SourceWalk WalkFor(Turn turn, int w, int h) {
  switch (turn) {
    case Turn::kFlipHorizontal:
      return {{w - 1, 0}, {-1, 0}, {0, 1}};
    case Turn::kFlipVertical:
      return {{0, h - 1}, {1, 0}, {0, -1}};
    case Turn::kRotate180:
      return {{w - 1, h - 1}, {-1, 0}, {0, -1}};
    case Turn::kRotateRight:
      // The left column becomes the top row, read upwards.
      return {{0, h - 1}, {0, -1}, {1, 0}};
    case Turn::kRotateLeft:
      return {{w - 1, 0}, {0, 1}, {-1, 0}};
  }
  return {};
}

constexpr SourceWalk kUpright{{0, 0}, {1, 0}, {0, 1}};

// Quarter turns of bit-packed pixels read across rows: squares of this side
// keep both the rows read and the rows written in the cache.
constexpr int kSquare = 64;

// Runs move(left, right, y, sx, sy) for every row piece [left, right) of
// `target` in dst, (sx, sy) the source of its first pixel, square by
// square, the rows shared among threads.
template <typename Move>
void ForEachTurnedPixel(const Rect& target, Point to, const Point& base, const SourceWalk& walk,
                        Move move) {
  // Flips read along rows: whole rows at a time.
  const bool acrossRows = walk.alongX.y != 0;
  const int side = acrossRows ? kSquare : std::max(target.Width(), target.Height());
  ForEachRowBand(target.Height(), std::int64_t{target.Width()} * target.Height(),
                 [&](int first, int last) {
                   for (int top = target.top + first; top < target.top + last; top += side) {
                     const int bottom = std::min(top + side, target.top + last);
                     for (int left = target.left; left < target.right; left += side) {
                       const int right = std::min(left + side, target.right);
                       for (int y = top; y < bottom; ++y) {
                         const int bx = left - to.x;
                         const int by = y - to.y;
                         int sx = base.x + walk.origin.x + bx * walk.alongX.x + by * walk.alongY.x;
                         int sy = base.y + walk.origin.y + bx * walk.alongX.y + by * walk.alongY.y;
                         move(left, right, y, sx, sy);
                       }
                     }
                   }
                 });
}

// Whole-byte pixels: each row of a square is a walk of source pointers.
template <int Bytes>
void TurnBytes(const DibStore& src, DibStore& dst, const Rect& target, Point to, Point base,
               const SourceWalk& walk) {
  // The signed distance between picture rows y and y + 1 in the source.
  const std::ptrdiff_t rowStep =
      src.Height() > 1 ? src.RowBits(1) - src.RowBits(0) : std::ptrdiff_t{0};
  const std::ptrdiff_t step = walk.alongX.x * Bytes + walk.alongX.y * rowStep;
  ForEachTurnedPixel(target, to, base, walk, [&](int left, int right, int y, int sx, int sy) {
    const std::uint8_t* in = src.RowBits(sy) + static_cast<std::ptrdiff_t>(sx) * Bytes;
    std::uint8_t* out = dst.RowBits(y) + static_cast<std::ptrdiff_t>(left) * Bytes;
    const int n = right - left;
    if (step == Bytes) {
      std::memcpy(out, in, static_cast<std::size_t>(n) * Bytes);
    } else if (step == -Bytes) {
      // A row read backwards, pixel by pixel from its end.
      if constexpr (Bytes == 1) {
        CopyReversedBytes(in - (n - 1), static_cast<std::size_t>(n), out);
      } else {
        for (int i = 0; i < n; ++i) std::memcpy(out + i * Bytes, in - i * Bytes, Bytes);
      }
    } else {
      for (int i = 0; i < n; ++i, in += step) std::memcpy(out + i * Bytes, in, Bytes);
    }
  });
}

// Quarter turns visit the target in tiles of this many rows and columns.
// A tile's rows in either picture are a memory page or more each, and the
// processor holds the addresses of a little over a thousand pages: the
// tile's must stay among them, while each source page a tile reads serves
// as many target rows as can be had.
constexpr int kTileRows = 512;
template <int Bytes>
constexpr int TileColumns() {
  return Bytes == 1 ? 1024 : 512;
}

// A quarter turn of whole-byte pixels, square block by square block: the
// pixels under the target rows of a block lie side by side in the source
// rows under its target columns, so each block is one transposition.
template <int Bytes>
void QuarterTurnBlocks(const DibStore& src, DibStore& dst, const Rect& target, Point to, Point base,
                       const SourceWalk& walk) {
  constexpr int side = TransposeSide<Bytes>();
  constexpr int tileColumns = TileColumns<Bytes>();
  static_assert(kTileRows % side == 0 && tileColumns % side == 0);
  // Turning right, target rows go along the source rows; left, against them.
  const bool right = walk.alongY.x > 0;
  const auto source = [&](int x, int y) {
    const int bx = x - to.x;
    const int by = y - to.y;
    return Point{base.x + walk.origin.x + bx * walk.alongX.x + by * walk.alongY.x,
                 base.y + walk.origin.y + bx * walk.alongX.y + by * walk.alongY.y};
  };
  // The signed distances between picture rows in either store, and between
  // the source rows under target columns x and x + 1.
  const auto rowStep = [](const DibStore& store) {
    return store.Height() > 1 ? store.RowBits(1) - store.RowBits(0) : std::ptrdiff_t{0};
  };
  const std::ptrdiff_t dstStep = rowStep(dst);
  const std::ptrdiff_t columnStep = walk.alongX.y * rowStep(src);
  const auto block = [&](int x, int y) {
    const Point s = source(x, y);
    const std::uint8_t* from =
        src.RowBits(s.y) + static_cast<std::ptrdiff_t>(right ? s.x : s.x - (side - 1)) * Bytes;
    std::uint8_t* into = dst.RowBits(y) + static_cast<std::ptrdiff_t>(x) * Bytes;
    // Turning left, the block's first source column is its last target row.
    if (right) {
      TransposeBlock<Bytes>(from, columnStep, into, dstStep);
    } else {
      TransposeBlock<Bytes>(from, columnStep, into + (side - 1) * dstStep, -dstStep);
    }
  };
  const auto single = [&](int x, int y) {
    const Point s = source(x, y);
    std::memcpy(dst.RowBits(y) + static_cast<std::ptrdiff_t>(x) * Bytes,
                src.RowBits(s.y) + static_cast<std::ptrdiff_t>(s.x) * Bytes, Bytes);
  };
  // Bands of whole blocks, so that only the target's own edges are singles.
  const int blockRows = (target.Height() + side - 1) / side;
  ForEachRowBand(blockRows, std::int64_t{target.Width()} * target.Height(),
                 [&](int first, int last) {
                   const int bottom = std::min(target.top + last * side, target.bottom);
                   for (int top = target.top + first * side; top < bottom; top += kTileRows) {
                     const int tileBottom = std::min(top + kTileRows, bottom);
                     for (int left = target.left; left < target.right; left += tileColumns) {
                       const int tileRight = std::min(left + tileColumns, target.right);
                       const int fits = left + (tileRight - left) / side * side;
                       const int rowsOfBlocks = (tileBottom - top + side - 1) / side;
                       for (int n = 0; n < rowsOfBlocks; ++n) {
                         // Turning left, upwards, so that the source rows
                         // are read forwards.
                         const int y = top + (right ? n : rowsOfBlocks - 1 - n) * side;
                         const bool whole = y + side <= tileBottom;
                         if (whole) {
                           for (int x = left; x < fits; x += side) block(x, y);
                         }
                         for (int r = y; r < std::min(y + side, tileBottom); ++r) {
                           for (int x = whole ? fits : left; x < tileRight; ++x) single(x, r);
                         }
                       }
                     }
                   }
                 });
}

// Pixels of 1, 2 or 4 bits, value by value.
void TurnPacked(const DibStore& src, DibStore& dst, const Rect& target, Point to, Point base,
                const SourceWalk& walk) {
  const int bits = src.BitCount();
  ForEachTurnedPixel(target, to, base, walk, [&](int left, int right, int y, int sx, int sy) {
    std::uint8_t* out = dst.RowBits(y);
    for (int x = left; x < right; ++x, sx += walk.alongX.x, sy += walk.alongX.y) {
      StorePixelValue(out, x, bits, LoadPixelValue(src.RowBits(sy), sx, bits));
    }
  });
}

// Whole-byte pixels: quarter turns by blocks, flips and copies by rows.
template <int Bytes>
void MoveBytes(const DibStore& src, DibStore& dst, const Rect& target, Point to, Point base,
               const SourceWalk& walk) {
  if (walk.alongX.y != 0) return QuarterTurnBlocks<Bytes>(src, dst, target, to, base, walk);
  TurnBytes<Bytes>(src, dst, target, to, base, walk);
}

// The colour of table entry i as drawing reads it: black beyond the table.
ColorRef EntryColor(const DibStore& store, int i) {
  if (i >= store.ColorCount()) return kBlack;
  const RgbQuad& q = store.Info().bmiColors[i];
  return Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

ColorRef Opposite(ColorRef c) {
  return Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c));
}

// The values of `block` along `walk` into the `size` block of dst at `to`.
void MoveValues(const DibStore& src, const Rect& block, const SourceWalk& walk, Size size,
                DibStore& dst, Point to) {
  if (src.BitCount() != dst.BitCount()) return;
  const Rect target =
      Rect::FromSize(to.x, to.y, size.cx, size.cy).Intersected({0, 0, dst.Width(), dst.Height()});
  if (target.IsEmpty()) return;
  const Point base{block.left, block.top};
  switch (src.BitCount()) {
    case 8:
      return MoveBytes<1>(src, dst, target, to, base, walk);
    case 16:
      return MoveBytes<2>(src, dst, target, to, base, walk);
    case 24:
      return MoveBytes<3>(src, dst, target, to, base, walk);
    case 32:
      return MoveBytes<4>(src, dst, target, to, base, walk);
    default:
      return TurnPacked(src, dst, target, to, base, walk);
  }
}

}  // namespace

Size TurnedSize(Size block, Turn turn) {
  const bool quarter = turn == Turn::kRotateRight || turn == Turn::kRotateLeft;
  return quarter ? Size{block.cy, block.cx} : block;
}

void TurnBlock(const DibStore& src, const Rect& from, Turn turn, DibStore& dst, Point to) {
  const Rect block = from.Intersected({0, 0, src.Width(), src.Height()});
  if (block.IsEmpty()) return;
  MoveValues(src, block, WalkFor(turn, block.Width(), block.Height()),
             TurnedSize({block.Width(), block.Height()}, turn), dst, to);
}

std::unique_ptr<DibStore> TurnedPicture(const DibStore& src, Turn turn, UserText* error) {
  const Size size = TurnedSize({src.Width(), src.Height()}, turn);
  // Every pixel is turned into it: its memory need not be cleared first.
  auto turned = DibStore::CreateSizedForOverwrite(src, size.cx, size.cy, error);
  if (turned) TurnBlock(src, {0, 0, src.Width(), src.Height()}, turn, *turned, {0, 0});
  return turned;
}

std::unique_ptr<DibStore> CopyOfBlock(const DibStore& src, const Rect& from, UserText* error) {
  auto copy = DibStore::CreateSized(src, from.Width(), from.Height(), error);
  if (copy) MoveValues(src, from, kUpright, {from.Width(), from.Height()}, *copy, {0, 0});
  return copy;
}

namespace {

// Copies the first `bits` bits of a row; the rest of the last byte touched
// keeps what `to` held. BMP rows keep the leftmost pixel in the high bits.
void CopyLeadingBits(std::uint8_t* to, const std::uint8_t* from, std::int64_t bits) {
  const auto whole = static_cast<std::size_t>(bits / 8);
  std::memcpy(to, from, whole);
  const int rest = static_cast<int>(bits % 8);
  if (rest == 0) return;
  const auto keep = static_cast<std::uint8_t>(0xffu << (8 - rest));
  to[whole] = static_cast<std::uint8_t>((from[whole] & keep) | (to[whole] & ~keep));
}

// Every pixel of `store` white, in its own depth: the nearest table entry
// for an indexed picture.
bool FillWhite(DibStore& store) {
  auto white = Surface::Create(store.Width(), 1);
  if (!white) return false;
  std::fill_n(white->Row(0), store.Width(), ToPixel(kWhite));
  store.TakeFrom(*white, {0, 0}, {0, 0, store.Width(), 1});
  // Rows are whole bytes and every row encodes white alike.
  const auto stride = static_cast<std::size_t>(store.Stride());
  const std::uint8_t* first = store.RowBits(0);
  for (int y = 1; y < store.Height(); ++y) std::memcpy(store.RowBits(y), first, stride);
  return true;
}

// The old picture's top-left part into the new one, byte for byte, so that
// every kept pixel keeps its exact bits. Both are of one depth and table.
void CopyTopLeft(DibStore& to, const DibStore& from) {
  const int bits = from.Header().biBitCount;
  const int width = std::min(to.Width(), from.Width());
  const int height = std::min(to.Height(), from.Height());
  for (int y = 0; y < height; ++y) {
    CopyLeadingBits(to.RowBits(y), from.RowBits(y), std::int64_t{width} * bits);
  }
}

}  // namespace

bool PadWithWhite(DibStore& to, const DibStore& from) {
  if (!FillWhite(to)) return false;
  CopyTopLeft(to, from);
  return true;
}

void PutBlock(const DibStore& block, DibStore& dst, Point to) {
  MoveValues(block, {0, 0, block.Width(), block.Height()}, kUpright,
             {block.Width(), block.Height()}, dst, to);
}

void FillBlock(DibStore& store, const Rect& area, ColorRef color) {
  const Rect r = area.Intersected({0, 0, store.Width(), store.Height()});
  const int bits = store.BitCount();
  const std::uint32_t value = store.ValueWritten(0, color);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* row = store.RowBits(y);
    for (int x = r.left; x < r.right; ++x) StorePixelValue(row, x, bits, value);
  }
}

void InvertBlock(DibStore& store, const Rect& area) {
  const Rect r = area.Intersected({0, 0, store.Width(), store.Height()});
  if (r.IsEmpty()) return;
  const int bits = store.BitCount();
  std::array<std::uint32_t, 256> map{};
  if (bits <= 8) {
    for (int i = 0; i < (1 << bits); ++i) {
      map[static_cast<std::size_t>(i)] =
          store.ValueWritten(static_cast<std::uint32_t>(i), Opposite(EntryColor(store, i)));
    }
  }
  const std::uint32_t fields = store.ColorFieldBits();
  ForEachRowBand(r.Height(), std::int64_t{r.Width()} * r.Height(), [&](int first, int last) {
    for (int y = r.top + first; y < r.top + last; ++y) {
      std::uint8_t* row = store.RowBits(y);
      if (bits == 24) {
        std::uint8_t* p = row + static_cast<std::ptrdiff_t>(r.left) * 3;
        for (std::uint8_t* end = p + static_cast<std::ptrdiff_t>(r.Width()) * 3; p < end; ++p) {
          *p = static_cast<std::uint8_t>(~*p);
        }
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t v = LoadPixelValue(row, x, bits);
        StorePixelValue(row, x, bits, bits <= 8 ? map[v] : v ^ fields);
      }
    }
  });
}

std::unique_ptr<DibStore> WithInvertedTable(const DibStore& src, UserText* error) {
  BitmapInfo info = src.Info();
  for (int i = 0; i < src.ColorCount(); ++i) {
    RgbQuad& q = info.bmiColors[i];
    q.rgbRed = static_cast<std::uint8_t>(255 - q.rgbRed);
    q.rgbGreen = static_cast<std::uint8_t>(255 - q.rgbGreen);
    q.rgbBlue = static_cast<std::uint8_t>(255 - q.rgbBlue);
  }
  auto inverted = DibStore::Create(info, src.ColorCount(), error, src.Layout());
  if (inverted) std::memcpy(inverted->Bits(), src.Bits(), src.BitsSize());
  return inverted;
}

std::unique_ptr<DibStore> ScaledBlock(const DibStore& src, const Rect& from, Size size,
                                      ScaleFilter filter, UserText* error) {
  auto scaled = DibStore::CreateSized(src, size.cx, size.cy, error);
  if (!scaled || from.IsEmpty()) return scaled;
  const int w = from.Width();
  const int h = from.Height();
  if (filter == ScaleFilter::kNearest) {
    // Each target pixel takes the source pixel under its centre.
    const int bits = src.BitCount();
    ForEachRowBand(size.cy, std::int64_t{size.cx} * size.cy, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        const auto sy =
            static_cast<int>((std::int64_t{2} * y + 1) * h / (std::int64_t{2} * size.cy));
        const std::uint8_t* in = src.RowBits(from.top + sy);
        std::uint8_t* out = scaled->RowBits(y);
        for (int x = 0; x < size.cx; ++x) {
          const auto sx =
              static_cast<int>((std::int64_t{2} * x + 1) * w / (std::int64_t{2} * size.cx));
          StorePixelValue(out, x, bits, LoadPixelValue(in, from.left + sx, bits));
        }
      }
    });
    return scaled;
  }
  auto block = Surface::Create(w, h);
  auto result = Surface::Create(size.cx, size.cy);
  if (!block || !result) {
    if (error) *error = PictureTooLarge(size.cx, size.cy);
    return nullptr;
  }
  src.RenderTo(*block, {0, 0}, from);
  const QImage smooth =
      block->Image().scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage rgb = smooth.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < size.cy; ++y) {
    std::memcpy(result->Row(y), rgb.constScanLine(y), static_cast<std::size_t>(size.cx) * 4);
  }
  scaled->TakeFrom(*result, {0, 0}, {0, 0, size.cx, size.cy});
  return scaled;
}

}  // namespace brivo
