/*
 * Follows a command number from a menu item or key press to the handler that runs it.
 * CommandRouter asks a list of targets in order, and a command runs only if a target handles it
 * and its update handler, where there is one, agrees. The router tests use bare targets whose
 * lambdas record what ran, and the Resources tests pin the strings, menus and accelerators. The
 * fixture then joins a window, a target, a router and CommandMenus, and drives them with triggers
 * and simulated keys. The window tests need a running QApplication, and posted commands run only
 * when events are processed.
 */
#include "platform/Commands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/CommandMenus.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

// Adds nothing of its own; each test fills the handler table through Commands().
struct Target : CommandTarget {};

// Position in the list is priority. Both doc and app handle 10, but only doc runs because it comes
// first; view has no handlers and is passed over. 11 falls through to app, 25 lies in frame's
// range 20 to 29 and its handler is told the number, and 30 is just past that range, so Dispatch
// returns false.
TEST(CommandRouter, OffersACommandToEachTargetInTurn) {
  Target view, doc, frame, app;
  std::vector<std::string> ran;
  doc.Commands().On(10, [&] { ran.push_back("doc"); });
  app.Commands().On(10, [&] { ran.push_back("app"); });
  app.Commands().On(11, [&] { ran.push_back("app11"); });
  frame.Commands().OnRange(20, 29, [&](int id) { ran.push_back("frame" + std::to_string(id)); });
  // The router gets a function that yields raw pointers, so the targets must stay alive for as
  // long as the router is used.
  CommandRouter router([&] { return std::vector<CommandTarget*>{&view, &doc, &frame, &app}; });

  EXPECT_TRUE(router.Dispatch(10));
  EXPECT_TRUE(router.Dispatch(11));
  EXPECT_TRUE(router.Dispatch(25));
  EXPECT_FALSE(router.Dispatch(30));
  EXPECT_EQ(ran, (std::vector<std::string>{"doc", "app11", "frame25"}));
  // A command nobody handles is disabled.
  EXPECT_FALSE(router.IsEnabled(30));
  // A handler without an update handler counts as enabled.
  EXPECT_TRUE(router.IsEnabled(10));
}

TEST(CommandRouter, EnableHandlerDecidesAndADisabledCommandDoesNotRun) {
  Target view;
  bool enabled = false;
  int runs = 0;
  view.Commands().On(5, [&] { ++runs; });
  view.Commands().OnUpdate(5, [&] { return enabled; });
  // The null entry behind view must not disturb a lookup that view answers.
  CommandRouter router([&] { return std::vector<CommandTarget*>{&view, nullptr}; });
  EXPECT_FALSE(router.IsEnabled(5));
  EXPECT_FALSE(router.Dispatch(5));
  // The update handler is asked again at each Dispatch, so changing the flag is enough and no
  // refresh is needed. The refused Dispatch before this never reached the command, which is why
  // runs ends at 1.
  enabled = true;
  EXPECT_TRUE(router.Dispatch(5));
  EXPECT_EQ(runs, 1);
}

// Both ends of a range belong to it: 1000 and 1021 run in bar, while 1022 is one past the end.
// Frame also handles 1000 but is not asked, because bar comes first; 57600 is outside bar's range
// and goes on to frame.
TEST(CommandRouter, APrependedTargetAnswersItsRangeAndPassesTheRestOn) {
  Target view, frame, bar;
  std::vector<int> barRan;
  std::vector<int> frameRan;
  bar.Commands().OnRange(1000, 1021, [&](int id) { barRan.push_back(id); });
  frame.Commands().On(1000, [&] { frameRan.push_back(1000); });
  frame.Commands().On(57600, [&] { frameRan.push_back(57600); });
  CommandRouter frameRouter([&] { return std::vector<CommandTarget*>{&view, &frame}; });
  // frameRouter is passed by address and still consulted at dispatch time, as the hook test shows,
  // so it must outlive barRouter.
  const CommandRouter barRouter = CommandRouter::Prepended(&bar, &frameRouter);

  EXPECT_TRUE(barRouter.Dispatch(1000));
  EXPECT_TRUE(barRouter.Dispatch(1021));
  EXPECT_TRUE(barRouter.Dispatch(57600));
  // Outside the bar's range and handled by nobody: disabled, nothing runs.
  EXPECT_FALSE(barRouter.Dispatch(1022));
  EXPECT_FALSE(barRouter.IsEnabled(1022));
  EXPECT_EQ(barRan, (std::vector<int>{1000, 1021}));
  EXPECT_EQ(frameRan, (std::vector<int>{57600})) << "the bar's range never reaches the frame";
  // The frame's own router is unchanged.
  EXPECT_TRUE(frameRouter.Dispatch(1000));
  EXPECT_EQ(frameRan, (std::vector<int>{57600, 1000}));
}

