// BMP files written by independent encoders (Pillow, ImageMagick, ffmpeg)
// must open with the pixels an independent decoder sees in them, and the
// files we write must decode the same elsewhere. The tools are run at test
// time; a missing tool fails the test with the package that brings it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/Surface.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sources: pictures of odd width (rows need padding) in full colour, in 16
// colours with long runs and noisy rows (both kinds of run-length packets),
// and in black and white. Pillow writes some of the fixtures and is the
// decoder of reference.
constexpr const char* kHelper = R"py(
import struct
import sys
from PIL import Image

W, H = 37, 23

def sources(d):
    seed = [12345]
    def rand(n):
        seed[0] = (seed[0] * 1103515245 + 12345) % 2**31
        return seed[0] % n
    rgb = Image.new("RGB", (W, H))
    pal = Image.new("RGB", (W, H))
    mono = Image.new("RGB", (W, H))
    colours = [(rand(256), rand(256), rand(256)) for _ in range(16)]
    for y in range(H):
        for x in range(W):
            rgb.putpixel((x, y), ((x * 7 + y * 3) % 256, (x * x + y * 11) % 256, (y * 13 + x) % 256))
            i = (x // 5 + y // 4) % 16 if y % 3 else rand(16)
            pal.putpixel((x, y), colours[i])
            mono.putpixel((x, y), (255, 255, 255) if (x * x + y) % 5 < 2 else (0, 0, 0))
    # Transparency from clear to opaque, and a grey picture of many levels.
    rgba = rgb.convert("RGBA")
    grey = Image.new("L", (W, H))
    for y in range(H):
        for x in range(W):
            rgba.putpixel((x, y), rgb.getpixel((x, y)) + ((x * 7 + y * 5) % 256,))
            grey.putpixel((x, y), (x * 5 + y * 3) % 256)
    for name, im in (("rgb", rgb), ("pal16", pal), ("mono", mono)):
        im.save(f"{d}/{name}.png")
        im.save(f"{d}/{name}.ppm")
    rgba.save(f"{d}/rgba.png")
    grey.save(f"{d}/grey.png")

def save(src, mode, out):
    im = Image.open(src)
    im = im.convert("P", palette=Image.ADAPTIVE, colors=16) if mode == "P" else im.convert(mode)
    im.save(out, "BMP")

# Run-length files with what the encoders above never write: absolute runs
# of odd length, an early end of line ("eol"), a delta jump ("delta").
def rle(src, bits, features, out):
    bits = int(bits)
    im = Image.open(src).convert("P", palette=Image.ADAPTIVE, colors=16)
    pal = im.getpalette()[:48]
    rows = [[im.getpixel((x, y)) for x in range(W)] for y in range(H - 1, -1, -1)]
    s = bytearray()
    def encoded(n, v):
        s.extend((n, v if bits == 8 else v << 4 | v))
    def absolute(vals):
        s.extend((0, len(vals)))
        if bits == 4:
            vals = [vals[i] << 4 | (vals[i + 1] if i + 1 < len(vals) else 0)
                    for i in range(0, len(vals), 2)]
        s.extend(bytes(vals) + b"\0" * (len(vals) % 2))
    def pixels(row, start, end):
        i = start
        while i < end:
            j = i
            while j < end and row[j] == row[i] and j - i < 255:
                j += 1
            if j - i >= 3:
                encoded(j - i, row[i])
                i = j
                continue
            k = i
            while k < end and k - i < 255 and not (k + 2 < end and row[k] == row[k + 1] == row[k + 2]):
                k += 1
            if k - i >= 3:
                absolute(row[i:k])
            else:
                for v in row[i:k]:
                    encoded(1, v)
            i = k
    r = 0
    while r < H:
        if r == 3 and "eol" in features:
            pixels(rows[r], 0, 9)
            r += 1
        elif r == 6 and "delta" in features:
            pixels(rows[r], 0, 20)
            s.extend((0, 2, 4, 2))
            pixels(rows[8], 24, W)
            r = 9
        else:
            pixels(rows[r], 0, W)
            r += 1
        s.extend((0, 0))
    s.extend((0, 1))
    table = b"".join(bytes((pal[3 * i + 2], pal[3 * i + 1], pal[3 * i], 0)) for i in range(16))
    off = 54 + len(table)
    head = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, 1 if bits == 8 else 2, len(s), 0, 0, 16, 0)
    with open(out, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", off + len(s), 0, 0, off) + head + table + s)

# Rows stored top row first (a negative height), which Pillow only reads.
def topdown(src, bits, out):
    bits = int(bits)
    im = Image.open(src)
    if bits == 8:
        im = im.convert("P", palette=Image.ADAPTIVE, colors=16)
        pal = im.getpalette()[:48]
        table = b"".join(bytes((pal[3 * i + 2], pal[3 * i + 1], pal[3 * i], 0)) for i in range(16))
        stride = (W + 3) & ~3
        rows = [bytes(im.getpixel((x, y)) for x in range(W)) for y in range(H)]
    else:
        im = im.convert("RGB")
        table = b""
        stride = (W * 3 + 3) & ~3
        rows = [b"".join(bytes(im.getpixel((x, y))[::-1]) for x in range(W)) for y in range(H)]
    pixels = b"".join(r + b"\0" * (stride - len(r)) for r in rows)
    off = 54 + len(table)
    head = struct.pack("<IiiHHIIiiII", 40, W, -H, 1, bits, 0, len(pixels), 2835, 2835,
                       16 if bits == 8 else 0, 0)
    with open(out, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + head + table + pixels)

def dump(src, out):
    with open(out, "wb") as f:
        f.write(Image.open(src).convert("RGB").tobytes())

{"sources": sources, "save": save, "rle": rle, "topdown": topdown, "dump": dump}[sys.argv[1]](*sys.argv[2:])
)py";

