// A picture beyond the limits is refused from its header: the body is never
// read, so a file whose body is missing or huge is refused the same way.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "files/PictureHeader.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

using Bytes = QByteArray;

// Writes the low `bytes` bytes of v at offset `at`, lowest byte first, or highest first when `big`
// is set: Put(b, 8, 13, 4, true) stores 0, 0, 0, 13. Callers size the buffer beforehand. A
// negative side arrives cast to unsigned, so -20000 is stored as E0 B1 FF FF, its two's
// complement.
void Put(Bytes& b, int at, std::uint32_t v, int bytes, bool big = false) {
  for (int i = 0; i < bytes; ++i) {
    b[at + (big ? bytes - 1 - i : i)] = static_cast<char>(v >> (8 * i));
  }
}

// Builds the 14-byte file header and an info header of infoSize bytes, with no pixels after them.
// The size given for the info header also picks the layout below, since a reader tells the two
// kinds apart by it.
Bytes BmpHeader(int w, int h, std::uint32_t infoSize = 40) {
  Bytes b(14 + static_cast<int>(infoSize), '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 10, 14 + infoSize, 4);
  Put(b, 14, infoSize, 4);
  // The 12-byte core header has 16-bit sides, which moves the planes and the bit count to 22 and
  // 24. A height of 40000 does not fit a signed 16-bit field, so the core case below also shows
  // that the side is read as unsigned.
  if (infoSize == 12) {
    Put(b, 18, static_cast<std::uint32_t>(w), 2);
    Put(b, 20, static_cast<std::uint32_t>(h), 2);
    Put(b, 22, 1, 2);
    Put(b, 24, 24, 2);
  } else {
    Put(b, 18, static_cast<std::uint32_t>(w), 4);
    Put(b, 22, static_cast<std::uint32_t>(h), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, 24, 2);
  }
  return b;
}

Bytes PngHeader(int w, int h) {
  // 8 bytes of signature, then one whole IHDR chunk of 25: length 4, type 4, data 13, checksum 4.
  // The signature's length is passed explicitly, and the checksum stays zero, so the declared size
  // has to be found without a valid one.
  Bytes b = Bytes("\x89PNG\r\n\x1a\n", 8) + Bytes(25, '\0');
  Put(b, 8, 13, 4, true);
  b.replace(12, 4, "IHDR");
  Put(b, 16, static_cast<std::uint32_t>(w), 4, true);
  Put(b, 20, static_cast<std::uint32_t>(h), 4, true);
  b[24] = 8;  // bits
  b[25] = 2;  // RGB
  return b;
}

// The 6-byte signature and the 7-byte screen descriptor, which opens with the two sides as 16-bit
// little-endian numbers.
Bytes GifHeader(int w, int h) {
  Bytes b = Bytes("GIF89a") + Bytes(7, '\0');
  Put(b, 6, static_cast<std::uint32_t>(w), 2);
  Put(b, 8, static_cast<std::uint32_t>(h), 2);
  return b;
}

// A real JPEG from Qt's writer, its frame header saying w by h and the file
// ending where the scan's data would start.
Bytes JpegHeader(int w, int h) {
  QImage small(8, 8, QImage::Format_RGB32);
  small.fill(Qt::blue);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(small.save(&buffer, "JPEG"));
  Bytes b = buffer.data();
  const qsizetype sof = b.indexOf(Bytes("\xff\xc0", 2));
  const qsizetype sos = b.indexOf(Bytes("\xff\xda", 2));
  EXPECT_GT(sof, 0);
  EXPECT_GT(sos, sof);
  // After the marker come a 2-byte length and a 1-byte precision, so the height lies 5 bytes from
  // the marker and the width 7, height first.
  Put(b, static_cast<int>(sof + 5), static_cast<std::uint32_t>(h), 2, true);
  Put(b, static_cast<int>(sof + 7), static_cast<std::uint32_t>(w), 2, true);
  // The scan header's length counts its own two bytes but not the marker, hence the extra 2 in the
  // cut. The casts to unsigned keep a byte of 0x80 or more from being sign-extended into the sum.
  const int sosLength =
      (static_cast<std::uint8_t>(b[sos + 2]) << 8) | static_cast<std::uint8_t>(b[sos + 3]);
  return b.left(sos + 2 + sosLength);
}

class HeaderRefusal : public BrivoFixture {
 protected:
  // The file is closed when f goes out of scope, so the bytes are on disk before a caller resizes
  // or opens the path.
  QString Write(const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(HeaderRefusal, PicturesBeyondTheLimitsAreRefusedFromTheirHeaderAlone) {
  StartBrivo();
  // A known picture of 30 by 20, so that each refusal can be seen to leave the open document as it
  // was.
  FillPicture(Rgb(1, 2, 3), 30, 20);
  const struct {
    const char* name;
    Bytes bytes;
    const char* size;
  } cases[] = {
      {"wide.bmp", BmpHeader(16385, 4), "16385 × 4"},
      {"tall-core.bmp", BmpHeader(3, 40000, 12), "3 × 40000"},
      {"top-down.bmp", BmpHeader(20000, -20000), "20000 × 20000"},
      {"wide.png", PngHeader(16385, 1), "16385 × 1"},
      {"huge.png", PngHeader(100000, 100000), "100000 × 100000"},
      {"wide.gif", GifHeader(30000, 2), "30000 × 2"},
      {"huge.jpg", JpegHeader(20000, 20000), "20000 × 20000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(c.name, c.bytes);
    // Emptied for each case, so that a count of one means this file gave exactly one message.
    prompts->errors.clear();
    EXPECT_FALSE(app.Document()->Files().OpenPath(path));
    ASSERT_EQ(prompts->errors.size(), 1u);
    const QString error = prompts->errors[0];
    EXPECT_TRUE(error.contains(QStringLiteral("the picture is too large: %1 pixels").arg(c.size)))
        << error.toStdString();
    EXPECT_EQ(view->m_sizePicture.cx, 30);
    EXPECT_EQ(view->ImageSurface()->PixelAt(29, 19), Rgb(1, 2, 3));
    EXPECT_TRUE(view->m_strPathName.isEmpty());
  }
}

TEST_F(HeaderRefusal, AFileLargerThanAnyPictureIsRefusedAtItsHeaderUnread) {
  StartBrivo();
  // Sparse: the disk holds the header only.
  const QString path = Write("vast.bmp", BmpHeader(16385, 16385));
  // 3 GiB, computed in 64 bits because 3 << 30 overflows an int.
  ASSERT_TRUE(QFile::resize(path, std::int64_t{3} << 30));
  QString why;
  EXPECT_FALSE(app.Document()->Files().ReadBmpFile(path, &why));
  EXPECT_TRUE(why.startsWith("the picture is too large: 16385 × 16385 pixels"))
      << why.toStdString();
}

// 1 bit a pixel: 32 MiB of file, all zero (sparse), black and white.
Bytes OneBitBmp(int w, int h) {
  Bytes b = BmpHeader(w, h);
  // The pixels start after the 54 header bytes and a table of two 4-byte colours, at 62. Entry 0
  // is black, so the zero bytes that resizing adds read as black pixels.
  Put(b, 10, 54 + 8, 4);
  Put(b, 28, 1, 2);
  b += Bytes("\0\0\0\0\xff\xff\xff\0", 8);
  return b;
}

TEST_F(HeaderRefusal, TheLargestPictureOpensAndOneMoreIsRefused) {
  StartBrivo();
  const QString largest = Write("largest.bmp", OneBitBmp(kMaxPictureSide, kMaxPictureSide));
  // A row of 16384 one-bit pixels is 2048 bytes, already a multiple of four, so the rows need no
  // padding and the size is exactly the headers plus side * side / 8.
  ASSERT_TRUE(QFile::resize(largest, 62 + std::int64_t{kMaxPictureSide} * kMaxPictureSide / 8));
  ASSERT_TRUE(app.Document()->Files().OpenPath(largest)) << prompts->errors.front().toStdString();
  EXPECT_EQ(view->m_sizePicture, (Size{kMaxPictureSide, kMaxPictureSide}));
  EXPECT_EQ(view->ImageSurface()->PixelAt(kMaxPictureSide - 1, kMaxPictureSide - 1), kBlack);
  // A stroke and its Undo, as on any picture.
  PencilLine(kWhite, {5, 5}, {30, 5});
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), kWhite);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), kBlack);

  const QString wider = Write("wider.bmp", OneBitBmp(kMaxPictureSide + 1, 8));
  prompts->errors.clear();
  EXPECT_FALSE(app.Document()->Files().OpenPath(wider));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].contains("too large: 16385 × 8 pixels"))
      << prompts->errors[0].toStdString();
  // The refused file must not replace the largest picture, which is still open.
  EXPECT_EQ(view->m_sizePicture, (Size{kMaxPictureSide, kMaxPictureSide}));
}