TEST(CommandRouter, APostedCommandRunsFromTheEventLoopOnlyWhileItsGuardLives) {
  Target bar;
  std::vector<int> ran;
  bar.Commands().OnRange(1, 99, [&](int id) { ran.push_back(id); });
  CommandRouter router([&] { return std::vector<CommandTarget*>{&bar}; });
  QObject guard;
  // Post only queues the command and ties it to the guard. Posted commands keep their order, so 20
  // runs before 21.
  router.Post(20, &guard);
  router.Post(21, &guard);
  EXPECT_TRUE(ran.empty()) << "queued, not called";
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<int>{20, 21}));

  auto gone = std::make_unique<QObject>();
  router.Post(30, gone.get());
  // The guard dies while 30 is still queued, which drops the command. Router and bar are both
  // still alive, so the guard alone decides this.
  gone.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<int>{20, 21}));
}

// The hook runs before each command that runs, and only then.
TEST(CommandRouter, TheBeforeDispatchHookRunsFirstAndOnlyForCommandsThatRun) {
  Target view;
  bool enabled = false;
  std::vector<std::string> order;
  view.Commands().On(5, [&] { order.push_back("command"); });
  view.Commands().OnUpdate(5, [&] { return enabled; });
  CommandRouter router([&] { return std::vector<CommandTarget*>{&view}; });
  router.SetBeforeDispatch([&] { order.push_back("hook"); });
  // These are the two ways a command does not run: 5 has a handler but is disabled, and 6 has no
  // handler. The hook must stay silent for both, so the router has to decide before it calls the
  // hook.
  EXPECT_FALSE(router.Dispatch(5));
  EXPECT_FALSE(router.Dispatch(6)) << "no handler";
  EXPECT_TRUE(order.empty());
  enabled = true;
  EXPECT_TRUE(router.Dispatch(5));
  EXPECT_EQ(order, (std::vector<std::string>{"hook", "command"}));

  // A router put in front of this one runs its hook too, set before or after.
  Target bar;
  bar.Commands().On(7, [&] { order.push_back("bar"); });
  const CommandRouter barRouter = CommandRouter::Prepended(&bar, &router);
  // Setting a hook replaces the earlier one, so dispatching 7 logs "later hook" and not "hook"
  // again. barRouter already exists at this point, so it cannot have taken a copy of the old hook.
  router.SetBeforeDispatch([&] { order.push_back("later hook"); });
  EXPECT_TRUE(barRouter.Dispatch(7));
  EXPECT_EQ(order, (std::vector<std::string>{"hook", "command", "later hook", "bar"}));
}

// A command that runs out of memory is refused through the handler, the
// program going on; a prepended router hands it to its own.
TEST(CommandRouter, ACommandOutOfMemoryIsRefusedNotFatal) {
  Target view;
  int tries = 0;
  // The count goes up before the throw, so tries shows that the handler was really entered.
  view.Commands().On(5, [&] {
    ++tries;
    throw std::bad_alloc();
  });
  view.Commands().On(6, [&] { ++tries; });
  CommandRouter router([&] { return std::vector<CommandTarget*>{&view}; });
  // The exception is caught inside Dispatch even with nobody to tell. The result is false, the
  // same as for a disabled or unknown command, so only the out-of-memory handler can tell them
  // apart.
  EXPECT_FALSE(router.Dispatch(5)) << "refused without a handler too";
  std::vector<int> refused;
  router.SetOutOfMemory([&](int id) { refused.push_back(id); });
  EXPECT_FALSE(router.Dispatch(5));
  EXPECT_TRUE(router.Dispatch(6));
  Target bar;
  bar.Commands().On(7, [] { throw std::bad_alloc(); });
  // 7 fails in bar itself and 5 in the view behind it. No handler is set on barRouter, so both are
  // reported through the one set on router.
  const CommandRouter barRouter = CommandRouter::Prepended(&bar, &router);
  EXPECT_FALSE(barRouter.Dispatch(7));
  EXPECT_FALSE(barRouter.Dispatch(5));
  // The very first Dispatch(5) is missing here because no handler was set yet. tries is 4 from
  // three runs of 5 and one of 6; bar's handler for 7 does not count.
  EXPECT_EQ(refused, (std::vector<int>{5, 7, 5}));
  EXPECT_EQ(tries, 4);
}