constexpr int kWidth = 37;
constexpr int kHeight = 23;

enum class Tool { kPillow, kMagick, kFfmpeg, kRleWriter, kTopDownWriter };

struct Fixture {
  const char* name;
  Tool tool;
  const char* source;
  // Pillow: the image mode; ImageMagick: options before the output; ffmpeg:
  // the pixel format; the run-length and top-down writers: bits (and
  // features).
  std::vector<const char*> options;
  int bits;
  std::uint32_t compression;
  // Our 5- and 6-bit channels widen by bit replication. ImageMagick does the
  // same; Pillow scales (v * 255 / 31, truncated) and is one level lower in
  // places, so 16-bit files are checked against ImageMagick.
  Tool reference;
  // ImageMagick's output format: its default writes 108- and 124-byte
  // headers, BMP3 the 40-byte one, BMP2 the 12-byte one.
  const char* magickFormat = "BMP3:";
  std::uint32_t headerSize = 40;
  bool topDown = false;
};

void PrintTo(const Fixture& f, std::ostream* os) {
  *os << f.name;
}

const Fixture kFixtures[] = {
    {"pillow_1bit", Tool::kPillow, "mono.png", {"1"}, 1, kBiRgb, Tool::kPillow},
    {"pillow_8bit", Tool::kPillow, "pal16.png", {"P"}, 8, kBiRgb, Tool::kPillow},
    {"pillow_24bit", Tool::kPillow, "rgb.png", {"RGB"}, 24, kBiRgb, Tool::kPillow},
    {"pillow_32bit", Tool::kPillow, "rgb.png", {"RGBA"}, 32, kBiRgb, Tool::kPillow},
    {"magick_1bit", Tool::kMagick, "mono.png", {"-type", "Bilevel"}, 1, kBiRgb, Tool::kPillow},
    {"magick_4bit", Tool::kMagick, "pal16.png", {"-type", "Palette"}, 4, kBiRgb, Tool::kPillow},
    {"magick_8bit_rle",
     Tool::kMagick,
     "pal16.png",
     {"-type", "Palette", "-compress", "RLE"},
     8,
     kBiRle8,
     Tool::kPillow},
    {"magick_8bit_rle_200_colours",
     Tool::kMagick,
     "rgb.png",
     {"-colors", "200", "-type", "Palette", "-compress", "RLE"},
     8,
     kBiRle8,
     Tool::kPillow},
    // ImageMagick's run-length files hold only encoded runs and full lines;
    // these are checked against decoders that handle the rest. Pillow skips
    // the wrong bytes after a delta and drops the last pixel of odd 4-bit
    // absolute runs, so those go to ImageMagick.
    {"written_rle8", Tool::kRleWriter, "pal16.png", {"8", "eol"}, 8, kBiRle8, Tool::kPillow},
    {"written_rle8_delta",
     Tool::kRleWriter,
     "pal16.png",
     {"8", "eol,delta"},
     8,
     kBiRle8,
     Tool::kMagick},
    {"written_rle4_delta",
     Tool::kRleWriter,
     "pal16.png",
     {"4", "eol,delta"},
     4,
     kBiRle4,
     Tool::kMagick},
    {"ffmpeg_1bit", Tool::kFfmpeg, "mono.ppm", {"monob"}, 1, kBiRgb, Tool::kPillow},
    {"ffmpeg_8bit", Tool::kFfmpeg, "rgb.ppm", {"pal8"}, 8, kBiRgb, Tool::kPillow},
    {"ffmpeg_16bit_555", Tool::kFfmpeg, "rgb.ppm", {"rgb555le"}, 16, kBiRgb, Tool::kMagick},
    {"ffmpeg_16bit_565", Tool::kFfmpeg, "rgb.ppm", {"rgb565le"}, 16, kBiBitfields, Tool::kMagick},
    {"ffmpeg_24bit", Tool::kFfmpeg, "rgb.ppm", {"bgr24"}, 24, kBiRgb, Tool::kPillow},
    {"ffmpeg_32bit", Tool::kFfmpeg, "rgb.ppm", {"bgra"}, 32, kBiRgb, Tool::kPillow},
    // ImageMagick as it writes by default: version 5 headers for colour,
    // with an alpha mask for transparency, and run-length palettes (the
    // grey one with a version 4 header).
    {"magick_default_rgb", Tool::kMagick, "rgb.png", {}, 24, kBiRgb, Tool::kPillow, "", 124},
    {"magick_default_rgba",
     Tool::kMagick,
     "rgba.png",
     {},
     32,
     kBiBitfields,
     Tool::kPillow,
     "",
     124},
    {"magick_default_grey", Tool::kMagick, "grey.png", {}, 8, kBiRle8, Tool::kPillow, "", 108},
    {"magick_default_palette16",
     Tool::kMagick,
     "pal16.png",
     {"-type", "Palette"},
     4,
     kBiRgb,
     Tool::kPillow,
     "",
     124},
    {"magick_default_palette200",
     Tool::kMagick,
     "rgb.png",
     {"-colors", "200", "-type", "Palette"},
     8,
     kBiRle8,
     Tool::kPillow,
     "",
     124},
    {"magick_core_4bit",
     Tool::kMagick,
     "pal16.png",
     {"-type", "Palette"},
     4,
     kBiRgb,
     Tool::kPillow,
     "BMP2:",
     12},
    {"magick_core_8bit",
     Tool::kMagick,
     "rgb.png",
     {"-colors", "200", "-type", "Palette"},
     8,
     kBiRgb,
     Tool::kPillow,
     "BMP2:",
     12},
    {"magick_core_24bit", Tool::kMagick, "rgb.png", {}, 24, kBiRgb, Tool::kPillow, "BMP2:", 12},
    {"written_top_down_24bit",
     Tool::kTopDownWriter,
     "rgb.png",
     {"24"},
     24,
     kBiRgb,
     Tool::kPillow,
     "",
     40,
     true},
    {"written_top_down_8bit",
     Tool::kTopDownWriter,
     "pal16.png",
     {"8"},
     8,
     kBiRgb,
     Tool::kPillow,
     "",
     40,
     true},
};

