#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/BmpFormat.h"
#include "platform/BitmapInfo.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kComputed = 0xffffffffu;

// What a test file holds; every field left alone gives a small valid file.
struct Fields {
  char type1 = 'M';
  std::uint32_t bfSize = kComputed;
  std::uint32_t bfOffBits = kComputed;
  std::uint32_t biSize = 40;
  std::int32_t width = 5;
  std::int32_t height = 3;
  std::uint16_t bits = 24;
  std::uint32_t compression = kBiRgb;
  std::uint32_t clrUsed = 0;
  int tableEntries = -1;         // -1: as many as the header calls for
  std::size_t gap = 0;           // bytes between the table and the pixels
  std::int64_t pixelBytes = -1;  // -1: one picture's worth
  Bytes pixels = {};             // given instead of a pattern
};

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

std::uint8_t PatternByte(std::size_t i) {
  return static_cast<std::uint8_t>(i * 7 + 3);
}

Bytes Build(const Fields& f) {
  const int entries =
      f.tableEntries >= 0 ? f.tableEntries : ColorTableEntries(f.bits, f.compression, f.clrUsed);
  Bytes b(54 + 4 * entries + f.gap, 0);
  b[0] = 'B';
  b[1] = static_cast<std::uint8_t>(f.type1);
  Put32(b, 14, f.biSize);
  Put32(b, 18, static_cast<std::uint32_t>(f.width));
  Put32(b, 22, static_cast<std::uint32_t>(f.height));
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(f.bits);
  Put32(b, 30, f.compression);
  Put32(b, 46, f.clrUsed);
  for (int i = 0; i < 4 * entries; ++i) b[54 + i] = static_cast<std::uint8_t>(0xc0 + i);
  Bytes pixels = f.pixels;
  if (pixels.empty()) {
    const std::int64_t n =
        f.pixelBytes >= 0 ? f.pixelBytes : std::int64_t{RowStride(f.width, f.bits)} * f.height;
    for (std::int64_t i = 0; i < n; ++i) pixels.push_back(PatternByte(i));
  }
  const std::uint32_t offBits =
      f.bfOffBits != kComputed ? f.bfOffBits : static_cast<std::uint32_t>(b.size());
  b.insert(b.end(), pixels.begin(), pixels.end());
  Put32(b, 2, f.bfSize != kComputed ? f.bfSize : static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offBits);
  return b;
}

BmpParseResult Parse(const Bytes& b) {
  return ParseBmp(b.data(), b.size());
}

Bytes Serialize(const BmpPicture& p) {
  return SerializeBmp(p.info, p.colorCount, p.pixels.data(), p.pixels.size());
}

