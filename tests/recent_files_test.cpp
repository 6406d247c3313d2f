/*
 * Checks the recent-file list as a stored list, as the caption of a menu item, and as live items
 * in the File menu. The link between runs is the settings on disk: one application object opens or
 * saves pictures and goes away, then the fixture's own starts and builds its menu from what was
 * stored. Tests that compare exact lists therefore need to begin with nothing stored, and earlier
 * runs must come before StartBrivo().
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "res/ResourceIds.h"
#include "settings/RecentFiles.h"

namespace brivo::testing {
namespace {

TEST(RecentFiles, MostRecentFirstWithoutDuplicatesAtMostEight) {
  RecentFiles recent;
  EXPECT_TRUE(recent.Paths().isEmpty());
  // Ten adds leave 9 down to 2, as 0 and 1 fall off the end. Adding 5 again moves it to the front
  // without dropping another, and "./6.png" is cleaned to the stored 6 and does the same, giving
  // 6, 5, 9, 8, 7, 4, 3, 2.
  for (int i = 0; i < 10; ++i) recent.Add(QStringLiteral("/pictures/%1.png").arg(i));
  recent.Add(QStringLiteral("/pictures/5.png"));
  recent.Add(QStringLiteral("/pictures/./6.png"));  // the same file named otherwise
  EXPECT_EQ(recent.Paths(), (QStringList{"/pictures/6.png", "/pictures/5.png", "/pictures/9.png",
                                         "/pictures/8.png", "/pictures/7.png", "/pictures/4.png",
                                         "/pictures/3.png", "/pictures/2.png"}));
  recent.Remove(QStringLiteral("/pictures/9.png"));
  // Removing a path that is not listed changes nothing, so only 9 goes and seven remain.
  recent.Remove(QStringLiteral("/pictures/never.png"));
  EXPECT_EQ(recent.Paths().size(), 7);
  EXPECT_FALSE(recent.Paths().contains("/pictures/9.png"));
  // A relative name is kept as the absolute path it names now.
  recent.Add(QStringLiteral("here.bmp"));
  EXPECT_EQ(recent.Paths().first(), QDir::current().filePath("here.bmp"));
}

TEST(RecentFiles, TheListIsOnDiskForTheNextRun) {
  RecentFiles().Add(QStringLiteral("/pictures/kept.bmp"));
  // QSettings objects in one process share unsaved changes, so a second list reading the path back
  // does not prove it was written. The raw file is read below for that.
  EXPECT_EQ(RecentFiles().Paths(), QStringList{"/pictures/kept.bmp"});
  QSettings settings;
  const QString file = settings.fileName();
  ASSERT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << file.toStdString();
  QFile stored(file);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_TRUE(stored.readAll().contains("/pictures/kept.bmp"));
}

TEST(RecentFiles, CaptionsNumberTheFilesAndShortenLongPaths) {
  const QString home = QDir::homePath();
  const struct {
    int index;
    QString path;
    // The number shown is index + 1, with & marking it as the menu key. An & within the path is
    // doubled so that it is drawn instead of marking a key.
    QString caption;
  } cases[] = {
      {0, "/tmp/a.png", "&1 /tmp/a.png"},
      {7, home + "/Pictures/cat.jpg", "&8 ~/Pictures/cat.jpg"},
      {2, "/srv/one/two/three/four/five/six/seven/holiday.png",
       "&3 /…/four/five/six/seven/holiday.png"},
      {1, "/srv/a-folder-name-longer-than-the-whole-limit-allows/x.bmp", "&2 /…/x.bmp"},
      {3, "/tmp/Tom & Jerry.bmp", "&4 /tmp/Tom && Jerry.bmp"},
  };
  for (const auto& c : cases) {
    // The limit of 36 applies to the path without its number. For holiday.png the 50 characters
    // shrink to 34 by dropping leading folders; keeping "/three" too would make 40. The file name
    // stays even when every folder has to go.
    const QString caption = RecentFileCaption(c.index, c.path, 36);
    EXPECT_EQ(caption, c.caption) << c.path.toStdString();
  }
}

class RecentFilesMenu : public BrivoFixture {
 protected:
  QString Picture(const QString& name) {
    const QString path = dir.filePath(name);
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
  // The File menu's recent-file items, as shown.
  QStringList Shown() const {
    QStringList shown;
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
      // The items have consecutive ids, and an id without an action is skipped. An empty list
      // still yields one text, that of the greyed item, which uses the first id.
      QAction* a = frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1 + i);
      if (a) shown << a->text();
    }
    return shown;
  }
  // Uses the default length limit. Captions are computed because the temporary folder's path
  // differs from run to run.
  QString Caption(int i, const QString& path) const { return RecentFileCaption(i, path); }
  // A run before this one that opened `paths` in turn.
  static void EarlierRun(const QStringList& paths) {
    // Destroyed on return, leaving only the stored list. The path opened last comes first in it.
    CBrivoApp earlier;
    ASSERT_TRUE(earlier.InitInstance({}, false));
    for (const QString& path : paths) ASSERT_TRUE(earlier.Document()->Files().OpenPath(path));
  }
  QTemporaryDir dir;
};

TEST_F(RecentFilesMenu, FilesOpenedOrSavedInOneRunAreListedInTheNext) {
  const QString a = Picture("a.bmp");
  const QString b = Picture("b.bmp");
  const QString saved = dir.filePath("saved.bmp");
  {
    CBrivoApp first;
    // The list grows as a; b, a; saved, b, a; and reopening a makes it a, saved, b.
    ASSERT_TRUE(first.InitInstance({a}, false));
    CMainFrame* f = first.MainFrame();
    auto scripted = std::make_unique<ScriptedPrompts>();
    scripted->openNames = {b};
    scripted->saveNames = {saved};
    f->SetPrompts(std::move(scripted));
    ASSERT_TRUE(f->Router().Dispatch(ids::ID_FILE_OPEN));
    ASSERT_TRUE(f->Router().Dispatch(ids::ID_FILE_SAVE_AS));
    // The save can still be running when Dispatch returns, so the file is looked for only after
    // this.
    f->Document()->Files().WaitForSaves();
    ASSERT_TRUE(QFileInfo::exists(saved));
    // Opening a listed file again moves it up, once.
    f->Document()->Files().OpenPath(a);
  }
  StartBrivo();
  EXPECT_EQ(Shown(), (QStringList{Caption(0, a), Caption(1, saved), Caption(2, b)}));
  QAction* second = frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1 + 1);
  frame->Menus()->UpdateEnableStates();
  ASSERT_TRUE(second->isEnabled());
  // Its place in the File menu: between the separators where the greyed item
  // stood, in order.
  const QList<QAction*> items = frame->MenuBar()->actions().first()->menu()->actions();
  const qsizetype at = items.indexOf(frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1));
  ASSERT_GT(at, 0);
  EXPECT_TRUE(items[at - 1]->isSeparator());
  EXPECT_EQ(items[at + 1], second);
  // Three files are listed, so the separator follows at + 2.
  EXPECT_TRUE(items[at + 3]->isSeparator());

  second->trigger();
  EXPECT_EQ(view->m_strPathName, saved);
  EXPECT_TRUE(prompts->errors.empty());
  // The menu follows within the same run, not just at the next start.
  EXPECT_EQ(Shown().first(), Caption(0, saved));
}

TEST_F(RecentFilesMenu, AFileThatIsGoneIsSaidToBeAndLeavesTheList) {
  const QString kept = Picture("kept.bmp");
  const QString gone = Picture("gone.bmp");
  EarlierRun({kept, gone});
  StartBrivo();
  ASSERT_EQ(Shown().size(), 2);
  ASSERT_TRUE(QFile::remove(gone));
  // With unsaved changes, opening an existing file would ask to save. No question here shows that
  // the missing file is noticed first.
  PencilLine(kBlack, {5, 5}, {30, 5});
  ASSERT_TRUE(frame->IsModified());
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_MRU_FILE1));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_EQ(prompts->errors[0], QDir::toNativeSeparators(gone) + " no longer exists.");
  EXPECT_EQ(prompts->saveQuestions, 0) << "nothing is asked for a file that is not there";
  EXPECT_TRUE(frame->IsModified());
  EXPECT_EQ(Shown(), QStringList{Caption(0, kept)});
  EXPECT_EQ(RecentFiles().Paths(), QStringList{kept});

  // A file that is there asks to save the changes first, as Open does.
  prompts->saveAnswers = {SaveChoice::Cancel};
  // The same id now means kept, which moved up when gone was dropped.
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_MRU_FILE1));
  EXPECT_EQ(prompts->saveQuestions, 1);
  EXPECT_TRUE(view->m_strPathName.isEmpty());
  prompts->saveAnswers = {SaveChoice::Discard};
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_MRU_FILE1));
  EXPECT_EQ(view->m_strPathName, kept);

  // The last one gone leaves the greyed item alone.
  ASSERT_TRUE(QFile::remove(kept));
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_MRU_FILE1));
  frame->Menus()->UpdateEnableStates();
  QAction* placeholder = frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1);
  EXPECT_FALSE(placeholder->isEnabled());
  EXPECT_EQ(placeholder->text(), "&Recent File");
  EXPECT_EQ(frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1 + 1), nullptr);
}

TEST_F(RecentFilesMenu, TheMenuHoldsEightAndTheirKeysAreTheirNumbers) {
  StartBrivo();
  QStringList paths;
  for (int i = 0; i < 9; ++i) {
    paths.prepend(Picture(QStringLiteral("p%1.bmp").arg(i)));
    // Nine opens push p0 out; paths is newest first too, so its first eight match the menu.
    ASSERT_TRUE(app.Document()->Files().OpenPath(paths.first()));
  }
  const QStringList shown = Shown();
  ASSERT_EQ(shown.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(shown[i].startsWith(QStringLiteral("&%1 ").arg(i + 1))) << shown[i].toStdString();
    EXPECT_TRUE(shown[i].endsWith(QFileInfo(paths[i]).fileName())) << shown[i].toStdString();
  }
  EXPECT_EQ(frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1 + 8), nullptr);
}

TEST_F(RecentFilesMenu, EntriesAreInChineseUnderAChineseLocale) {
  // Set before either application starts and held to the end of the test, so messages and menu
  // texts are both made under it.
  const ScopedLocale chinese(ChineseLocale());
  const QString gone = Picture("gone.bmp");
  EarlierRun({gone});
  ASSERT_TRUE(QFile::remove(gone));
  StartBrivo();
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_MRU_FILE1));
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_EQ(prompts->errors[0], QDir::toNativeSeparators(gone) + " 已不存在。");
  EXPECT_EQ(frame->Menus()->ActionFor(ids::ID_FILE_MRU_FILE1)->text(), "最近文件(&R)");
}

}  // namespace
}  // namespace brivo::testing