TEST(Resources, StringTableAndDocumentString) {
  EXPECT_EQ(Resources::LoadString(102), "Edit");
  // Command strings can have two parts divided by a newline: a sentence, then a short name.
  EXPECT_EQ(Resources::LoadString(57643), "Undo the last action\nUndo");
  EXPECT_EQ(Resources::LoadString(57665), "Quit the application; prompts to save documents\nExit");
  EXPECT_EQ(Resources::LoadString(65003), "Save");
  EXPECT_EQ(Resources::LoadString(61190),
            "Close the active window and prompts to save the documents");
  // Qt compares a null and an empty string as equal, so this holds for either.
  EXPECT_EQ(Resources::LoadString(12345), QString());
  // Empty fields keep their place; if they were skipped, "Brivo.Document" would no longer be found
  // at index 5.
  const QString fields[] = {"Brivo", "", "Brivo", "", "", "Brivo.Document", "Brivo Document"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Resources::DocumentStringField(128, i), fields[i]) << i;
  for (int id = 65000; id <= 65007; ++id) EXPECT_FALSE(Resources::LoadString(id).isEmpty()) << id;
}

// Captions and numbers are pinned, so a change to the tables has to be made here too. In a
// caption, & marks the access key and a tab divides the text from the shortcut hint. The size
// checks are fatal because the indexing after them relies on them.
TEST(Resources, MenuAndAcceleratorTablesHoldTheProgramsCommands) {
  const auto menus = Resources::LoadMenu(ids::IDR_MAINFRAME);
  ASSERT_EQ(menus.size(), 6u);
  EXPECT_EQ(menus[0].caption, QString::fromUtf8("文件(&F)"));
  EXPECT_EQ(menus[1].caption, QString::fromUtf8("编辑(&E)"));
  EXPECT_EQ(menus[2].caption, QString::fromUtf8("图像(&I)"));
  EXPECT_EQ(menus[3].caption, QString::fromUtf8("查看(&V)"));
  EXPECT_EQ(menus[4].caption, QString::fromUtf8("设置(&S)"));
  EXPECT_EQ(menus[5].caption, QString::fromUtf8("帮助(&H)"));
  struct Item {
    const char* caption;
    int id;
  };
  // A null caption stands for a separator, whose id is not compared.
  const std::vector<Item> file = {{"新建(&N)\tCtrl+N", 57600},
                                  {"打开(&O)...\tCtrl+O", 57601},
                                  {"保存(&S)\tCtrl+S", 57603},
                                  {"另存为(&A)...", 57604},
                                  {nullptr, 0},
                                  {"最近文件(&R)", 57616},
                                  {nullptr, 0},
                                  {"关闭(&X)", 57665}};
  ASSERT_EQ(menus[0].items.size(), file.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(menus[0].items[i].separator, file[i].caption == nullptr) << i;
    if (!file[i].caption) continue;
    EXPECT_EQ(menus[0].items[i].caption, QString::fromUtf8(file[i].caption)) << i;
    EXPECT_EQ(menus[0].items[i].id, file[i].id);
    // The recent files entry is the only one in this menu that the resource itself marks as
    // disabled.
    EXPECT_EQ(menus[0].items[i].disabled, file[i].id == 57616);
  }
  ASSERT_EQ(menus[1].items.size(), 10u);
  EXPECT_EQ(menus[1].items[0].caption, QString::fromUtf8("撤销(&U)\tCtrl+Z"));
  EXPECT_EQ(menus[1].items[1].caption, QString::fromUtf8("重做(&R)\tCtrl+Y"));
  EXPECT_EQ(menus[1].items[1].id, 57644);
  EXPECT_TRUE(menus[1].items[2].separator);
  EXPECT_EQ(menus[1].items[5].caption, QString::fromUtf8("粘贴(&P)\tCtrl+V"));
  EXPECT_EQ(menus[1].items[6].caption, QString::fromUtf8("删除(&D)\tDel"));
  EXPECT_EQ(menus[1].items[6].id, ids::ID_EDIT_CLEAR);
  EXPECT_TRUE(menus[1].items[7].separator);
  EXPECT_EQ(menus[1].items[8].caption, QString::fromUtf8("全选(&A)\tCtrl+A"));
  EXPECT_EQ(menus[1].items[8].id, ids::ID_EDIT_SELECT_ALL);
  EXPECT_EQ(menus[1].items[9].caption, QString::fromUtf8("裁剪到选定区域(&O)\tCtrl+Shift+X"));
  EXPECT_EQ(menus[1].items[9].id, ids::ID_EDIT_CROP);
  const std::vector<Item> image = {{"水平翻转(&H)\tCtrl+Shift+H", ids::ID_IMAGE_FLIP_HORIZONTAL},
                                   {"垂直翻转(&V)\tCtrl+Shift+V", ids::ID_IMAGE_FLIP_VERTICAL},
                                   {"向右旋转 90°(&R)\tCtrl+Shift+R", ids::ID_IMAGE_ROTATE_RIGHT},
                                   {"向左旋转 90°(&L)\tCtrl+Shift+L", ids::ID_IMAGE_ROTATE_LEFT},
                                   {"旋转 180°(&T)\tCtrl+Shift+U", ids::ID_IMAGE_ROTATE_180},
                                   {nullptr, 0},
                                   {"反色(&I)\tCtrl+Shift+I", ids::ID_IMAGE_INVERT},
                                   {nullptr, 0},
                                   {"缩放(&S)...\tCtrl+Shift+E", ids::ID_IMAGE_SCALE},
                                   {nullptr, 0},
                                   {"转换为全彩色(&F)\tCtrl+U", ids::ID_IMAGE_FULL_COLOUR}};
  ASSERT_EQ(menus[2].items.size(), image.size());
  for (std::size_t i = 0; i < image.size(); ++i) {
    EXPECT_EQ(menus[2].items[i].separator, image[i].caption == nullptr) << i;
    if (!image[i].caption) continue;
    EXPECT_EQ(menus[2].items[i].caption, QString::fromUtf8(image[i].caption)) << i;
    EXPECT_EQ(menus[2].items[i].id, image[i].id);
  }
  ASSERT_EQ(menus[3].items.size(), 6u);
  EXPECT_EQ(menus[3].items[0].caption, QString::fromUtf8("放大(&I)\tCtrl++"));
  EXPECT_EQ(menus[3].items[0].id, ids::ID_VIEW_ZOOM_IN);
  EXPECT_EQ(menus[3].items[3].id, ids::ID_VIEW_ZOOM_ACTUAL);
  EXPECT_TRUE(menus[3].items[4].separator);
  EXPECT_EQ(menus[3].items[5].id, ids::ID_VIEW_GRID);
  ASSERT_EQ(menus[4].items.size(), 3u);
  EXPECT_EQ(menus[4].items[0].caption, QString::fromUtf8("属性(&A)..."));
  EXPECT_EQ(menus[4].items[0].id, 32785);
  EXPECT_EQ(menus[4].items[1].caption, QString::fromUtf8("编辑颜色(&C)...\tCtrl+E"));
  EXPECT_EQ(menus[4].items[1].id, ids::ID_EDIT_COLORS);
  EXPECT_EQ(menus[4].items[2].caption, QString::fromUtf8("笔压(&P)\tCtrl+Shift+P"));
  EXPECT_EQ(menus[4].items[2].id, ids::ID_PEN_PRESSURE);
  ASSERT_EQ(menus[5].items.size(), 3u);
  EXPECT_EQ(menus[5].items[0].caption, QString::fromUtf8("帮助主题(&H)\tF1"));
  EXPECT_EQ(menus[5].items[0].id, ids::ID_HELP_TOPICS);
  EXPECT_TRUE(menus[5].items[1].separator);
  EXPECT_EQ(menus[5].items[2].caption, QString::fromUtf8("&Brivo..."));
  EXPECT_EQ(menus[5].items[2].id, 57664);

  const auto accel = Resources::LoadAccelerators(ids::IDR_MAINFRAME);
  // Rows must follow the order of the loaded table, since they are compared by position. Several
  // keys may lead to one command: Ctrl+X and Shift+Del both give 57635. Zoom in is listed under +,
  // = and the keypad plus, so it also works without Shift on layouts where + sits above =.
  const struct {
    const char* key;
    bool shift;
    int id;
    // Left out of a row, this means the key needs Ctrl. {"Del", true, 57635, false} is thus
    // Shift+Del, and F1 works alone.
    bool control = true;
  } expected[] = {{"N", false, 57600},
                  {"O", false, 57601},
                  {"S", false, 57603},
                  {"Q", false, 57665},
                  {"Z", false, 57643},
                  {"Y", false, 57644},
                  {"Z", true, 57644},
                  {"X", false, 57635},
                  {"C", false, 57634},
                  {"V", false, 57637},
                  {"Ins", false, 57634},
                  {"Del", true, 57635, false},
                  {"Ins", true, 57637, false},
                  {"A", false, ids::ID_EDIT_SELECT_ALL},
                  {"Del", false, ids::ID_EDIT_CLEAR, false},
                  {"X", true, ids::ID_EDIT_CROP},
                  {"E", false, ids::ID_EDIT_COLORS},
                  {"U", false, ids::ID_IMAGE_FULL_COLOUR},
                  {"H", true, ids::ID_IMAGE_FLIP_HORIZONTAL},
                  {"V", true, ids::ID_IMAGE_FLIP_VERTICAL},
                  {"R", true, ids::ID_IMAGE_ROTATE_RIGHT},
                  {"L", true, ids::ID_IMAGE_ROTATE_LEFT},
                  {"U", true, ids::ID_IMAGE_ROTATE_180},
                  {"I", true, ids::ID_IMAGE_INVERT},
                  {"E", true, ids::ID_IMAGE_SCALE},
                  {"+", false, ids::ID_VIEW_ZOOM_IN},
                  {"=", false, ids::ID_VIEW_ZOOM_IN},
                  {"Num++", false, ids::ID_VIEW_ZOOM_IN},
                  {"-", false, ids::ID_VIEW_ZOOM_OUT},
                  {"Num+-", false, ids::ID_VIEW_ZOOM_OUT},
                  {"0", false, ids::ID_VIEW_ZOOM_FIT},
                  {"1", false, ids::ID_VIEW_ZOOM_ACTUAL},
                  {"G", false, ids::ID_VIEW_GRID},

                  {"P", true, ids::ID_PEN_PRESSURE},
                  {"F1", false, ids::ID_HELP_TOPICS, false}};
  // Must be fatal: the loop runs to accel.size(), so a longer table would read past the end of
  // expected.
  ASSERT_EQ(accel.size(), std::size(expected));
  for (std::size_t i = 0; i < accel.size(); ++i) {
    EXPECT_EQ(accel[i].control, expected[i].control) << i;
    EXPECT_EQ(accel[i].shift, expected[i].shift);
    EXPECT_EQ(accel[i].key, expected[i].key);
    EXPECT_EQ(accel[i].id, expected[i].id);
  }
}