Bytes Prefix(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

struct RefusedCase {
  const char* name;
  Bytes file;
  std::string error;
};

TEST(BmpParse, RefusesBrokenFilesWithTheirReason) {
  const std::string cut = "the file is cut short";
  const std::string large = "the picture is too large";
  const std::string kind = "compressed pictures of this kind are not supported";
  const RefusedCase cases[] = {
      {"13 bytes", Prefix(Build({}), 13), cut},
      {"empty file", {}, cut},
      {"BA", Build({.type1 = 'A'}), "it is not a BMP file"},
      {"headers cut short", Prefix(Build({}), 53), cut},
      {"core header", Build({.biSize = 12}), "a header of 12 bytes is not supported"},
      {"version 4 header", Build({.biSize = 108}), "a header of 108 bytes is not supported"},
      {"version 5 header", Build({.biSize = 124}), "a header of 124 bytes is not supported"},
      {"top-down", Build({.height = -3}), "pictures stored top-down are not supported"},
      {"top-down, negative width", Build({.width = -5, .height = -3}),
       "pictures stored top-down are not supported"},
      {"negative width", Build({.width = -5}), "the picture's width is negative"},
      {"zero width", Build({.width = 0}), "the picture is empty"},
      {"zero height", Build({.height = 0}), "the picture is empty"},
      {"wide", Build({.width = kMaxPictureSide + 1, .height = 1, .pixelBytes = 4}), large},
      {"tall", Build({.width = 1, .height = kMaxPictureSide + 1, .pixelBytes = 4}), large},
      {"too many pixels", Build({.width = 4200, .height = 4200, .pixelBytes = 4}), large},
      {"huge width and height", Build({.width = INT32_MAX, .height = INT32_MAX, .pixelBytes = 4}),
       large},
      {"bfOffBits beyond the end", Build({.bfOffBits = 5000}), cut},
      {"bfOffBits at the end", Build({.bfOffBits = 54 + 48, .pixelBytes = 48}), cut},
      {"no pixel bytes", Build({.pixelBytes = 0}), cut},
      {"colour table cut short", Prefix(Build({.bits = 8}), 54 + 4 * 100), cut},
      {"bit count 7", Build({.bits = 7}), "a depth of 7 bits per pixel is not supported"},
      {"bit count 0", Build({.bits = 0}), "a depth of 0 bits per pixel is not supported"},
      {"run-length 24 bits", Build({.compression = kBiRle8}), kind},
      {"run-length 8 as 4", Build({.bits = 8, .compression = kBiRle4}), kind},
      {"bit fields 8 bits", Build({.bits = 8, .compression = kBiBitfields}), kind},
      {"JPEG", Build({.compression = 4}), kind},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BmpParseResult r = Parse(c.file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

// Where the table and the pixels come from, and where a save puts them.
struct LayoutCase {
  const char* name;
  Fields fields;
  int colorCount;
  std::uint32_t savedOffBits;
};

TEST(BmpParse, KeepsTableAndPixelsAndSavesThemWithoutGap) {
  const LayoutCase cases[] = {
      {"24 bits", {}, 0, 54},
      {"24 bits, biClrUsed 5", {.clrUsed = 5}, 0, 54},
      {"8 bits, full table", {.bits = 8}, 256, 54 + 1024},
      {"8 bits, biClrUsed 16", {.bits = 8, .clrUsed = 16}, 16, 118},
      {"8 bits, biClrUsed 300", {.bits = 8, .clrUsed = 300}, 256, 54 + 1024},
      {"1 bit", {.bits = 1}, 2, 62},
      {"2 bits", {.bits = 2}, 4, 70},
      {"4 bits, gap after the table", {.bits = 4, .gap = 10}, 16, 118},
      // Without masks the three words after the header are really the first
      // pixels; they are kept as a table all the same.
      {"16 bits, no masks", {.bits = 16, .tableEntries = 0}, 3, 66},
      {"32 bits, no masks", {.bits = 32, .tableEntries = 0}, 3, 66},
      {"16 bits, bit fields", {.bits = 16, .compression = kBiBitfields}, 3, 66},
      {"32 bits, bit fields, gap", {.bits = 32, .compression = kBiBitfields, .gap = 6}, 3, 66},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = Build(c.fields);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    const BmpPicture& p = r.picture;
    const std::uint32_t offBits = Get32(file, 10);
    const std::size_t expected =
        static_cast<std::size_t>(RowStride(c.fields.width, c.fields.bits)) * c.fields.height;

    EXPECT_EQ(p.colorCount, c.colorCount);
    EXPECT_EQ(p.info.bmiHeader.biClrUsed, c.fields.clrUsed);
    EXPECT_EQ(p.info.bmiHeader.biSizeImage, expected);
    const auto* table = reinterpret_cast<const std::uint8_t*>(p.info.bmiColors);
    EXPECT_EQ(Bytes(table, table + 4 * c.colorCount),
              Bytes(file.begin() + 54, file.begin() + 54 + 4 * c.colorCount));
    EXPECT_EQ(p.pixels, Bytes(file.begin() + offBits, file.begin() + offBits + expected));

    const Bytes saved = Serialize(p);
    ASSERT_EQ(saved.size(), c.savedOffBits + expected);
    EXPECT_EQ(Get32(saved, 2), saved.size());
    EXPECT_EQ(Get32(saved, 10), c.savedOffBits);
    Bytes header(file.begin() + 14, file.begin() + 54);
    Put32(header, 20, static_cast<std::uint32_t>(expected));
    EXPECT_EQ(Bytes(saved.begin() + 14, saved.begin() + 54), header);
    EXPECT_EQ(Bytes(saved.begin() + 54, saved.begin() + c.savedOffBits),
              Bytes(file.begin() + 54, file.begin() + c.savedOffBits));
    EXPECT_EQ(Bytes(saved.begin() + c.savedOffBits, saved.end()), p.pixels);

    // A saved file reads back as the same picture.
    const BmpParseResult again = Parse(saved);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.picture.colorCount, p.colorCount);
    EXPECT_EQ(again.picture.pixels, p.pixels);
  }
}

// Bit fields whose pixels start where the masks should be: the file has no
// masks (ImageMagick's 16-bit output), so the usual layout of the depth is
// taken and saved in their place; the pixels still come from bfOffBits.
TEST(BmpParse, BitFieldsWithoutRoomForMasksTakeTheDepthsUsualLayout) {
  struct Case {
    std::uint16_t bits;
    std::uint32_t masks[3];
  };
  const Case cases[] = {{16, {0xF800, 0x07E0, 0x001F}}, {32, {0xFF0000, 0x00FF00, 0x0000FF}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const Bytes file = Build({.bits = c.bits, .compression = kBiBitfields, .tableEntries = 0});
    ASSERT_EQ(Get32(file, 10), 54u);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.picture.colorCount, 3);
    EXPECT_EQ(r.picture.info.bmiHeader.biCompression, kBiBitfields);
    EXPECT_EQ(r.picture.pixels, Bytes(file.begin() + 54, file.end()));
    const Bytes saved = Serialize(r.picture);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get32(saved, 54 + 4 * i), c.masks[i]) << i;
    EXPECT_EQ(Get32(saved, 10), 66u);
  }
  // With room for them the masks are the file's own, whatever they say.
  const Bytes own = Build({.bits = 16, .compression = kBiBitfields});
  const BmpParseResult r = Parse(own);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Get32(Serialize(r.picture), 54), Get32(own, 54));
}

// How many pixel bytes come from the file: bfSize bounds them unless it is
// useless, the file's length always does, and one picture's worth at most.
struct CountCase {
  const char* name;
  Fields fields;
  std::size_t fromFile;
};

TEST(BmpParse, TakesPixelBytesUpToOnePictureAndZeroFillsTheRest) {
  // 5 x 3 at 24 bits: rows of 16 bytes, 48 in all, pixels at 54.
  const CountCase cases[] = {
      {"exact", {}, 48},
      {"bfSize 0", {.bfSize = 0}, 48},
      {"bfSize below bfOffBits", {.bfSize = 20}, 48},
      {"bfSize equal to bfOffBits", {.bfSize = 54}, 48},
      {"bfSize beyond the file", {.bfSize = 100000}, 48},
      {"bfSize limits the bytes", {.bfSize = 54 + 20}, 20},
      {"trailing bytes ignored", {.pixelBytes = 48 + 30}, 48},
      {"file shorter than its rows", {.pixelBytes = 21}, 21},
      {"file shorter, bfSize 0", {.bfSize = 0, .pixelBytes = 1}, 1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = Build(c.fields);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    Bytes expected(48, 0);
    for (std::size_t i = 0; i < c.fromFile; ++i) expected[i] = file[54 + i];
    EXPECT_EQ(r.picture.pixels, expected);
    EXPECT_EQ(r.picture.info.bmiHeader.biSizeImage, 48u);
    // Every row is saved, the ones the file lacked included.
    const Bytes saved = Serialize(r.picture);
    EXPECT_EQ(saved.size(), 54u + 48u);
    EXPECT_EQ(Get32(saved, 2), 54u + 48u);
  }
}

TEST(BmpSerialize, WritesHeaderTableAndPixelsAsStored) {
  BitmapInfo info = NewPictureHeader(100, 80);
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(RowStride(100, 24) * 80);
  const Bytes pixels(info.bmiHeader.biSizeImage, 0x5a);
  const Bytes file = SerializeBmp(info, 0, pixels.data(), pixels.size());
  ASSERT_EQ(file.size(), 24054u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Get32(file, 2), 24054u);
  EXPECT_EQ(Get32(file, 6), 0u);
  EXPECT_EQ(Get32(file, 10), 54u);
  EXPECT_EQ(Get32(file, 14), 40u);
  EXPECT_EQ(Get32(file, 18), 100u);
  EXPECT_EQ(Get32(file, 22), 80u);
  EXPECT_EQ(Bytes(file.begin() + 54, file.end()), pixels);

  // A store shorter than its header says is completed with zeros, so the
  // file is as long as bfSize claims; nothing past the store is read.
  info.bmiHeader.biBitCount = 8;
  info.bmiColors[1] = {1, 2, 3, 4};
  const Bytes shortFile = SerializeBmp(info, 2, pixels.data(), 10);
  ASSERT_EQ(shortFile.size(), 54u + 8u + info.bmiHeader.biSizeImage);
  EXPECT_EQ(Get32(shortFile, 10), 62u);
  EXPECT_EQ(Bytes(shortFile.begin() + 54, shortFile.begin() + 62), Bytes({0, 0, 0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(shortFile[62 + 9], 0x5a);
  EXPECT_EQ(shortFile[62 + 10], 0);
  EXPECT_EQ(shortFile.back(), 0);
}

struct RleCase {
  const char* name;
  Bytes stream;
  Bytes rows;  // the decoded picture, first stored row first
};

// 5 x 3 pictures: rows of 8 bytes at 8 bits, 4 bytes at 4 bits.
void CheckRle(std::uint16_t bits, std::uint32_t compression, const RleCase& c) {
  SCOPED_TRACE(c.name);
  const Bytes file = Build({.bits = bits, .compression = compression, .pixels = c.stream});
  const BmpParseResult r = Parse(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.picture.pixels, c.rows);
  EXPECT_EQ(r.picture.info.bmiHeader.biCompression, kBiRgb);
  EXPECT_EQ(r.picture.info.bmiHeader.biSizeImage, c.rows.size());
  EXPECT_EQ(r.picture.colorCount, bits == 8 ? 256 : 16);
  const BmpParseResult again = Parse(Serialize(r.picture));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.picture.pixels, c.rows);
}

TEST(BmpRle, Decodes8BitRuns) {
  const RleCase cases[] = {
      {"runs, absolute run, delta, end of picture",
       {2, 0xaa, 0, 3, 1, 2, 3, 0, 0, 0, 1, 0xbb, 0, 2, 2, 1, 2, 0xcc, 0, 1, 9, 9},
       {0xaa, 0xaa, 1, 2, 3, 0, 0, 0, 0xbb, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xcc, 0xcc, 0, 0, 0}},
      {"early end of line",
       {1, 0x11, 0, 0, 5, 0x22, 0, 0, 0, 0},
       {0x11, 0, 0, 0, 0, 0, 0, 0, 0x22, 0x22, 0x22, 0x22, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"runs past the row stop at its end",
       {7, 0x33, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 0x44},
       {0x33, 0x33, 0x33, 0x33, 0x33, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0x44, 0, 0, 0, 0, 0, 0, 0}},
      {"nothing lands past the picture",
       {0, 2, 4, 2, 2, 0x55, 0, 0, 0, 0, 0, 0, 3, 0x66},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0, 0, 0}},
      {"stream cut in an absolute run", {0, 5, 7, 8}, {7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"stream cut in a delta", {2, 9, 0, 2, 1}, {9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"stream cut in a run", {3, 9, 4}, {9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const RleCase& c : cases) CheckRle(8, kBiRle8, c);
}

TEST(BmpRle, Decodes4BitRuns) {
  const RleCase cases[] = {
      {"alternating nibbles", {5, 0x12, 0, 1}, {0x12, 0x12, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"absolute runs skip their padding",
       {0, 3, 0x34, 0x50, 0, 0, 0, 5, 0x12, 0x34, 0x5e, 0xee, 0, 0, 2, 0x77},
       {0x34, 0x50, 0, 0, 0x12, 0x34, 0x50, 0, 0x77, 0, 0, 0}},
      {"delta to an odd column", {0, 2, 1, 1, 2, 0xab}, {0, 0, 0, 0, 0x0a, 0xb0, 0, 0, 0, 0, 0, 0}},
      {"runs past the row and the picture",
       {9, 0xff, 0, 0, 0, 0, 0, 0, 4, 0x77},
       {0xff, 0xff, 0xf0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"stream cut in an absolute run", {0, 7, 0x98}, {0x98, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const RleCase& c : cases) CheckRle(4, kBiRle4, c);
}

// Every prefix of a file, and files whose counts point anywhere: whatever
// is refused or accepted, an accepted picture is whole and nothing is read
// outside the bytes (the sanitizer build checks that).
TEST(BmpParse, CutFilesNeverReadOutsideTheirBytes) {
  const Bytes files[] = {
      Build({.bits = 8, .clrUsed = 4}),
      Build({.bfSize = 0, .bits = 16, .tableEntries = 0}),
      Build({.bits = 8, .compression = kBiRle8, .pixels = {0, 4, 1, 2, 3, 4, 200, 5, 0, 2, 1}}),
      Build({.bits = 4, .compression = kBiRle4, .pixels = {0, 5, 0x12, 0x34, 0x50, 0, 3, 0x21}}),
  };
  for (const Bytes& file : files) {
    for (std::size_t n = 0; n <= file.size(); ++n) {
      const Bytes cut(file.begin(), file.begin() + n);
      const BmpParseResult r = Parse(cut);
      if (!r.ok) continue;
      const BitmapInfoHeader& h = r.picture.info.bmiHeader;
      EXPECT_EQ(r.picture.pixels.size(),
                static_cast<std::size_t>(RowStride(h.biWidth, h.biBitCount)) * h.biHeight);
    }
  }
}

}  // namespace
}  // namespace brivo
