// Pictures written by independent encoders (Pillow, ImageMagick) in every
// kind Open keeps must open with the depth, table and every pixel that an
// independent decoder sees in them, and saved back in their format must
// read in Pillow as the same kind, table and pixels. The tools run at test
// time.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/FileBytes.h"
#include "files/PictureDecoder.h"
#include "files/SaveFormats.h"
#include "platform/DibStore.h"

namespace brivo {
namespace {

// Each fixture: its file, and a reference of what the independent decoder
// reads: "bits entries", the table as RGB bytes, then every pixel top row
// first (an index or grey level, or RGB, or RGBA bytes). 16-bit sources are
// raw samples ImageMagick encodes, their reference those samples rounded.
constexpr const char* kHelper = R"py(
import random, struct, subprocess, sys
from PIL import Image, ImageOps

W, H = 37, 23
d = sys.argv[1]
random.seed(7)

def chunk_entries(path):
    data = open(path, "rb").read()
    at = 8
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            return n // 3
        at += 12 + n
    return 0

def ref(name, bits, entries, palette, pixels, colours=0):
    with open(f"{d}/{name}.ref", "wb") as f:
        f.write(f"{bits} {entries} {colours}\n".encode())
        f.write(bytes(palette[:3 * entries]))
        f.write(bytes(pixels))

def pillow_ref(name, path, bits, entries=0):
    im = ImageOps.exif_transpose(Image.open(path))
    if im.mode in ("P", "L", "1"):
        px = im.convert("L").tobytes() if im.mode == "1" else im.tobytes()
        pal = im.getpalette() if im.mode == "P" else [i for i in range(256) for _ in range(3)]
        ref(name, bits, entries, pal, px)
    else:
        ref(name, bits, 0, [], im.convert("RGBA" if bits == 32 else "RGB").tobytes())

rgb = Image.new("RGB", (W, H))
for y in range(H):
    for x in range(W):
        rgb.putpixel((x, y), ((x * 7 + y * 3) % 256, (x * x + y * 11) % 256, (y * 13 + x) % 256))
rgba = rgb.copy()
rgba.putalpha(Image.frombytes("L", (W, H), bytes((x * 7 + y * 5) % 256 for y in range(H) for x in range(W))))
grey = rgb.convert("L")

for bits, colours, store in ((1, 2, 1), (2, 4, 4), (4, 16, 4), (8, 200, 8), (8, 16, 8)):
    name = f"png_pal{bits}_{colours}"
    rgb.quantize(colours).save(f"{d}/{name}.png", bits=bits)
    pillow_ref(name, f"{d}/{name}.png", store, chunk_entries(f"{d}/{name}.png"))
grey.save(f"{d}/png_grey8.png"); pillow_ref("png_grey8", f"{d}/png_grey8.png", 8, 256)
grey.convert("1").save(f"{d}/png_grey1.png"); pillow_ref("png_grey1", f"{d}/png_grey1.png", 8, 256)
for depth in (2, 4):
    subprocess.run(["convert", f"{d}/png_grey8.png", "-depth", str(depth), "-define",
                    "png:color-type=0", "-define", f"png:bit-depth={depth}", f"{d}/png_grey{depth}.png"], check=True)
    pillow_ref(f"png_grey{depth}", f"{d}/png_grey{depth}.png", 8, 256)
rgb.save(f"{d}/png_rgb.png"); pillow_ref("png_rgb", f"{d}/png_rgb.png", 24)
rgba.save(f"{d}/png_rgba.png"); pillow_ref("png_rgba", f"{d}/png_rgba.png", 32)
rgba.convert("LA").save(f"{d}/png_grey_alpha.png"); pillow_ref("png_grey_alpha", f"{d}/png_grey_alpha.png", 32)
# Adam7 rows, which ImageMagick writes.
subprocess.run(["convert", f"{d}/png_rgb.png", "-interlace", "PNG", f"{d}/png_interlaced.png"], check=True)
pillow_ref("png_interlaced", f"{d}/png_interlaced.png", 24)

def raw16(channels):
    return [random.randrange(65536) for _ in range(W * H * channels)]
for name, channels, kind, out in (("png_rgb16", 3, "rgb", "PNG48:"), ("png_rgba16", 4, "rgba", "PNG64:"),
                                  ("png_grey16", 1, "gray", "")):
    samples = raw16(channels)
    open(f"{d}/{name}.raw", "wb").write(struct.pack(f">{len(samples)}H", *samples))
    extra = ["-define", "png:bit-depth=16", "-define", "png:color-type=0"] if kind == "gray" else []
    subprocess.run(["convert", "-size", f"{W}x{H}", "-depth", "16", "-endian", "MSB", f"{kind}:{d}/{name}.raw",
                    *extra, f"{out}{d}/{name}.png"], check=True)
    rounded = [(v * 255 + 32767) // 65535 for v in samples]
    bits = {1: 8, 3: 24, 4: 32}[channels]
    ref(name, bits, 256 if channels == 1 else 0, [i for i in range(256) for _ in range(3)] if channels == 1 else [], rounded)

rgb.save(f"{d}/jpeg_baseline.jpg", quality=90); pillow_ref("jpeg_baseline", f"{d}/jpeg_baseline.jpg", 24)
rgb.save(f"{d}/jpeg_progressive.jpg", quality=90, progressive=True)
pillow_ref("jpeg_progressive", f"{d}/jpeg_progressive.jpg", 24)
grey.save(f"{d}/jpeg_grey.jpg"); pillow_ref("jpeg_grey", f"{d}/jpeg_grey.jpg", 8, 256)
subprocess.run(["convert", f"{d}/png_rgb.png", "-colorspace", "CMYK", f"{d}/jpeg_cmyk.jpg"], check=True)
pillow_ref("jpeg_cmyk", f"{d}/jpeg_cmyk.jpg", 24)
# Stored on its side: orientation 6 turns it a quarter clockwise.
exif = Image.Exif(); exif[0x0112] = 6
rgb.save(f"{d}/jpeg_rotated.jpg", quality=95, exif=exif.tobytes())
pillow_ref("jpeg_rotated", f"{d}/jpeg_rotated.jpg", 24)

# GIF: the first frame's table as the file holds it (Pillow may open a grey
# table as grey levels), and each pixel's colour as Pillow sees it.
def gif_table(path):
    data = open(path, "rb").read()
    at = 13
    table = data[at:at + 3 * 2 ** ((data[10] & 7) + 1)] if data[10] & 0x80 else b""
    at += len(table)
    while data[at] == 0x21:
        at += 2
        while data[at]:
            at += data[at] + 1
        at += 1
    flags = data[at + 9]
    if flags & 0x80:
        table = data[at + 10:at + 10 + 3 * 2 ** ((flags & 7) + 1)]
    return table
def gif_ref(name, options):
    path = f"{d}/{name}.gif"
    subprocess.run(["convert", f"{d}/png_rgb.png", *options, path], check=True)
    table = gif_table(path)
    entries = len(table) // 3
    bits = 1 if entries <= 2 else 4 if entries <= 16 else 8
    ref(name, bits, entries, table, Image.open(path).convert("RGB").tobytes(), 1)
gif_ref("gif_2", ["-monochrome"])
gif_ref("gif_16", ["-colors", "16"])
gif_ref("gif_256", ["-colors", "200"])
gif_ref("gif_interlaced", ["-colors", "16", "-interlace", "GIF"])
rgb.quantize(16).save(f"{d}/gif_pillow.gif")
pillow = Image.open(f"{d}/gif_pillow.gif").convert("RGB").tobytes()
ref("gif_pillow", 8, 256, gif_table(f"{d}/gif_pillow.gif"), pillow, 1)

rgb.save(f"{d}/webp_lossless.webp", lossless=True); pillow_ref("webp_lossless", f"{d}/webp_lossless.webp", 24)
rgb.save(f"{d}/webp_lossy.webp", quality=80); pillow_ref("webp_lossy", f"{d}/webp_lossy.webp", 24)
rgba.save(f"{d}/webp_alpha.webp", lossless=True); pillow_ref("webp_alpha", f"{d}/webp_alpha.webp", 32)

rgb.save(f"{d}/tiff_rgb.tif"); pillow_ref("tiff_rgb", f"{d}/tiff_rgb.tif", 24)
grey.save(f"{d}/tiff_grey.tif"); pillow_ref("tiff_grey", f"{d}/tiff_grey.tif", 8, 256)
rgb.quantize(16).save(f"{d}/tiff_pal.tif"); pillow_ref("tiff_pal", f"{d}/tiff_pal.tif", 8, 256)
# Two pages: the first opens.
rgb.save(f"{d}/tiff_pages.tif", save_all=True, append_images=[grey.convert("RGB")])
pillow_ref("tiff_pages", f"{d}/tiff_pages.tif", 24)
)py";

// What Pillow reads in a file we wrote: "mode entries mean max", the table
// as RGB bytes, then Image.tobytes() (indices, grey levels, RGB or RGBA).
// For a JPEG, mean and max are the error of Pillow's own encoder at the
// same quality on the original's pixels, the yardstick for ours.
constexpr const char* kReadBack = R"py(
import io, sys
from PIL import Image, ImageOps
im = Image.open(sys.argv[1])
pal = (im.getpalette() or []) if im.mode == "P" else []
mean = peak = 0
if im.format == "JPEG":
    original = ImageOps.exif_transpose(Image.open(sys.argv[3])).convert(im.mode)
    again = io.BytesIO()
    original.save(again, "JPEG", quality=90)
    again = Image.open(again)
    errors = [abs(a - b) for a, b in zip(original.tobytes(), again.tobytes())]
    mean, peak = sum(errors) // len(errors), max(errors)
with open(sys.argv[2], "wb") as f:
    f.write(f"{im.mode} {len(pal) // 3} {mean} {peak}\n".encode())
    f.write(bytes(pal))
    f.write(im.tobytes())
)py";

// One fixture, as the helper script leaves it in the shared directory. The stem and the file name
// are kept apart because the reference is found as the stem plus ".ref", whatever extension the
// picture has.
struct Case {
  // Also the suffix of the test's name, so it must be unique in the table and hold just letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  const char* file;
  // CMYK has no RGB in the file: Qt's conversion truncates where Pillow's
  // rounds, one level apart at most.
  int tolerance = 0;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Each row relies on the helper script having written both the picture and its ".ref" under these
// names, so a new kind of picture needs a fixture there and a row here. The CMYK row alone sets a
// tolerance; the others keep 0 and must match exactly.
const Case kCases[] = {
    {"png_pal1_2", "png_pal1_2.png"},
    {"png_pal2_4", "png_pal2_4.png"},
    {"png_pal4_16", "png_pal4_16.png"},
    {"png_pal8_200", "png_pal8_200.png"},
    {"png_pal8_16", "png_pal8_16.png"},
    {"png_grey1", "png_grey1.png"},
    {"png_grey2", "png_grey2.png"},
    {"png_grey4", "png_grey4.png"},
    {"png_grey8", "png_grey8.png"},
    {"png_grey16", "png_grey16.png"},
    {"png_rgb", "png_rgb.png"},
    {"png_rgb16", "png_rgb16.png"},
    {"png_rgba", "png_rgba.png"},
    {"png_rgba16", "png_rgba16.png"},
    {"png_grey_alpha", "png_grey_alpha.png"},
    {"png_interlaced", "png_interlaced.png"},
    {"jpeg_baseline", "jpeg_baseline.jpg"},
    {"jpeg_progressive", "jpeg_progressive.jpg"},
    {"jpeg_grey", "jpeg_grey.jpg"},
    {"jpeg_cmyk", "jpeg_cmyk.jpg", 1},
    {"jpeg_rotated", "jpeg_rotated.jpg"},
    {"gif_2", "gif_2.gif"},
    {"gif_16", "gif_16.gif"},
    {"gif_256", "gif_256.gif"},
    {"gif_interlaced", "gif_interlaced.gif"},
    {"gif_pillow", "gif_pillow.gif"},
    {"webp_lossless", "webp_lossless.webp"},
    {"webp_lossy", "webp_lossy.webp"},
    {"webp_alpha", "webp_alpha.webp"},
    {"tiff_rgb", "tiff_rgb.tif"},
    {"tiff_grey", "tiff_grey.tif"},
    {"tiff_pal", "tiff_pal.tif"},
    {"tiff_pages", "tiff_pages.tif"},
};

// Runs a tool to its end and returns true only for a normal exit with code 0. On failure *why
// receives the program's name and what it printed; on success it is left alone. The calls block,
// so no event loop is needed.
bool Run(const QString& program, const QStringList& args, std::string* why) {
  QProcess p;
  // Python writes its tracebacks to standard error; merged, they reach the failure message through
  // the one readAll below.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Thirty seconds to start, three minutes to finish. A tool that is missing fails at the first
  // wait and the second is skipped. One still running after the second is killed when p is
  // destroyed.
  const bool done = p.waitForStarted(30000) && p.waitForFinished(180000);
  const QString output = QString::fromLocal8Bit(p.readAll());
  // The exit code means something only after a normal exit, so the status is tested first: a
  // crashed tool must not pass on a code of 0.
  if (done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  *why = program.toStdString() + " failed: " + output.toStdString();
  return false;
}

// Made once for all cases: the fixtures take a few seconds.
const QTemporaryDir& Fixtures() {
  // The directory is a static, so it outlives every test that reads from it and is removed when
  // the process ends. It has to be constructed before the flag below, whose initialiser writes
  // into it.
  static QTemporaryDir dir;
  static const bool made = [] {
    QFile helper(dir.filePath("helper.py"));
    if (!helper.open(QIODevice::WriteOnly)) return false;
    helper.write(kHelper);
    // Closing flushes the script to disk before the interpreter opens it.
    helper.close();
    std::string why;
    // Debian's interpreter, which python3-pil installs for.
    const bool ok = Run("/usr/bin/python3", {dir.filePath("helper.py"), dir.path()}, &why);
    // The tools' output is reported once, by the test that happens to run first, since a static's
    // initialiser is not repeated.
    if (!ok) ADD_FAILURE() << why << " (Debian: python3-pil, imagemagick)";
    return ok;
  }();
  // A failed setup is remembered, not tried again: each later test that asks for the fixtures
  // fails here too, and does not just stumble over an absent file.
  EXPECT_TRUE(made);
  return dir;
}

// A file that can't be opened and an empty one both give an empty vector, so callers must check
// the result before they index into it.
std::vector<std::uint8_t> ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray raw = f.readAll();
  return {raw.begin(), raw.end()};
}

// The samples of pixel x of a stored row, as the reference lists them.
std::vector<int> StoredSamples(const std::uint8_t* row, int bits, int x) {
  // Packed pixels run from the high bits of a byte to the low ones. At 4 bits, x = 5 lies in byte
  // 2 with shift (2 - 1 - 1) * 4 = 0, the low half; at 1 bit, x = 10 lies in byte 1 with shift 7 -
  // 2 = 5.
  if (bits <= 8) {
    const int perByte = 8 / bits;
    const int shift = (perByte - 1 - x % perByte) * bits;
    return {(row[x / perByte] >> shift) & ((1 << bits) - 1)};
  }
  // Whole-byte pixels are stored blue, green, red and the reference lists red first, hence the
  // reversed order. The depth must be 24 or 32 here: whatever is not 24 is read as four bytes,
  // alpha last.
  const std::uint8_t* p = row + x * (bits / 8);
  if (bits == 24) return {p[2], p[1], p[0]};
  return {p[2], p[1], p[0], p[3]};
}

// Holds no state of its own; it exists to hand a Case to each TEST_P. What the tests share is the
// directory from Fixtures(), which they only add files to under names of their own.
class PictureInterop : public ::testing::TestWithParam<Case> {};

TEST_P(PictureInterop, OpensWithTheDepthTableAndPixelsAnIndependentDecoderSees) {
  // The checks go from the outside in: depth, then table size, then the length of the reference,
  // then pixels. Each of these is an ASSERT because the offsets and loop limits after it are
  // computed from the value it confirms.
  const Case& c = GetParam();
  const QTemporaryDir& dir = Fixtures();
  std::int64_t fileBytes = 0;
  // As Open reads it: PNG, JPEG and GIF a piece at a time.
  DecodedPicture decoded = ReadPictureFile(dir.filePath(c.file), &fileBytes);
  ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
  EXPECT_EQ(fileBytes, QFile(dir.filePath(c.file)).size());
  EXPECT_TRUE(decoded.damage.isEmpty()) << decoded.damage.join(" ").toStdString();

  const std::vector<std::uint8_t> ref = ReadAll(dir.filePath(QString(c.name) + ".ref"));
  ASSERT_FALSE(ref.empty());
  // Only the first newline ends the text header. The table and pixels after it are binary and may
  // hold the same byte value again.
  const auto newline = std::find(ref.begin(), ref.end(), '\n');
  int bits = 0;
  int entries = 0;
  int colours = 0;  // indexed pixels listed by their colour
  ASSERT_EQ(
      std::sscanf(std::string(ref.begin(), newline).c_str(), "%d %d %d", &bits, &entries, &colours),
      3);
  const BmpPicture& p = decoded.picture;
  const BitmapInfoHeader& h = p.info.bmiHeader;
  ASSERT_EQ(h.biBitCount, bits);
  const std::uint8_t* table = &*newline + 1;
  if (bits <= 8) {
    // Stops the test before the loop, which indexes both tables by the reference's count.
    ASSERT_EQ(p.colorCount, entries);
    for (int i = 0; i < entries; ++i) {
      const RgbQuad& q = p.info.bmiColors[i];
      EXPECT_EQ((std::vector<int>{q.rgbRed, q.rgbGreen, q.rgbBlue}),
                (std::vector<int>{table[3 * i], table[3 * i + 1], table[3 * i + 2]}))
          << "entry " << i;
    }
  }
  // Above 8 bits the reference has no table, so the pixels start right after the header line.
  // Below, they start past three bytes for each entry: 768 bytes on for 256 entries.
  const std::uint8_t* expected = table + 3 * (bits <= 8 ? entries : 0);
  // Bytes per pixel in the reference: 3 where an indexed picture is listed by colour, 1 for an
  // index or grey level, otherwise 3 or 4 by depth. A 37 x 23 picture with alpha therefore needs
  // 851 * 4 = 3404 bytes.
  const int samples = colours ? 3 : bits <= 8 ? 1 : bits / 8;
  // Keeps the pixel loop within the reference. It can't tell a picture left on its side, as 37 x
  // 23 and 23 x 37 give the same product; the comparison of pixels does that.
  ASSERT_EQ(static_cast<std::size_t>(ref.end() - ref.begin()) -
                static_cast<std::size_t>(expected - ref.data()),
            static_cast<std::size_t>(h.biWidth) * h.biHeight * samples);

  // The store takes the picture as it is, alpha kept for 32 bits.
  UserText error;
  // The decoded picture is const here and its table is still needed in the loop, so the store is
  // given a buffer of its own, filled from the picture's pixels.
  ByteBuffer pixels;
  ASSERT_TRUE(pixels.Assign(p.pixels.data(), p.pixels.size()));
  const auto store = DibStore::Adopt(p.info, p.colorCount, std::move(pixels), &error, p.layout);
  ASSERT_TRUE(store) << error;
  // At 32 bits the top byte of a pixel is its alpha; at other depths the mask must be 0, or a
  // picture without alpha would be taken to have some.
  EXPECT_EQ(store->Layout().AlphaMask(store->Header()), bits == 32 ? 0xff000000u : 0u);
  int wrong = 0;
  for (int y = 0; y < h.biHeight; ++y) {
    for (int x = 0; x < h.biWidth; ++x) {
      const std::uint8_t* want = expected + (static_cast<std::size_t>(y) * h.biWidth + x) * samples;
      std::vector<int> got = StoredSamples(store->RowBits(y), bits, x);
      if (colours) {
        // Compared through the picture's own table, so two entries of the same colour count as
        // equal. The table itself was already checked entry by entry.
        const RgbQuad& q = p.info.bmiColors[got[0] % 256];
        got = {q.rgbRed, q.rgbGreen, q.rgbBlue};
      }
      for (int s = 0; s < samples; ++s) {
        // The order of the two conditions matters: the count rises for every sample out of
        // tolerance, while only the first five are reported. A picture that is wrong throughout
        // still fails, without thousands of messages.
        if (std::abs(got[static_cast<std::size_t>(s)] - want[s]) > c.tolerance && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") sample " << s << ": "
                        << got[static_cast<std::size_t>(s)] << " where " << int{want[s]};
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The file read a piece at a time as Open reads it gives what its bytes
// give when they are all in memory: the same picture, damage and notices,
// whole and cut short anywhere (in the header, in the pixels, before the
// end).
TEST_P(PictureInterop, ReadFromTheFileAsFromItsBytesWholeOrCutShort) {
  const Case& c = GetParam();
  const QTemporaryDir& dir = Fixtures();
  const std::vector<std::uint8_t> whole = ReadAll(dir.filePath(c.file));
  // Makes the fixed cut of 40 bytes a real one, shorter than the file. For a file of 900 bytes the
  // lengths tried are 900, 899, 600, 300 and 40.
  ASSERT_GT(whole.size(), 100u);
  for (const std::size_t keep :
       {whole.size(), whole.size() - 1, whole.size() * 2 / 3, whole.size() / 3, std::size_t{40}}) {
    SCOPED_TRACE(::testing::Message() << keep << " of " << whole.size() << " bytes");
    const QString path = dir.filePath(QStringLiteral("cut-") + c.file);
    {
      // The inner scope closes the file, and so flushes it, before it is read back. Opening it for
      // writing empties it first, so one path serves all the lengths, and the original fixture
      // stays whole for the other tests.
      QFile cut(path);
      ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
      cut.write(reinterpret_cast<const char*>(whole.data()), static_cast<qint64>(keep));
    }
    ByteBuffer bytes;
    ASSERT_TRUE(bytes.Assign(whole.data(), keep));
    const DecodedPicture fromMemory = DecodePicture(std::move(bytes));
    std::int64_t fileBytes = 0;
    const DecodedPicture fromFile = ReadPictureFile(path, &fileBytes);
    // Checked ahead of the outcome, so the length must be reported even for a file cut too short
    // to decode.
    EXPECT_EQ(fileBytes, static_cast<std::int64_t>(keep));
    ASSERT_EQ(fromFile.ok, fromMemory.ok) << fromFile.error.toStdString();
    EXPECT_EQ(fromFile.error, fromMemory.error);
    EXPECT_EQ(fromFile.damage, fromMemory.damage);
    EXPECT_EQ(fromFile.notices, fromMemory.notices);
    // When both ways refuse the file, the same error, damage and notices are all that is asked;
    // the picture is compared only after a success.
    if (!fromMemory.ok) continue;
    EXPECT_EQ(fromFile.format, fromMemory.format);
    EXPECT_EQ(fromFile.grey, fromMemory.grey);
    const BmpPicture& a = fromFile.picture;
    const BmpPicture& b = fromMemory.picture;
    // Compared as raw bytes, so parts of the header and table that the picture makes no use of
    // must agree too.
    EXPECT_EQ(std::memcmp(&a.info, &b.info, sizeof a.info), 0);
    EXPECT_EQ(a.colorCount, b.colorCount);
    EXPECT_EQ(a.layout.topDown, b.layout.topDown);
    EXPECT_TRUE(a.pixels == b.pixels);
  }
}

// Reads the whole file into memory and turns it into a store, with the format needed to save it
// again. Each way of failing records a test failure and returns null, so the caller has only to
// stop on null. *format is set only once decoding has succeeded.
std::unique_ptr<DibStore> Opened(const QString& path, FileFormat* format) {
  ByteBuffer file;
  QString why;
  if (!ReadFileBytes(path, &file, &why)) {
    ADD_FAILURE() << why.toStdString();
    return nullptr;
  }
  DecodedPicture decoded = DecodePicture(std::move(file));
  if (!decoded.ok) {
    ADD_FAILURE() << decoded.error.toStdString();
    return nullptr;
  }
  *format = {decoded.format, decoded.grey, 90};
  UserText error;
  BmpPicture& p = decoded.picture;
  // The pixels are moved, not duplicated: the decoded picture is local and not used again.
  auto store = DibStore::Adopt(p.info, p.colorCount, std::move(p.pixels), &error, p.layout);
  EXPECT_TRUE(store) << error;
  return store;
}

// The Pillow mode a kind-keeping save gives.
std::string ExpectedMode(const DibStore& store, const FileFormat& format) {
  // At up to 8 bits the grey flag decides first. Of the rest, JPEG has no palette, so an indexed
  // picture saved as one would come back as RGB, while other formats keep the table.
  if (store.BitCount() <= 8) {
    if (format.grey) return "L";
    return format.format == PictureFormat::kJpeg ? "RGB" : "P";
  }
  // JPEG can't carry alpha either, so a store with an alpha mask reads as RGBA in the other
  // formats only.
  const bool alpha = store.Layout().AlphaMask(store.Header()) != 0;
  return alpha && format.format != PictureFormat::kJpeg ? "RGBA" : "RGB";
}

TEST_P(PictureInterop, SavedBackInItsFormatPillowReadsTheSameKindTableAndPixels) {
  // What Pillow reads is compared with the store that was saved, not with the fixture's reference.
  // A mistake made in opening would pass here; the test against the reference is the one that
  // catches it.
  const Case& c = GetParam();
  const QTemporaryDir& dir = Fixtures();
  FileFormat format;
  const auto store = Opened(dir.filePath(c.file), &format);
  ASSERT_TRUE(store);
  std::vector<std::uint8_t> bytes;
  QString why;
  ASSERT_TRUE(EncodePicture(*store, format, &bytes, &why)) << why.toStdString();
  // Saved under a new name because the original is still needed: the script opens it to measure
  // Pillow's own JPEG error.
  const QString saved = dir.filePath(QString("saved_") + c.file);
  ASSERT_TRUE(WriteFileAtomically(saved, bytes, &why)) << why.toStdString();
  QFile helper(dir.filePath("readback.py"));
  ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
  helper.write(kReadBack);
  helper.close();
  const QString dump = saved + ".dump";
  std::string failure;
  // The qualification is needed: inside a test body plain Run would find the member function of
  // ::testing::Test, which hides the one in this namespace.
  ASSERT_TRUE(brivo::Run("/usr/bin/python3", {helper.fileName(), saved, dump, dir.filePath(c.file)},
                         &failure))
      << failure;

  const std::vector<std::uint8_t> read = ReadAll(dump);
  const auto newline = std::find(read.begin(), read.end(), '\n');
  // Also catches a dump that is missing or empty, since the search in an empty vector returns its
  // end.
  ASSERT_NE(newline, read.end());
  // Room for the seven characters the format string allows and the terminating zero.
  char mode[8] = {};
  int entries = 0;
  int pillowMean = 0;  // JPEG: Pillow's own error at the same quality
  int pillowMax = 0;
  ASSERT_EQ(std::sscanf(std::string(read.begin(), newline).c_str(), "%7s %d %d %d", mode, &entries,
                        &pillowMean, &pillowMax),
            4);
  // JPEG: no worse than Pillow's encoder, a little beside; others exact.
  const bool lossy = format.format == PictureFormat::kJpeg;
  // The tolerance moves with the picture: if Pillow's worst error were 30 and its mean 3, ours
  // could reach 46 on one sample and 5 on average. The store's format asks for quality 90, as the
  // script does, so the two are comparable.
  const int sampleTolerance = lossy ? pillowMax + 16 : 0;
  const int meanTolerance = lossy ? pillowMean + 2 : 0;
  ASSERT_EQ(std::string(mode), ExpectedMode(*store, format));
  const std::uint8_t* table = &*newline + 1;
  // The script writes 0 entries for modes other than "P", so the pixels then follow the header
  // line directly.
  const std::uint8_t* pixels = table + 3 * entries;
  if (std::string(mode) == "P") {
    // The table as the picture holds it, entry for entry.
    ASSERT_GE(entries, store->ColorCount());
    for (int i = 0; i < store->ColorCount(); ++i) {
      const RgbQuad& q = store->Info().bmiColors[i];
      EXPECT_EQ((std::vector<int>{q.rgbRed, q.rgbGreen, q.rgbBlue}),
                (std::vector<int>{table[3 * i], table[3 * i + 1], table[3 * i + 2]}))
          << "entry " << i;
    }
  }
  // Follows the mode Pillow reported, which was checked above, because that decides how many bytes
  // the dump holds for a pixel.
  const int samples = std::string(mode) == "RGBA" ? 4 : std::string(mode) == "RGB" ? 3 : 1;
  const int w = store->Width();
  const int h = store->Height();
  ASSERT_EQ(static_cast<std::size_t>(read.data() + read.size() - pixels),
            static_cast<std::size_t>(w) * h * samples);
  int wrong = 0;
  std::int64_t total = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Ours: the index or level as stored, else the colour and alpha.
      const ColorRef colour = store->PixelAt(x, y);
      // Up to 8 bits this is the index itself; at 32 bits it is the whole pixel, whose top byte is
      // the alpha that the colour does not carry. The 255 is a filler for other depths.
      const std::uint32_t value = store->ValueAt(x, y);
      std::vector<int> want = {RedOf(colour), GreenOf(colour), BlueOf(colour),
                               store->BitCount() == 32 ? static_cast<int>(value >> 24) : 255};
      // For "P" and "L" one byte stands for a pixel, so the index or level is compared directly
      // and a table with its entries reordered would show up.
      if (samples == 1) want = {static_cast<int>(value)};
      const std::uint8_t* got = pixels + (static_cast<std::size_t>(y) * w + x) * samples;
      for (int s = 0; s < samples; ++s) {
        const int difference = std::abs(got[s] - want[static_cast<std::size_t>(s)]);
        // Added before the tolerance is applied, so that small errors spread over the whole
        // picture count towards the mean even when no single sample is out of bounds.
        total += difference;
        if (difference > sampleTolerance && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") sample " << s << ": " << int{got[s]}
                        << " where " << want[static_cast<std::size_t>(s)];
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // Integer division drops the fraction, as the script's mean does: 5000 over 2553 samples counts
  // as 1. For the lossless formats the check above already demands a total of 0.
  EXPECT_LE(total / (std::int64_t{w} * h * samples), meanTolerance);
}

// Runs each TEST_P above once for every row of the table. The name function replaces the default
// running number, so a single kind of file can be picked out with a test filter.
INSTANTIATE_TEST_SUITE_P(Files, PictureInterop, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brivo
