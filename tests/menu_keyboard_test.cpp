#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <set>

#include "AppFixture.h"

namespace brivo::testing {
namespace {

const QLocale kLocales[] = {ChineseLocale(), QLocale(QLocale::English, QLocale::UnitedStates)};

// The letter Alt takes to reach a menu or an item, as Qt reads it from the
// text; 0 when there is none or it is not a Latin letter.
char MnemonicLetter(const QString& text) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(text);
  if (mnemonic.isEmpty()) return 0;
  const int key = mnemonic[0].key();
  return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>('A' + (key - Qt::Key_A)) : 0;
}

// Each menu and each item of a menu has its own letter, in either language.
TEST(MenuKeyboard, EveryMenuAndItemHasALatinMnemonicOfItsOwn) {
  for (const QLocale& locale : kLocales) {
    SCOPED_TRACE(locale.name().toStdString());
    const ScopedLocale scoped(locale);
    CBrivoApp app;
    ASSERT_TRUE(app.InitInstance({}, false));
    const QList<QAction*> menus = app.MainFrame()->MenuBar()->actions();
    ASSERT_EQ(menus.size(), 6);
    std::set<char> menuLetters;
    int items = 0;
    for (QAction* menu : menus) {
      const char letter = MnemonicLetter(menu->text());
      EXPECT_NE(letter, 0) << menu->text().toStdString();
      EXPECT_TRUE(menuLetters.insert(letter).second) << menu->text().toStdString();
      std::set<char> itemLetters;
      for (QAction* item : menu->menu()->actions()) {
        if (item->isSeparator()) continue;
        ++items;
        const char itemLetter = MnemonicLetter(item->text());
        EXPECT_NE(itemLetter, 0) << item->text().toStdString();
        EXPECT_TRUE(itemLetters.insert(itemLetter).second) << item->text().toStdString();
      }
    }
    EXPECT_EQ(items, 33);
  }
}

// Pending events handled until `shown` holds, for a second at most.
bool Shown(const std::function<bool()>& shown) {
  return QTest::qWaitFor(shown, 1000);
}

// Escape, as a user leaves the menus: the open menu closes, then the bar
// lets the keyboard go. The offscreen platform does not give the window
// its activation back as a desktop does.
void CloseMenus(QMenuBar* bar) {
  while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
  if (bar->activeAction()) QTest::keyClick(bar, Qt::Key_Escape);
  bar->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(bar->window()));
}

TEST(MenuKeyboard, AltAndALetterOpensItsMenuAndF10OpensTheMenuBar) {
  for (const QLocale& locale : kLocales) {
    SCOPED_TRACE(locale.name().toStdString());
    const ScopedLocale scoped(locale);
    CBrivoApp app;
    ASSERT_TRUE(app.InitInstance({}, true));
    CMainFrame* frame = app.MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const QList<QAction*> menus = frame->MenuBar()->actions();
    ASSERT_EQ(menus.size(), 6);
    QMenu* file = menus[0]->menu();

    QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(Shown([&] { return file->isVisible(); }));
    CloseMenus(frame->MenuBar());
    ASSERT_FALSE(file->isVisible());
    // Another menu's letter opens that menu, not the first.
    QTest::keyClick(frame, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(Shown([&] { return menus[4]->menu()->isVisible(); }));
    EXPECT_FALSE(file->isVisible());
    CloseMenus(frame->MenuBar());

    QTest::keyClick(frame, Qt::Key_F10);
    ASSERT_TRUE(Shown([&] { return file->isVisible(); }));
    EXPECT_EQ(frame->MenuBar()->activeAction(), menus[0]);
    // The keyboard goes on from there: Right moves to the next menu.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    ASSERT_TRUE(Shown([&] { return menus[1]->menu()->isVisible(); }));
    CloseMenus(frame->MenuBar());
  }
}

}  // namespace
}  // namespace brivo::testing
