// A save that fails says so, leaves the old file whole and the picture
// unsaved, with its recovery file still kept: a full disk (a file size
// limit, which fails writes part way as ENOSPC does) and a folder that is
// gone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "FileSizeLimit.h"
#include "app/CBrivoDoc.h"
#include "app/RecoveryKeeper.h"
#include "files/BmpFormat.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

QByteArray Content(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveFailures : public BrivoFixture {
 protected:
  void SetUp() override {
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    StartBrivo();
    ImportPicture(300, 200, [](int x, int y) { return Rgb(x, y, 90); });
    path = files.filePath(QStringLiteral("kept.bmp"));
    ASSERT_TRUE(app.Document()->Files().WriteBmpFile(path));
    ASSERT_TRUE(app.Document()->Files().OpenPath(path));
    old = Content(path);
    frame->SelectTool(ID_TOOL_BRUSH);
    Press(20, 20);
    Move(150, 90);
    Release(150, 90);
    ASSERT_TRUE(app.Document()->IsModified());
    app.Recovery()->Flush();
    ASSERT_TRUE(QFileInfo::exists(app.Recovery()->Folder().OwnFile()));
  }
  void ExpectNothingLost(const QString& target) {
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].startsWith(QStringLiteral("Cannot save ") + target))
        << prompts->errors[0].toStdString();
    EXPECT_EQ(Content(path), old);
    EXPECT_TRUE(app.Document()->IsModified());
    app.Recovery()->Update();
    app.Recovery()->Writer()->WaitUntilIdle();
    EXPECT_TRUE(QFileInfo::exists(app.Recovery()->Folder().OwnFile()));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.bmp")});
  }
  QTemporaryDir state;
  QTemporaryDir files;
  QString path;
  QByteArray old;
};

TEST_F(SaveFailures, AFullDiskKeepsTheOldFileAndThePictureUnsaved) {
  {
    const FileSizeLimit limit(static_cast<rlim_t>(old.size() / 2));
    frame->Router().Dispatch(ids::ID_FILE_SAVE);
    // The limit holds until the save's thread has written.
    app.Document()->Files().WaitForSaves();
  }
  ExpectNothingLost(path);
  // Room again: the same Save writes it.
  prompts->errors.clear();
  frame->Router().Dispatch(ids::ID_FILE_SAVE);
  app.Document()->Files().WaitForSaves();
  EXPECT_TRUE(prompts->errors.empty());
  EXPECT_FALSE(app.Document()->IsModified());
  EXPECT_NE(Content(path), old);
}

TEST_F(SaveFailures, AFolderThatIsGoneKeepsThePictureUnsaved) {
  const QString gone = files.filePath(QStringLiteral("gone/picture.bmp"));
  prompts->saveNames = {gone};
  frame->Router().Dispatch(ids::ID_FILE_SAVE_AS);
  app.Document()->Files().WaitForSaves();
  ExpectNothingLost(gone);
}

}  // namespace
}  // namespace brivo::testing
