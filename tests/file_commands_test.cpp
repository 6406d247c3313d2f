/*
 * Runs Open, Save, Save As, New and closing the window against real files in temporary folders,
 * and checks the picture, path, title, modified flag and bytes on disk. A test queues the user's
 * answers in prompts, sends a command through the frame's router, then reads the questions and
 * errors that prompts recorded; answers must be queued before the command that uses them. Helpers
 * build BMP files, open them, draw a stroke and read pixels back from disk. Two derived fixtures
 * cover unsaved changes and a start with a file name.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <random>
#include <tuple>

#include "AppFixture.h"
#include "files/BmpFormat.h"
#include "files/PictureDecoder.h"
#include "files/SaveFormats.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Distinct colour per picture pixel, never black.
ColorRef PatternColor(int x, int y) {
  // Red fits a byte up to x = 84 (253) and green up to y = 127 (255). The fixed blue of 200 keeps
  // the colour away from black, so a black stroke over the pattern always shows.
  return Rgb(x * 3 + 1, y * 2 + 1, 200);
}

// A BMP file of the given format; a 24-bit one holds the pattern, other
// depths arbitrary bytes (padding included) and an arbitrary table.
Bytes MakeBmp(int w, int h, int bits = 24, std::uint32_t compression = kBiRgb,
              std::uint32_t clrUsed = 0) {
  BitmapInfo info = NewPictureHeader(w, h, bits);
  BitmapInfoHeader& hd = info.bmiHeader;
  hd.biCompression = compression;
  hd.biClrUsed = clrUsed;
  // Rows are padded to a multiple of four bytes: 13 pixels at 24 bits take 39 bytes, so the stride
  // is 40 and five rows make 200 bytes.
  const int stride = RowStride(w, bits);
  hd.biSizeImage = static_cast<std::uint32_t>(stride * h);
  const int entries = ColorTableEntries(bits, compression, clrUsed);
  // The seed depends only on depth and width, for example 8013 for 8 bits and 13 pixels, so the
  // same arguments give the same file in each run and a failure can be repeated.
  std::mt19937 random(static_cast<unsigned>(bits * 1000 + w));
  for (int i = 0; i < entries; ++i) {
    info.bmiColors[i] = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                         static_cast<std::uint8_t>(random()), 0};
  }
  // The three channel masks (five bits of red, six of green, five of blue) go where a colour table
  // would begin. They are copied after the loop above, so no random entry can overwrite them.
  if (compression == kBiBitfields) {
    const std::uint32_t masks[3] = {0xf800, 0x07e0, 0x001f};
    std::memcpy(info.bmiColors, masks, sizeof masks);
  }
  Bytes pixels(hd.biSizeImage);
  if (bits == 24) {
    pixels = Pixels24(w, h, PatternColor);
  } else {
    // The random bytes reach into the row padding as well, so a byte-for-byte comparison after a
    // save also notices padding that was cleared.
    for (auto& b : pixels) b = static_cast<std::uint8_t>(random());
  }
  return SerializeBmp(info, entries, pixels.data(), pixels.size());
}

// Opening with WriteOnly truncates, so a longer file of the same name leaves no tail behind. The
// fatal checks end only this helper, not the test that called it.
void WriteBytes(const QString& path, const Bytes& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

// A file that is absent or cannot be opened gives an empty vector, so a comparison with expected
// content fails in the ordinary way.
Bytes ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray raw = f.readAll();
  return Bytes(raw.begin(), raw.end());
}

// Returns a copy, so a test can hold the pixels from before a command and compare them with the
// live picture afterwards.
Bytes PictureBytes(const DibStore& image) {
  return Bytes(image.Bits(), image.Bits() + image.BitsSize());
}

// Base of the fixtures below. It does not start the program: each test does that itself, some with
// a size of their own, and the command line tests go through InitInstance instead.
class FileCommands : public BrivoFixture {
 protected:
  // The JPEG quality is remembered in settings: these are the test's own.
  FileCommands() {
    // QSettings::setPath affects only objects created later, so it has to run before the program
    // starts. The config member is declared further down but is already built when the
    // constructor's body runs.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  }
  QTemporaryDir config;
  QString Path(const QString& name) const { return dir.filePath(name); }

  // A pattern picture saved as `name` and opened.
  QString OpenPattern(const QString& name = "a.bmp", int w = 40, int h = 30) {
    // The name may contain a folder, as in "in/a.bmp", provided that folder exists. The checks are
    // EXPECT because gtest's fatal ones need a void function and this one returns the path.
    const QString path = Path(name);
    WriteBytes(path, MakeBmp(w, h));
    prompts->openNames = {path};
    EXPECT_TRUE(frame->Router().Dispatch(ids::ID_FILE_OPEN));
    EXPECT_EQ(view->m_strPathName, path);
    return path;
  }

  // A pencil line along row 5 from x = 5 to 30: pixel (10, 5) turns black.
  // A line that changes the picture: black, or red over black.
  void Stroke() {
    // The points below go straight to the view's mouse handlers as window positions. They match
    // picture pixels only at zoom 1 with no scroll, so tests that zoom must draw first or set the
    // zoom back.
    frame->SelectTool(ID_TOOL_PENCIL);
    // Choosing the colour by what is already there makes a repeated stroke a real change: the
    // first one over white is black, the next one red, the one after that black again. The picture
    // needs at least 6 rows and 31 columns to hold the line.
    const ColorRef c = view->ImageSurface()->PixelAt(6, 5) == kBlack ? Rgb(255, 0, 0) : kBlack;
    Settings().m_crColor = c;
    view->OnLButtonDown({5, 5});
    view->OnMouseMove({30, 5});
    view->OnLButtonUp({30, 5});
    ASSERT_EQ(view->ImageSurface()->PixelAt(6, 5), c);
  }

  // The colour of one pixel of a BMP file on disk.
  static ColorRef FilePixel(const QString& path, int x, int y) {
    // Reads the file from disk through the parser into a store of its own, so the answer does not
    // depend on what the view shows. If any step fails the result is kInvalidColor, which makes
    // the caller's comparison fail.
    const Bytes file = ReadBytes(path);
    const BmpParseResult parsed = ParseBmp(file.data(), file.size());
    if (!parsed.ok) return kInvalidColor;
    UserText error;
    auto store = DibStore::Create(parsed.picture.info, parsed.picture.colorCount, &error,
                                  parsed.picture.layout);
    if (!store) return kInvalidColor;
    // Copies the smaller of the two sizes, so neither the parsed pixels are read past their end
    // nor the store written past its own.
    std::memcpy(store->Bits(), parsed.picture.pixels.data(),
                std::min(store->BitsSize(), parsed.picture.pixels.size()));
    return store->PixelAt(x, y);
  }

  // A save is written in the background: what follows looks at its file.
  void Dispatch(int id) {
    // This checks that the command was routed, not that it achieved anything: a cancelled or
    // refused Open also returns true here. Outcomes have to be read from the view, the frame or
    // prompts.
    ASSERT_TRUE(frame->Router().Dispatch(id)) << id;
    frame->Document()->Files().WaitForSaves();
  }

  // A 40 × 8 PNG of one colour, (30, 60, 90), written by Qt and opened.
  void OpenPlainPng(const QString& path) {
    QImage png(40, 8, QImage::Format_RGB32);
    png.fill(qRgb(30, 60, 90));
    // The format is named explicitly, so a path ending in .bmp still receives PNG content. The
    // tests on telling formats by content depend on that.
    ASSERT_TRUE(png.save(path, "PNG"));
    prompts->openNames = {path};
    Dispatch(ids::ID_FILE_OPEN);
    ASSERT_EQ(view->m_strPathName, path);
  }

  QTemporaryDir dir;
};

TEST_F(FileCommands, CancellingOpenChangesNothing) {
  StartBrivo();
  const DibStore* before = view->ImageSurface();
  // An empty name stands for a dialog closed without a choice; the same holds for the save names
  // in later tests.
  prompts->openNames = {QString()};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(view->ImageSurface(), before);
  EXPECT_TRUE(view->m_strPathName.isEmpty());
  EXPECT_TRUE(prompts->errors.empty());
  EXPECT_FALSE(frame->IsModified());
  // The dialog offers every picture first, then each format, then all files.
  const QStringList& filters = prompts->lastOpenFilters;
  // One entry for all pictures, six for the formats (BMP, PNG, JPEG, GIF, WebP, TIFF) and one for
  // all files make eight.
  ASSERT_EQ(filters.size(), 8);
  EXPECT_TRUE(filters[0].startsWith("All pictures (")) << filters[0].toStdString();
  for (const char* pattern :
       {"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif", "*.webp", "*.tif", "*.tiff", "*.PNG"}) {
    EXPECT_TRUE(filters[0].contains(pattern)) << pattern;
  }
  EXPECT_TRUE(filters[1].startsWith("BMP File (BMP (*.BMP"));
  // Entries 2 to 6 map to list positions 0 to 4, so entry 2 must be PNG and entry 6 TIFF.
  for (int i = 2; i < 7; ++i) {
    EXPECT_TRUE(filters[i].startsWith(QStringList{"PNG", "JPEG", "GIF", "WebP", "TIFF"}[i - 2]))
        << filters[i].toStdString();
  }
  EXPECT_EQ(filters[7], "All files (*.*)");
}

// Open goes by what a file holds: a picture under any name opens, and a
// file that holds none is refused with the reason, the picture kept.
TEST_F(FileCommands, OpenTellsTheFormatByContentNotByName) {
  StartBrivo();
  const QString opened = OpenPattern();
  const DibStore* before = view->ImageSurface();
  const QString text = Path("notes.txt");
  WriteBytes(text, Bytes{'n', 'o', 't', 'e', 's'});
  prompts->openNames = {text};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(view->ImageSurface(), before);
  EXPECT_EQ(view->m_sizePicture, (Size{40, 30}));
  EXPECT_EQ(view->m_strPathName, opened);
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].contains("notes.txt")) << prompts->errors[0].toStdString();
  EXPECT_TRUE(prompts->errors[0].contains("not a picture Brivo can open"))
      << prompts->errors[0].toStdString();

  prompts->errors.clear();
  const QString bmpAsText = Path("picture.txt");
  WriteBytes(bmpAsText, MakeBmp(7, 7));
  prompts->openNames = {bmpAsText};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(view->m_sizePicture, (Size{7, 7}));
  EXPECT_EQ(view->m_strPathName, bmpAsText);

  // A PNG named .bmp opens as the PNG it is.
  const QString pngAsBmp = Path("shot.bmp");
  QImage png(6, 3, QImage::Format_Indexed8);
  // Pixels below take table entry (x + y) % 3. So (4, 0) uses entry 1, which is (200, 100, 50),
  // and (2, 0) uses entry 2, pure green; those are the two colours checked after opening.
  png.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 255, 0)});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) png.setPixel(x, y, static_cast<uint>((x + y) % 3));
  ASSERT_TRUE(png.save(pngAsBmp, "PNG"));
  prompts->openNames = {pngAsBmp};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_TRUE(prompts->errors.empty()) << prompts->errors[0].toStdString();
  EXPECT_EQ(view->m_strPathName, pngAsBmp);
  ASSERT_EQ(view->m_sizePicture, (Size{6, 3}));
  // The picture keeps its palette instead of being widened to 24 bits, and the colour count is the
  // file's three, not the 256 that 8 bits could address.
  EXPECT_EQ(view->ImageSurface()->Header().biBitCount, 8);
  EXPECT_EQ(view->m_nColorCount, 3);
  EXPECT_EQ(view->ImageSurface()->PixelAt(4, 0), Rgb(200, 100, 50));
  EXPECT_EQ(Window().PixelAt(2, 0), Rgb(0, 255, 0));
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSize),
            QString::fromUtf8("6 × 3 pixels, 8-bit, 3 colours"));
}

// Save writes the picture back in the format it came in, told by content
// when it was read (a PNG named .bmp stays a PNG), without a dialog.
TEST_F(FileCommands, SaveWritesThePictureBackInTheFormatItCameIn) {
  StartBrivo();
  for (const char* name : {"photo.png", "shot.bmp"}) {
    SCOPED_TRACE(name);
    const QString path = Path(name);
    OpenPlainPng(path);
    Stroke();
    // A marker value: a save dialog would record its own initial name here, so finding "none"
    // afterwards proves that Save opened no dialog.
    prompts->lastSaveInitialName = "none";
    Dispatch(ids::ID_FILE_SAVE);
    EXPECT_EQ(prompts->lastSaveInitialName, "none");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(FilePictureFormat(path), PictureFormat::kPng);
    // Naming the format makes Qt read the file as PNG only, so a BMP written under either name
    // would give a null image.
    QImage saved(path, "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.pixel(10, 5), qRgb(0, 0, 0));
    // One row below the stroke, to show that the rest of the picture was saved with its fill
    // colour.
    EXPECT_EQ(saved.pixel(10, 6), qRgb(30, 60, 90));
  }
}

// The picture remembers the format it came in: with its file gone, or
// replaced by another kind meanwhile, Save still writes that format.
TEST_F(FileCommands, SaveKnowsTheFormatAPictureCameFromWhateverItsFileHoldsNow) {
  StartBrivo();
  for (const bool gone : {true, false}) {
    SCOPED_TRACE(gone ? "gone" : "replaced by a BMP");
    const QString path = Path("then.png");
    OpenPlainPng(path);
    ASSERT_TRUE(QFile::remove(path));
    // In the second round a valid BMP lies under the .png name, so a Save that looked at the disk
    // for the format would pick the wrong one.
    if (!gone) WriteBytes(path, MakeBmp(4, 4));
    Stroke();
    prompts->lastSaveInitialName = "none";
    Dispatch(ids::ID_FILE_SAVE);
    EXPECT_EQ(prompts->lastSaveInitialName, "none");
    EXPECT_EQ(FilePictureFormat(path), PictureFormat::kPng);
    EXPECT_EQ(QImage(path, "PNG").pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_FALSE(frame->IsModified());
  }
}

// A save that would lose something asks first: "no" writes nothing and the
// picture stays modified; "yes" writes.
TEST_F(FileCommands, ALossySaveAsksFirst) {
  StartBrivo();
  // The count of questions follows the kinds of loss: transparency for JPEG and GIF, more than 256
  // colours for GIF. "both.gif" has the two together and so asks twice, while PNG keeps everything
  // and asks nothing.
  struct Case {
    const char* name;
    bool alpha;
    int colours;  // distinct colours of the picture
    std::size_t questions;
  };
  for (const Case& c : {Case{"alpha.jpg", true, 2, 1}, Case{"many.gif", false, 300, 1},
                        Case{"both.gif", true, 300, 2}, Case{"few.gif", false, 200, 0},
                        Case{"alpha.png", true, 300, 0}}) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (yes ? " yes" : " no"));
      const QString in = Path("in.png");
      QImage source(40, 10, c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      // Red holds the low byte of i % colours and green half of it, so 300 values stay distinct: 0
      // gives (0, 0) and 256 gives (0, 128). Blue is 7 throughout, so the black stroke adds a
      // colour of its own; "few.gif" then has 201, still within a GIF table.
      for (int i = 0; i < 400; ++i)
        source.setPixel(i % 40, i / 40, qRgba(i % c.colours, (i % c.colours) / 2, 7, 128));
      ASSERT_TRUE(source.save(in, "PNG"));
      prompts->openNames = {in};
      Dispatch(ids::ID_FILE_OPEN);
      Stroke();
      const QString out = Path(c.name);
      // Removes the file of the previous round, so that its existence later tells only what this
      // save did.
      QFile::remove(out);
      prompts->goOnQuestions.clear();
      prompts->goOnAnswers = {yes, yes};
      prompts->saveNames = {out};
      Dispatch(ids::ID_FILE_SAVE_AS);
      // The first "no" ends the save, so even a picture with two losses is asked about just once
      // in that round.
      const std::size_t asked = yes ? c.questions : std::min<std::size_t>(c.questions, 1);
      EXPECT_EQ(prompts->goOnQuestions.size(), asked);
      for (const QString& q : prompts->goOnQuestions)
        EXPECT_TRUE(q.endsWith("Save all the same?")) << q.toStdString();
      const bool written = yes || c.questions == 0;
      EXPECT_EQ(QFileInfo::exists(out), written);
      EXPECT_EQ(frame->IsModified(), !written);
      EXPECT_EQ(view->m_strPathName, written ? out : in);
      if (!written) continue;
      // Every pixel as drawn; in a GIF of too many colours the nearest of a
      // cube of six levels a channel (51 apart, so 25 off at most) or of
      // the greys, when they are nearer still (then at most 25 × √3 off in
      // one channel). JPEG's pixels are held to Pillow's in the interop
      // test.
      const QImage saved(out);
      ASSERT_EQ(saved.size(), source.size());
      if (QString(c.name).endsWith(".jpg")) continue;
      const int slack = c.colours > 256 ? 44 : 0;
      int wrong = 0;
      for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
          const ColorRef drawn = view->ImageSurface()->PixelAt(x, y);
          const QRgb got = saved.pixel(x, y);
          const bool near = std::abs(qRed(got) - RedOf(drawn)) <= slack &&
                            std::abs(qGreen(got) - GreenOf(drawn)) <= slack &&
                            std::abs(qBlue(got) - BlueOf(drawn)) <= slack;
          // The counter goes up only for pixels that are off, and only the first three are
          // reported, so a badly wrong file does not flood the log.
          if (!near && ++wrong <= 3)
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " for "
                          << drawn;
        }
      }
    }
  }
}

// JPEG asks for a quality once a picture, offering the last one chosen.
TEST_F(FileCommands, JpegAsksOnceForAQualityRememberedAsTheNextDefault) {
  StartBrivo();
  // Clears any remembered quality, so the first offer is the built-in 90.
  QSettings().remove("files/jpegQuality");
  const QString path = Path("photo.jpg");
  // A quality of 0 stands for cancelling. The second attempt is offered 90 again, so a cancelled
  // question leaves the remembered value alone.
  prompts->qualityAnswers = {0, 40};
  prompts->saveNames = {path, path};
  Stroke();
  Dispatch(ids::ID_FILE_SAVE_AS);  // cancelled at the quality
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(frame->IsModified());
  Dispatch(ids::ID_FILE_SAVE_AS);
  EXPECT_EQ(prompts->qualityOffered, (std::vector<int>{90, 90}));
  const qint64 at40 = QFileInfo(path).size();
  EXPECT_GT(at40, 0);
  Stroke();
  Dispatch(ids::ID_FILE_SAVE);
  // The count stays at two: a plain Save of a picture already saved as JPEG uses the quality
  // chosen for it without asking.
  EXPECT_EQ(prompts->qualityOffered.size(), 2u);
  EXPECT_FALSE(frame->IsModified());
  // A new picture asks again, offering 40.
  Dispatch(ids::ID_FILE_NEW);
  prompts->saveNames = {Path("next.jpg")};
  prompts->qualityAnswers = {100};
  Stroke();
  Dispatch(ids::ID_FILE_SAVE_AS);
  EXPECT_EQ(prompts->qualityOffered, (std::vector<int>{90, 90, 40}));
  // The files hold similar drawings, so quality 100 must give the larger one. This shows that the
  // answer reaches the encoder and is not just recorded.
  EXPECT_GT(QFileInfo(Path("next.jpg")).size(), at40);
}

// A damaged file opens with what it holds and then says what is wrong; one
// that holds nothing to show is refused with the reason, the picture kept.
TEST_F(FileCommands, DamagedPngAndJpegFilesOpenAsFarAsTheyGoOrAreRefused) {
  StartBrivo();
  // Green equals the row number and red is six times the column, so a pixel's colour tells where
  // it came from: (20, 10) should be close to (120, 10, 90).
  QImage source(40, 256, QImage::Format_RGB32);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 40; ++x) source.setPixel(x, y, qRgb(x * 6, y, 90));
  struct Damage {
    const char* name;
    const char* format;
    double kept;  // the share of the file left
    const char* told;
  };
  for (const Damage& d : {Damage{"cut.png", "PNG", 0.5, " is damaged: the file is cut short; "},
                          Damage{"cut.jpg", "JPEG", 0.6,
                                 " is cut short: the end of the picture is missing and shown "
                                 "grey."}}) {
    SCOPED_TRACE(d.name);
    const QString path = Path(d.name);
    ASSERT_TRUE(source.save(path, d.format, 95));
    Bytes file = ReadBytes(path);
    // Keeps the given share of the bytes, rounded down, so that the cut falls in the pixel data
    // and some rows can still be decoded.
    file.resize(static_cast<std::size_t>(file.size() * d.kept));
    WriteBytes(path, file);
    prompts->errors.clear();
    prompts->openNames = {path};
    Dispatch(ids::ID_FILE_OPEN);
    EXPECT_EQ(view->m_strPathName, path);
    EXPECT_EQ(view->m_sizePicture, (Size{40, 256}));
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].startsWith(QDir::toNativeSeparators(path) + d.told))
        << prompts->errors[0].toStdString();
    // The top rows came through, the bottom ones did not.
    const ColorRef top = view->ImageSurface()->PixelAt(20, 10);
    // The margin of 6 allows for JPEG's loss, since the same check serves both formats.
    EXPECT_NEAR(RedOf(top), 120, 6);
    EXPECT_NEAR(GreenOf(top), 10, 6);
    EXPECT_NE(view->ImageSurface()->PixelAt(20, 254), FromPixel(source.pixel(20, 254)));
    if (QString(d.format) == "PNG") {
      // The rows told missing are black, those above them the file's.
      int missing = 0;
      // The count is read from the message itself, since how many rows survive depends on how the
      // encoder packed them.
      ASSERT_EQ(std::sscanf(prompts->errors[0].section("; ", 1).toLatin1().constData(),
                            "%d of 256 rows are missing and shown black.", &missing),
                1)
          << prompts->errors[0].toStdString();
      ASSERT_GT(missing, 0);
      // With m rows missing, rows 256 - m to 255 are black and 255 - m is the last real one. For m
      // = 100 that means row 156 is black and row 155 still holds the file's colour.
      EXPECT_EQ(view->ImageSurface()->PixelAt(20, 256 - missing), kBlack);
      EXPECT_EQ(view->ImageSurface()->PixelAt(20, 255 - missing),
                FromPixel(source.pixel(20, 255 - missing)));
    }
  }
  // A PNG whose rows never start, and a JPEG cut inside its header.
  const QString opened = view->m_strPathName;
  const DibStore* before = view->ImageSurface();
  for (const auto& [name, format, keep] :
       {std::tuple{"head.png", "PNG", 40}, std::tuple{"head.jpg", "JPEG", 30}}) {
    SCOPED_TRACE(name);
    const QString path = Path(name);
    ASSERT_TRUE(source.save(path, format));
    Bytes file = ReadBytes(path);
    file.resize(static_cast<std::size_t>(keep));
    WriteBytes(path, file);
    prompts->errors.clear();
    prompts->openNames = {path};
    Dispatch(ids::ID_FILE_OPEN);
    // The same pointer means the old picture was never swapped out, not merely replaced by an
    // equal one.
    EXPECT_EQ(view->ImageSurface(), before);
    EXPECT_EQ(view->m_strPathName, opened);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0],
              "Cannot open " + QDir::toNativeSeparators(path) + ": the file is cut short.");
  }
}

// What a sound file has and the picture cannot keep is said once, after it
// shows.
TEST_F(FileCommands, SixteenBitChannelsAreRoundedAndTheUserTold) {
  StartBrivo();
  QImage wide(5, 4, QImage::Format_RGBX64);
  wide.fill(QColor::fromRgba64(qRgba64(0x1280, 0x7f7f, 0xff00, 0xffff)));
  const QString path = Path("wide.png");
  ASSERT_TRUE(wide.save(path, "PNG"));
  prompts->openNames = {path};
  Dispatch(ids::ID_FILE_OPEN);
  ASSERT_EQ(view->m_strPathName, path);
  EXPECT_EQ(view->ImageSurface()->Header().biBitCount, 24);
  // 0x1280 * 255 / 65535 = 18.5 -> 18; 0x7f7f -> 127; 0xff00 -> 254.
  EXPECT_EQ(view->ImageSurface()->PixelAt(4, 3), Rgb(18, 127, 254));
  EXPECT_EQ(frame->StatusText(CMainFrame::kStatusSize), QString::fromUtf8("5 × 4 pixels, 24-bit"));
  // The file is sound and does open; the one message reports only the precision that was given up.
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].contains("a save writes 8 bits"))
      << prompts->errors[0].toStdString();
}

// A folder is told it is one before its name is looked at.
TEST_F(FileCommands, OpeningAFolderSaysItIsAFolder) {
  StartBrivo();
  const QString opened = OpenPattern();
  // The second name looks like a picture's, so a check that went by extension first would give a
  // different reason.
  for (const QString name : {"pictures", "album.bmp"}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    prompts->errors.clear();
    prompts->openNames = {Path(name)};
    Dispatch(ids::ID_FILE_OPEN);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors[0].toStdString(),
              ("Cannot open " + QDir::toNativeSeparators(Path(name)) + ": it is a folder.")
                  .toStdString());
    EXPECT_EQ(view->m_strPathName, opened);
  }
}

TEST_F(FileCommands, OpenReplacesThePictureAtZoomOneAndSaveWritesItBack) {
  StartBrivo(150, 120);
  // Zoom and scroll are moved away from their defaults first, so that the checks after Open prove
  // a reset instead of finding untouched values.
  Settings().m_nZoom = 2;
  view->RelayoutCanvas();
  view->OnScrollBy(20, 20);
  const QString path = Path("picture.bmp");
  const Bytes file = MakeBmp(40, 30);
  WriteBytes(path, file);
  prompts->openNames = {path};
  Dispatch(ids::ID_FILE_OPEN);

  EXPECT_EQ(view->m_sizePicture, (Size{40, 30}));
  EXPECT_EQ(Settings().m_nZoom, 1u);
  EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
  EXPECT_EQ(view->m_strPathName, path);
  EXPECT_EQ(view->m_nFileSize, static_cast<std::int64_t>(file.size()));
  // The title names the file that Save writes.
  EXPECT_EQ(app.Document()->Title(), "picture");
  // "[*]" is Qt's placeholder for the modified marker. windowTitle() returns it as it was set,
  // whether or not the window is modified.
  EXPECT_EQ(frame->windowTitle(), "picture[*] - Brivo");
  EXPECT_FALSE(frame->IsModified());
  // The first pixel, the last pixel and one inside are compared in both the picture and the
  // window. The same coordinates serve for both only because the zoom is 1 and nothing is
  // scrolled.
  for (Point p : {Point{0, 0}, Point{39, 29}, Point{17, 3}}) {
    EXPECT_EQ(view->ImageSurface()->PixelAt(p.x, p.y), PatternColor(p.x, p.y));
    EXPECT_EQ(Window().PixelAt(p.x, p.y), PatternColor(p.x, p.y));
  }

  Stroke();
  EXPECT_TRUE(frame->IsModified());
  Dispatch(ids::ID_FILE_SAVE);
  EXPECT_TRUE(prompts->lastSaveTitle.isEmpty()) << "Save with a path asks for none";
  EXPECT_FALSE(frame->IsModified());
  EXPECT_EQ(FilePixel(path, 10, 5), kBlack);
  EXPECT_EQ(FilePixel(path, 10, 6), PatternColor(10, 6));
  // Depth and dimensions are unchanged, so the size must be too: 30 rows of 120 bytes plus 54
  // bytes of headers, 3654 in all.
  EXPECT_EQ(ReadBytes(path).size(), file.size());
}

TEST_F(FileCommands, SaveWithoutAPathIsSaveAs) {
  StartBrivo();
  Stroke();
  const QString path = Path("first.bmp");
  prompts->saveNames = {path};
  Dispatch(ids::ID_FILE_SAVE);
  EXPECT_EQ(prompts->lastSaveTitle, "File to save as");
  EXPECT_TRUE(prompts->lastSaveInitialName.isEmpty());
  EXPECT_EQ(
      prompts->lastSaveFilters,
      (QStringList{"BMP (*.bmp *.BMP)", "PNG (*.png *.PNG)", "JPEG (*.jpg *.jpeg *.JPG *.JPEG)",
                   "GIF (*.gif *.GIF)", "WebP (*.webp *.WEBP)", "TIFF (*.tif *.tiff *.TIF *.TIFF)",
                   "All files (*.*)"}));
  EXPECT_EQ(view->m_strPathName, path);
  EXPECT_EQ(app.Document()->Title(), "first");
  EXPECT_FALSE(frame->IsModified());
  EXPECT_EQ(FilePixel(path, 10, 5), kBlack);
  // Pixel (0, 0) lies off the stroke and shows the white of a new picture.
  EXPECT_EQ(FilePixel(path, 0, 0), kWhite);
}

TEST_F(FileCommands, SaveAsTakesBmpNamesInAnyCaseAndAddsTheExtensionWhenThereIsNone) {
  struct Case {
    const char* chosen;
    const char* written;  // nullptr: refused
    const char* title;
  };
  StartBrivo(150, 120);
  const QString old = Path("old.bmp");
  // Creates old.bmp up front. By the time the loop reaches that name the picture's path is
  // mixed.bMp, so old.bmp counts as another existing file and is the one case that asks before
  // replacing.
  prompts->saveNames = {old};
  Dispatch(ids::ID_FILE_SAVE_AS);
  ASSERT_EQ(view->m_strPathName, old);
  for (const Case& c :
       {Case{"sketch", "sketch.bmp", "sketch"}, Case{"Photo.BMP", "Photo.BMP", "Photo"},
        Case{"mixed.bMp", "mixed.bMp", "mixed"}, Case{"old.bmp", "old.bmp", "old"},
        Case{"notes.bmp.txt", "notes.bmp.txt.bmp", "notes.bmp.txt"}}) {
    SCOPED_TRACE(c.chosen);
    const QString previousPath = view->m_strPathName;
    const QString previousTitle = app.Document()->Title();
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    // Stroke needs zoom 1 to hit the right pixels, so the zoom is set back for it and raised again
    // afterwards. The scroll then gives the save something to reset.
    Settings().m_nZoom = 1;
    view->RelayoutCanvas();
    Stroke();
    Settings().m_nZoom = 2;
    view->RelayoutCanvas();
    view->OnScrollBy(10, 10);
    ASSERT_NE(view->m_ptScroll, (Point{0, 0}));
    prompts->errors.clear();
    prompts->saveNames = {Path(c.chosen)};
    prompts->replaceQuestions.clear();
    prompts->replaceAnswers = {true};
    Dispatch(ids::ID_FILE_SAVE_AS);
    EXPECT_EQ(prompts->lastSaveInitialName, previousPath);
    // Only another file that exists is asked about.
    EXPECT_EQ(prompts->replaceQuestions.size(), std::string(c.chosen) == "old.bmp" ? 1u : 0u);
    if (c.written) {
      const QString written = Path(c.written);
      EXPECT_TRUE(prompts->errors.empty());
      EXPECT_EQ(view->m_strPathName, written);
      // Only the last extension is dropped for the title: "notes.bmp.txt" is written as
      // "notes.bmp.txt.bmp" and titled "notes.bmp.txt".
      EXPECT_EQ(app.Document()->Title(), c.title);
      EXPECT_FALSE(frame->IsModified());
      EXPECT_EQ(view->m_ptScroll, (Point{0, 0}));
      const Bytes file = ReadBytes(written);
      const BmpParseResult parsed = ParseBmp(file.data(), file.size());
      ASSERT_TRUE(parsed.ok) << parsed.error;
      // Compares the whole pixel block, not samples, so a shift of rows or a lost byte anywhere is
      // noticed.
      EXPECT_EQ(parsed.picture.pixels, PictureBytes(*view->ImageSurface()));
    } else {
      ASSERT_EQ(prompts->errors.size(), 1u);
      EXPECT_TRUE(prompts->errors[0].contains(c.chosen)) << prompts->errors[0].toStdString();
      EXPECT_EQ(view->m_strPathName, previousPath);
      EXPECT_EQ(app.Document()->Title(), previousTitle);
      EXPECT_TRUE(frame->IsModified());
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    }
  }
}

// The format comes from the extension typed, whatever filter is shown;
// else from the filter, whose extension a bare name or one of no known
// kind takes; with no format's filter, a bare name keeps the picture's
// format (BMP for a new one) and any other is refused.
TEST_F(FileCommands, SaveAsTakesTheFormatFromTheExtensionElseTheFilter) {
  struct Case {
    const char* typed;
    const char* filter;   // nullptr: "All files"
    const char* written;  // nullptr: refused
    PictureFormat format;
  };
  StartBrivo();
  const QStringList filters = SaveFilters(PictureFormat::kBmp);
  // Finds a filter by its first letters and falls back to the last one, "All files", when none
  // matches.
  const auto filterOf = [&](const char* start) {
    for (const QString& f : filters)
      if (f.startsWith(start)) return f;
    return filters.last();
  };
  // The first eight cases type a known extension, which wins over a different filter: "b.gif"
  // under TIFF is written as GIF, and "f.dib" under PNG counts as BMP. The others depend on the
  // filter, and "notes.txt" appears twice to show it being completed under WebP and refused under
  // "All files".
  for (const Case& c : {
           Case{"out.png", "BMP", "out.png", PictureFormat::kPng},
           Case{"out.JPG", "PNG", "out.JPG", PictureFormat::kJpeg},
           Case{"a.jpeg", nullptr, "a.jpeg", PictureFormat::kJpeg},
           Case{"b.gif", "TIFF", "b.gif", PictureFormat::kGif},
           Case{"c.webp", "BMP", "c.webp", PictureFormat::kWebp},
           Case{"d.tif", "PNG", "d.tif", PictureFormat::kTiff},
           Case{"e.TIFF", "PNG", "e.TIFF", PictureFormat::kTiff},
           Case{"f.dib", "PNG", "f.dib", PictureFormat::kBmp},
           Case{"bare", "PNG", "bare.png", PictureFormat::kPng},
           Case{"bare2", nullptr, "bare2.bmp", PictureFormat::kBmp},
           Case{"bare3", "GIF", "bare3.gif", PictureFormat::kGif},
           Case{"notes.txt", "WebP", "notes.txt.webp", PictureFormat::kWebp},
           Case{"notes.txt", nullptr, nullptr, PictureFormat::kUnknown},
       }) {
    SCOPED_TRACE(::testing::Message() << c.typed << " with " << (c.filter ? c.filter : "All"));
    Dispatch(ids::ID_FILE_NEW);  // white, in BMP until saved otherwise
    Stroke();
    prompts->errors.clear();
    prompts->saveNames = {Path(c.typed)};
    prompts->saveFilters = {c.filter ? filterOf(c.filter) : filters.last()};
    Dispatch(ids::ID_FILE_SAVE_AS);
    if (!c.written) {
      ASSERT_EQ(prompts->errors.size(), 1u);
      EXPECT_TRUE(prompts->errors[0].contains(c.typed));
      EXPECT_TRUE(frame->IsModified());
      EXPECT_FALSE(QFileInfo::exists(Path(c.typed)));
      continue;
    }
    EXPECT_TRUE(prompts->errors.empty()) << prompts->errors[0].toStdString();
    EXPECT_EQ(view->m_strPathName, Path(c.written));
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(FilePictureFormat(Path(c.written)), c.format);
    // An independent reader sees the black stroke on white (in a JPEG,
    // nearer black than white).
    const QColor seen = QImage(Path(c.written), c.format == PictureFormat::kBmp ? "BMP" : nullptr)
                            .pixelColor(10, 5);
    const ColorRef drawn = view->ImageSurface()->PixelAt(10, 5);
    // Sums the differences of the three channels. JPEG may be off by up to 381, less than half of
    // the 765 between black and white; the other formats have to match exactly.
    EXPECT_LE(std::abs(seen.red() - RedOf(drawn)) + std::abs(seen.green() - GreenOf(drawn)) +
                  std::abs(seen.blue() - BlueOf(drawn)),
              c.format == PictureFormat::kJpeg ? 3 * 127 : 0);
  }
}

TEST_F(FileCommands, OpenTakesBmpNamesInAnyCase) {
  StartBrivo();
  for (const char* name : {"UPPER.BMP", "lower.bmp", "Mixed.Bmp"}) {
    SCOPED_TRACE(name);
    const QString path = Path(name);
    WriteBytes(path, MakeBmp(9, 4));
    prompts->openNames = {path};
    Dispatch(ids::ID_FILE_OPEN);
    // The path is kept in the case it was given, not normalised to lower case.
    EXPECT_EQ(view->m_strPathName, path);
    EXPECT_EQ(view->m_sizePicture, (Size{9, 4}));
    EXPECT_TRUE(prompts->errors.empty());
  }
}

TEST_F(FileCommands, AFailedSaveReportsKeepsTheOldFileAndTheModifiedFlag) {
  StartBrivo();
  // The longest name a folder takes: the new file cannot be made beside it,
  // while the old one stands.
  const QString longName = QString(251, QChar('n')) + ".bmp";
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));
  // Three ways for a save to fail: a name of 251 + 4 = 255 characters, a target that is a folder,
  // and a parent folder that does not exist.
  for (const QString& name :
       {longName, QStringLiteral("folder.bmp"), QStringLiteral("gone/x.bmp")}) {
    SCOPED_TRACE(name.left(20).toStdString());
    const QString path = Path(name);
    const Bytes old = MakeBmp(5, 5);
    if (name == longName) WriteBytes(path, old);
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Sets the path directly, as none of these targets is opened first. With a path in place, Save
    // goes straight to it without a dialog.
    view->m_strPathName = path;
    Stroke();
    prompts->errors.clear();
    Dispatch(ids::ID_FILE_SAVE);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].contains(QFileInfo(name).fileName()))
        << prompts->errors[0].toStdString();
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(view->m_strPathName, path);
    // The listing must be the same as before, which also shows that no half-written helper file
    // stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    if (name == longName) {
      EXPECT_EQ(ReadBytes(path), old);
    }
  }
  EXPECT_TRUE(QFileInfo(Path("folder.bmp")).isDir());
}

// The same in every format: the longest name a folder takes leaves no room
// for the new file beside it.
TEST_F(FileCommands, AFailedSaveInAnyFormatKeepsTheOldFileAndTheModifiedFlag) {
  StartBrivo();
  // Qt writes the old files: every format but GIF, whose save goes the
  // same way.
  for (const char* format : {"png", "jpg", "webp", "tif"}) {
    SCOPED_TRACE(format);
    const QString name = QString(".") + format;
    // The extension's length is taken off, so each name has 255 characters: 251 letters before
    // ".png" and 250 before ".webp".
    const QString path = Path(QString(255 - name.size(), QChar('n')) + name);
    QImage picture(40, 8, QImage::Format_RGB32);
    picture.fill(qRgb(30, 60, 90));
    ASSERT_TRUE(picture.save(path));
    const Bytes old = ReadBytes(path);
    prompts->openNames = {path};
    Dispatch(ids::ID_FILE_OPEN);
    ASSERT_EQ(view->m_strPathName, path);
    Stroke();
    prompts->errors.clear();
    Dispatch(ids::ID_FILE_SAVE);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].startsWith("Cannot save ")) << prompts->errors[0].toStdString();
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // Clears the flag the failed save left set, so the next round's Open does not stop to ask
    // about saving.
    frame->SetModified(false);
    // Removed because each round expects to find exactly one file in the folder.
    ASSERT_TRUE(QFile::remove(path));
  }
}

TEST_F(FileCommands, ARefusedOpenLeavesPictureZoomAndPathAsTheyWere) {
  StartBrivo(150, 120);
  const QString opened = OpenPattern("a.bmp", 100, 80);
  Stroke();
  Settings().m_nZoom = 2;
  view->RelayoutCanvas();
  view->OnScrollBy(15, 10);
  const Point scroll = view->m_ptScroll;
  ASSERT_NE(scroll, (Point{0, 0}));
  const DibStore* image = view->ImageSurface();
  // The pointer shows whether the picture was swapped, this copy whether its pixels were changed
  // in place; both are checked after each refusal.
  const Bytes pixels = PictureBytes(*image);

  Bytes threeBits = MakeBmp(4, 4);
  // Byte 28 is the low byte of the bit depth: 14 bytes of file header, then 14 into the info
  // header.
  threeBits[28] = 3;  // a depth the picture cannot have
  Bytes cut = MakeBmp(4, 4);
  // One byte short of the 14-byte file header, so not even that can be read.
  cut.resize(13);
  Bytes notBmp = MakeBmp(4, 4);
  notBmp[1] = 'A';
  struct Case {
    const char* name;
    Bytes bytes;
  };
  for (const Case& c : {Case{"cut.bmp", cut}, Case{"ba.bmp", notBmp}, Case{"depth.bmp", threeBits},
                        Case{"missing.bmp", {}}}) {
    SCOPED_TRACE(c.name);
    // "missing.bmp" has no bytes and is never written, so that case tries to open a path that does
    // not exist.
    if (!c.bytes.empty()) WriteBytes(Path(c.name), c.bytes);
    prompts->errors.clear();
    // The picture has a stroke in it, so an answer is ready should the question come. Even with
    // Discard, a refused file must leave the stroke and the modified flag in place.
    prompts->saveAnswers = {SaveChoice::Discard};
    prompts->openNames = {Path(c.name)};
    Dispatch(ids::ID_FILE_OPEN);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].contains(c.name)) << prompts->errors[0].toStdString();
    EXPECT_EQ(view->ImageSurface(), image);
    EXPECT_EQ(PictureBytes(*image), pixels);
    EXPECT_EQ(Settings().m_nZoom, 2u);
    EXPECT_EQ(view->m_sizeZoomed, (Size{200, 160}));
    EXPECT_EQ(view->m_ptScroll, scroll);
    EXPECT_EQ(view->m_strPathName, opened);
    EXPECT_TRUE(frame->IsModified());
    // At zoom 2 the window's first pixel shows the picture pixel at half the scroll: (15, 10)
    // gives (7, 5) after integer division.
    EXPECT_EQ(Window().PixelAt(0, 0), image->PixelAt(scroll.x / 2, scroll.y / 2));
  }
}

TEST_F(FileCommands, FilesReadAndWrittenBackKeepDepthTableAndEveryByte) {
  struct Case {
    int bits;
    std::uint32_t compression;
    std::uint32_t clrUsed;
  };
  StartBrivo();
  // The cases include an 8-bit file with a short table of 16 colours and a 24-bit one that states
  // 5 colours used. The width of 13 leaves padding in the rows at 1, 4, 8, 16 and 24 bits, so
  // padding is compared as well.
  for (const Case& c :
       {Case{1, kBiRgb, 0}, Case{4, kBiRgb, 0}, Case{8, kBiRgb, 0}, Case{8, kBiRgb, 16},
        Case{16, kBiRgb, 0}, Case{16, kBiBitfields, 0}, Case{24, kBiRgb, 5}, Case{32, kBiRgb, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, compression " << c.compression << ", "
                                      << c.clrUsed << " colours used");
    const Bytes original = MakeBmp(13, 5, c.bits, c.compression, c.clrUsed);
    const QString in = Path("in.bmp");
    const QString out = Path("out.bmp");
    WriteBytes(in, original);
    prompts->openNames = {in};
    Dispatch(ids::ID_FILE_OPEN);
    ASSERT_EQ(view->m_strPathName, in);
    EXPECT_EQ(view->ImageSurface()->Header().biBitCount, c.bits);
    prompts->saveNames = {out};
    // From the second round on out.bmp already exists and is not the picture's own file, so the
    // replace question has to be answered.
    prompts->replaceAnswers = {true};
    Dispatch(ids::ID_FILE_SAVE_AS);
    // The colours-used count describes the table written: none at 24 bits.
    Bytes expected = original;
    // Byte 46 is the low byte of the colours-used count: 14 bytes of file header, then 32 into the
    // info header. Everything else in the file must stay the same.
    if (c.bits == 24) expected[46] = 0;
    EXPECT_EQ(ReadBytes(out), expected);
  }
}

// After Open the title, and the question before the picture is replaced,
// name the file that Save writes; a refused Open changes neither.
TEST_F(FileCommands, TheTitleAndTheSavePromptNameTheFileSaveWrites) {
  StartBrivo();
  EXPECT_EQ(frame->windowTitle(), "Untitled[*] - Brivo");
  const QString sketch = OpenPattern("sketch.bmp");
  EXPECT_EQ(app.Document()->Title(), "sketch");
  EXPECT_EQ(frame->windowTitle(), "sketch[*] - Brivo");
  Stroke();
  // Cancel keeps the picture and its stroke, so the rest of the test goes on with the same
  // modified file.
  prompts->saveAnswers = {SaveChoice::Cancel};
  Dispatch(ids::ID_FILE_NEW);
  EXPECT_EQ(prompts->lastSaveChangesTitle, "sketch");

  WriteBytes(Path("broken.bmp"), Bytes{'B', 'M', 0});
  prompts->saveAnswers = {SaveChoice::Discard};
  prompts->openNames = {Path("broken.bmp")};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(view->m_strPathName, sketch);
  EXPECT_EQ(app.Document()->Title(), "sketch");

  // The stroke drawn before the refused Open is still unsaved. Choosing Save here writes it to
  // sketch.bmp, because the refusal did not change the path.
  prompts->saveAnswers = {SaveChoice::Save};
  Dispatch(ids::ID_FILE_NEW);
  EXPECT_EQ(prompts->lastSaveChangesTitle, "sketch");
  EXPECT_EQ(FilePixel(sketch, 10, 5), kBlack) << "the file the prompt named was saved";
  EXPECT_EQ(app.Document()->Title(), "Untitled");
}

// A damaged file opens as before; once it is shown, the user is told what
// was wrong and what is shown instead. Sound files open without a word.
TEST_F(FileCommands, ADamagedFileOpensAndThenSaysWhatIsShownInstead) {
  StartBrivo();
  const QString path = Path("cut.bmp");
  Bytes file = MakeBmp(20, 240);
  const std::size_t stride = static_cast<std::size_t>(RowStride(20, 24));
  // A row of 20 pixels takes 60 bytes, so the file ends after 54 + 1680 + 7 = 1741 bytes. The 7
  // bytes of a started row do not count, which leaves 240 - 28 = 212 rows missing.
  file.resize(54 + 28 * stride + 7);
  WriteBytes(path, file);
  Size shownWhenTold;
  // Records the picture's size at the moment the message appears, which shows that the picture was
  // in place before the user was told.
  prompts->onError = [&] { shownWhenTold = view->m_sizePicture; };
  prompts->openNames = {path};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(view->m_strPathName, path);
  EXPECT_EQ(view->m_sizePicture, (Size{20, 240}));
  EXPECT_EQ(shownWhenTold, (Size{20, 240}));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_EQ(prompts->errors[0], QDir::toNativeSeparators(path) +
                                    " is cut short: 212 of 240 rows are missing and shown black.");
  // The rows present at the bottom, black above them.
  EXPECT_EQ(view->ImageSurface()->PixelAt(3, 239), PatternColor(3, 239));
  // BMP stores the bottom row first, so the 28 rows present are 239 down to 212, and row 211 is
  // the first missing one.
  EXPECT_EQ(view->ImageSurface()->PixelAt(3, 212), PatternColor(3, 212));
  EXPECT_EQ(view->ImageSurface()->PixelAt(3, 211), kBlack);
  EXPECT_FALSE(frame->IsModified());

  prompts->errors.clear();
  OpenPattern("sound.bmp");
  EXPECT_TRUE(prompts->errors.empty());
}

// Save As asks before it replaces a file other than the picture's own; a
// "no" goes back to the dialog on that name.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingAnotherFile) {
  StartBrivo();
  const QString own = OpenPattern("own.bmp");
  const QString other = Path("other.bmp");
  const Bytes otherBytes = MakeBmp(7, 3);
  WriteBytes(other, otherBytes);
  Stroke();

  // The extension is added before the check for an existing file, so typing "other" asks about
  // other.bmp. The empty second name then closes the dialog that comes back.
  prompts->saveNames = {Path("other"), QString()};
  prompts->replaceAnswers = {false};
  Dispatch(ids::ID_FILE_SAVE_AS);
  EXPECT_EQ(prompts->replaceQuestions, std::vector<QString>{other});
  EXPECT_EQ(prompts->lastSaveInitialName, other) << "the dialog again, on the name refused";
  EXPECT_EQ(ReadBytes(other), otherBytes);
  EXPECT_EQ(view->m_strPathName, own);
  EXPECT_TRUE(frame->IsModified());

  prompts->replaceQuestions.clear();
  // The picture still belongs to own.bmp after the cancelled attempt, so saving there replaces its
  // own file.
  prompts->saveNames = {own};
  Dispatch(ids::ID_FILE_SAVE_AS);
  EXPECT_TRUE(prompts->replaceQuestions.empty()) << "the picture's own file is not asked about";
  EXPECT_EQ(FilePixel(own, 10, 5), kBlack);

  prompts->saveNames = {other};
  prompts->replaceAnswers = {true};
  Dispatch(ids::ID_FILE_SAVE_AS);
  EXPECT_EQ(prompts->replaceQuestions, std::vector<QString>{other});
  EXPECT_EQ(view->m_strPathName, other);
  EXPECT_EQ(FilePixel(other, 10, 5), kBlack);
  EXPECT_EQ(app.Document()->Title(), "other");
}

// Open starts in the folder of the picture, or of the last file opened or
// saved; Save As on the picture's own path, or in that last folder.
TEST_F(FileCommands, FileDialogsStartWhereTheUserWas) {
  StartBrivo();
  ASSERT_TRUE(QDir(dir.path()).mkpath("in"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
  prompts->openNames = {QString()};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_TRUE(prompts->lastOpenFolder.isEmpty()) << "the platform's default at first";

  const QString opened = OpenPattern("in/a.bmp");
  prompts->openNames = {QString()};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(prompts->lastOpenFolder, Path("in"));
  prompts->saveNames = {QString()};
  Dispatch(ids::ID_FILE_SAVE_AS);
  EXPECT_EQ(prompts->lastSaveFolder, Path("in"));
  EXPECT_EQ(prompts->lastSaveInitialName, opened);

  // A new picture has no path, so from here on the starting folder can only come from the last
  // file used.
  Dispatch(ids::ID_FILE_NEW);
  prompts->openNames = {QString()};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(prompts->lastOpenFolder, Path("in")) << "the last file opened";
  prompts->saveNames = {Path("out/b.bmp")};
  Dispatch(ids::ID_FILE_SAVE_AS);
  // The dialog had to open before "out" was chosen, so it still started in "in". The new folder
  // shows only in the next dialog, checked at the end.
  EXPECT_EQ(prompts->lastSaveFolder, Path("in"));
  EXPECT_TRUE(prompts->lastSaveInitialName.isEmpty());

  Dispatch(ids::ID_FILE_NEW);
  prompts->openNames = {QString()};
  Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(prompts->lastOpenFolder, Path("out")) << "the last file saved";
}

// Pictures in the layouts other programs write go through Open, drawing and
// Save in their own layout: untouched they are saved byte for byte, drawn on
// they keep header size, row order and profile.
TEST_F(FileCommands, OtherLayoutsAreSavedBackInTheirOwnLayout) {
  // The header sizes tell the variants apart: 12 bytes for the core header, 108 for version 4 and
  // 124 for version 5. A top-down file stores its first row first, the others their last.
  struct Case {
    const char* name;
    std::uint32_t headerSize;
    bool topDown;
    int bits;
    std::uint32_t compression;
    Bytes profile;
  };
  StartBrivo();
  for (const Case& c :
       {Case{"core header, 8 bits", 12, false, 8, kBiRgb, {}},
        Case{"version 4, top-down, 24 bits", 108, true, 24, kBiRgb, {}},
        Case{"version 5, alpha, profile", 124, false, 32, kBiBitfields, {'I', 'C', 'C', 0, 7}},
        Case{"version 5, top-down 4 bits", 124, true, 4, kBiRgb, {}}}) {
    SCOPED_TRACE(c.name);
    BitmapInfo info = NewPictureHeader(40, 30, c.bits);
    info.bmiHeader.biCompression = c.compression;
    info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(RowStride(40, c.bits) * 30);
    BitmapLayout layout;
    layout.headerSize = c.headerSize;
    layout.topDown = c.topDown;
    layout.profile = c.profile;
    int entries = c.bits <= 8 ? 1 << c.bits : 0;
    for (int i = 0; i < entries; ++i) {
      // The products wrap at 256 in the cast, which only has to give a varied table. The core
      // header stores three bytes an entry, so the fourth stays 0.
      info.bmiColors[i] = {static_cast<std::uint8_t>(i * 9), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 5), 0};
    }
    // Stroke checks for the exact colour it drew, so a palette picture needs a true black among
    // its entries.
    info.bmiColors[0] = {0, 0, 0, 0};  // black, for the stroke
    if (c.compression == kBiBitfields) {
      // The first three masks (12 bytes) also go where the table begins, and all four, alpha
      // included, go into the header's extension. The entry count is then 3, for the three masks.
      const std::uint32_t masks[4] = {0xff0000, 0xff00, 0xff, 0xff000000};
      std::memcpy(info.bmiColors, masks, 12);
      std::memcpy(layout.extension.data(), masks, 16);
      const std::uint32_t embedded = 0x4D424544;
      std::memcpy(layout.extension.data() + 16, &embedded, 4);
      entries = 3;
    }
    Bytes pixels(info.bmiHeader.biSizeImage);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Every fourth byte gets 0x40 more; in the 32-bit case that is the alpha byte. Byte 3
      // becomes 39 + 1 + 64 = 104, so alpha varies and a save that flattened it would be noticed.
      pixels[i] = static_cast<std::uint8_t>(i * 13 + 1 + (i % 4 == 3 ? 0x40 : 0));
    }
    const Bytes original = SerializeBmp(info, entries, pixels.data(), pixels.size(), layout);
    const QString in = Path("in.bmp");
    const QString out = Path("out.bmp");
    WriteBytes(in, original);
    prompts->openNames = {in};
    Dispatch(ids::ID_FILE_OPEN);
    ASSERT_EQ(view->m_strPathName, in);
    EXPECT_TRUE(prompts->errors.empty());
    prompts->saveNames = {out};
    prompts->replaceAnswers = {true};
    Dispatch(ids::ID_FILE_SAVE_AS);
    // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of bytes.
    EXPECT_TRUE(ReadBytes(out) == original);

    Stroke();
    // Save As moved the picture's path to out.bmp, so this writes there and in.bmp stays
    // untouched.
    Dispatch(ids::ID_FILE_SAVE);
    const Bytes saved = ReadBytes(out);
    const BmpParseResult parsed = ParseBmp(saved.data(), saved.size());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.picture.layout.headerSize, c.headerSize);
    EXPECT_EQ(parsed.picture.layout.topDown, c.topDown);
    EXPECT_EQ(parsed.picture.layout.profile, c.profile);
    EXPECT_EQ(FilePixel(out, 10, 5), kBlack);
    EXPECT_EQ(FilePixel(out, 10, 6), view->ImageSurface()->PixelAt(10, 6));
    if (c.compression == kBiBitfields) {
      // The pixel drawn on is opaque; the one beside the stroke keeps its alpha.
      const std::size_t offBits = saved[10] | (saved[11] << 8);
      // The rows are bottom-up here, so picture row 5 is stored as row 24, which starts 24 * 160 =
      // 3840 bytes into the pixels.
      const std::size_t row = static_cast<std::size_t>(30 - 1 - 5) * RowStride(40, 32);
      EXPECT_EQ(saved[offBits + row + 4 * 10 + 3], 0xff);
      // Column 3 lies left of the stroke, which starts at column 5, so its alpha must be the
      // file's own value.
      EXPECT_EQ(saved[offBits + row + 4 * 3 + 3], original[offBits + row + 4 * 3 + 3]);
    }
  }
}

enum class Action { New, Open, Close };

// One pairing of a way to leave the picture with an answer to the save question; the name becomes
// the suffix of the test's name.
struct UnsavedCase {
  const char* name;
  Action action;
  SaveChoice choice;
};

class UnsavedChanges : public FileCommands, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedChanges, AreOfferedForSavingAndCancelKeepsEverything) {
  const UnsavedCase& c = GetParam();
  StartBrivo();
  const QString opened = OpenPattern("drawn.bmp");
  const Bytes onDisk = ReadBytes(opened);
  Stroke();
  const QString next = Path("next.bmp");
  WriteBytes(next, MakeBmp(11, 6));
  // Queued whatever the action is. After Cancel the name must still be waiting, which shows that
  // the question comes before the Open dialog.
  prompts->openNames = {next};
  prompts->saveAnswers = {c.choice};

  switch (c.action) {
    case Action::New:
      Dispatch(ids::ID_FILE_NEW);
      break;
    case Action::Open:
      Dispatch(ids::ID_FILE_OPEN);
      break;
    case Action::Close:
      // Closing bypasses Dispatch and its wait for saves. With the answer Save, the file is read
      // below without waiting, so it has to be complete when close() returns.
      frame->close();
      break;
  }
  EXPECT_EQ(prompts->saveQuestions, 1);
  if (c.choice == SaveChoice::Cancel) {
    EXPECT_EQ(view->m_strPathName, opened);
    EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), kBlack);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(prompts->openNames.size(), 1u) << "no Open dialog after Cancel";
    EXPECT_EQ(ReadBytes(opened), onDisk);
    return;
  }
  if (c.choice == SaveChoice::Save) {
    EXPECT_EQ(FilePixel(opened, 10, 5), kBlack);
  } else {
    // Discard must leave the file exactly as it was before the stroke.
    EXPECT_EQ(ReadBytes(opened), onDisk);
  }
  switch (c.action) {
    case Action::New:
      EXPECT_TRUE(view->m_strPathName.isEmpty());
      EXPECT_EQ(Window().PixelAt(10, 5), kWhite);
      EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), kWhite);
      break;
    case Action::Open:
      EXPECT_EQ(view->m_strPathName, next);
      EXPECT_EQ(view->m_sizePicture, (Size{11, 6}));
      break;
    case Action::Close:
      EXPECT_FALSE(frame->isVisible());
      break;
  }
  // Discarding keeps the changes unsaved; only what replaces them is clean.
  EXPECT_EQ(frame->IsModified(), c.action == Action::Close && c.choice == SaveChoice::Discard);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, UnsavedChanges,
    ::testing::Values(UnsavedCase{"NewCancel", Action::New, SaveChoice::Cancel},
                      UnsavedCase{"NewDiscard", Action::New, SaveChoice::Discard},
                      UnsavedCase{"NewSave", Action::New, SaveChoice::Save},
                      UnsavedCase{"OpenCancel", Action::Open, SaveChoice::Cancel},
                      UnsavedCase{"OpenDiscard", Action::Open, SaveChoice::Discard},
                      UnsavedCase{"OpenSave", Action::Open, SaveChoice::Save},
                      UnsavedCase{"CloseCancel", Action::Close, SaveChoice::Cancel},
                      UnsavedCase{"CloseDiscard", Action::Close, SaveChoice::Discard},
                      UnsavedCase{"CloseSave", Action::Close, SaveChoice::Save}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommands, ClosingAnUntitledPictureStaysOpenWhenItsSaveIsCancelled) {
  StartBrivo();
  Stroke();
  prompts->saveAnswers = {SaveChoice::Save};
  // The untitled picture has no path, so Save leads to the Save As dialog, and the empty name
  // cancels it. That must count as cancelling the close too, or the stroke would be lost.
  prompts->saveNames = {QString()};
  frame->close();
  EXPECT_EQ(prompts->lastSaveTitle, "File to save as");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->IsModified());
}

// The start-up message goes through the real message box; this closes it
// and keeps its text.
class CommandLine : public FileCommands {
 protected:
  // Call this before InitInstance. A modal message box blocks its caller in a nested event loop,
  // and only a timer already running can fire inside that loop and close it.
  void AnswerMessageBoxes() {
    auto* timer = new QTimer(&timerOwner_);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this] {
      // The cast gives null when no modal widget is up or when it is something other than a
      // message box, and that tick then does nothing.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // The text is taken before the box is closed, since it may not outlive the call that
        // showed it.
        messages.push_back(box->text());
        box->done(QMessageBox::Ok);
      }
    });
    timer->start();
  }
  // Gives null while there is no main window; the tests call it only after InitInstance has
  // succeeded.
  CBrivoView* CurrentView() const {
    return app.MainFrame() ? app.MainFrame()->ActiveView() : nullptr;
  }

  QObject timerOwner_;
  std::vector<QString> messages;
};

// Disabled until the first paint keeps a picture read before it: today it
// builds the blank picture over the file named on the command line while the
// path stays the file's, so a Save would overwrite the file with white.
TEST_F(CommandLine, AFileNamedThereOpens) {
  const QString path = Path("start.bmp");
  WriteBytes(path, MakeBmp(33, 22));
  AnswerMessageBoxes();
  ASSERT_TRUE(app.InitInstance({path}));
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.empty());
  CBrivoView* v = CurrentView();
  EXPECT_EQ(v->m_strPathName, path);
  EXPECT_EQ(app.Document()->Title(), "start");
  EXPECT_EQ(app.MainFrame()->windowTitle(), "start[*] - Brivo");
  EXPECT_EQ(v->m_sizePicture, (Size{33, 22}));
  // Paints at once, so the checks below see the picture and the window's copy as they stand after
  // a paint. (32, 21) is the last pixel of the 33 x 22 picture.
  v->viewport()->repaint();
  EXPECT_EQ(v->ImageSurface()->PixelAt(32, 21), PatternColor(32, 21));
  EXPECT_EQ(v->WindowImage()->PixelAt(32, 21), PatternColor(32, 21));
  EXPECT_FALSE(app.MainFrame()->IsModified());
}

TEST_F(CommandLine, ARefusedFileIsReportedOverTheBlankPicture) {
  const QString path = Path("broken.bmp");
  // The signature is right, but five bytes cannot hold a file header.
  WriteBytes(path, Bytes{'B', 'M', 1, 2, 3});
  AnswerMessageBoxes();
  // A refused file does not stop the start: InitInstance still returns true and the program comes
  // up without a path.
  ASSERT_TRUE(app.InitInstance({path}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains("broken.bmp")) << messages[0].toStdString();
  CBrivoView* v = CurrentView();
  EXPECT_TRUE(v->m_strPathName.isEmpty());
  v->viewport()->repaint();
  ASSERT_NE(v->ImageSurface(), nullptr);
  const Size size = v->m_sizePicture;
  // The blank picture is four fifths of the view's client area each way, in integer arithmetic:
  // 501 pixels would give 400.
  EXPECT_EQ(size, (Size{v->ClientSize().cx * 4 / 5, v->ClientSize().cy * 4 / 5}));
  EXPECT_EQ(v->ImageSurface()->PixelAt(size.cx - 1, size.cy - 1), kWhite);
  EXPECT_EQ(v->WindowImage()->PixelAt(size.cx - 1, size.cy - 1), kWhite);
}

}  // namespace
}  // namespace brivo::testing
