/*
 * Checks how DibStore turns stored bitmap bytes into colours and back, against bytes, masks and
 * sizes worked out by hand. The helpers build a store from a header and a table, reach its raw
 * rows, and compare it with a snapshot taken earlier. Most tests then follow one pattern: set
 * bytes directly, read or render them, write colours back, and look at the bytes again.
 * Parameterised suites repeat this for the pixel formats, for zoom factors and for clipping
 * rectangles. Besides the decoded colours, the tests watch the bits that must stay as they were:
 * padding, unused pixel bits and neighbouring pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/MemoryCheck.h"
#include "platform/Surface.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A table entry or mask given as the little-endian word it is in a file,
// 0x00RRGGBB for a colour.
RgbQuad QuadOf(std::uint32_t w) {
  // The low byte of the word goes first, which is the blue field of an RgbQuad, followed by green,
  // red and the reserved byte.
  return {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
          static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 24)};
}

// The table holds palette entries, or the three channel masks when the compression is bit fields.
// It must not be longer than bmiColors, since the copy below has no bound check.
BitmapInfo MakeInfo(int bits, std::uint32_t compression, int width, int height,
                    const std::vector<std::uint32_t>& table) {
  BitmapInfo info = NewPictureHeader(width, height, bits);
  info.bmiHeader.biCompression = compression;
  // Entries past the table hold a colour no test expects, so reading them shows.
  for (RgbQuad& q : info.bmiColors) q = QuadOf(0x3cc3a55a);
  for (std::size_t i = 0; i < table.size(); ++i) info.bmiColors[i] = QuadOf(table[i]);
  return info;
}

// The table's length becomes the colour count, so a short table really is short for the store. A
// refusal is recorded as a failure and gives null, so callers still have to check before they use
// the result.
std::unique_ptr<DibStore> MakeStore(int bits, std::uint32_t compression, int width, int height,
                                    const std::vector<std::uint32_t>& table) {
  UserText error;
  auto store = DibStore::Create(MakeInfo(bits, compression, width, height, table),
                                static_cast<int>(table.size()), &error);
  if (!store) ADD_FAILURE() << "refused: " << error;
  return store;
}

// Picture row y, top row 0, in the bottom-up layout.
std::uint8_t* RowBytes(DibStore& store, int y) {
  // With two rows and a stride of 4, row 0 starts at byte 4 and row 1 at byte 0. The formula holds
  // for bottom-up stores only; the layout test uses RowBits instead.
  return store.Bits() + static_cast<std::size_t>(store.Height() - 1 - y) * store.Stride();
}

// Copies the whole buffer, padding included, so that comparing two snapshots also catches stray
// writes past the end of a row.
Bytes Snapshot(const DibStore& store) {
  return Bytes(store.Bits(), store.Bits() + store.BitsSize());
}

// The last byte is widened to unsigned before the shift, because a value of 0x80 or more shifted
// by 24 does not fit a signed int. The offset assumes four bytes per pixel, so with a 16-bit store
// only x = 0 makes sense.
std::uint32_t Word32(DibStore& store, int x, int y) {
  const std::uint8_t* p = RowBytes(store, y) + 4 * x;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes four bytes whatever the depth. In a 16-bit store one pixel wide the upper two land in the
// row's padding, which exists because rows are padded to four bytes.
void SetWord32(DibStore& store, int x, int y, std::uint32_t w) {
  std::uint8_t* p = RowBytes(store, y) + 4 * x;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(w >> (8 * i));
}

// Fails for every bit that changed outside pixel (px, py).
void ExpectOnlyPixelChanged(const DibStore& store, const Bytes& before, int px, int py) {
  // Bits are numbered from the top of each byte, as packed pixels are, so pixel px owns bits px *
  // depth up to but not including (px + 1) * depth of its row. With 2 bits per pixel, pixel 1 owns
  // bits 2 and 3, mask 0x30 of the first byte. Padding belongs to no pixel, so a change there
  // fails as well.
  const int bits = store.Header().biBitCount;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int diff = before[i] ^ store.Bits()[i];
    for (int b = 0; b < 8; ++b) {
      if (!(diff & (0x80 >> b))) continue;
      const int y = store.Height() - 1 - static_cast<int>(i / store.Stride());
      const int bitInRow = static_cast<int>(i % store.Stride()) * 8 + b;
      EXPECT_TRUE(y == py && bitInRow >= px * bits && bitInRow < (px + 1) * bits)
          << "bit " << b << " of byte " << i << " changed";
    }
  }
}

// A two-row store with known bytes, top row first; padding is filled by the test.
struct FormatCase {
  const char* name;
  int bits;
  std::uint32_t compression;
  std::vector<std::uint32_t> table;
  int width;
  int stride;
  // Only the bytes that carry pixels; the rest of the stride is padding. The colour arrays below
  // have room for five columns, and narrower cases leave the remainder unused.
  Bytes rows[2];
  ColorRef colors[2][5];
  ColorRef newColor;    // written to pixel (1, 0)
  ColorRef newDecoded;  // what it reads afterwards
};

// GoogleTest finds this function by its name and the argument's namespace, and prints the case
// name instead of a dump of the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kGreen = Rgb(0, 255, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

// The colours follow from the bytes by hand. In Bits1 the byte 0xbf starts with the bits 1, 0, 1,
// which pick entries 1, 0 and 1. In Bits2 the byte 0xd8 is 11 01 10 00, so entries 3, 1, 2 and 0.
// For the indexed formats newColor is not in the table, so newDecoded is the nearest entry.
const FormatCase kFormats[] = {
    // Five bits past the width in the first byte must survive.
    {"Bits1",
     1,
     kBiRgb,
     {0x0a141e, 0xc86432},
     3,
     4,
     {{0xbf}, {0x60}},
     {{Rgb(200, 100, 50), Rgb(10, 20, 30), Rgb(200, 100, 50)},
      {Rgb(10, 20, 30), Rgb(200, 100, 50), Rgb(200, 100, 50)}},
     Rgb(190, 90, 60),
     Rgb(200, 100, 50)},
    // Entry 3 repeats entry 1; pixels holding 3 must keep it.
    {"Bits2",
     2,
     kBiRgb,
     {0x000000, 0xff0000, 0x00ff00, 0xff0000},
     5,
     4,
     {{0xd8, 0xea}, {0x06, 0xd5}},
     {{kRed, kRed, kGreen, kBlack, kRed}, {kBlack, kBlack, kRed, kGreen, kRed}},
     Rgb(0, 200, 0),
     kGreen},
    // A short table: index 9 lies beyond it and reads black.
    {"Bits4",
     4,
     kBiRgb,
     {0x102030, 0xffffff, 0x808080, 0x102030},
     3,
     4,
     {{0x39, 0x1e}, {0x02, 0x37}},
     {{Rgb(0x10, 0x20, 0x30), kBlack, kWhite},
      {Rgb(0x10, 0x20, 0x30), kGrey, Rgb(0x10, 0x20, 0x30)}},
     Rgb(120, 130, 140),
     kGrey},
    {"Bits8",
     8,
     kBiRgb,
     {0x000000, 0x0000ff, 0xff00ff, 0x0000ff},
     3,
     4,
     {{3, 0, 2}, {1, 3, 200}},
     {{kBlue, kBlack, Rgb(255, 0, 255)}, {kBlue, kBlue, kBlack}},
     Rgb(250, 5, 250),
     Rgb(255, 0, 255)},
    // 5-5-5 with the unused top bit set in some pixels.
    {"Bits16",
     16,
     kBiRgb,
     {0x12345678, 0x9abcdef0, 0x0f0f0f0f},
     3,
     8,
     {{0xff, 0xff, 0x00, 0x7c, 0x21, 0x84}, {0xe0, 0x03, 0x1f, 0x00, 0x10, 0x42}},
     {{kWhite, kRed, Rgb(8, 8, 8)}, {kGreen, kBlue, Rgb(132, 132, 132)}},
     kBlue,
     kBlue},
    {"Bits16Masks565",
     16,
     kBiBitfields,
     {0xf800, 0x07e0, 0x001f},
     3,
     8,
     {{0x00, 0xf8, 0xe0, 0x07, 0x21, 0x08}, {0xff, 0xff, 0x00, 0x00, 0x10, 0x84}},
     {{kRed, kGreen, Rgb(8, 4, 8)}, {kWhite, kBlack, Rgb(132, 130, 132)}},
     Rgb(255, 255, 0),
     Rgb(255, 255, 0)},
    {"Bits24",
     24,
     kBiRgb,
     {},
     3,
     12,
     {{1, 2, 3, 0x10, 0x20, 0x30, 0xff, 0x00, 0x80}, {0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 0x80, 0x81}},
     {{Rgb(3, 2, 1), Rgb(0x30, 0x20, 0x10), Rgb(0x80, 0, 0xff)},
      {kBlack, kWhite, Rgb(0x81, 0x80, 0x7f)}},
     Rgb(1, 2, 3),
     Rgb(1, 2, 3)},
    // 8-8-8 with a non-zero unused top byte.
    {"Bits32",
     32,
     kBiRgb,
     {0x11111111, 0x22222222, 0x33333333},
     3,
     12,
     {{0x33, 0x22, 0x11, 0xab, 0, 0, 0xff, 0, 0, 0, 0, 0xff},
      {0xff, 0xff, 0xff, 0x12, 0, 0, 0, 0, 3, 2, 1, 0x7f}},
     {{Rgb(0x11, 0x22, 0x33), kRed, kBlack}, {kWhite, kBlack, Rgb(1, 2, 3)}},
     Rgb(9, 8, 7),
     Rgb(9, 8, 7)},
    // 10-10-10: channels wider than eight bits scale to eight, rounding to
    // nearest (blue 3 of 1023 reads as 1, not as its top eight bits, 0).
    {"Bits32Masks101010",
     32,
     kBiBitfields,
     {0x3ff00000, 0x000ffc00, 0x000003ff},
     3,
     12,
     {{0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0xf0, 0x3f, 0x03, 0xa8, 0x5a, 0x95},
      {0x00, 0x00, 0x00, 0x00, 0x00, 0xfc, 0x0f, 0x40, 0xff, 0x03, 0x00, 0x00}},
     {{kWhite, kRed, Rgb(0x55, 0xaa, 1)}, {kBlack, kGreen, kBlue}},
     kBlue,
     kBlue},
};

class DibFormatTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Builds the store and checks its stride before touching memory, because the fills below rely on
  // it.
  void SetUp() override {
    const FormatCase& c = GetParam();
    store_ = MakeStore(c.bits, c.compression, c.width, 2, c.table);
    ASSERT_NE(store_, nullptr);
    ASSERT_EQ(store_->Stride(), c.stride);
    ASSERT_EQ(store_->BitsSize(), static_cast<std::size_t>(c.stride) * 2);
    for (int y = 0; y < 2; ++y) {
      std::uint8_t* row = RowBytes(*store_, y);
      // The padding gets a non-zero pattern before the pixel bytes go on top, so code that clears
      // or rewrites the padding is noticed.
      std::memset(row, 0xa5, c.stride);
      std::memcpy(row, c.rows[y].data(), c.rows[y].size());
    }
  }
  std::unique_ptr<DibStore> store_;
};

// Reads the same bytes in two ways, pixel by pixel through PixelAt and as a block through
// RenderTo, so the two decoders cannot drift apart.
TEST_P(DibFormatTest, DecodesKnownBytes) {
  const FormatCase& c = GetParam();
  auto surface = Surface::Create(c.width, 2);
  store_->RenderTo(*surface, {0, 0}, {0, 0, c.width, 2});
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < c.width; ++x) {
      EXPECT_EQ(store_->PixelAt(x, y), c.colors[y][x]) << x << "," << y;
      EXPECT_EQ(surface->Row(y)[x], ToPixel(c.colors[y][x])) << x << "," << y;
    }
  }
}

// A pixel whose colour has not changed must not be encoded again, since that could lose
// information. In Bits2 the first pixel holds index 3, which has the same colour as entry 1; a
// fresh search would store 1. The three ways of writing, TakeFrom, TakeScaledFrom at zoom 1 and
// SetPixelAt, all have to respect this.
TEST_P(DibFormatTest, WritingBackUnchangedColoursKeepsEveryByte) {
  const FormatCase& c = GetParam();
  const Bytes before = Snapshot(*store_);
  auto surface = Surface::Create(c.width, 2);
  store_->RenderTo(*surface, {0, 0}, {0, 0, c.width, 2});
  // The alpha of what comes back plays no part.
  surface->Row(1)[0] &= 0x00ffffffu;
  store_->TakeFrom(*surface, {0, 0}, {0, 0, c.width, 2});
  EXPECT_EQ(Snapshot(*store_), before);
  store_->TakeScaledFrom(*surface, 1, {0, 0, c.width, 2});
  EXPECT_EQ(Snapshot(*store_), before);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < c.width; ++x) store_->SetPixelAt(x, y, store_->PixelAt(x, y));
  }
  EXPECT_EQ(Snapshot(*store_), before);
}

TEST_P(DibFormatTest, ChangingAPixelChangesOnlyItsOwnBits) {
  const FormatCase& c = GetParam();
  const Bytes before = Snapshot(*store_);
  auto one = Surface::Create(1, 1);
  one->SetPixelAt(0, 0, c.newColor);
  for (int way = 0; way < 2; ++way) {
    // The second way must start from the original bytes; otherwise the pixel would already hold
    // the new colour and the write would have nothing to do.
    std::memcpy(store_->Bits(), before.data(), before.size());
    if (way == 0) {
      store_->SetPixelAt(1, 0, c.newColor);
    } else {
      // The surface's only pixel, at (0, 0), goes to picture pixel (1, 0), the top-left corner of
      // the rectangle.
      store_->TakeFrom(*one, {0, 0}, {1, 0, 2, 1});
    }
    EXPECT_EQ(store_->PixelAt(1, 0), c.newDecoded) << "way " << way;
    ExpectOnlyPixelChanged(*store_, before, 1, 0);
  }
}

// The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(AllDepths, DibFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DibStoreMasks, ChangedPixelsKeepTheBitsOutsideTheMasks) {
  struct Case {
    int bits;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::uint32_t old;
    ColorRef color;
    std::uint32_t expected;
  };
  // In the first case red fills 0x7c00 and the old bit 0x8000 stays, giving 0xfc00. In the last,
  // the channels scale from 255 to 1023: 1 becomes 4, 128 becomes 514 (513.5 rounded) and 254
  // becomes 1019, while the top two bits keep their old value of binary 10.
  const Case cases[] = {
      {16, kBiRgb, {0, 0, 0}, 0x8000, kRed, 0xfc00},
      {16, kBiBitfields, {0x0f00, 0x00f0, 0x000f}, 0xa000, kRed, 0xaf00},
      {32, kBiRgb, {0, 0, 0}, 0xab000000, Rgb(1, 2, 3), 0xab010203},
      {32, kBiBitfields, {0x3ff00000, 0x000ffc00, 0x000003ff}, 0xc0000000, kWhite, 0xffffffff},
      {32,
       kBiBitfields,
       {0x3ff00000, 0x000ffc00, 0x000003ff},
       0x80000000,
       Rgb(1, 128, 254),
       0x80000000u | (4u << 20) | (514u << 10) | 1019u},
  };
  for (const Case& c : cases) {
    auto store = MakeStore(c.bits, c.compression, 1, 1, c.masks);
    ASSERT_NE(store, nullptr);
    SetWord32(*store, 0, 0, c.old);
    store->SetPixelAt(0, 0, c.color);
    EXPECT_EQ(Word32(*store, 0, 0), c.expected) << c.bits << " bits, old " << c.old;
  }
}

// Channels of a 32-bit pixel widen to the nearest level, those of a 16-bit
// one by bit replication; the two part only at 5 and 6 bits.
TEST(DibStoreMasks, WidensChannelsToTheNearestLevelOrByBitReplication) {
  struct Case {
    int bits;
    std::uint32_t redMask;
    std::uint32_t pixel;
    int red;
  };
  // Level 3 of 5 bits shows the difference: replication gives 3 * 8 + 0 = 24, while the nearest
  // level is 3 * 255 / 31 = 24.7, so 25. Likewise level 11 of 6 bits is 44 or 45, and level 7 of 5
  // bits is 57 or 58. A mask of zero has no channel to read and gives 0.
  const Case cases[] = {
      {16, 0xf800, 0x1800, 24},       {16, 0x07e0, 0x0160, 44},
      {16, 0x001f, 0x0007, 57},       {32, 0x1, 0x1, 0xff},
      {32, 0x3, 0x1, 0x55},           {32, 0x7, 0x5, 0xb6},
      {32, 0xf8, 0x18, 25},           {32, 0xf8, 0x38, 58},
      {32, 0x3f, 0x0b, 45},           {32, 0x3f, 0x21, 0x86},
      {32, 0x7f, 0x41, 0x83},         {32, 0xff00, 0xab00, 0xab},
      {32, 0xfff000, 0xabc000, 0xab}, {32, 0xffffffff, 0x12345678, 0x12},
      {32, 0x0, 0xffffffff, 0},
  };
  for (const Case& c : cases) {
    auto store = MakeStore(c.bits, kBiBitfields, 1, 1, {c.redMask, 0, 0});
    ASSERT_NE(store, nullptr);
    // Little-endian, so a 16-bit pixel is the low half of the word.
    SetWord32(*store, 0, 0, c.pixel);
    EXPECT_EQ(store->PixelAt(0, 0), Rgb(c.red, 0, 0))
        << c.bits << " bits, " << std::hex << c.redMask;
  }
}

// Every level a channel of 1 to 8 bits can hold is written back as itself;
// a 12-bit value goes through the nearest 8-bit level and back to the value
// nearest that level.
TEST(DibStoreMasks, QuantisingRoundTripsEveryLevel) {
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 12}) {
    const std::uint32_t levels = 1u << n;
    // Twelve bits are sampled at each 17th level to keep the row short: 241 pixels, the last at
    // level 4080. The top level 4095 is therefore not among them, which is why the check for 255
    // below is left to step 1.
    const std::uint32_t step = n > 8 ? 17 : 1;
    const int width = static_cast<int>((levels + step - 1) / step);
    // The channel sits four bits up, so a forgotten shift shows, and the green mask takes the low
    // three bits clear of it.
    auto store = MakeStore(32, kBiBitfields, width, 2, {(levels - 1) << 4, 0x7, 0});
    ASSERT_NE(store, nullptr);
    for (int x = 0; x < width; ++x) SetWord32(*store, x, 0, (x * step) << 4);
    // Row 1 is still all zero here, so each colour other than black has to be encoded afresh
    // instead of being kept as unchanged.
    for (int x = 0; x < width; ++x) store->SetPixelAt(x, 1, store->PixelAt(x, 0));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t q = x * step;
      const double top = levels - 1;
      // For example, 12-bit level 17 reads as 17 * 255 / 4095 = 1.06, so 1, and level 1 is written
      // back as 4095 / 255 = 16.06, so 16.
      const std::uint32_t kept =
          n > 8 ? static_cast<std::uint32_t>(std::lround(std::lround(q * 255 / top) * top / 255))
                : q;
      EXPECT_EQ(Word32(*store, x, 1), kept << 4) << n << " bits, level " << q;
    }
    EXPECT_EQ(RedOf(store->PixelAt(0, 0)), 0);
    if (step == 1) {
      EXPECT_EQ(RedOf(store->PixelAt(width - 1, 0)), 255) << n;
    }
  }
}

// Masks of any shape read and write only within the pixel.
TEST(DibStoreMasks, GarbageMasksStayInBounds) {
  // The masks overlap, have gaps, and for 16 bits reach beyond the pixel. No particular colour is
  // expected; what must hold is that an unchanged picture survives the round trip byte for byte,
  // and that a write to one pixel leaves its neighbours and the padding alone.
  for (int bits : {16, 32}) {
    auto store = MakeStore(bits, kBiBitfields, 3, 2, {0xffffffff, 0x80000001, 0x0000000a});
    ASSERT_NE(store, nullptr);
    for (std::size_t i = 0; i < store->BitsSize(); ++i)
      store->Bits()[i] = static_cast<std::uint8_t>(i * 37 + 5);
    const Bytes before = Snapshot(*store);
    auto surface = Surface::Create(3, 2);
    store->RenderTo(*surface, {0, 0}, {0, 0, 3, 2});
    store->TakeFrom(*surface, {0, 0}, {0, 0, 3, 2});
    EXPECT_EQ(Snapshot(*store), before) << bits;
    store->SetPixelAt(1, 1, Rgb(200, 100, 50));
    ExpectOnlyPixelChanged(*store, before, 1, 1);
  }
}

// Nearness is measured over all three channels, and a tie goes to the lowest index. Colour (10,
// 10, 0) differs by 10 in one channel from entry 5 and from entry 6, so 5 wins.
TEST(DibStoreIndexed, ReducesToTheNearestEntryLowestFirst) {
  auto store = MakeStore(8, kBiRgb, 1, 1,
                         {0x000000, 0xffffff, 0xff0000, 0xff0000, 0x0000fe, 0x0a0000, 0x000a00});
  ASSERT_NE(store, nullptr);
  const struct {
    ColorRef color;
    int index;
  } cases[] = {
      {Rgb(250, 10, 10), 2},  // the first of two equal entries
      {Rgb(0, 0, 255), 4},    // no exact match
      {Rgb(10, 10, 0), 5},    // equally near 5 and 6
      {Rgb(200, 200, 200), 1},
  };
  for (const auto& c : cases) {
    // The pixel starts at entry 6, whose colour is none of those written, so each write must
    // search the table and cannot keep the old index.
    store->Bits()[0] = 6;
    store->SetPixelAt(0, 0, c.color);
    EXPECT_EQ(store->Bits()[0], c.index) << std::hex << c.color;
  }
}

// Many colours through one commit, repeated, so that remembered answers
// must never stand in for another colour.
TEST(DibStoreIndexed, CommitReducesEveryColourOfARow) {
  auto store = MakeStore(1, kBiRgb, 512, 1, {0x000000, 0xffffff});
  ASSERT_NE(store, nullptr);
  auto surface = Surface::Create(512, 1);
  for (int x = 0; x < 512; ++x) surface->SetPixelAt(x, 0, Rgb(x % 256, x % 256, x % 256));
  store->TakeFrom(*surface, {0, 0}, {0, 0, 512, 1});
  for (int x = 0; x < 512; ++x) {
    // Grey 128 is 127 steps from white and 128 from black, so it turns white, while 127 turns
    // black. The ramp runs twice across the row, so each grey returns after 255 others.
    EXPECT_EQ(store->PixelAt(x, 0), x % 256 >= 128 ? kWhite : kBlack) << x;
  }
}

TEST(DibStoreIndexed, EmptyTableReadsBlackAndWritesIndexZero) {
  for (int bits : {4, 8}) {
    auto store = MakeStore(bits, kBiRgb, 2, 1, {});
    ASSERT_NE(store, nullptr);
    store->Bits()[0] = 0x77;
    EXPECT_EQ(store->PixelAt(0, 0), kBlack);
    store->SetPixelAt(0, 0, kWhite);
    // At 4 bits the first pixel is the upper half of the byte, so only that half becomes 0 and the
    // neighbour's 7 stays. The write happens even though there is no entry to match.
    EXPECT_EQ(store->Bits()[0], bits == 8 ? 0x00 : 0x07) << bits;
  }
}

TEST(DibStoreIndexed, IndexBeyondAShortTableReadsBlack) {
  auto store = MakeStore(8, kBiRgb, 4, 1, {0xffffff, 0x00ff00});
  ASSERT_NE(store, nullptr);
  // Four 8-bit pixels fill the four-byte row exactly. Indices 2 and 255 lie just past and far past
  // the two entries, and neither may read table memory that was not given.
  const std::uint8_t indices[] = {1, 2, 255, 0};
  std::memcpy(store->Bits(), indices, 4);
  auto surface = Surface::Create(4, 1);
  store->RenderTo(*surface, {0, 0}, {0, 0, 4, 1});
  const ColorRef expected[] = {kGreen, kBlack, kBlack, kWhite};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(store->PixelAt(x, 0), expected[x]) << x;
    EXPECT_EQ(surface->Row(0)[x], ToPixel(expected[x])) << x;
  }
}

// A top-down layout keeps picture row 0 first; an alpha mask of a version 4
// or 5 header makes drawn pixels opaque and leaves the others' alpha alone,
// while without one (or without bit fields) the fourth byte is kept.
TEST(DibStoreLayout, RowOrderAndAlphaFollowTheLayout) {
  struct Case {
    const char* name;
    std::uint32_t headerSize;
    bool topDown;
    std::uint32_t compression;
    std::uint32_t alphaMask;
    std::uint8_t drawnAlpha;
  };
  const Case cases[] = {
      {"bottom-up, 40 bytes", 40, false, kBiRgb, 0, 0x11},
      {"top-down, 40 bytes", 40, true, kBiRgb, 0, 0x11},
      {"version 5, alpha", 124, false, kBiBitfields, 0xff000000, 0xff},
      {"version 4, alpha, top-down", 108, true, kBiBitfields, 0xff000000, 0xff},
      {"version 5, alpha mask but no bit fields", 124, false, kBiRgb, 0xff000000, 0x11},
      {"version 5, no alpha", 124, true, kBiBitfields, 0, 0x11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapLayout layout;
    layout.headerSize = c.headerSize;
    layout.topDown = c.topDown;
    // The mask is copied into the raw extension bytes at its offset, since the layout keeps that
    // part of the header as bytes and not as fields.
    std::memcpy(layout.extension.data() + kExtAlphaMask, &c.alphaMask, 4);
    UserText error;
    auto store = DibStore::Create(
        MakeInfo(32, c.compression, 2, 3, {0x00ff0000, 0x0000ff00, 0x000000ff}), 3, &error, layout);
    ASSERT_NE(store, nullptr) << error;
    std::memset(store->Bits(), 0x11, store->BitsSize());
    const std::size_t stride = static_cast<std::size_t>(store->Stride());
    // With three rows, picture row 0 starts two strides into a bottom-up buffer and at the very
    // start of a top-down one; row 2 is the reverse.
    EXPECT_EQ(store->RowBits(0), store->Bits() + (c.topDown ? 0 : 2 * stride));
    EXPECT_EQ(store->RowBits(2), store->Bits() + (c.topDown ? 2 * stride : 0));
    const Bytes before = Snapshot(*store);
    store->SetPixelAt(1, 0, store->PixelAt(1, 0));
    EXPECT_EQ(Snapshot(*store), before) << "an unchanged colour keeps its alpha";
    store->SetPixelAt(1, 0, Rgb(1, 2, 3));
    // Pixel (1, 0) begins four bytes into its row and is stored as blue, green, red and alpha, so
    // Rgb(1, 2, 3) appears as 3, 2, 1.
    const std::uint8_t* p = store->RowBits(0) + 4;
    EXPECT_EQ((Bytes{p[0], p[1], p[2], p[3]}), (Bytes{3, 2, 1, c.drawnAlpha}));
    EXPECT_EQ(store->PixelAt(1, 0), Rgb(1, 2, 3));
    EXPECT_EQ(store->Layout(), layout);
  }
}

TEST(DibStoreCreate, RefusesHeadersItCannotHold) {
  struct Case {
    int bits;
    std::uint32_t compression;
    std::int32_t width;
    std::int32_t height;
    int colorCount;
    const char* reason;
  };
  const char* kSize = "the picture size is not valid";
  const char* kLarge = nullptr;  // the refusal names the size and the limits
  const char* kCompressed = "compressed pictures of this kind are not supported";
  // The rows go by kind of refusal: depth, compression, size, then table. Negative heights are
  // refused here, so top-down order is given through the layout and not through the sign. The
  // largest size would need about 2 to the power 67 bits, more than a 64-bit count can hold, and
  // must still be refused by its sides.
  const Case cases[] = {
      {0, kBiRgb, 4, 4, 0, "a depth of 0 bits per pixel is not supported"},
      {7, kBiRgb, 4, 4, 0, "a depth of 7 bits per pixel is not supported"},
      {64, kBiRgb, 4, 4, 0, "a depth of 64 bits per pixel is not supported"},
      {8, kBiRle8, 4, 4, 256, kCompressed},
      {4, kBiRle4, 4, 4, 16, kCompressed},
      {24, kBiBitfields, 4, 4, 0, kCompressed},
      {8, kBiBitfields, 4, 4, 256, kCompressed},
      {32, 4, 4, 4, 3, kCompressed},
      {24, kBiRgb, 0, 4, 0, kSize},
      {24, kBiRgb, 4, 0, 0, kSize},
      {24, kBiRgb, -4, 4, 0, kSize},
      {24, kBiRgb, 4, -4, 0, kSize},
      {24, kBiRgb, -4, -4, 0, kSize},
      {24, kBiRgb, kMaxPictureSide + 1, 1, 0, kLarge},
      {1, kBiRgb, 1, kMaxPictureSide + 1, 2, kLarge},
      {32, kBiRgb, 0x7fffffff, 1, 3, kLarge},
      {32, kBiRgb, 0x7fffffff, 0x7fffffff, 3, kLarge},
      {8, kBiRgb, 4, 4, -1, "the colour table is not valid"},
      {8, kBiRgb, 4, 4, 257, "the colour table is not valid"},
      {16, kBiBitfields, 4, 4, 2, "the colour masks are missing"},
  };
  for (const Case& c : cases) {
    const BitmapInfo info =
        MakeInfo(c.bits, c.compression, c.width, c.height, std::vector<std::uint32_t>(256, 0));
    UserText error;
    EXPECT_EQ(DibStore::Create(info, c.colorCount, &error), nullptr)
        << c.bits << " bits " << c.width << "x" << c.height;
    EXPECT_EQ(error, c.reason ? UserText(c.reason) : PictureTooLarge(c.width, c.height));
    // The error pointer is optional: a refusal with null must give the same null result and write
    // nothing.
    EXPECT_EQ(DibStore::Create(info, c.colorCount, nullptr), nullptr);
  }
  EXPECT_EQ(PictureTooLarge(16385, 1),
            "the picture is too large: 16385 \u00d7 1 pixels, where at most 16384 pixels a side "
            "fit");
}

TEST(DibStoreCreate, TakesSixteenThousandPixelsASideAtEveryDepthWhereMemoryAllows) {
  std::vector<std::uint32_t> table(256, 0);
  table[1] = 0xffffff;
  // 1 and 8 bits: 32 and 256 MiB of pages never written, which cost nothing.
  for (int bits : {1, 8}) {
    SCOPED_TRACE(bits);
    UserText error;
    auto store = DibStore::Create(MakeInfo(bits, kBiRgb, kMaxPictureSide, kMaxPictureSide, table),
                                  2, &error);
    ASSERT_NE(store, nullptr) << error;
    // The product starts as size_t because 16384 * 16384 * 8 is 2 to the power 31, one more than
    // an int can hold.
    EXPECT_EQ(store->BitsSize(), std::size_t{kMaxPictureSide} * kMaxPictureSide * bits / 8);
    // The last pixel of the last row is the farthest position in both directions, so a row or
    // column offset that is cut short would show here.
    store->SetPixelAt(kMaxPictureSide - 1, kMaxPictureSide - 1, kWhite);
    EXPECT_EQ(store->ValueAt(kMaxPictureSide - 1, kMaxPictureSide - 1), 1u);
  }
  // Every depth within the limits, and what it needs when memory is short.
  const ScopedAvailableMemory scarce(std::uint64_t{100} << 20);
  const struct {
    int bits;
    const char* needs;
  } depths[] = {{1, nullptr},
                {4, "the picture needs 128 MiB of memory, and 100 MiB are free"},
                {8, "the picture needs 256 MiB of memory, and 100 MiB are free"},
                {16, "the picture needs 512 MiB of memory, and 100 MiB are free"},
                {24, "the picture needs 768 MiB of memory, and 100 MiB are free"},
                {32, "the picture needs 1024 MiB of memory, and 100 MiB are free"}};
  // The scarce limit set above lasts until the end of the test. At 1 bit the picture needs 32 MiB,
  // which fits into 100, so needs is null and creation must succeed; from 4 bits up it must fail
  // with the exact amounts.
  for (const auto& d : depths) {
    SCOPED_TRACE(d.bits);
    UserText error;
    auto store = DibStore::Create(MakeInfo(d.bits, kBiRgb, kMaxPictureSide, kMaxPictureSide, table),
                                  2, &error);
    EXPECT_EQ(store == nullptr, d.needs != nullptr);
    if (d.needs) {
      EXPECT_EQ(error, d.needs);
    }
  }
  // These pictures are a single pixel high or wide and need little memory, so the refusal can come
  // only from the side limit, and the text must name the size and not the memory.
  for (const auto& [w, h] :
       {std::pair{kMaxPictureSide + 1, 1}, std::pair{1, kMaxPictureSide + 1}}) {
    UserText error;
    EXPECT_EQ(DibStore::Create(MakeInfo(1, kBiRgb, w, h, table), 2, &error), nullptr);
    EXPECT_EQ(error, PictureTooLarge(w, h));
  }
}

TEST(DibStoreCreate, KeepsHeaderAndTableAsGivenAndZeroFillsTheBits) {
  struct Case {
    int bits;
    std::uint32_t compression;
    std::int32_t width;
    std::int32_t height;
    int colorCount;
    int stride;
  };
  // Strides round up to four bytes: 9 pixels of 4 bits are 36 bits, so 5 bytes, so 8. A single
  // 24-bit pixel takes 3 bytes and is padded to 4.
  const Case cases[] = {
      {1, kBiRgb, kMaxPictureSide, 1024, 2, 2048},
      {4, kBiRgb, 9, 3, 16, 8},
      {8, kBiRgb, 7, 5, 256, 8},
      {16, kBiBitfields, 3, 2, 3, 8},
      {24, kBiRgb, 1, 1, 0, 4},
      {32, kBiBitfields, 5, 3, 3, 20},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> table(c.colorCount);
    for (int i = 0; i < c.colorCount; ++i) table[i] = 0x01020304u * (i + 1);
    BitmapInfo info = MakeInfo(c.bits, c.compression, c.width, c.height, table);
    // These values do not fit the picture, and the store has to keep them untouched: it works out
    // its own sizes and does not correct the header it was given.
    info.bmiHeader.biSizeImage = 12345;
    info.bmiHeader.biPlanes = 7;
    info.bmiHeader.biXPelsPerMeter = -3;
    info.bmiHeader.biClrImportant = 9;
    auto store = DibStore::Create(info, c.colorCount, nullptr);
    ASSERT_NE(store, nullptr) << c.bits;
    EXPECT_EQ(std::memcmp(&store->Header(), &info.bmiHeader, sizeof info.bmiHeader), 0);
    // Only the first ColorCount() entries are compared, since no promise is checked about the rest
    // of the table.
    EXPECT_EQ(std::memcmp(store->Info().bmiColors, info.bmiColors, sizeof(RgbQuad) * c.colorCount),
              0);
    EXPECT_EQ(store->ColorCount(), c.colorCount);
    EXPECT_EQ(store->Stride(), c.stride);
    ASSERT_EQ(store->BitsSize(), static_cast<std::size_t>(c.stride) * c.height);
    const Bytes bytes = Snapshot(*store);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<std::ptrdiff_t>(bytes.size()));
  }
}

// An adopted buffer becomes the bytes as they are: cut to the store's size,
// completed with zeros, never copied when it fits.
TEST(DibStoreAdopt, HoldsTheGivenBytesCutOrCompletedToItsSize) {
  // Three 8-bit pixels pad to a stride of 4, so two rows need 8 bytes. The given buffers are
  // exact, two bytes too long and five bytes too short.
  const BitmapInfo info = MakeInfo(8, kBiRgb, 3, 2, {0x000000, 0xffffff});
  const Bytes given[] = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3}};
  const Bytes held[] = {
      {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 0, 0, 0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    ByteBuffer pixels;
    ASSERT_TRUE(pixels.Assign(given[i].data(), given[i].size()));
    // The address is noted before the move, because afterwards pixels no longer holds the memory.
    // It is compared only where enough bytes were given; completing a short buffer may need a new
    // one.
    const std::uint8_t* at = pixels.data();
    auto store = DibStore::Adopt(info, 2, std::move(pixels), nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Snapshot(*store), held[i]) << i;
    if (given[i].size() >= held[i].size()) {
      EXPECT_EQ(store->Bits(), at) << i;
    }
  }
  UserText error;
  ByteBuffer pixels;
  ASSERT_TRUE(pixels.Assign(given[0].data(), given[0].size()));
  EXPECT_EQ(DibStore::Adopt(MakeInfo(3, kBiRgb, 3, 2, {}), 0, std::move(pixels), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Picture pixel (x, y) takes the top-left pixel of its zoom block; pixels
// whose block starts outside the source keep their colour.
class DibScaledTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

// The source position is counted from the picture's origin, not from the rectangle's corner: at
// zoom 2, picture pixel (2, 1) takes source pixel (4, 2), grey 4 + 16 * 2 = 36. The rectangle only
// limits which pixels are taken, and its part outside the picture is ignored.
TEST_P(DibScaledTest, TakesTheTopLeftPixelOfEachBlock) {
  const auto [bits, zoom] = GetParam();
  std::vector<std::uint32_t> greys;
  // An 8-bit store gets all 256 greys as its table, so each source colour has an exact entry and
  // no rounding blurs the comparison.
  if (bits == 8) {
    for (std::uint32_t i = 0; i < 256; ++i) greys.push_back(i * 0x010101u);
  }
  constexpr int kWidth = 5;
  constexpr int kHeight = 3;
  auto store = MakeStore(bits, kBiRgb, kWidth, kHeight, greys);
  ASSERT_NE(store, nullptr);
  // The source greys reach at most 12 + 16 * 11 = 188, at zoom 4, so the marker cannot be mistaken
  // for a pixel that was taken.
  const ColorRef marker = Rgb(250, 250, 250);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) store->SetPixelAt(x, y, marker);
  }
  auto grey = [](int sx, int sy) { return Rgb(sx + 16 * sy, sx + 16 * sy, sx + 16 * sy); };
  // Column 3 starts inside the source, column 4 just outside it.
  auto src = Surface::Create(3 * zoom + 1, kHeight * zoom);
  for (int sy = 0; sy < src->Height(); ++sy) {
    for (int sx = 0; sx < src->Width(); ++sx) src->SetPixelAt(sx, sy, grey(sx, sy));
  }
  store->TakeScaledFrom(*src, zoom, {1, 1, 9, 9});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool taken = x >= 1 && x <= 3 && y >= 1;
      EXPECT_EQ(store->PixelAt(x, y), taken ? grey(x * zoom, y * zoom) : marker) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zooms, DibScaledTest,
                         ::testing::Combine(::testing::Values(8, 24), ::testing::Values(1, 2, 4)));

// Clipping against both sides, checked against the mapping itself.
struct ClipCase {
  // The rectangle is in picture coordinates, with right and bottom excluded; the point is where
  // its top-left corner lies on the surface.
  Rect rect;
  Point at;
};

// The picture and the surface differ in size and in colours, and each colour encodes its position,
// so a wrong source pixel is recognised and not just a missing one.
class DibClipTest : public ::testing::TestWithParam<ClipCase> {
 protected:
  static constexpr int kWidth = 5;
  static constexpr int kHeight = 3;
  static constexpr int kSurfaceWidth = 6;
  static constexpr int kSurfaceHeight = 5;
  static ColorRef PictureColor(int x, int y) { return Rgb(10 + x, 20 + y, 30); }
  static ColorRef SurfaceColor(int x, int y) { return Rgb(100 + x, 120 + y, 140); }
  // Whether picture pixel p of rect r meets surface pixel p - r.topLeft + at.
  static bool Maps(const ClipCase& c, std::int64_t px, std::int64_t py) {
    // The sums are done in 64 bits because the cases use INT_MIN and INT_MAX, where the same
    // arithmetic in int would overflow. Maps does not test whether the pixel lies in the picture;
    // callers check that themselves or loop over picture pixels only.
    const std::int64_t sx = px - c.rect.left + c.at.x;
    const std::int64_t sy = py - c.rect.top + c.at.y;
    return px >= c.rect.left && px < c.rect.right && py >= c.rect.top && py < c.rect.bottom &&
           sx >= 0 && sx < kSurfaceWidth && sy >= 0 && sy < kSurfaceHeight;
  }
  void SetUp() override {
    store_ = MakeStore(24, kBiRgb, kWidth, kHeight, {});
    ASSERT_NE(store_, nullptr);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) store_->SetPixelAt(x, y, PictureColor(x, y));
    }
    surface_ = Surface::Create(kSurfaceWidth, kSurfaceHeight);
  }
  std::unique_ptr<DibStore> store_;
  std::unique_ptr<Surface> surface_;
};

TEST_P(DibClipTest, RenderToWritesOnlyWhereBothSidesMeet) {
  const ClipCase& c = GetParam();
  const std::uint32_t untouched = 0x00123456;  // no alpha: a store never writes this
  for (int y = 0; y < kSurfaceHeight; ++y) std::fill_n(surface_->Row(y), kSurfaceWidth, untouched);
  store_->RenderTo(*surface_, c.at, c.rect);
  for (int sy = 0; sy < kSurfaceHeight; ++sy) {
    for (int sx = 0; sx < kSurfaceWidth; ++sx) {
      // This is the mapping of Maps solved for the picture pixel. For rectangle corner (-2, -1)
      // placed at (1, 1), surface pixel (3, 2) gives picture pixel (0, 0).
      const std::int64_t px = std::int64_t{sx} - c.at.x + c.rect.left;
      const std::int64_t py = std::int64_t{sy} - c.at.y + c.rect.top;
      const bool inPicture = px >= 0 && px < kWidth && py >= 0 && py < kHeight;
      const std::uint32_t expected =
          inPicture && Maps(c, px, py)
              ? ToPixel(PictureColor(static_cast<int>(px), static_cast<int>(py)))
              : untouched;
      EXPECT_EQ(surface_->Row(sy)[sx], expected) << sx << "," << sy;
    }
  }
}

TEST_P(DibClipTest, TakeFromReadsOnlyWhereBothSidesMeet) {
  const ClipCase& c = GetParam();
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) surface_->SetPixelAt(x, y, SurfaceColor(x, y));
  }
  // Picture pixels with no partner on the surface must keep the colours that SetUp gave them,
  // including those inside the rectangle whose surface position falls off the edge.
  store_->TakeFrom(*surface_, c.at, c.rect);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::int64_t sx = std::int64_t{x} - c.rect.left + c.at.x;
      const std::int64_t sy = std::int64_t{y} - c.rect.top + c.at.y;
      const ColorRef expected = Maps(c, x, y)
                                    ? SurfaceColor(static_cast<int>(sx), static_cast<int>(sy))
                                    : PictureColor(x, y);
      EXPECT_EQ(store_->PixelAt(x, y), expected) << x << "," << y;
    }
  }
}

// The cases include a rectangle that is inside out and so covers nothing. In the one with INT_MIN
// for both corner and point, the two offsets cancel, so the whole picture meets the surface at (0,
// 0); with the same rectangle at point (0, 0) the picture lands 2 to the power 31 pixels away and
// nothing meets.
const ClipCase kClipCases[] = {
    {{0, 0, 5, 3}, {0, 0}},
    {{-2, -1, 3, 2}, {1, 1}},
    {{2, 1, 10, 10}, {-1, 0}},
    {{0, 0, 5, 3}, {4, 3}},
    {{1, 0, 4, 3}, {0, -2}},
    {{3, 2, 1, 0}, {0, 0}},
    {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0}},
    {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}},
    {{0, 0, 5, 3}, {INT_MAX, INT_MIN}},
    {{-1, -1, 1, 1}, {INT_MAX, 0}},
};

INSTANTIATE_TEST_SUITE_P(Rects, DibClipTest, ::testing::ValuesIn(kClipCases));

TEST(DibStorePixel, OutsideThePictureReadsBlackAndTakesNothing) {
  auto store = MakeStore(24, kBiRgb, 2, 2, {});
  ASSERT_NE(store, nullptr);
  // The fill is not black, so a read that wrongly hits a stored pixel differs from the expected
  // black.
  std::memset(store->Bits(), 0x5a, store->BitsSize());
  const Bytes before = Snapshot(*store);
  const Point outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MAX}};
  for (const Point& p : outside) {
    EXPECT_EQ(store->PixelAt(p.x, p.y), kBlack);
    store->SetPixelAt(p.x, p.y, kWhite);
  }
  EXPECT_EQ(Snapshot(*store), before);
}

}  // namespace
}  // namespace brivo
