/*
 * Sends Qt drag and drop events to the main window and checks what happens to the open picture,
 * its path, its modified flag and the prompts. The fixture writes files into a temporary folder,
 * wraps their paths as URLs and sends a drag-enter, then a drop only if the drag was accepted.
 * Where a save question is expected, its answer has to be queued in prompts before the drop,
 * because the drop is fully handled by the time the helper returns.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>

#include "AppFixture.h"
#include "files/BmpFormat.h"

namespace brivo::testing {
namespace {

// Drags and drops as a file manager does, onto the middle of the canvas.
class DropOnWindow : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo();
    ASSERT_TRUE(dir.isValid());
  }

  QString WritePicture(const QString& name, int w, int h, ColorRef c) {
    BitmapInfo info = NewPictureHeader(w, h);
    // BMP rows are padded to a multiple of four bytes: 30 pixels take 90 bytes, stored as 92, so a
    // 30 x 20 picture needs 1840.
    info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(RowStride(w, 24) * h);
    const auto bits = Pixels24(w, h, [c](int, int) { return c; });
    const auto bytes = SerializeBmp(info, 0, bits.data(), bits.size());
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // The local QFile closes on return, which flushes the bytes to disk before the caller drops
    // the path.
    return path;
  }

  // True when the window took the drag; the drop is then made and its
  // work done.
  bool Drop(const QMimeData& mime) {
    const QPoint at = view->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so an accepted state afterwards can only come from the window's own
    // handler.
    enter.ignore();
    QCoreApplication::sendEvent(frame, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(frame, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Runs whatever the handler posted to the event loop, so a test can check the outcome as soon
    // as this returns.
    QCoreApplication::processEvents();
    return true;
  }
  // The events only point to the mime data, so it may live on this stack: Drop is done with it
  // before it returns.
  bool DropFiles(const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    return Drop(mime);
  }

  // The line covers row 5 from x = 5 to 20, which is why tests look for black at (10, 5).
  void DrawAStroke() {
    Press(5, 5);
    Move(20, 5);
    Release(20, 5);
    ASSERT_TRUE(frame->IsModified());
  }

  QTemporaryDir dir;
};

TEST_F(DropOnWindow, ABmpFileOpensAsOpenOpensIt) {
  // Qt hands a drop over the canvas to the nearest window that takes drops.
  EXPECT_TRUE(frame->acceptDrops());
  const QString path = WritePicture("red.bmp", 30, 20, Rgb(255, 0, 0));
  ASSERT_TRUE(DropFiles({path}));
  EXPECT_EQ(view->m_sizePicture, (Size{30, 20}));
  EXPECT_EQ(view->ImageSurface()->PixelAt(29, 19), Rgb(255, 0, 0));
  EXPECT_EQ(Window().PixelAt(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(view->m_strPathName, path);
  EXPECT_EQ(prompts->saveQuestions, 0);
  EXPECT_TRUE(prompts->errors.empty());
}

TEST_F(DropOnWindow, UnsavedChangesAreOfferedForSavingFirst) {
  const QString path = WritePicture("red.bmp", 30, 20, Rgb(255, 0, 0));
  DrawAStroke();
  const Size before = view->m_sizePicture;

  // Cancel does not refuse the drop itself: it is still accepted, but the picture and its stroke
  // stay.
  prompts->saveAnswers = {SaveChoice::Cancel};
  ASSERT_TRUE(DropFiles({path}));
  EXPECT_EQ(prompts->saveQuestions, 1);
  EXPECT_EQ(view->m_sizePicture, before);
  EXPECT_TRUE(frame->IsModified());
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), kBlack);

  prompts->saveAnswers = {SaveChoice::Discard};
  ASSERT_TRUE(DropFiles({path}));
  EXPECT_EQ(prompts->saveQuestions, 2);
  EXPECT_EQ(view->m_sizePicture, (Size{30, 20}));
  EXPECT_FALSE(frame->IsModified());
}

TEST_F(DropOnWindow, SavingFirstWritesThePictureBeforeOpeningTheDroppedOne) {
  const QString dropped = WritePicture("red.bmp", 30, 20, Rgb(255, 0, 0));
  const QString saved = dir.filePath("sketch.bmp");
  DrawAStroke();
  prompts->saveAnswers = {SaveChoice::Save};
  // The drawn picture has no path yet, so choosing Save leads on to a file name, taken from here.
  prompts->saveNames = {saved};
  ASSERT_TRUE(DropFiles({dropped}));
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_EQ(view->m_strPathName, dropped);
  EXPECT_EQ(view->ImageSurface()->PixelAt(0, 0), Rgb(255, 0, 0));
}

TEST_F(DropOnWindow, OtherFilesAreRefusedWithTheReasonAndNothingAsked) {
  DrawAStroke();
  const QString text = dir.filePath("notes.txt");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  ASSERT_TRUE(DropFiles({text}));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].startsWith("Cannot open " + text))
      << prompts->errors[0].toStdString();
  EXPECT_TRUE(prompts->errors[0].contains("not a picture Brivo can open"))
      << prompts->errors[0].toStdString();
  // The picture is modified, yet no question comes: the file is refused before saving is offered.
  EXPECT_EQ(prompts->saveQuestions, 0);
  EXPECT_TRUE(frame->IsModified());
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 5), kBlack);
}

TEST_F(DropOnWindow, ABrokenBmpIsRefusedAndThePictureKept) {
  const QString path = dir.filePath("broken.bmp");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The two signature bytes are right, but 19 bytes cannot hold the headers.
  f.write("BM but nothing more");
  f.close();
  const Size before = view->m_sizePicture;
  ASSERT_TRUE(DropFiles({path}));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].startsWith("Cannot open " + path));
  EXPECT_EQ(view->m_sizePicture, before);
  EXPECT_TRUE(view->m_strPathName.isEmpty());
}

TEST_F(DropOnWindow, SeveralFilesAreRefused) {
  const QString a = WritePicture("a.bmp", 30, 20, Rgb(255, 0, 0));
  const QString b = WritePicture("b.bmp", 40, 10, Rgb(0, 255, 0));
  const Size before = view->m_sizePicture;
  ASSERT_TRUE(DropFiles({a, b}));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].contains("one picture at a time"));
  EXPECT_EQ(view->m_sizePicture, before);
}

TEST_F(DropOnWindow, TextAndWebAddressesAreNotTaken) {
  QMimeData text;
  text.setText("/tmp/picture.bmp");
  // A path given as plain text is not a file URL, so the drag is refused on entry and no drop
  // follows.
  EXPECT_FALSE(Drop(text));
  QMimeData web;
  web.setUrls({QUrl("https://example.com/picture.bmp")});
  EXPECT_FALSE(Drop(web));
  EXPECT_TRUE(prompts->errors.empty());
  EXPECT_TRUE(view->m_strPathName.isEmpty());
}

}  // namespace
}  // namespace brivo::testing
