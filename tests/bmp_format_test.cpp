/*
 * Builds BMP files byte by byte in memory and checks what ParseBmp makes of them and what
 * SerializeBmp writes back. Build makes files with a 40-byte header whose fields can be falsified;
 * BuildLayout writes complete 12, 40, 108 and 124 byte headers. Parse sends the same bytes through
 * both ParseBmp overloads and records a failure where they differ. Accepted pictures then go
 * through Serialize, often to be parsed again, or through StoreOf into a DibStore where pixels are
 * read, drawn and rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/BmpFormat.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/Surface.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Tells Build to work out the true value of a field, so this one number cannot itself be put into
// bfSize or bfOffBits.
constexpr std::uint32_t kComputed = 0xffffffffu;

// What a test file holds; every field left alone gives a small valid file.
struct Fields {
  // The second letter of the signature. Tests name the fields they change with designated
  // initialisers, which must follow the order of declaration, so reordering these members breaks
  // the cases below.
  char type1 = 'M';
  std::uint32_t bfSize = kComputed;
  std::uint32_t bfOffBits = kComputed;
  std::uint32_t biSize = 40;
  std::int32_t width = 5;
  std::int32_t height = 3;
  std::uint16_t bits = 24;
  std::uint32_t compression = kBiRgb;
  std::uint32_t clrUsed = 0;
  std::uint16_t planes = 1;
  int tableEntries = -1;         // -1: as many as the header calls for
  std::size_t gap = 0;           // bytes between the table and the pixels
  std::int64_t pixelBytes = -1;  // -1: one picture's worth
  Bytes pixels = {};             // given instead of a pattern
};

// Writes the lowest byte first over four bytes that must already be there; it never lengthens the
// buffer.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The last byte is widened before its shift, because as a plain int a value of 0x80 or more would
// be moved into the sign bit. Four bytes must exist from `at` on.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// The factor 7 is odd, so 256 bytes in a row all differ: 3, 10, 17 and so on, wrapping past 255.
// Data taken from a wrong offset is then noticed.
std::uint8_t PatternByte(std::size_t i) {
  return static_cast<std::uint8_t>(i * 7 + 3);
}

// Lays out 14 bytes of file header, 40 of picture header, the table, the gap and the pixels. The
// picture header is 40 bytes long whatever biSize claims, so another biSize gives a file that
// merely says so. biSizeImage stays 0, and a parse has to work it out.
Bytes Build(const Fields& f) {
  const int entries =
      f.tableEntries >= 0 ? f.tableEntries : ColorTableEntries(f.bits, f.compression, f.clrUsed);
  Bytes b(54 + 4 * entries + f.gap, 0);
  b[0] = 'B';
  b[1] = static_cast<std::uint8_t>(f.type1);
  Put32(b, 14, f.biSize);
  Put32(b, 18, static_cast<std::uint32_t>(f.width));
  Put32(b, 22, static_cast<std::uint32_t>(f.height));
  // Only the low byte of the planes and of the depth is written, so both must stay below 256.
  b[26] = static_cast<std::uint8_t>(f.planes);
  b[28] = static_cast<std::uint8_t>(f.bits);
  Put32(b, 30, f.compression);
  Put32(b, 46, f.clrUsed);
  // Table bytes count up from 0xc0 and wrap, which keeps them apart from the zeros of the gap.
  for (int i = 0; i < 4 * entries; ++i) b[54 + i] = static_cast<std::uint8_t>(0xc0 + i);
  Bytes pixels = f.pixels;
  // An empty `pixels` means the pattern, so a file without pixel bytes has to be asked for with
  // pixelBytes = 0.
  if (pixels.empty()) {
    // Cases with enormous sizes must give pixelBytes, or one picture's worth would really be built
    // here.
    const std::int64_t n =
        f.pixelBytes >= 0 ? f.pixelBytes : std::int64_t{RowStride(f.width, f.bits)} * f.height;
    for (std::int64_t i = 0; i < n; ++i) pixels.push_back(PatternByte(i));
  }
  // Taken before the pixels are appended, when the buffer ends where they will start, gap
  // included; bfSize below is taken after them.
  const std::uint32_t offBits =
      f.bfOffBits != kComputed ? f.bfOffBits : static_cast<std::uint32_t>(b.size());
  b.insert(b.end(), pixels.begin(), pixels.end());
  Put32(b, 2, f.bfSize != kComputed ? f.bfSize : static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offBits);
  return b;
}

// Both ways in: from bytes that stay the caller's, and from a file buffer
// the parse may take over. They must agree in everything.
BmpParseResult Parse(const Bytes& b) {
  BmpParseResult copied = ParseBmp(b.data(), b.size());
  ByteBuffer file;
  EXPECT_TRUE(file.Assign(b.data(), b.size()));
  const BmpParseResult adopted = ParseBmp(std::move(file));
  EXPECT_EQ(adopted.ok, copied.ok);
  EXPECT_EQ(adopted.error, copied.error);
  EXPECT_EQ(adopted.damage, copied.damage);
  EXPECT_EQ(adopted.picture.pixels, copied.picture.pixels);
  EXPECT_EQ(adopted.picture.colorCount, copied.picture.colorCount);
  EXPECT_EQ(adopted.picture.layout, copied.picture.layout);
  // Compares the whole structure, table entries beyond colorCount included, so both ways must
  // leave unused entries with the same bytes.
  EXPECT_EQ(std::memcmp(&adopted.picture.info, &copied.picture.info, sizeof copied.picture.info),
            0);
  return copied;
}

// Hands over the layout as well; without it a save could not give back the header kind, row order
// or profile the picture came with.
Bytes Serialize(const BmpPicture& p) {
  return SerializeBmp(p.info, p.colorCount, p.pixels.data(), p.pixels.size(), p.layout);
}

// Works on its own copy. A length beyond the end adds zeros instead of cutting: the version 5 case
// below grows a 102-byte file to 137 bytes, one short of the 14 + 124 its header needs.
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
  const std::string kind = "compressed pictures of this kind are not supported";
  // Where a file is wrong in two ways the expected text also fixes which check comes first: with
  // both sizes negative it is the width that is named. The lowest height has a magnitude of
  // 2147483648, which no 32-bit int holds, so its message is built from a 64-bit value. An offset
  // of 54 + 48 is exactly the file's length and leaves no pixel byte.
  const RefusedCase cases[] = {
      {"13 bytes", Prefix(Build({}), 13), cut},
      {"empty file", {}, cut},
      {"BA", Build({.type1 = 'A'}), "it is not a BMP file"},
      {"no header size", Prefix(Build({}), 17), cut},
      {"headers cut short", Prefix(Build({}), 53), cut},
      {"OS/2 short header", Build({.biSize = 16}), "a header of 16 bytes is not supported"},
      {"OS/2 2 header", Build({.biSize = 64}), "a header of 64 bytes is not supported"},
      {"version 2 header", Build({.biSize = 52}), "a header of 52 bytes is not supported"},
      {"version 5 header cut short", Prefix(Build({.biSize = 124}), 14 + 123), cut},
      {"top-down, negative width", Build({.width = -5, .height = -3}),
       "the picture's width is negative"},
      {"negative width", Build({.width = -5}), "the picture's width is negative"},
      {"zero width", Build({.width = 0}), "the picture is empty"},
      {"zero height", Build({.height = 0}), "the picture is empty"},
      {"wide", Build({.width = kMaxPictureSide + 1, .height = 1, .pixelBytes = 4}),
       PictureTooLarge(kMaxPictureSide + 1, 1).English()},
      {"tall", Build({.width = 1, .height = kMaxPictureSide + 1, .pixelBytes = 4}),
       PictureTooLarge(1, kMaxPictureSide + 1).English()},
      {"tall, top-down", Build({.width = 1, .height = -kMaxPictureSide - 1, .pixelBytes = 4}),
       PictureTooLarge(1, kMaxPictureSide + 1).English()},
      {"lowest height", Build({.width = 1, .height = INT32_MIN, .pixelBytes = 4}),
       PictureTooLarge(1, std::int64_t{1} << 31).English()},
      {"huge width and height", Build({.width = INT32_MAX, .height = INT32_MAX, .pixelBytes = 4}),
       PictureTooLarge(INT32_MAX, INT32_MAX).English()},
      {"bfOffBits beyond the end", Build({.bfOffBits = 5000}), cut},
      {"bfOffBits at the end", Build({.bfOffBits = 54 + 48, .pixelBytes = 48}), cut},
      {"no pixel bytes", Build({.pixelBytes = 0}), cut},
      {"colour table cut short", Prefix(Build({.bits = 8}), 54 + 4 * 100), cut},
      {"bit count 7", Build({.bits = 7}), "a depth of 7 bits per pixel is not supported"},
      {"bit count 0", Build({.bits = 0}), "a depth of 0 bits per pixel is not supported"},
      {"bit count 64", Build({.bits = 64}), "a depth of 64 bits per pixel is not supported"},
      {"run-length 24 bits", Build({.compression = kBiRle8}), kind},
      {"run-length 8 as 4", Build({.bits = 8, .compression = kBiRle4}), kind},
      {"bit fields 8 bits", Build({.bits = 8, .compression = kBiBitfields}), kind},
      {"two masks", Build({.bits = 32, .compression = kBiBitfields, .clrUsed = 2}),
       "the colour masks are missing"},
      {"alpha bit fields", Build({.bits = 32, .compression = 6}),
       "BMP files with alpha bit fields are not supported"},
      {"JPEG", Build({.bits = 0, .compression = kBiJpeg}),
       "BMP files holding a JPEG picture are not supported"},
      {"PNG", Build({.bits = 0, .compression = kBiPng}),
       "BMP files holding a PNG picture are not supported"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Parse has already compared both ways in, so the text is checked on one result only.
    const BmpParseResult r = Parse(c.file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
  // The limits are named where the size is refused.
  EXPECT_NE(PictureTooLarge(1, 1).English().find("at most 16384 pixels a side fit"),
            std::string::npos);
}

// Where the table and the pixels come from, and where a save puts them. The
// saved header says how many colours it holds, whatever the file claimed.
struct LayoutCase {
  const char* name;
  Fields fields;
  int colorCount;
  std::uint32_t savedOffBits;
  // 0 unless a case says otherwise; this is what is saved when the table is absent or has the full
  // size of its depth and the file did not give that count.
  std::uint32_t savedClrUsed = 0;
};

TEST(BmpParse, KeepsTableAndPixelsAndSavesThemWithoutGap) {
  // The saved offset is 54 plus 4 bytes an entry: 118 for 16 entries, 66 for three masks. A claim
  // of 300 colours at 8 bits is held to 256 and saved as 0, while an exact 256 is saved as given.
  const LayoutCase cases[] = {
      {"24 bits", {}, 0, 54},
      {"24 bits, biClrUsed 5", {.clrUsed = 5}, 0, 54},
      {"24 bits, no planes", {.planes = 0}, 0, 54},
      {"8 bits, full table", {.bits = 8}, 256, 54 + 1024},
      {"8 bits, biClrUsed 16", {.bits = 8, .clrUsed = 16}, 16, 118, 16},
      {"8 bits, biClrUsed 256", {.bits = 8, .clrUsed = 256}, 256, 54 + 1024, 256},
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
    // Read from the file and not from the case, because it includes the gap that the saved offset
    // leaves out.
    const std::uint32_t offBits = Get32(file, 10);
    const std::size_t expected =
        static_cast<std::size_t>(RowStride(c.fields.width, c.fields.bits)) * c.fields.height;

    EXPECT_EQ(p.colorCount, c.colorCount);
    EXPECT_EQ(p.info.bmiHeader.biClrUsed, c.fields.clrUsed);
    EXPECT_EQ(p.info.bmiHeader.biSizeImage, expected);
    const auto* table = reinterpret_cast<const std::uint8_t*>(p.info.bmiColors);
    // In the cases without masks these bytes are the file's first 12 pixel bytes, which then
    // appear both here and in the pixels.
    EXPECT_EQ(Bytes(table, table + 4 * c.colorCount),
              Bytes(file.begin() + 54, file.begin() + 54 + 4 * c.colorCount));
    EXPECT_EQ(p.pixels, Bytes(file.begin() + offBits, file.begin() + offBits + expected));

    const Bytes saved = Serialize(p);
    ASSERT_EQ(saved.size(), c.savedOffBits + expected);
    EXPECT_EQ(Get32(saved, 2), saved.size());
    EXPECT_EQ(Get32(saved, 10), c.savedOffBits);
    // The expected header is the file's own with three fields replaced, so any other field a save
    // altered would show. Positions count from the picture header: 20 is biSizeImage, 32
    // biClrUsed, 12 the planes.
    Bytes header(file.begin() + 14, file.begin() + 54);
    Put32(header, 20, static_cast<std::uint32_t>(expected));
    Put32(header, 32, c.savedClrUsed);
    header[12] = 1;  // one plane, whatever the file said
    header[13] = 0;
    EXPECT_EQ(Bytes(saved.begin() + 14, saved.begin() + 54), header);
    // The table is followed directly by the pixels in the saved file; the range ends at the saved
    // offset, so a gap carried over would shift the pixels and fail the next comparison.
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
  // The masks expected in the saved file: 5-6-5 for 16 bits and one byte a channel for 32.
  const Case cases[] = {{16, {0xF800, 0x07E0, 0x001F}}, {32, {0xFF0000, 0x00FF00, 0x0000FF}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const Bytes file = Build({.bits = c.bits, .compression = kBiBitfields, .tableEntries = 0});
    // Confirms the premise: the pixels begin right after the 40-byte header, where masks would be.
    ASSERT_EQ(Get32(file, 10), 54u);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.picture.colorCount, 3);
    EXPECT_EQ(r.picture.info.bmiHeader.biCompression, kBiBitfields);
    EXPECT_EQ(r.picture.pixels, Bytes(file.begin() + 54, file.end()));
    const Bytes saved = Serialize(r.picture);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get32(saved, 54 + 4 * i), c.masks[i]) << i;
    // The three masks put in add 12 bytes to 54, so the saved pixels start later than in the file
    // read.
    EXPECT_EQ(Get32(saved, 10), 66u);
  }
  // With room for them the masks are the file's own, whatever they say.
  const Bytes own = Build({.bits = 16, .compression = kBiBitfields});
  // Here Build's pattern fills the masks, starting with 0xc0. They make no sensible layout, yet
  // must be saved unchanged.
  const BmpParseResult r = Parse(own);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Get32(Serialize(r.picture), 54), Get32(own, 54));
}

// How many pixel bytes come from the file: all it holds, one picture's worth
// at most, whatever bfSize says.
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
      {"bfSize short of the file", {.bfSize = 54 + 20}, 48},
      {"trailing bytes ignored", {.pixelBytes = 48 + 30}, 48},
      {"file shorter than its rows", {.pixelBytes = 21}, 21},
      {"file shorter, bfSize 0", {.bfSize = 0, .pixelBytes = 1}, 1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = Build(c.fields);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    // Starts as 48 zeros and takes over only what the file has. With 21 bytes that is the first
    // row of 16 and five bytes of the second; the remaining 27 must read as zero.
    Bytes expected(48, 0);
    for (std::size_t i = 0; i < c.fromFile; ++i) expected[i] = file[54 + i];
    EXPECT_EQ(r.picture.pixels, expected);
    EXPECT_EQ(r.picture.info.bmiHeader.biSizeImage, 48u);
    // Every row is saved, the ones the file lacked included.
    const Bytes saved = Serialize(r.picture);
    // A file that came short is saved at full length, and its bfSize tells the true length even
    // where the one read did not.
    EXPECT_EQ(saved.size(), 54u + 48u);
    EXPECT_EQ(Get32(saved, 2), 54u + 48u);
  }
}

// A sound uncompressed file's memory becomes the pixels; one with much more
// after its pixels, or fewer than a picture's worth, gets pixels of its own.
TEST(BmpParse, TakesOverTheFileBufferOnlyWhenItHoldsThePixelsSnugly) {
  struct Case {
    Fields fields;
    std::size_t trailing;
    bool adopted;
  };
  // A hundred bytes after the pixels do not prevent the takeover, a megabyte does, since all of it
  // would stay in memory with the picture. Missing bytes and run-length data need a buffer that
  // the file cannot provide.
  const Case cases[] = {
      {{}, 0, true},
      {{.gap = 6}, 100, true},
      {{}, (std::size_t{1} << 20) + 64, false},
      {{.pixelBytes = 20}, 0, false},
      {{.bits = 8, .compression = kBiRle8, .pixels = {0, 1}}, 0, false},
  };
  for (const Case& c : cases) {
    Bytes bytes = Build(c.fields);
    const std::size_t offBits = Get32(bytes, 10);
    // The extra zeros are added after Build has written bfSize, so the header does not count them.
    bytes.resize(bytes.size() + c.trailing, 0);
    ByteBuffer file;
    ASSERT_TRUE(file.Assign(bytes.data(), bytes.size()));
    // Remembered before the buffer is moved away; later it is only compared, never read through.
    const std::uint8_t* at = file.data();
    const BmpParseResult r = ParseBmp(std::move(file));
    ASSERT_TRUE(r.ok) << r.error;
    // Taken over means that the pixels start inside the very memory the file was in, offBits bytes
    // along; a copy would have another address.
    EXPECT_EQ(r.picture.pixels.data() == at + offBits, c.adopted) << c.trailing;
    // However much follows the pixels in a buffer taken over, the size given must be the
    // picture's.
    EXPECT_EQ(r.picture.pixels.size(), std::size_t{r.picture.info.bmiHeader.biSizeImage});
  }
}

TEST(BmpSerialize, WritesHeaderTableAndPixelsAsStored) {
  BitmapInfo info = NewPictureHeader(100, 80);
  // 300 bytes a row times 80 is 24000, and 24054 with the headers.
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(RowStride(100, 24) * 80);
  const Bytes pixels(info.bmiHeader.biSizeImage, 0x5a);
  const Bytes file = SerializeBmp(info, 0, pixels.data(), pixels.size());
  ASSERT_EQ(file.size(), 24054u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Get32(file, 2), 24054u);
  // The four reserved bytes of the file header are written as zero.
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
  // Hands over 10 of the 24000 bytes the header still claims. Two table entries put the pixels at
  // 62, so bytes 62 to 71 come from the store and the rest are zeros.
  const Bytes shortFile = SerializeBmp(info, 2, pixels.data(), 10);
  // The length follows biSizeImage, which was left at 24000, and not the smaller size that 100 x
  // 80 would need at 8 bits.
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
  // clrUsed stays 0, so the table is complete and every index a stream can hold has an entry.
  const Bytes file = Build({.bits = bits, .compression = compression, .pixels = c.stream});
  const BmpParseResult r = Parse(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.picture.pixels, c.rows);
  // The picture is kept decoded, so its header must stop calling it compressed; otherwise the next
  // save would label plain rows as run-length data.
  EXPECT_EQ(r.picture.info.bmiHeader.biCompression, kBiRgb);
  EXPECT_EQ(r.picture.info.bmiHeader.biSizeImage, c.rows.size());
  EXPECT_EQ(r.picture.colorCount, bits == 8 ? 256 : 16);
  // Saving and reading again shows that header and decoded rows agree.
  const BmpParseResult again = Parse(Serialize(r.picture));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.picture.pixels, c.rows);
}

TEST(BmpRle, Decodes8BitRuns) {
  // A pair is a count and a value; after a 0 come special codes. In the first case 2 of 0xaa and
  // three literal bytes with one of padding fill row 0, and 0, 0 ends it. After one 0xbb, the
  // delta 2, 1 moves from column 1 of row 1 to column 3 of row 2, where two of 0xcc land. 0, 1
  // ends the picture, so the two 9s are ignored.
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
  // Pixels a stream skips or never reaches are expected as 0, and a stream that breaks off is
  // still accepted with what it gave.
  for (const RleCase& c : cases) CheckRle(8, kBiRle8, c);
}

TEST(BmpRle, Decodes4BitRuns) {
  // A run's value holds two pixels used in turn: 5 of 0x12 gives 1, 2, 1, 2, 1, stored as 0x12,
  // 0x12, 0x10. Literal runs are padded to an even number of bytes: 3 pixels fill two and need
  // none, 5 fill three and are followed by one, and the spare nibble is dropped. From column 1 a
  // run of 0xab still begins with a, in the low nibble of that byte.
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
  // Each stresses another limit: a short table, pixels that stand where masks are looked for, and
  // run-length streams whose counts ask for more bytes or pixels than there are.
  const Bytes files[] = {
      Build({.bits = 8, .clrUsed = 4}),
      Build({.bfSize = 0, .bits = 16, .tableEntries = 0}),
      Build({.bits = 8, .compression = kBiRle8, .pixels = {0, 4, 1, 2, 3, 4, 200, 5, 0, 2, 1}}),
      Build({.bits = 4, .compression = kBiRle4, .pixels = {0, 5, 0x12, 0x34, 0x50, 0, 3, 0x21}}),
  };
  for (const Bytes& file : files) {
    // Goes from the empty file up to and including the complete one.
    for (std::size_t n = 0; n <= file.size(); ++n) {
      // A copy of exactly n bytes, so that a read past the cut leaves the allocation; in the full
      // buffer it would quietly find the remaining bytes.
      const Bytes cut(file.begin(), file.begin() + n);
      const BmpParseResult r = Parse(cut);
      if (!r.ok) continue;
      const BitmapInfoHeader& h = r.picture.info.bmiHeader;
      // This holds for decoded run-length pictures too, as their header then describes plain rows.
      // Code that walks the rows by the header relies on it.
      EXPECT_EQ(r.picture.pixels.size(),
                static_cast<std::size_t>(RowStride(h.biWidth, h.biBitCount)) * h.biHeight);
    }
  }
}

constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

// A file in one of the layouts other programs write, laid out as a save
// writes it: no gap before the pixels, a version 5 profile after them.
struct LayoutFile {
  // Unlike biSize in Fields this is the size really written: 12 for the core header, 40, 108 for
  // version 4 or 124 for version 5.
  std::uint32_t headerSize = 40;
  std::int32_t width = 5;
  std::int32_t height = 3;  // negative: top row first
  std::uint16_t bits = 24;
  std::uint32_t compression = kBiRgb;
  std::uint32_t clrUsed = 0;
  // Must be given for an indexed depth; here nothing is worked out from the depth.
  int tableEntries = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::uint32_t csType = 0x73524742;      // 'sRGB'
  Bytes profile = {};
  Bytes pixels = {};  // given instead of a pattern
};

// Appends the low 16 bits, lowest byte first, where Put32 overwrites in place.
void Add16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Add32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Appends the parts strictly in file order, so the offsets needed early in the headers are worked
// out from the sizes beforehand. The output must match what a save writes in every byte, as the
// round-trip test compares whole files.
Bytes BuildLayout(const LayoutFile& f) {
  // The core header has 16-bit sizes, no compression or colour count, and table entries of three
  // bytes instead of four.
  const bool core = f.headerSize == 12;
  const std::size_t entrySize = core ? 3 : 4;
  Bytes pixels = f.pixels;
  if (pixels.empty()) {
    // The height may be negative for top-down rows; its magnitude gives the amount of pixels.
    const std::int64_t n = std::int64_t{RowStride(f.width, f.bits)} * std::abs(f.height);
    for (std::int64_t i = 0; i < n; ++i) pixels.push_back(PatternByte(i));
  }
  const std::size_t offBits = 14 + f.headerSize + entrySize * f.tableEntries;
  Bytes b = {'B', 'M'};
  Add32(b, static_cast<std::uint32_t>(offBits + pixels.size() + f.profile.size()));
  Add32(b, 0);
  Add32(b, static_cast<std::uint32_t>(offBits));
  Add32(b, f.headerSize);
  if (core) {
    Add16(b, static_cast<std::uint32_t>(f.width));
    Add16(b, static_cast<std::uint32_t>(f.height));
    Add16(b, 1);
    Add16(b, f.bits);
  } else {
    Add32(b, static_cast<std::uint32_t>(f.width));
    Add32(b, static_cast<std::uint32_t>(f.height));
    Add16(b, 1);
    Add16(b, f.bits);
    Add32(b, f.compression);
    // Filled in here, while Build leaves it 0: a save writes the true size, and a 0 would spoil
    // the comparison of whole files.
    Add32(b, static_cast<std::uint32_t>(pixels.size()));
    // The resolution, across and down; nothing uses it here, but a save has to keep it.
    Add32(b, 2835);
    Add32(b, 2835);
    Add32(b, f.clrUsed);
    Add32(b, 0);
  }
  // Adds 68 bytes to the first 40: four masks, the colour space type, nine end point values and
  // three gammas.
  if (f.headerSize >= 108) {
    for (std::uint32_t m : f.masks) Add32(b, m);
    Add32(b, f.csType);
    for (int i = 0; i < 9; ++i) Add32(b, 0x10000000u + i);        // end points
    for (int i = 0; i < 3; ++i) Add32(b, 0x00010000u * (i + 1));  // gamma
  }
  if (f.headerSize == 124) {
    Add32(b, 4);  // intent
    // A profile's place is counted from the start of the picture header, hence less the 14 bytes
    // of the file header. Without a profile both its place and its size are 0.
    const std::size_t place = f.profile.empty() ? 0 : offBits - 14 + pixels.size();
    Add32(b, static_cast<std::uint32_t>(place));
    Add32(b, static_cast<std::uint32_t>(f.profile.size()));
    Add32(b, 0);
  }
  for (int i = 0; i < f.tableEntries; ++i) {
    for (std::size_t k = 0; k < entrySize; ++k) {
      // The fourth byte of an entry is 0 and a core entry has none; the others rise from 0x40 and
      // wrap.
      b.push_back(k == 3 ? 0 : static_cast<std::uint8_t>(0x40 + 3 * i + k));
    }
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  b.insert(b.end(), f.profile.begin(), f.profile.end());
  return b;
}

// Makes the picture into a store that can be drawn on, with its layout, so that row order and
// alpha are known to it. On failure the result is null and already reported, so callers stop with
// an ASSERT.
std::unique_ptr<DibStore> StoreOf(const BmpPicture& p) {
  UserText error;
  auto store = DibStore::Create(p.info, p.colorCount, &error, p.layout);
  EXPECT_NE(store, nullptr) << error;
  if (store) std::copy(p.pixels.begin(), p.pixels.end(), store->Bits());
  return store;
}

struct ForeignCase {
  const char* name;
  LayoutFile file;
  int colorCount;
};

// Core, version 4 and version 5 headers and top-down rows are read, and an
// untouched picture is saved back exactly as it came.
TEST(BmpLayouts, ReadsOtherProgramsLayoutsAndSavesThemBackByteForByte) {
  // Holds a zero in its middle and has an odd length, so code that took it for text or rounded its
  // size would lose or add bytes.
  const Bytes profile = {'p', 'r', 'o', 'f', 'i', 'l', 'e', 0, 1, 2, 3};
  // A core header has no field for the number of colours. With 20 entries it can only come from
  // the room before the pixels: 60 bytes at 3 each. The pixels given there stay below 20, since an
  // index beyond the table would be reported as damage. Bit fields count as 3 colours even where
  // the masks stand in the header itself.
  const ForeignCase cases[] = {
      {"core, 8 bits", {.headerSize = 12, .bits = 8, .tableEntries = 256}, 256},
      {"core, 8 bits, short table",
       {.headerSize = 12,
        .width = 4,
        .height = 2,
        .bits = 8,
        .tableEntries = 20,
        .pixels = {0, 5, 19, 7, 1, 2, 3, 4}},
       20},
      {"core, 1 bit", {.headerSize = 12, .width = 17, .bits = 1, .tableEntries = 2}, 2},
      {"core, 24 bits", {.headerSize = 12, .height = 4}, 0},
      {"40 bytes, top-down", {.height = -3}, 0},
      {"40 bytes, top-down 4 bits",
       {.height = -2,
        .bits = 4,
        .clrUsed = 5,
        .tableEntries = 5,
        .pixels = {0x01, 0x23, 0x40, 0, 0x44, 0x32, 0x10, 0}},
       5},
      {"version 4, 24 bits", {.headerSize = 108, .masks = {0xff0000, 0xff00, 0xff, 0}}, 0},
      {"version 4, 16 bits 5-6-5",
       {.headerSize = 108,
        .bits = 16,
        .compression = kBiBitfields,
        .masks = {0xf800, 0x07e0, 0x001f, 0}},
       3},
      {"version 4, 8 bits, top-down",
       {.headerSize = 108, .height = -3, .bits = 8, .tableEntries = 256},
       256},
      {"version 5, 32 bits with alpha",
       {.headerSize = 124,
        .bits = 32,
        .compression = kBiBitfields,
        .masks = {0xff0000, 0xff00, 0xff, 0xff000000}},
       3},
      {"version 5, 32 bits, top-down",
       {.headerSize = 124,
        .height = -3,
        .bits = 32,
        .compression = kBiBitfields,
        .masks = {0xff0000, 0xff00, 0xff, 0xff000000}},
       3},
      {"version 5, embedded profile",
       {.headerSize = 124,
        .width = 4,
        .height = 2,
        .bits = 8,
        .clrUsed = 16,
        .tableEntries = 16,
        .csType = 0x4D424544,
        .profile = profile,
        .pixels = {0, 1, 2, 3, 15, 14, 13, 12}},
       16},
      {"version 5, linked profile",
       {.headerSize = 124, .csType = 0x4C494E4B, .profile = profile},
       0},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = BuildLayout(c.file);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    // The message is only evaluated when the check fails, so front() is never asked of an empty
    // list.
    EXPECT_TRUE(r.damage.empty()) << r.damage.front();
    const BmpPicture& p = r.picture;
    EXPECT_EQ(p.layout.headerSize, c.file.headerSize);
    EXPECT_EQ(p.layout.topDown, c.file.height < 0);
    // The height is kept positive and the direction apart from it, in layout.topDown.
    EXPECT_EQ(p.info.bmiHeader.biHeight, std::abs(c.file.height));
    EXPECT_EQ(p.colorCount, c.colorCount);
    EXPECT_EQ(p.layout.profile, c.file.profile);
    const std::size_t offBits = Get32(file, 10);
    // Rows stay in the order of the file, top-down ones too; they are not turned over on reading.
    EXPECT_EQ(p.pixels, Bytes(file.begin() + offBits, file.begin() + offBits + p.pixels.size()));
    const Bytes saved = Serialize(p);
    // Compares the entire file, so header fields the program has no use for must survive as well.
    EXPECT_EQ(saved, file);
    const BmpParseResult again = Parse(saved);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.picture.pixels, p.pixels);
    EXPECT_EQ(again.picture.layout, p.layout);
  }
}

// Saves from the store as it is now, drawing included, where Serialize saves the picture as
// parsed.
Bytes SerializeStore(const DibStore& store) {
  return SerializeBmp(store.Info(), store.ColorCount(), store.Bits(), store.BitsSize(),
                      store.Layout());
}

// Picture row 0 is the first row of a top-down file and the last of a
// bottom-up one; the masks of a version 4 or 5 header are its own.
TEST(BmpLayouts, RowsAndMasksAreReadAsTheHeaderSays) {
  struct Case {
    const char* name;
    LayoutFile file;
    ColorRef topLeft;
  };
  // Two rows of two 16-bit pixels; the top-left pixel is the first word of
  // the first row stored (top-down) or of the second (bottom-up).
  const Bytes pixels = {0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00, 0xff, 0xff};
  // The stored words are 0xf800, 0x07e0, 0x001f and 0xffff. Top-down the top-left pixel is the
  // first, bottom-up the third. Without bit fields the masks do not count: read as 5-5-5, 0xf800
  // loses its top bit and leaves 30 of 31 in red, and 30 * 255 / 31 rounds to 247.
  const Case cases[] = {
      {"5-6-5 in a version 4 header, bottom-up",
       {.headerSize = 108,
        .width = 2,
        .height = 2,
        .bits = 16,
        .compression = kBiBitfields,
        .masks = {0xf800, 0x07e0, 0x001f, 0},
        .pixels = pixels},
       kBlue},
      {"5-6-5 in a version 4 header, top-down",
       {.headerSize = 108,
        .width = 2,
        .height = -2,
        .bits = 16,
        .compression = kBiBitfields,
        .masks = {0xf800, 0x07e0, 0x001f, 0},
        .pixels = pixels},
       kRed},
      {"blue and red swapped in a version 5 header",
       {.headerSize = 124,
        .width = 2,
        .height = -2,
        .bits = 16,
        .compression = kBiBitfields,
        .masks = {0x001f, 0x07e0, 0xf800, 0},
        .pixels = pixels},
       kBlue},
      {"5-5-5 without bit fields, whatever the header's masks",
       {.headerSize = 124,
        .width = 2,
        .height = -2,
        .bits = 16,
        .masks = {0x001f, 0x07e0, 0xf800, 0},
        .pixels = pixels},
       Rgb(247, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BmpParseResult r = Parse(BuildLayout(c.file));
    ASSERT_TRUE(r.ok) << r.error;
    auto store = StoreOf(r.picture);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->PixelAt(0, 0), c.topLeft);
    // Drawing on row 0 changes the bytes of the row it was read from.
    const std::size_t first = c.file.height < 0 ? 0 : 4;
    store->SetPixelAt(1, 0, kWhite);
    // A row is two pixels of two bytes, so picture row 0 starts at byte 4 when it is stored
    // second.
    EXPECT_EQ(store->RowBits(0), store->Bits() + first);
    EXPECT_EQ(store->PixelAt(1, 0), kWhite);
  }
}

// Untouched pixels keep every byte, alpha included; a pixel drawn on a
// picture with an alpha channel becomes opaque, as it is shown. Without an
// alpha channel the fourth byte is kept as it was.
TEST(BmpLayouts, AlphaIsKeptWhereUntouchedAndOpaqueWhereDrawn) {
  // Each pixel is blue, green, red and a fourth byte, which takes a different value in each, so a
  // pixel whose alpha was reset or taken from a neighbour shows.
  const Bytes pixels = {1, 2, 3, 0x00, 4, 5, 6, 0x80, 7, 8, 9, 0x40, 10, 11, 12, 0xff};
  struct Case {
    const char* name;
    LayoutFile file;
    // What the fourth byte of the drawn pixel must hold. It starts as 0x00, so 0xff shows it was
    // made opaque and 0x00 that it was left alone.
    std::uint8_t drawnAlpha;
  };
  const Case cases[] = {
      {"version 5 with alpha",
       {.headerSize = 124,
        .width = 2,
        .height = 2,
        .bits = 32,
        .compression = kBiBitfields,
        .masks = {0xff0000, 0xff00, 0xff, 0xff000000},
        .pixels = pixels},
       0xff},
      {"version 4 with alpha, top-down",
       {.headerSize = 108,
        .width = 2,
        .height = -2,
        .bits = 32,
        .compression = kBiBitfields,
        .masks = {0xff0000, 0xff00, 0xff, 0xff000000},
        .pixels = pixels},
       0xff},
      {"version 5 without bit fields",
       {.headerSize = 124,
        .width = 2,
        .height = 2,
        .bits = 32,
        .masks = {0xff0000, 0xff00, 0xff, 0xff000000},
        .pixels = pixels},
       0x00},
      {"40 bytes",
       {.width = 2, .height = 2, .bits = 32, .tableEntries = 3, .pixels = pixels},
       0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = BuildLayout(c.file);
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    auto store = StoreOf(r.picture);
    ASSERT_NE(store, nullptr);
    // Every pixel written back with the colour it shows.
    auto surface = Surface::Create(2, 2);
    // A surface written back with unchanged colours must change nothing in the store, otherwise
    // merely showing and taking back a region would wipe the alpha of its pixels.
    store->RenderTo(*surface, {0, 0}, {0, 0, 2, 2});
    store->TakeFrom(*surface, {0, 0}, {0, 0, 2, 2});
    EXPECT_EQ(SerializeStore(*store), file);
    // The pixel stored first (alpha 0) drawn on.
    const int y = c.file.height < 0 ? 0 : 1;
    store->SetPixelAt(0, y, Rgb(200, 100, 50));
    // Only the first four bytes are replaced, so a change to any neighbouring pixel fails too.
    Bytes expected = pixels;
    expected[0] = 50;
    expected[1] = 100;
    expected[2] = 200;
    expected[3] = c.drawnAlpha;
    EXPECT_EQ(Bytes(store->Bits(), store->Bits() + store->BitsSize()), expected);
  }
}

struct DamageCase {
  const char* name;
  Bytes file;
  // The complete list in order; empty means that the file must open without any remark.
  std::vector<UserText> damage;
};

// What was wrong with a file that opens, and what is shown instead; a sound
// file has nothing to say.
TEST(BmpDamage, SaysWhatWasWrongAndWhatIsShown) {
  // 4 x 240 at 24 bits: rows of 12 bytes.
  const Bytes rle8 = {3, 1, 0, 0, 3, 1};                  // two rows of 3 x 3, no end
  // A row of 3 pixels is stored in 4 bytes, so of a run of 6 one pixel falls into the padding
  // without remark and 2 are reported.
  const Bytes rle8Wide = {6, 1, 0, 0, 3, 1, 0, 0, 3, 1};  // 2 pixels past row 0's padding
  // Width 3: runs through the row's padding, as some encoders write them.
  const Bytes rle4Padded = {8, 0x12, 0, 0, 4, 0x12, 0, 0, 4, 0x12, 0, 1};
  // The stream ends the picture itself, so the rows it leaves out are no damage; the first stream
  // above just stops, and its missing row is reported.
  const Bytes rle8Early = {3, 1, 0, 1};  // end of picture after one row
  // Rows of 8 one-bit pixels take 4 bytes, so 8 bytes make two rows and 8 of 10 are missing. The
  // first table entry comes from Build's pattern and is neither black nor white.
  const Bytes firstColour = Build({.width = 8, .height = 10, .bits = 1, .pixelBytes = 8});
  Bytes whiteFirst = firstColour;
  // Turns the first entry white through its blue, green and red bytes; the fourth is not part of
  // the colour.
  for (int i = 54; i < 57; ++i) whiteFirst[i] = 0xff;
  // A row that is only partly there counts as missing: 28 * 12 + 5 bytes hold 28 whole rows, which
  // leaves 212 of 240. Damage is judged by the bytes the file really has, so a bfSize that is
  // merely wrong gives no remark.
  const DamageCase cases[] = {
      {"sound", Build({.width = 4, .height = 240}), {}},
      {"cut short",
       Build({.width = 4, .height = 240, .pixelBytes = 28 * 12 + 5}),
       {"is cut short: 212 of 240 rows are missing and shown black"}},
      {"one row short",
       Build({.width = 4, .height = 240, .pixelBytes = 239 * 12}),
       {"is cut short: 1 of 240 rows is missing and shown black"}},
      {"bfSize short of the pixels the file holds",
       Build({.bfSize = 54 + 12, .width = 4, .height = 3}),
       {}},
      {"bfSize beyond the rows the file holds",
       Build({.bfSize = 54 + 36, .width = 4, .height = 3, .pixelBytes = 24}),
       {"is cut short: 1 of 3 rows is missing and shown black"}},
      {"cut short, white first entry",
       whiteFirst,
       {"is cut short: 8 of 10 rows are missing and shown white"}},
      {"cut short, other first entry",
       firstColour,
       {"is cut short: 8 of 10 rows are missing and shown in the first colour of its table"}},
      {"indices beyond the table",
       Build({.width = 4, .height = 1, .bits = 8, .clrUsed = 2, .pixels = {0, 1, 2, 200}}),
       {"has 2 pixels of colours beyond its table of 2; they are shown black"}},
      {"run-length data broken off",
       Build({.width = 3, .height = 3, .bits = 8, .compression = kBiRle8, .pixels = rle8}),
       {"has broken run-length data: 1 of 3 rows is missing and shown in the first colour of its "
        "table"}},
      {"run-length data past the rows",
       Build({.width = 3, .height = 2, .bits = 8, .compression = kBiRle8, .pixels = rle8Wide}),
       {"has run-length data that puts 2 pixels beyond the ends of rows; they are left out"}},
      {"4-bit runs through the padding of rows",
       Build({.width = 3, .height = 3, .bits = 4, .compression = kBiRle4, .pixels = rle4Padded}),
       {}},
      {"run-length file with a stale bfSize",
       Build({.bfSize = 54 + 1024 + 2,
              .width = 3,
              .height = 3,
              .bits = 8,
              .compression = kBiRle8,
              .pixels = {3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 1}}),
       {}},
      {"end of picture before the last row",
       Build({.width = 3, .height = 3, .bits = 8, .compression = kBiRle8, .pixels = rle8Early}),
       {}},
      {"profile beyond the file",
       [] {
         // The profile is the last thing in the file, so dropping two bytes cuts only into it and
         // leaves the pixels whole.
         Bytes f = BuildLayout({.headerSize = 124, .csType = 0x4D424544, .profile = {1, 2, 3}});
         f.resize(f.size() - 2);
         return f;
       }(),
       {"has a colour profile that lies beyond the end of the file; it is left out"}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BmpParseResult r = Parse(c.file);
    ASSERT_TRUE(r.ok) << r.error;
    // The lists must be equal, so an extra remark fails as much as a missing one.
    EXPECT_EQ(r.damage, c.damage);
  }
}

// Row 0 of the store shows `expected`; the first few pixels that do not are
// named.
void ExpectRow(const DibStore& store, const std::vector<ColorRef>& expected) {
  int wrong = 0;
  for (int x = 0; x < static_cast<int>(expected.size()); ++x) {
    // The counter goes up for each wrong pixel but only the first five are described, which keeps
    // a failure over thousands of pixels readable.
    if (store.PixelAt(x, 0) != expected[x] && wrong++ < 5) {
      ADD_FAILURE() << "pixel " << x << ": " << std::hex << store.PixelAt(x, 0) << " instead of "
                    << expected[x];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Channels of 10 and 11 bits read as the nearest 8-bit level: every value
// of a 10-10-10 and an 11-11-10 file against v * 255 / max, rounded.
TEST(BmpBitFields, WideChannelsScaleToEightBitsRoundingToNearest) {
  struct Case {
    const char* name;
    int redBits, greenBits, blueBits;
  };
  // 11-11-10 fills all 32 bits and 10-10-10 leaves the top two unused; neither has alpha.
  for (const Case& c : {Case{"10-10-10", 10, 10, 10}, Case{"11-11-10", 11, 11, 10}}) {
    SCOPED_TRACE(c.name);
    const int blueShift = 0;
    const int greenShift = c.blueBits;
    // Blue has the lowest bits, green the next and red the highest, so each shift is the sum of
    // the widths below it.
    const int redShift = c.blueBits + c.greenBits;
    const std::uint32_t redMax = (1u << c.redBits) - 1;
    const std::uint32_t greenMax = (1u << c.greenBits) - 1;
    const std::uint32_t blueMax = (1u << c.blueBits) - 1;
    // One pixel for each red value, 1024 or 2048 in all.
    const int width = static_cast<int>(redMax + 1);
    Bytes pixels;
    std::vector<ColorRef> expected;
    const auto level = [](std::uint32_t v, std::uint32_t max) {
      // For example 512 of 1023 is 127.6 and becomes 128; cutting off the fraction or dropping the
      // low bits would give 127 or less precise levels elsewhere.
      return static_cast<int>(std::lround(v * 255.0 / max));
    };
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = static_cast<std::uint32_t>(x);
      // Green runs downwards while red runs up, so exchanged channels cannot go unnoticed.
      const std::uint32_t g = greenMax - static_cast<std::uint32_t>(x) % (greenMax + 1);
      // 7 has no factor in common with 1024, so stepping by it still reaches each blue value, in
      // another order than red and green.
      const std::uint32_t b = static_cast<std::uint32_t>(x * 7) % (blueMax + 1);
      const std::uint32_t word = (r << redShift) | (g << greenShift) | (b << blueShift);
      for (int i = 0; i < 4; ++i) pixels.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
      expected.push_back(Rgb(level(r, redMax), level(g, greenMax), level(b, blueMax)));
    }
    Bytes file =
        BuildLayout({.headerSize = 124,
                     .width = width,
                     .height = 1,
                     .bits = 32,
                     .compression = kBiBitfields,
                     .masks = {redMax << redShift, greenMax << greenShift, blueMax << blueShift, 0},
                     .pixels = pixels});
    const BmpParseResult r = Parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    auto store = StoreOf(r.picture);
    ASSERT_NE(store, nullptr);
    ExpectRow(*store, expected);
    // Written back as read, every value is kept.
    auto surface = Surface::Create(width, 1);
    // About four 10-bit values share one 8-bit level, so the exact value cannot be regained from
    // the surface. Taking back must recognise that the colour shown is unchanged and leave the
    // stored bits alone.
    store->RenderTo(*surface, {0, 0}, {0, 0, width, 1});
    store->TakeFrom(*surface, {0, 0}, {0, 0, width, 1});
    EXPECT_TRUE(SerializeStore(*store) == file);
  }
}

// Bit fields of odd widths in a 32-bit pixel, alpha among them in some:
// every value of every colour channel reads as v * 255 / max, rounded, the
// narrow channels as the wide ones.
TEST(BmpBitFields, EveryWidthOfA32BitPixelScalesRoundingToNearest) {
  struct Case {
    const char* name;
    std::uint32_t masks[4];  // red, green, blue, alpha
  };
  // The three colour masks must not be 0: the loop below shifts by the number of zero bits under a
  // mask, which would be 32 for an empty one. Only alpha may be missing. The last case also has
  // its channels out of the usual order, with green lowest.
  const Case cases[] = {
      {"11-11-10", {0xffe00000, 0x001ffc00, 0x000003ff, 0}},
      {"7-18-7", {0xfe000000, 0x01ffff80, 0x0000007f, 0}},
      {"6-17-5 and 4 of alpha", {0x0fc00000, 0x003fffe0, 0x0000001f, 0xf0000000}},
      {"8-12-8 and 4 of alpha", {0x0000ff00, 0x0fff0000, 0x000000ff, 0xf0000000}},
      {"1-9-2", {0x00000800, 0x000001ff, 0x00000600, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixel x holds value x of each channel, as far as the channel goes.
    constexpr int kWidth = 512;
    Bytes pixels;
    std::vector<ColorRef> expected;
    // 512 pixels go through all values of a channel of up to 9 bits; a wider one gets 0 to 511.
    for (int x = 0; x < kWidth; ++x) {
      // Begins with all alpha bits set where there are any, so these pixels are opaque.
      std::uint32_t word = c.masks[3];
      int levels[3];
      for (int i = 0; i < 3; ++i) {
        // The highest value of the channel: 0x003fffe0 moved down by 5 bits gives 0x1ffff, or
        // 131071.
        const std::uint32_t max = c.masks[i] >> std::countr_zero(c.masks[i]);
        // Narrow channels start again after their highest value: one of 2 bits repeats 0, 1, 2, 3,
        // which must read as 0, 85, 170 and 255.
        const std::uint32_t v = static_cast<std::uint32_t>(x) % (max + 1);
        word |= v << std::countr_zero(c.masks[i]);
        levels[i] = static_cast<int>(std::lround(v * 255.0 / max));
      }
      for (int i = 0; i < 4; ++i) pixels.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
      expected.push_back(Rgb(levels[0], levels[1], levels[2]));
    }
    const BmpParseResult r =
        Parse(BuildLayout({.headerSize = 124,
                           .width = kWidth,
                           .height = 1,
                           .bits = 32,
                           .compression = kBiBitfields,
                           .masks = {c.masks[0], c.masks[1], c.masks[2], c.masks[3]},
                           .pixels = pixels}));
    ASSERT_TRUE(r.ok) << r.error;
    auto store = StoreOf(r.picture);
    ASSERT_NE(store, nullptr);
    // The picture is a single row, which is row 0 in either direction, so the expected colours
    // line up with x.
    ExpectRow(*store, expected);
  }
}

}  // namespace
}  // namespace brivo
