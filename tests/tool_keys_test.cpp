// One key per tool, the Tools menu that lists them, and the one registry
// every part of the program reads its tools from.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <set>

#include "AppFixture.h"
#include "canvas/tools/CanvasTools.h"
#include "colors/CMoreColorDlg.h"
#include "colors/CPaletteBar.h"
#include "files/CAttributesDlg.h"
#include "res/ResourceIds.h"
#include "settings/ToolRegistry.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kBase = Rgb(20, 120, 220);

struct ToolKey {
  Qt::Key key;
  char letter;
  int tool;
  const char* name;
};
constexpr ToolKey kToolKeys[] = {
    {Qt::Key_S, 'S', ID_TOOL_SELECT, "Rectangular selection"},
    {Qt::Key_E, 'E', ID_TOOL_ERASER, "Eraser"},
    {Qt::Key_K, 'K', ID_TOOL_PICKER, "Colour picker"},
    {Qt::Key_Z, 'Z', ID_TOOL_ZOOM, "Magnifier"},
    {Qt::Key_P, 'P', ID_TOOL_PENCIL, "Pencil"},
    {Qt::Key_B, 'B', ID_TOOL_BRUSH, "Brush"},
    {Qt::Key_L, 'L', ID_TOOL_LINE, "Line"},
    {Qt::Key_R, 'R', ID_TOOL_RECT, "Rectangle"},
    {Qt::Key_U, 'U', ID_TOOL_ROUNDRECT, "Rounded rectangle"},
    {Qt::Key_O, 'O', ID_TOOL_ELLIPSE, "Ellipse"},
    {Qt::Key_F, 'F', ID_TOOL_FILL, "Fill"},
    {Qt::Key_A, 'A', ID_TOOL_AIRBRUSH, "Airbrush"},
    {Qt::Key_T, 'T', ID_TOOL_TEXT, "Text"},
};

class ToolKeys : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo();
    QApplication::setActiveWindow(frame);
  }
  // Some tool other than `tool`.
  static int Other(int tool) { return tool == ID_TOOL_BRUSH ? ID_TOOL_LINE : ID_TOOL_BRUSH; }
};

TEST_F(ToolKeys, EachKeyChoosesItsToolWhereverFocusIsInTheWindow) {
  QWidget* const places[] = {view->viewport(), frame->PaletteBar(), frame->ToolBar()};
  for (QWidget* place : places) {
    for (const ToolKey& k : kToolKeys) {
      SCOPED_TRACE(::testing::Message() << k.name << " from " << place->metaObject()->className());
      frame->SelectTool(Other(k.tool));
      QTest::keyClick(place, k.key);
      EXPECT_EQ(Settings().m_nTool, k.tool);
      EXPECT_TRUE(frame->Buttons().ButtonFor(k.tool)->IsPressed());
    }
  }
}

// A key with Ctrl or Alt is another command's, or none.
TEST_F(ToolKeys, OnlyThePlainKeyChoosesATool) {
  frame->SelectTool(ID_TOOL_BRUSH);
  for (Qt::KeyboardModifier m : {Qt::AltModifier, Qt::ControlModifier}) {
    QTest::keyClick(view->viewport(), Qt::Key_L, m);
    EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH) << m;
  }
}

TEST_F(ToolKeys, KeysGoToATextFieldThatHasFocus) {
  frame->SelectTool(ID_TOOL_BRUSH);
  // A text entry in the main window itself.
  auto* entry = new QLineEdit(frame->CommandBar());
  entry->show();
  entry->setFocus();
  QTest::keyClicks(entry, "lore");
  EXPECT_EQ(entry->text(), "lore");
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH);
  delete entry;

  // The dialogs' number fields.
  CAttributesDlg attributes(view, frame);
  CMoreColorDlg more(frame->PaletteBar(), frame);
  QLineEdit* const fields[] = {attributes.WidthEdit(), more.RedEdit(), more.BlueEdit()};
  for (QLineEdit* field : fields) {
    QWidget* dialog = field->window();
    dialog->show();
    QApplication::setActiveWindow(dialog);
    field->setFocus();
    for (const ToolKey& k : kToolKeys) QTest::keyClick(field, k.key);
    EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH) << dialog->metaObject()->className();
    dialog->hide();
  }
}