TEST_F(HeaderRefusal, PicturesWithinTheLimitsGoOnToBeRead) {
  // A header that fits says nothing; the whole file decides.
  const struct {
    Bytes bytes;
    PictureFormat format;
    std::int64_t width, height;
  } cases[] = {
      {BmpHeader(640, -480), PictureFormat::kBmp, 640, 480},
      {BmpHeader(7, 9, 12), PictureFormat::kBmp, 7, 9},
      {PngHeader(16384, 2), PictureFormat::kPng, 16384, 2},
      {GifHeader(320, 200), PictureFormat::kGif, 320, 200},
  };
  for (const auto& c : cases) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.constData());
    const auto size = static_cast<std::size_t>(c.bytes.size());
    // The size is read according to the format, so the bytes must first be recognised as the
    // format expected.
    ASSERT_EQ(DetectPictureFormat(data, size), c.format);
    const std::optional<DeclaredSize> declared = DeclaredPictureSize(c.format, data, size, {});
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->width, c.width);
    EXPECT_EQ(declared->height, c.height);
  }
  // A header cut before its size says nothing either.
  const Bytes cut = PngHeader(20000, 20000).left(20);
  EXPECT_FALSE(DeclaredPictureSize(PictureFormat::kPng,
                                   reinterpret_cast<const std::uint8_t*>(cut.constData()),
                                   static_cast<std::size_t>(cut.size()), {}));
}

}  // namespace
}  // namespace brivo::testing