// Gives each test a window on screen whose menu bar is filled by CommandMenus, with a single
// target behind the router. Tests steer it through canUndo and undoLabel, which the handlers read
// when asked, and see the outcome in the counters.
class CommandMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    router =
        std::make_unique<CommandRouter>([this] { return std::vector<CommandTarget*>{&target}; });
    // Handlers are registered before the menus are built, because one test reads the action states
    // without asking for a refresh first.
    target.Commands().On(ids::ID_FILE_NEW, [this] { ++news; });
    // The empty handler is needed: with it, only the resource's own mark can be what disables this
    // item.
    target.Commands().On(ids::ID_FILE_MRU_FILE1, [] {});
    target.Commands().On(ids::ID_EDIT_UNDO, [this] { ++undos; });
    target.Commands().OnUpdate(ids::ID_EDIT_UNDO, [this] { return canUndo; });
    target.Commands().OnLabel(ids::ID_EDIT_UNDO, [this] { return undoLabel; });
    target.Commands().On(ids::ID_EDIT_REDO, [this] { ++redos; });
    menus = std::make_unique<CommandMenus>(&window, window.menuBar(), router.get(),
                                           ids::IDR_MAINFRAME, ids::IDR_MAINFRAME);
    // Keys sent to a window that is not yet on screen may not reach its shortcuts, so wait for it.
    // If the wait fails, GoogleTest skips the test body.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Members are destroyed from last to first, so menus goes before the router, target and window
  // it works with. Keep this order when adding members.
  QMainWindow window;
  Target target;
  std::unique_ptr<CommandRouter> router;
  std::unique_ptr<CommandMenus> menus;
  int news = 0;
  int undos = 0;
  int redos = 0;
  // False at first, so undo starts disabled although it has a handler.
  bool canUndo = false;
  // Empty means that the target gives no label and the resource's caption is shown.
  QString undoLabel;
};

