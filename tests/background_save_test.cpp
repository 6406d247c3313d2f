// Saves are written in the background: the file holds the picture as it was
// when Save was chosen, drawing goes on meanwhile, and closing waits.
#include <QDir>
#include <QFile>
#include <QImage>

#include "AppFixture.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

class BackgroundSave : public BrivoFixture {
 protected:
  // The blank picture saved as `name` and waited for: the file exists and
  // the picture is unmodified.
  QString SaveBlankAs(const QString& name) {
    const QString path = dir.filePath(name);
    prompts->saveNames = {path};
    EXPECT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE_AS));
    EXPECT_TRUE(Files().WaitForSaves());
    EXPECT_FALSE(frame->IsModified());
    return path;
  }

  // A black pencil line along row y from x = 5 to 30.
  void Line(int y) {
    frame->SelectTool(ID_TOOL_PENCIL);
    Settings().m_crColor = kBlack;
    view->OnLButtonDown({5, y});
    view->OnMouseMove({30, y});
    view->OnLButtonUp({30, y});
    ASSERT_EQ(view->ImageSurface()->PixelAt(10, y), kBlack);
  }

  FileCommands& Files() { return frame->Document()->Files(); }
  QTemporaryDir dir;
  bool ShowsSaving() const { return frame->windowTitle().contains(QStringLiteral("Saving")); }

  // A file's pixel through Qt's reader, not ours.
  static QRgb FilePixel(const QString& path, int x, int y) { return QImage(path).pixel(x, y); }
};

TEST_F(BackgroundSave, DrawingRightAfterSaveStaysOutOfTheFileAndKeepsThePictureModified) {
  StartBrivo();
  const QString path = SaveBlankAs("a.bmp");
  Line(5);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
  EXPECT_TRUE(ShowsSaving());
  Line(15);  // while the save may still be writing
  EXPECT_TRUE(Files().WaitForSaves());
  EXPECT_FALSE(ShowsSaving());
  EXPECT_EQ(FilePixel(path, 10, 5), qRgb(0, 0, 0));
  EXPECT_EQ(FilePixel(path, 10, 15), qRgb(255, 255, 255)) << "drawn after the snapshot";
  EXPECT_EQ(view->ImageSurface()->PixelAt(10, 15), kBlack);
  EXPECT_TRUE(frame->IsModified());
  EXPECT_TRUE(prompts->errors.empty());
  // An Undo after the snapshot is a change too, even back to what was saved.
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  EXPECT_TRUE(Files().WaitForSaves());
  EXPECT_TRUE(frame->IsModified());
}

TEST_F(BackgroundSave, SavesInARowLandInOrderAndTheLastOneDecides) {
  StartBrivo();
  const QString path = SaveBlankAs("b.png");
  Line(5);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
  Line(15);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
  EXPECT_TRUE(ShowsSaving());
  EXPECT_TRUE(Files().WaitForSaves());
  EXPECT_EQ(FilePixel(path, 10, 5), qRgb(0, 0, 0));
  EXPECT_EQ(FilePixel(path, 10, 15), qRgb(0, 0, 0)) << "the second save came last";
  EXPECT_FALSE(frame->IsModified());
  EXPECT_FALSE(ShowsSaving());
}

// The longest name a folder takes leaves no room for the new file beside
// it, while the old one stands.
TEST_F(BackgroundSave, AFailedSaveReportsAndKeepsTheOldFileAndTheModifiedFlag) {
  StartBrivo();
  const QString path = dir.filePath(QString(251, QChar('n')) + ".bmp");
  ASSERT_TRUE(QFile::rename(SaveBlankAs("short.bmp"), path));
  view->m_strPathName = path;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray old = file.readAll();
  file.close();
  Line(5);
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
  EXPECT_FALSE(Files().WaitForSaves());
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].startsWith("Cannot save ")) << prompts->errors[0].toStdString();
  EXPECT_TRUE(frame->IsModified());
  EXPECT_FALSE(ShowsSaving());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Closing during a save waits for it; Save at the close prompt writes the
// file before the window goes.
TEST_F(BackgroundSave, ClosingWaitsForTheSaveUnderWay) {
  StartBrivo();
  const QString path = SaveBlankAs("c.bmp");
  for (const bool atPrompt : {false, true}) {
    SCOPED_TRACE(atPrompt ? "Save at the prompt" : "Save, then close");
    const int y = atPrompt ? 15 : 5;
    Line(y);
    if (atPrompt) {
      prompts->saveAnswers = {SaveChoice::Save};
    } else {
      ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE));
    }
    const int asked = prompts->saveQuestions;
    EXPECT_TRUE(frame->SaveModified());
    EXPECT_EQ(prompts->saveQuestions, asked + (atPrompt ? 1 : 0));
    EXPECT_FALSE(Files().Saving());
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(FilePixel(path, 10, y), qRgb(0, 0, 0));
  }
  EXPECT_TRUE(prompts->errors.empty());
}

}  // namespace
}  // namespace brivo::testing