// A key while a stroke is pending ends it as any tool change does: drawn
// and committed.
TEST_F(ToolKeys, AKeyInTheMiddleOfAStrokeFinishesIt) {
  FillPicture(kBase, 150, 150);
  frame->SelectTool(ID_TOOL_BRUSH);
  Press(20, 20);
  Move(60, 40);
  QTest::keyClick(view->viewport(), Qt::Key_R);
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_RECT);
  EXPECT_FALSE(PictureInk(kBase).IsEmpty());
  EXPECT_TRUE(frame->IsModified());
  EXPECT_FALSE(WindowAgainstPicture());
}

TEST_F(ToolKeys, TheToolsMenuListsEveryToolWithItsKey) {
  QAction* attributes = frame->Menus()->ActionFor(ids::ID_ATTRIBUTES);
  QMenu* tools = nullptr;
  for (const ToolKey& k : kToolKeys) {
    SCOPED_TRACE(k.name);
    QAction* item = frame->Menus()->ActionFor(k.tool);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("%1\t%2").arg(k.name).arg(QChar(k.letter)));
    auto* menu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(menu, nullptr);
    if (!tools) tools = menu;
    EXPECT_EQ(menu, tools) << "one menu holds them all";
    frame->SelectTool(Other(k.tool));
    frame->Menus()->UpdateEnableStates();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(Settings().m_nTool, k.tool);
  }
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->title(), "&Tools");
  EXPECT_EQ(tools->actions().size(), std::size(kToolKeys));
  // It sits among the drawing settings, just above Attributes.
  const QList<QObject*> holders = attributes->associatedObjects();
  ASSERT_FALSE(holders.isEmpty());
  auto* settingsMenu = qobject_cast<QMenu*>(holders.front());
  ASSERT_NE(settingsMenu, nullptr);
  const QList<QAction*> items = settingsMenu->actions();
  const auto at = items.indexOf(attributes);
  ASSERT_GT(at, 0);
  EXPECT_EQ(items[at - 1], tools->menuAction());
}

// Every tool the bars and menus show has its behaviour on the canvas, and
// no behaviour is left without a tool.
TEST(ToolRegistry, EveryToolHasOneBehaviourAndEveryBehaviourATool) {
  std::set<int> ids;
  std::set<char> keys;
  std::set<std::string> names;
  for (const ToolDescriptor& t : ToolDescriptors()) {
    SCOPED_TRACE(t.name);
    EXPECT_TRUE(ids.insert(t.id).second) << "one entry per id";
    EXPECT_TRUE(keys.insert(t.key).second) << "one tool per key";
    EXPECT_TRUE(names.insert(t.name).second);
    EXPECT_TRUE(t.key >= 'A' && t.key <= 'Z');
    const CanvasTool* behaviour = ToolBehaviour(t.id);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->Id(), t.id);
    EXPECT_EQ(&behaviour->Descriptor(), &t);
    EXPECT_EQ(t.options == ToolOptions::kFill, t.fillField != nullptr);
    // The tool bar presses the button of every id it counts from the first
    // tool; the options slot's id is no tool's.
    EXPECT_NE(t.id, ID_TOOL_OPTIONS);
    EXPECT_GE(t.id, kFirstTool);
    EXPECT_LT(t.id, kFirstTool + CToolOptionsBar::SlotCount());
  }
  EXPECT_EQ(ToolBehaviours().size(), ToolDescriptors().size());
  std::set<int> bound;
  for (const CanvasTool* b : ToolBehaviours()) {
    EXPECT_TRUE(bound.insert(b->Id()).second) << b->Id();
    EXPECT_NE(FindTool(b->Id()), nullptr) << b->Id();
  }
  EXPECT_EQ(ToolBehaviour(ID_TOOL_OPTIONS), nullptr);
  EXPECT_EQ(FindTool(0), nullptr);
}

// The texts the tools bring exist in Chinese: the edit names the history
// shows, the tooltip's key and the menu (its mnemonic a Latin letter).
TEST(ToolRegistry, ToolTextsHaveTheirChinese) {
  QTranslator chinese;
  ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/brivo_zh_CN.qm")));
  for (const ToolDescriptor& t : ToolDescriptors()) {
    if (t.editName) {
      EXPECT_FALSE(chinese.translate("brivo::Edits", t.editName).isEmpty()) << t.name;
    }
  }
  EXPECT_FALSE(chinese.translate("brivo::Tools", "%1 (%2)").isEmpty());
  EXPECT_TRUE(chinese.translate("brivo::Tools", "&Tools").endsWith("(&T)"));
}

}  // namespace
}  // namespace brivo::testing
