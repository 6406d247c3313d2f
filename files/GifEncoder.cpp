/*
 * Writes a store as a GIF of one frame, collected in a byte vector. Index first turns the picture
 * into one byte per pixel and a table of at most 256 colours; EncodeGif then rounds the table up
 * to a power of two and passes screen, frame and rows to giflib, which sends its output through
 * WriteOut. Full-colour pictures keep their exact colours if these fit, and otherwise go to the
 * fixed table.
 */
#include "files/GifEncoder.h"

#include <gif_lib.h>

#include <QCoreApplication>
#include <algorithm>
#include <new>
#include <unordered_map>

#include "files/StoreRows.h"

namespace brivo {
namespace {

int WriteOut(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  // The exception must not travel through giflib's C frames. A count other than `length` tells
  // giflib that the write failed.
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

// 6 × 6 × 6 cube colours and 40 greys make 216 + 40 = 256, the most a GIF table holds.
constexpr int kCubeLevels = 6;
constexpr int kGreys = 40;

// The order is part of the contract with NearestFixed: cube colour (r, g, b) sits at r * 36 + g *
// 6 + b, and the greys follow from 216. The greys run from 6 to 249, as the cube already has black
// and white.
std::vector<std::uint32_t> FixedTable() {
  std::vector<std::uint32_t> table;
  for (int r = 0; r < kCubeLevels; ++r)
    for (int g = 0; g < kCubeLevels; ++g)
      for (int b = 0; b < kCubeLevels; ++b)
        table.push_back((std::uint32_t(r * 51) << 16) | (std::uint32_t(g * 51) << 8) |
                        std::uint32_t(b * 51));
  for (int i = 1; i <= kGreys; ++i) table.push_back(std::uint32_t((i * 255 + 20) / 41) * 0x010101u);
  return table;
}

// The squared distance is enough for comparing and needs no root.
int Distance(int r, int g, int b, std::uint32_t c) {
  const int dr = r - static_cast<int>(c >> 16);
  const int dg = g - static_cast<int>((c >> 8) & 0xff);
  const int db = b - static_cast<int>(c & 0xff);
  return dr * dr + dg * dg + db * db;
}

// The nearest entry of the fixed table: the cube's nearest is each channel
// rounded; the greys' nearest is the grey nearest the mean.
int NearestFixed(const std::vector<std::uint32_t>& table, int r, int g, int b) {
  // Rounds to the nearest multiple of 51: 76 gives level 1, 77 gives level 2.
  const auto level = [](int v) { return (v + 25) / 51; };
  const int cube = level(r) * 36 + level(g) * 6 + level(b);
  const int mean = (r + g + b + 1) / 3;
  const int grey =
      kCubeLevels * kCubeLevels * kCubeLevels + std::clamp((mean * 41 + 127) / 255, 1, kGreys) - 1;
  // For (100, 100, 100) the cube offers 102 in each channel, a distance of 12, while the grey at
  // 231 is exactly 100 and wins. On a tie the cube colour is kept.
  return Distance(r, g, b, table[static_cast<std::size_t>(grey)]) <
                 Distance(r, g, b, table[static_cast<std::size_t>(cube)])
             ? grey
             : cube;
}

// Indices and the table for the picture.
void Index(const DibStore& store, std::vector<std::uint8_t>* pixels,
           std::vector<std::uint32_t>* table) {
  const int w = store.Width();
  const int h = store.Height();
  pixels->resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  if (store.BitCount() <= 8) {
    *table = UsedTable(store);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        (*pixels)[static_cast<std::size_t>(y) * w + x] =
            static_cast<std::uint8_t>(store.ValueAt(x, y));
    return;
  }
  // Decided before any pixel is indexed: with 256 colours or fewer, the table grown below cannot
  // outgrow the one-byte indices.
  const bool exact = !MoreColoursThan(store, 256);
  if (!exact) *table = FixedTable();
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    RowAsBgr(store, y, false, row.data());
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = row.data() + 3 * x;
      std::uint8_t& out = (*pixels)[static_cast<std::size_t>(y) * w + x];
      if (!exact) {
        out = static_cast<std::uint8_t>(NearestFixed(*table, p[2], p[1], p[0]));
        continue;
      }
      const std::uint32_t c = (std::uint32_t{p[2]} << 16) | (p[1] << 8) | p[0];
      // A colour met for the first time gets the table's present size as its index and is then
      // appended, so the two must stay in step; a known colour gives back its earlier index.
      const auto [at, added] = index.try_emplace(c, static_cast<std::uint8_t>(table->size()));
      if (added) table->push_back(c);
      out = at->second;
    }
  }
}

}  // namespace

bool EncodeGif(const DibStore& store, std::vector<std::uint8_t>* out, QString* why) {
  out->clear();
  const auto fail = [why] {
    if (why)
      *why = QCoreApplication::translate("brivo::Pictures", "the GIF data could not be made");
    return false;
  };
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> table;
  try {
    Index(store, &pixels, &table);
  } catch (const std::bad_alloc&) {
    return fail();
  }
  // A GIF table holds a power of two entries, at least two.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(table.size())) ++bits;
  // Entries past the picture's own colours stay black: 5 colours need 3 bits, so 8 entries are
  // written and the last three are filler.
  GifColorType colours[256] = {};
  for (std::size_t i = 0; i < table.size(); ++i)
    colours[i] = {static_cast<GifByteType>(table[i] >> 16), static_cast<GifByteType>(table[i] >> 8),
                  static_cast<GifByteType>(table[i])};
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours);
  int error = 0;
  GifFileType* gif = map ? EGifOpen(out, WriteOut, &error) : nullptr;
  // The chain stops at the first failure. The frame passes no table of its own and so uses the
  // screen's.
  bool ok = gif != nullptr &&
            EGifPutScreenDesc(gif, store.Width(), store.Height(), bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, store.Width(), store.Height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < store.Height(); ++y)
    ok = EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y) * store.Width(),
                     store.Width()) == GIF_OK;
  // Closing also writes the end of the file, so its failure counts. It runs after earlier failures
  // too, because it frees the handle.
  if (gif && EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  // giflib made its own copy for the screen, so this one is still ours to free.
  GifFreeMapObject(map);
  return ok || fail();
}

}  // namespace brivo