// Runs a tool to completion; false and its complaint when it fails.
bool RunTool(const QString& program, const QStringList& args, std::string* why) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(30000)) {
    *why = "cannot start " + program.toStdString();
    return false;
  }
  const bool finished = p.waitForFinished(120000);
  const QString output = QString::fromLocal8Bit(p.readAll());
  if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  *why = program.toStdString() + " " + args.join(' ').toStdString() +
         " failed: " + output.toStdString();
  return false;
}

// The first python3 that has Pillow: the one on PATH may be a private
// installation without Debian's python3-pil.
QString FindPython() {
  std::string ignored;
  for (const QString& candidate :
       {QStandardPaths::findExecutable("python3"), QStringLiteral("/usr/bin/python3")}) {
    if (!candidate.isEmpty() && RunTool(candidate, {"-c", "import PIL"}, &ignored))
      return candidate;
  }
  return {};
}

class BmpInterop : public ::testing::TestWithParam<Fixture> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    python_ = FindPython();
    ASSERT_FALSE(python_.isEmpty()) << "python3 with Pillow is needed (Debian: python3-pil)";
    QFile helper(Path("helper.py"));
    ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
    helper.write(kHelper);
    helper.close();
    RunOrFail(python_, {Path("helper.py"), "sources", dir_.path()});
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  void RunOrFail(const QString& program, const QStringList& args) {
    std::string why;
    ASSERT_TRUE(RunTool(program, args, &why)) << why;
  }

  QString Need(const char* tool, const char* package) {
    const QString path = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(path.isEmpty()) << tool << " is needed for this test (Debian: " << package << ")";
    return path;
  }

  // Writes the fixture with its encoder; its path.
  QString Encode(const Fixture& f) {
    const QString out = Path(QString(f.name) + ".bmp");
    const QString source = Path(f.source);
    QStringList args;
    switch (f.tool) {
      case Tool::kPillow:
        RunOrFail(python_, {Path("helper.py"), "save", source, f.options[0], out});
        break;
      case Tool::kRleWriter:
        RunOrFail(python_, {Path("helper.py"), "rle", source, f.options[0], f.options[1], out});
        break;
      case Tool::kTopDownWriter:
        RunOrFail(python_, {Path("helper.py"), "topdown", source, f.options[0], out});
        break;
      case Tool::kMagick: {
        const QString convert = Need("convert", "imagemagick");
        if (convert.isEmpty()) break;
        args << source;
        for (const char* o : f.options) args << o;
        args << f.magickFormat + out;
        RunOrFail(convert, args);
        break;
      }
      case Tool::kFfmpeg: {
        const QString ffmpeg = Need("ffmpeg", "ffmpeg");
        if (ffmpeg.isEmpty()) break;
        RunOrFail(ffmpeg,
                  {"-nostdin", "-v", "error", "-y", "-i", source, "-pix_fmt", f.options[0], out});
        break;
      }
    }
    return out;
  }

  // What the decoder of reference sees: rows of RGB triples, top row first.
  // ImageMagick exits with 1 where it warns of a bfSize that disagrees with
  // the file's length, though it reads every row; `sizeWarned` accepts that.
  Bytes Decode(const QString& bmp, Tool reference, bool sizeWarned = false) {
    const QString out = bmp + ".rgb";
    if (reference == Tool::kMagick) {
      const QString convert = Need("convert", "imagemagick");
      // The colour channels as stored, transparency left out as we show it.
      const QStringList args = {bmp, "-alpha", "off", "-depth", "8", "rgb:" + out};
      std::string why;
      if (convert.isEmpty()) {
      } else if (!sizeWarned) {
        RunOrFail(convert, args);
      } else if (!RunTool(convert, args, &why)) {
        EXPECT_NE(why.find("length and filesize do not match"), std::string::npos) << why;
      }
    } else {
      RunOrFail(python_, {Path("helper.py"), "dump", bmp, out});
    }
    return ReadBytes(out);
  }

  Bytes ReadBytes(const QString& path) {
    ByteBuffer bytes;
    QString error;
    EXPECT_TRUE(ReadFileBytes(path, &bytes, &error)) << error.toStdString();
    return Bytes(bytes.begin(), bytes.end());
  }

  // The view's way in: parse, make the store, copy the pixels.
  std::unique_ptr<DibStore> Open(const Bytes& file, const Fixture& f) {
    const BmpParseResult r = ParseBmp(file.data(), file.size());
    EXPECT_TRUE(r.ok) << r.error;
    if (!r.ok) return nullptr;
    // The encoder wrote what this fixture is meant to exercise.
    EXPECT_EQ(HeaderSize(file), f.headerSize);
    EXPECT_EQ(r.picture.layout.headerSize, f.headerSize);
    EXPECT_EQ(r.picture.layout.topDown, f.topDown);
    if (f.headerSize == 12) {
      EXPECT_EQ(file[24], f.bits);
    } else {
      EXPECT_EQ(ReadHeader(file).biBitCount, f.bits);
      EXPECT_EQ(ReadHeader(file).biCompression, f.compression);
    }
    EXPECT_TRUE(r.damage.empty()) << r.damage.front();
    UserText error;
    auto store = DibStore::Create(r.picture.info, r.picture.colorCount, &error, r.picture.layout);
    EXPECT_NE(store, nullptr) << error;
    if (!store) return nullptr;
    EXPECT_EQ(store->BitsSize(), r.picture.pixels.size());
    if (store->BitsSize() != r.picture.pixels.size()) return nullptr;
    std::copy(r.picture.pixels.begin(), r.picture.pixels.end(), store->Bits());
    return store;
  }

  static std::uint32_t HeaderSize(const Bytes& file) { return Get32(file, 14); }

  static std::uint32_t Get32(const Bytes& file, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  }

  static BitmapInfoHeader ReadHeader(const Bytes& file) {
    BitmapInfoHeader h;
    std::memcpy(&h, file.data() + 14, sizeof h);
    return h;
  }

  static Bytes Save(const DibStore& store) {
    return SerializeBmp(store.Info(), store.ColorCount(), store.Bits(), store.BitsSize(),
                        store.Layout());
  }

  QTemporaryDir dir_;
  QString python_;
};