TEST_F(CommandMenusTest, CommandsWithoutHandlerAndResourceDisabledItemsAreDisabled) {
  EXPECT_TRUE(menus->ActionFor(ids::ID_FILE_NEW)->isEnabled());
  EXPECT_FALSE(menus->ActionFor(ids::ID_FILE_MRU_FILE1)->isEnabled());
  for (int id : {ids::ID_EDIT_CUT, ids::ID_EDIT_COPY, ids::ID_EDIT_PASTE, ids::ID_FILE_OPEN}) {
    EXPECT_FALSE(menus->ActionFor(id)->isEnabled()) << id;
  }
}

TEST_F(CommandMenusTest, EnableStatesAreCurrentWhenAMenuOpensOrAnAcceleratorFires) {
  EXPECT_FALSE(menus->ActionFor(ids::ID_EDIT_UNDO)->isEnabled());
  canUndo = true;
  // Index 1 is the edit menu, following the order of the resource's menus. Emitting aboutToShow
  // stands in for opening it, without a popup that would take the input.
  QMenu* edit = window.menuBar()->actions()[1]->menu();
  Q_EMIT edit->aboutToShow();
  EXPECT_TRUE(menus->ActionFor(ids::ID_EDIT_UNDO)->isEnabled());

  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undos, 1);
  canUndo = false;
  // canUndo has dropped and no menu has been opened since, so the state must be asked for again
  // when the key arrives. Relying on the state from the last opening would make undos 2.
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undos, 1);
  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(news, 1);
  // Cut has no handler: its accelerator does nothing.
  QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
  // The sum is one undo and one new from the earlier keys; Ctrl+X adds to neither.
  EXPECT_EQ(news + undos, 2);
}

