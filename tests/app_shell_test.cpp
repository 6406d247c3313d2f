/*
 * Checks the program's main window from start to close: the first blank picture, File New,
 * disabled commands, menu captions, help and the title. Most tests start the program through the
 * fixture, then act by command or key and read the result from the settings, the view's surfaces
 * or the painted window. One test initialises the application by itself to catch the state before
 * the first paint, when no surfaces exist yet. Requests to the desktop end in the fixture's
 * prompts, where the tests count them.
 */
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "AppFixture.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

using AppShell = BrivoFixture;

TEST_F(AppShell, StartsWithAWhitePictureOfFourFifthsOfTheViewOnGrey) {
  StartBrivo(240, 268);
  // Four fifths, rounded down: 240 * 4 / 5 = 192 and 268 * 4 / 5 = 214.4, so 214.
  EXPECT_EQ(view->m_sizePicture, (Size{192, 214}));
  ASSERT_NE(view->ImageSurface(), nullptr);
  EXPECT_EQ(view->ImageSurface()->Width(), 192);
  EXPECT_EQ(view->ImageSurface()->Height(), 214);
  EXPECT_EQ(view->ImageSurface()->Header().biBitCount, 24);
  EXPECT_EQ(view->m_nColorCount, 0);
  // At 100 % the WorkSurface is the picture's size.
  EXPECT_EQ(view->WorkSurface()->Width(), 192);
  EXPECT_EQ(view->WorkSurface()->Height(), 214);
  EXPECT_EQ(view->SelectionSurface()->Width(), 192);
  EXPECT_EQ(view->SelectionSurface()->Height(), 214);

  const Surface& w = Window();
  // The last white column is 191 and the first grey one 192, likewise rows 213 and 214. Testing
  // both sides of the edge catches a picture drawn one pixel too large or too small.
  for (Point p : {Point{0, 0}, Point{191, 0}, Point{0, 213}, Point{191, 213}, Point{100, 100}}) {
    EXPECT_EQ(w.PixelAt(p.x, p.y), kWhite) << p.x << "," << p.y;
    EXPECT_EQ(view->ImageSurface()->PixelAt(p.x, p.y), kWhite);
  }
  for (Point p : {Point{192, 0}, Point{0, 214}, Point{239, 267}, Point{192, 213}}) {
    EXPECT_EQ(w.PixelAt(p.x, p.y), kGrey) << p.x << "," << p.y;
  }
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(view->verticalScrollBar()->isVisible());
  EXPECT_FALSE(frame->IsModified());
}

TEST_F(AppShell, StartsOnTheBrushWithBlack) {
  StartBrivo();
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH);
  EXPECT_EQ(Settings().m_nLastTool, ID_TOOL_BRUSH);
  EXPECT_EQ(Settings().m_crColor, kBlack);
  EXPECT_EQ(Settings().m_hOptionsBitmap, 155);
  EXPECT_EQ(QCoreApplication::organizationName(), "Quorvel Brivo");
}

TEST_F(AppShell, NewBeforeTheFirstPaintBuildsNothing) {
  // Called directly instead of through StartBrivo, so that the view is examined before it has
  // painted and built its surfaces.
  ASSERT_TRUE(app.InitInstance({}, false));
  CBrivoView* v = app.MainFrame()->ActiveView();
  EXPECT_TRUE(v->m_bClearPending);
  EXPECT_FALSE(v->m_bSurfacesReady);
  EXPECT_EQ(v->WorkSurface(), nullptr);
  // New at this point must leave the pending clear to the first paint, and not build surfaces
  // early.
  app.OnFileNew();
  EXPECT_EQ(v->WorkSurface(), nullptr);
}

TEST_F(AppShell, NewRebuildsABlankPictureAtZoomOneKeepingToolAndColour) {
  StartBrivo(240, 268);
  frame->SelectTool(ID_TOOL_LINE);
  Settings().m_crColor = Rgb(1, 2, 3);
  Settings().m_nLineWidthIndex = 1;
  Settings().m_nZoom = 4;
  // The zoom was written straight into the settings, so the layout has to be redone before the
  // sizes that depend on it are read.
  view->RelayoutCanvas();
  // The width is kept scaled by the zoom: 3 at zoom 1 becomes 12 at zoom 4, and New brings it back
  // to 3 below.
  EXPECT_EQ(Settings().m_nLineWidth, 12);
  view->m_strPathName = "/tmp/picture.bmp";
  // A new client size shows that New measures the view again: four fifths of 300 by 200 is 240 by
  // 160, not the earlier 192 by 214.
  SetClientSize(300, 200);

  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_NEW));
  EXPECT_EQ(Settings().m_nZoom, 1u);
  EXPECT_EQ(Settings().m_nLineWidth, 3);
  EXPECT_EQ(Settings().m_nBrushSize, 6);
  EXPECT_EQ(view->m_sizePicture, (Size{240, 160}));
  EXPECT_TRUE(view->m_strPathName.isEmpty());
  // The tool and colour are the user's choices and outlive the picture, unlike the zoom and the
  // path.
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
  EXPECT_EQ(Settings().m_crColor, Rgb(1, 2, 3));
  const Surface& w = Window();
  EXPECT_EQ(w.PixelAt(239, 159), kWhite);
  EXPECT_EQ(w.PixelAt(240, 159), kGrey);
  EXPECT_EQ(view->ImageSurface()->PixelAt(239, 159), kWhite);
  EXPECT_EQ(app.Document()->Title(), "Untitled");
}