void ExpectPixels(const DibStore& store, const Bytes& rgb) {
  ASSERT_EQ(store.Width(), kWidth);
  ASSERT_EQ(store.Height(), kHeight);
  ASSERT_EQ(rgb.size(), std::size_t{kWidth} * kHeight * 3);
  auto surface = Surface::Create(kWidth, kHeight);
  ASSERT_NE(surface, nullptr);
  store.RenderTo(*surface, {0, 0}, Rect{0, 0, kWidth, kHeight});
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      const ColorRef expected = Rgb(p[0], p[1], p[2]);
      const ColorRef got = surface->PixelAt(x, y);
      if (got != expected && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " instead of "
                      << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_P(BmpInterop, OpensWithThePixelsOfAnIndependentDecoder) {
  const Fixture& f = GetParam();
  const QString path = Encode(f);
  ASSERT_FALSE(HasFailure());
  const Bytes file = ReadBytes(path);
  auto store = Open(file, f);
  ASSERT_NE(store, nullptr);
  ExpectPixels(*store, Decode(path, f.reference));
}

TEST_P(BmpInterop, SavedFileDecodesTheSameInPillow) {
  const Fixture& f = GetParam();
  const QString path = Encode(f);
  ASSERT_FALSE(HasFailure());
  auto store = Open(ReadBytes(path), f);
  ASSERT_NE(store, nullptr);
  const QString saved = Path("saved.bmp");
  QString error;
  ASSERT_TRUE(WriteFileAtomically(saved, Save(*store), &error)) << error.toStdString();
  if (f.bits == 16) {
    // Pillow's own widening of 5- and 6-bit channels: it must see in our
    // file what it sees in theirs.
    const Bytes theirs = Decode(path, Tool::kPillow);
    ASSERT_FALSE(theirs.empty());
    EXPECT_TRUE(Decode(saved, Tool::kPillow) == theirs);
  } else {
    ExpectPixels(*store, Decode(saved, Tool::kPillow));
  }
}

TEST_P(BmpInterop, SavedFileDecodesTheSameInImageMagick) {
  const Fixture& f = GetParam();
  const QString path = Encode(f);
  ASSERT_FALSE(HasFailure());
  auto store = Open(ReadBytes(path), f);
  ASSERT_NE(store, nullptr);
  const QString saved = Path("saved.bmp");
  QString error;
  ASSERT_TRUE(WriteFileAtomically(saved, Save(*store), &error)) << error.toStdString();
  ExpectPixels(*store, Decode(saved, Tool::kMagick));
}

// Saved untouched, a picture keeps its header (of whatever size), table and
// pixel bytes; only what describes the bytes follows them: a run-length
// file is saved uncompressed.
TEST_P(BmpInterop, SavingUnchangedKeepsHeaderTableAndPixelBytes) {
  const Fixture& f = GetParam();
  const QString path = Encode(f);
  ASSERT_FALSE(HasFailure());
  const Bytes file = ReadBytes(path);
  auto store = Open(file, f);
  ASSERT_NE(store, nullptr);
  const Bytes saved = Save(*store);

  const std::size_t headerEnd = 14 + f.headerSize;
  const std::size_t tableEnd = Get32(saved, 10);
  ASSERT_EQ(saved.size(), tableEnd + store->BitsSize());
  Bytes expected(file.begin() + 14, file.begin() + headerEnd);
  const bool runLength = f.compression == kBiRle8 || f.compression == kBiRle4;
  if (f.headerSize > 12) {
    const auto size = static_cast<std::uint32_t>(store->BitsSize());
    if (runLength) std::memset(expected.data() + 16, 0, 4);
    std::memcpy(expected.data() + 20, &size, 4);
  }
  EXPECT_TRUE(Bytes(saved.begin() + 14, saved.begin() + headerEnd) == expected);
  ASSERT_LE(tableEnd, file.size());
  EXPECT_TRUE(Bytes(saved.begin() + headerEnd, saved.begin() + tableEnd) ==
              Bytes(file.begin() + headerEnd, file.begin() + tableEnd));
  if (!runLength) {
    const std::uint32_t offBits = Get32(file, 10);
    ASSERT_LE(offBits + store->BitsSize(), file.size());
    EXPECT_TRUE(Bytes(saved.begin() + tableEnd, saved.end()) ==
                Bytes(file.begin() + offBits, file.begin() + offBits + store->BitsSize()));
  }
}

TEST_P(BmpInterop, ChangedPixelsChangeOnlyTheirOwnBytes) {
  const Fixture& f = GetParam();
  const QString path = Encode(f);
  ASSERT_FALSE(HasFailure());
  auto store = Open(ReadBytes(path), f);
  ASSERT_NE(store, nullptr);
  const Bytes before = Save(*store);

  // Neighbours share a byte at the small depths; corners touch the row ends.
  const Point changed[] = {{0, 0}, {kWidth - 1, kHeight - 1}, {10, 5}, {11, 5}, {12, 5}, {3, 20}};
  Bytes allowed(store->BitsSize(), 0);
  const int bits = store->Header().biBitCount;
  for (const Point& p : changed) {
    // Another colour the picture already has, so that it is stored exactly.
    const ColorRef old = store->PixelAt(p.x, p.y);
    ColorRef colour = old;
    for (int i = 0; colour == old && i < kWidth * kHeight; ++i) {
      colour = store->PixelAt((p.x + 7 * i) % kWidth, (p.y + i) % kHeight);
    }
    ASSERT_NE(colour, old) << "picture of one colour";
    store->SetPixelAt(p.x, p.y, colour);
    EXPECT_EQ(store->PixelAt(p.x, p.y), colour);
    const auto row = static_cast<std::size_t>(store->RowBits(p.y) - store->Bits());
    const std::size_t firstBit = std::size_t(p.x) * bits;
    for (std::size_t bit = firstBit; bit < firstBit + bits; ++bit) {
      allowed[row + bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
  }
  const Bytes after = Save(*store);
  ASSERT_EQ(after.size(), before.size());
  const std::size_t offBits = Get32(before, 10);
  EXPECT_TRUE(Bytes(before.begin(), before.begin() + offBits) ==
              Bytes(after.begin(), after.begin() + offBits));
  int stray = 0;
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    if (((before[offBits + i] ^ after[offBits + i]) & ~allowed[i]) != 0 && stray++ < 5) {
      ADD_FAILURE() << "pixel byte " << i << " changed outside the pixels set";
    }
  }
  EXPECT_EQ(stray, 0);
}

// A bfSize short of the file's length, as some writers leave it, drops no
// row: the file opens as the decoder of reference shows it, with no notice.
TEST_P(BmpInterop, AStaleFileSizeDropsNoRow) {
  const Fixture& f = GetParam();
  const QString path = Encode(f);
  ASSERT_FALSE(HasFailure());
  Bytes file = ReadBytes(path);
  const std::uint32_t stale = Get32(file, 10) + 2;
  std::memcpy(file.data() + 2, &stale, 4);
  const QString stalePath = Path("stale.bmp");
  QString error;
  ASSERT_TRUE(WriteFileAtomically(stalePath, file, &error)) << error.toStdString();
  auto store = Open(file, f);
  ASSERT_NE(store, nullptr);
  ExpectPixels(*store, Decode(stalePath, f.reference, true));
}

INSTANTIATE_TEST_SUITE_P(Encoders, BmpInterop, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileBytes, ReadsWritesAndSaysWhyNot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("picture.bmp");
  QString error;
  const Bytes first(3000, 0x11);
  ASSERT_TRUE(WriteFileAtomically(path, first, &error)) << error.toStdString();
  // A replacement shorter than the old file leaves nothing of it behind.
  const Bytes second = {1, 2, 3};
  ASSERT_TRUE(WriteFileAtomically(path, second, &error)) << error.toStdString();
  ByteBuffer read;
  ASSERT_TRUE(ReadFileBytes(path, &read, &error)) << error.toStdString();
  EXPECT_EQ(read, second);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.bmp"});

  EXPECT_FALSE(ReadFileBytes(dir.filePath("missing.bmp"), &read, &error));
  EXPECT_TRUE(error.startsWith("cannot be read: ")) << error.toStdString();
  EXPECT_GT(error.size(), QString("cannot be read: ").size());
  EXPECT_EQ(read, second);

  // A file whose size says 0 is read to its end all the same.
  ByteBuffer status;
  ASSERT_TRUE(ReadFileBytes("/proc/self/status", &status, &error)) << error.toStdString();
  const std::string text(status.begin(), status.end());
  EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
  EXPECT_NE(text.find("\nVmRSS:"), std::string::npos) << text;

  EXPECT_FALSE(WriteFileAtomically(dir.filePath("no/such/folder.bmp"), second, &error));
  EXPECT_TRUE(error.startsWith("cannot be written: ")) << error.toStdString();
  EXPECT_GT(error.size(), QString("cannot be written: ").size());
}

}  // namespace
}  // namespace brivo