// A label handler names the item while it gives a label; the caption's
// shortcut hint stays. Without one the resource's caption comes back.
TEST_F(CommandMenusTest, ItemsShowTheLabelTheirTargetGivesWithTheShortcutHint) {
  QAction* undo = menus->ActionFor(ids::ID_EDIT_UNDO);
  const QString caption = undo->text();
  // Fatal, because the expected text below relies on a hint that starts at the tab.
  ASSERT_TRUE(caption.endsWith("\tCtrl+Z"));
  undoLabel = "&Undo Brush Stroke";
  menus->UpdateEnableStates();
  // The label replaces only what stands before the tab; the tab and the hint are carried over from
  // the caption.
  EXPECT_EQ(undo->text(), "&Undo Brush Stroke\tCtrl+Z");
  undoLabel.clear();
  menus->UpdateEnableStates();
  // The caption comes back in full, so the original must be kept somewhere, as it cannot be worked
  // out from the replaced text.
  EXPECT_EQ(undo->text(), caption);
}

// A command with a check handler shows a check mark that follows it; one
// without shows none.
TEST_F(CommandMenusTest, ItemsWithACheckHandlerShowItsState) {
  bool on = false;
  // These handlers are added after the menus were built, so the action shows them only after
  // UpdateEnableStates. A check handler that says false still makes the item checkable, just
  // without a mark.
  target.Commands().On(ids::ID_VIEW_GRID, [] {});
  target.Commands().OnCheck(ids::ID_VIEW_GRID, [&on] { return on; });
  QAction* grid = menus->ActionFor(ids::ID_VIEW_GRID);
  ASSERT_NE(grid, nullptr);
  menus->UpdateEnableStates();
  EXPECT_TRUE(grid->isCheckable());
  EXPECT_FALSE(grid->isChecked());
  on = true;
  menus->UpdateEnableStates();
  EXPECT_TRUE(grid->isChecked());
  EXPECT_FALSE(menus->ActionFor(ids::ID_FILE_NEW)->isCheckable());
  // Checked has three answers: true, false, or nullopt when there is no check handler. The last is
  // what tells a plain command from one that is merely off.
  EXPECT_EQ(router->Checked(ids::ID_VIEW_GRID), std::optional<bool>(true));
  EXPECT_EQ(router->Checked(ids::ID_FILE_NEW), std::nullopt);
}

TEST_F(CommandMenusTest, RedoAnswersBothItsKeys) {
  // Two accelerator rows lead to the redo command, so each key press adds one to redos.
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(redos, 2);
  EXPECT_EQ(undos, 0) << "Ctrl+Shift+Z is not Ctrl+Z";
}

TEST_F(CommandMenusTest, MenuItemsSendTheirCommands) {
  // Qt ignores trigger() on a disabled action, so this also needs the item to be enabled, which it
  // is because the target handles the command and has no update handler for it.
  menus->ActionFor(ids::ID_FILE_NEW)->trigger();
  EXPECT_EQ(news, 1);
}

}  // namespace
}  // namespace brivo