TEST_F(AppShell, CutCopyAndPasteAreDisabledAndDoNothing) {
  StartBrivo();
  for (int id : {ids::ID_EDIT_CUT, ids::ID_EDIT_COPY, ids::ID_EDIT_PASTE, ids::ID_FILE_MRU_FILE1}) {
    EXPECT_FALSE(frame->Menus()->ActionFor(id)->isEnabled()) << id;
    // Dispatch has to refuse the command as well, since a greyed menu entry alone would not stop
    // one sent by other means.
    EXPECT_FALSE(frame->Router().Dispatch(id)) << id;
  }
  // The usual shortcuts must have no effect either: the window stays open, unmodified and white.
  for (auto key : {Qt::Key_X, Qt::Key_C, Qt::Key_V})
    QTest::keyClick(frame, key, Qt::ControlModifier);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->IsModified());
  EXPECT_EQ(Window().PixelAt(10, 10), kWhite);
}

TEST_F(AppShell, MenusShowTheirCaptions) {
  // Set before the program starts, so that the menus are built under this locale; it stays in
  // force to the end of the test.
  const ScopedLocale chinese(ChineseLocale());
  StartBrivo();
  const auto actions = frame->MenuBar()->actions();
  ASSERT_EQ(actions.size(), 6);
  EXPECT_EQ(actions[0]->text(), QString::fromUtf8("文件(&F)"));
  EXPECT_EQ(actions[2]->text(), QString::fromUtf8("图像(&I)"));
  EXPECT_EQ(actions[3]->text(), QString::fromUtf8("查看(&V)"));
  EXPECT_EQ(actions[5]->text(), QString::fromUtf8("帮助(&H)"));
  // In a Qt action's text, "&" marks the access key and the part after the tab is shown as the
  // shortcut.
  EXPECT_EQ(frame->Menus()->ActionFor(ids::ID_FILE_OPEN)->text(),
            QString::fromUtf8("打开(&O)...\tCtrl+O"));
  EXPECT_TRUE(frame->Menus()->ActionFor(ids::ID_FILE_OPEN)->isEnabled());
  EXPECT_TRUE(frame->Menus()->ActionFor(ids::ID_FILE_NEW)->isEnabled());
}

TEST_F(AppShell, CtrlQClosesTheWindowWhenNothingIsUnsaved) {
  StartBrivo();
  QTest::keyClick(frame, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frame->isVisible());
  // An unmodified document closes without asking whether to save.
  EXPECT_EQ(prompts->saveQuestions, 0);
}

TEST_F(AppShell, HelpOpensTheInstalledHelpDocument) {
  StartBrivo();
  QTest::keyClick(frame, Qt::Key_F1);
  ASSERT_EQ(prompts->openedUrls.size(), 1u);
  const QString path = prompts->openedUrls[0].toLocalFile();
  // Compares the end of the path, so the test does not depend on the directory the program is
  // installed under.
  EXPECT_TRUE(path.endsWith("/share/brivo/brivo.htm")) << path.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_TRUE(prompts->errors.empty());
}

TEST_F(AppShell, HelpWithoutAViewerSaysWhereTheHelpDocumentIs) {
  StartBrivo();
  // The request is still recorded, which lets the test take the path from it and look for the same
  // path in the message.
  prompts->urlOpens = false;
  QTest::keyClick(frame, Qt::Key_F1);
  ASSERT_EQ(prompts->openedUrls.size(), 1u);
  ASSERT_EQ(prompts->errors.size(), 1u);
  const QString path = prompts->openedUrls[0].toLocalFile();
  EXPECT_TRUE(prompts->errors[0].contains("no program to view it could be started"))
      << prompts->errors[0].toStdString();
  EXPECT_TRUE(prompts->errors[0].contains(path)) << prompts->errors[0].toStdString();
  // The window carries on as before.
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->IsModified());
}

TEST_F(AppShell, TitleCarriesTheDocumentNameAndTheModifiedMark) {
  StartBrivo();
  // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unchanged in both
  // states, so the mark itself is checked through isWindowModified().
  EXPECT_EQ(frame->windowTitle(), "Untitled[*] - Brivo");
  EXPECT_FALSE(frame->isWindowModified());
  frame->SetModified(true);
  EXPECT_TRUE(frame->isWindowModified());
  frame->SetDocumentTitle("sketch");
  EXPECT_EQ(frame->windowTitle(), "sketch[*] - Brivo");
}

}  // namespace
}  // namespace brivo::testing
