#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <set>

#include "AppFixture.h"
#include "app/CAboutDlg.h"
#include "app/CommandLine.h"
#include "canvas/CScaleDlg.h"
#include "colors/CMoreColorDlg.h"
#include "colors/CPaletteBar.h"
#include "files/BmpFormat.h"
#include "files/CAttributesDlg.h"
#include "files/PictureResize.h"
#include "platform/AllocationGuard.h"
#include "platform/UiLanguage.h"
#include "res/ResourceIds.h"
#include "settings/ToolRegistry.h"

namespace brivo::testing {
namespace {

// Latin words a Chinese interface keeps: names of the program, its maker,
// formats and keys, and the maker's web address.
// Names of formats and the extensions of their files stay as they are.
const std::set<QString> kKeptWords = {"Brivo", "Quorvel", "BMP", "bmp",     "RGB", "JPEG", "PNG",
                                      "GiB",   "Ctrl",    "www", "example", "com", "GIF",  "WebP",
                                      "TIFF",  "png",     "jpg", "jpeg",    "gif", "webp", "tif",
                                      "Shift", "tiff",    "JPG", "WEBP",    "TIF", "Del"};

// The runs of two or more Latin letters in `text` that are not kept words.
// A mnemonic letter, "(&F)", is a run of one.
QStringList EnglishWords(const QString& text) {
  static const QRegularExpression run(QStringLiteral("[A-Za-z]{2,}"));
  QStringList words;
  for (auto it = run.globalMatch(text); it.hasNext();) {
    const QString word = it.next().captured();
    if (!kKeptWords.count(word)) words << word;
  }
  return words;
}

// Every text a window shows of itself and its children: titles, texts,
// tooltips, status tips, accessible names and the menus' items.
QStringList ShownTexts(QWidget* window) {
  QStringList texts{window->windowTitle()};
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (w != window && !w->isVisibleTo(window)) continue;
    texts << w->toolTip() << w->statusTip() << w->accessibleName();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) texts << edit->text() << edit->placeholderText();
  }
  for (QAction* action : window->findChildren<QAction*>()) {
    if (!action->isVisible()) continue;
    texts << action->text() << action->toolTip() << action->statusTip();
  }
  texts.removeAll(QString());
  return texts;
}

// What of `texts` is not Chinese, each with the words that are not.
std::vector<std::string> NotChinese(const QStringList& texts) {
  std::vector<std::string> found;
  for (const QString& t : texts) {
    const QStringList words = EnglishWords(t);
    if (!words.isEmpty())
      found.push_back(t.toStdString() + "  <- " + words.join(' ').toStdString());
  }
  return found;
}

// Shows `open` running its modal dialog; the dialog's texts are collected
// and it is closed unanswered.
QStringList ModalTexts(const std::function<void()>& open) {
  QStringList texts;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      ADD_FAILURE() << "no dialog open";
      return;
    }
    texts = ShownTexts(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  open();
  return texts;
}

class ChineseInterface : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }

  // A file of the temporary folder. Messages show its path, the user's
  // own text, which is replaced by "□" before they are read.
  QString PathOf(const QString& name) {
    named.push_back(dir.filePath(name));
    return named.back();
  }
  QStringList Messages() const {
    QStringList texts;
    for (QString e : prompts->errors) {
      for (const QString& path : named) e.replace(path, QString::fromUtf8("□"));
      texts << e;
    }
    return texts;
  }
  void WriteFile(const QString& name, const std::vector<std::uint8_t>& bytes) {
    QFile f(PathOf(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }

  const ScopedLocale chinese{ChineseLocale()};
  QTemporaryDir dir;
  std::vector<QString> named;
};

TEST_F(ChineseInterface, TheMainWindowAndItsDialogsShowNoEnglish) {
  // The status bar with the pointer over the picture, at zoom 2.
  SetZoom(2);
  Move(20, 20);
  QStringList texts = ShownTexts(frame);
  for (int field = 0; field < 3; ++field) texts << frame->StatusText(field);
  for (QAction* menu : frame->MenuBar()->actions()) texts << ShownTexts(menu->menu());
  // Each tool's options picture names its tool.
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    frame->SelectTool(tool.id);
    texts << frame->OptionsPicture()->toolTip();
  }
  EXPECT_TRUE(texts.contains(QString::fromUtf8("黑色"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("画笔选项")));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("缩放 200%")));

  CAboutDlg about(prompts, frame);
  texts << ShownTexts(&about);
  CMoreColorDlg more(frame->PaletteBar(), frame);
  more.OnInitDialog();
  texts << ShownTexts(&more);
  CAttributesDlg attributes(view, frame);
  attributes.OnInitDialog();
  texts << ShownTexts(&attributes);
  CScaleDlg scale({100, 80}, frame);
  texts << ShownTexts(&scale);
  EXPECT_TRUE(texts.contains(QString::fromUtf8("保持比例(&K)")));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("更多颜色")));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("文件名：      无标题")));
  EXPECT_EQ(NotChinese(texts), std::vector<std::string>{});
  EXPECT_GT(texts.size(), 100);
}

// The file dialogs' titles and filters, the save question and what the
// program says of files it cannot open or save, of pictures it cannot make
// and of what it is given to drop.
TEST_F(ChineseInterface, PromptsAndMessagesShowNoEnglish) {
  const auto pixels = Pixels24(4, 10, [](int, int) { return kBlack; });
  BitmapInfo header = NewPictureHeader(4, 10);
  header.bmiHeader.biSizeImage = static_cast<std::uint32_t>(pixels.size());
  std::vector<std::uint8_t> cut = SerializeBmp(header, 0, pixels.data(), pixels.size());
  cut.resize(cut.size() - 100);
  WriteFile(QString::fromUtf8("缺行.bmp"), cut);
  std::vector<std::uint8_t> wrongKind = SerializeBmp(header, 0, pixels.data(), pixels.size());
  wrongKind[28] = 7;  // bits per pixel
  WriteFile(QString::fromUtf8("七位.bmp"), wrongKind);
  WriteFile(QString::fromUtf8("不是图画.bmp"), {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});

  prompts->openNames = {
      PathOf(QString::fromUtf8("缺行.bmp")), PathOf(QString::fromUtf8("七位.bmp")),
      PathOf(QString::fromUtf8("不是图画.bmp")), PathOf(QString::fromUtf8("图画.gif"))};
  for (int i = 0; i < 4; ++i) {
    // Each open leaves the picture unchanged or replaces it unmodified.
    frame->SetModified(false);
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_OPEN));
  }
  Press(5, 5);
  Release(5, 5);
  prompts->saveAnswers = {SaveChoice::Cancel};
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_NEW));
  prompts->saveNames = {PathOf(QString::fromUtf8("图画.png"))};
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE_AS));
  frame->Document()->Files().WaitForSaves();
  view->m_nNewWidth = 20000;
  view->m_nNewHeight = 10;
  QString why;
  EXPECT_FALSE(ResizeImage(*view, &why));
  QList<QUrl> two{QUrl::fromLocalFile(PathOf("1.bmp")), QUrl::fromLocalFile(PathOf("2.bmp"))};
  frame->OpenDroppedFiles(two);

  QStringList texts = Messages();
  EXPECT_EQ(texts.size(), 5) << texts.join('\n').toStdString();
  texts << why << prompts->lastSaveChangesTitle << prompts->lastSaveTitle
        << prompts->lastOpenFilters << prompts->lastSaveFilters;
  EXPECT_TRUE(texts.contains(QString::fromUtf8("□ 不完整：10 行中缺少 9 行，以黑色显示。")))
      << texts.join('\n').toStdString();
  EXPECT_EQ(NotChinese(texts), std::vector<std::string>{});
}

// What the program says when memory runs out, each refusal.
TEST_F(ChineseInterface, TheRefusalsForLackOfMemoryShowNoEnglish) {
  using Refusal = CBrivoView::MemoryRefusal;
  QStringList texts;
  for (const Refusal refusal : {Refusal::kDraw, Refusal::kUndo, Refusal::kRedo, Refusal::kZoom,
                                Refusal::kPaste, Refusal::kEdit, Refusal::kCommand}) {
    texts << CBrivoView::NotEnoughMemoryTo(refusal, QString::fromUtf8("反色"));
  }
  EXPECT_TRUE(texts.contains(QString::fromUtf8("内存不足，无法执行“反色”；图片未被更改")))
      << texts.join('\n').toStdString();
  EXPECT_EQ(NotChinese(texts), std::vector<std::string>{});
}

// Qt's own dialogs as the program opens them: the save question, the
// replace question, a message and the file dialogs, buttons and all.
TEST_F(ChineseInterface, TheDesktopDialogsShowNoEnglish) {
  UserPrompts desktop;
  QStringList texts;
  texts << ModalTexts([&] { desktop.AskSaveChanges(frame, QString::fromUtf8("无标题")); });
  texts << ModalTexts([&] { desktop.AskReplaceFile(frame, QString::fromUtf8("/图画.bmp")); });
  texts << ModalTexts([&] {
    desktop.ShowError(
        frame, QCoreApplication::translate("brivo::Files", "Cannot open %1: %2.")
                   .arg(QString::fromUtf8("图画.bmp"),
                        ShownText(QT_TRANSLATE_NOOP("brivo::Pictures", "it is not a BMP file"))));
  });
  EXPECT_TRUE(texts.contains(QString::fromUtf8("是否保存对 无标题 的更改？")))
      << texts.join('|').toStdString();
  EXPECT_EQ(NotChinese(texts), std::vector<std::string>{});

  // The file dialog's folder line shows the folder's Latin path; its
  // buttons, labels and title must not be English.
  QStringList files;
  files << ModalTexts([&] {
    desktop.AskSaveFileName(frame, QCoreApplication::translate("brivo::Files", "File to save as"),
                            dir.path(), QString::fromUtf8("图画.bmp"), {});
  });
  files.removeIf([&](const QString& t) { return t.contains(dir.path()); });
  EXPECT_TRUE(files.contains(QString::fromUtf8("另存为"))) << files.join('|').toStdString();
  EXPECT_EQ(NotChinese(files), std::vector<std::string>{});
}

// What the checks above do not reach: the text bar while the text tool is
// current, the title while a save runs, the refusal when memory runs out,
// and Qt's remaining dialogs the program opens (recovery, the paste that
// needs a larger picture, the JPEG quality, a question before a loss, the
// open dialog), buttons and all.
TEST_F(ChineseInterface, TheTextBarTheSavingTitleAndTheRemainingDialogsShowNoEnglish) {
  frame->SelectTool(ID_TOOL_TEXT);
  QStringList texts = ShownTexts(frame);
  EXPECT_TRUE(texts.contains(QString::fromUtf8("粗体"))) << texts.join('|').toStdString();
  frame->SetSaving(true);
  texts << frame->windowTitle();
  EXPECT_TRUE(frame->windowTitle().contains(QString::fromUtf8("（正在保存…）")))
      << frame->windowTitle().toStdString();
  frame->SetSaving(false);

  frame->SelectTool(ID_TOOL_BRUSH);
  SetZoom(4);
  AllocationGuard::FailAt(1, 1000);
  Press(20, 20);
  Move(120, 60);
  Release(120, 60);
  AllocationGuard::FailAt(0);
  ASSERT_FALSE(prompts->errors.empty());
  texts << Messages();

  UserPrompts desktop;
  texts << ModalTexts([&] {
    desktop.AskRecover(
        frame, QCoreApplication::translate("brivo::Recovery",
                                           "Brivo was closed without saving %1 (%2). Recover it?")
                   .arg(QString::fromUtf8("图画.bmp"), QLocale().toString(1.5)));
  });
  texts << ModalTexts([&] { desktop.AskEnlargePicture(frame, 500, 400); });
  texts << ModalTexts([&] { desktop.AskJpegQuality(frame, 90); });
  texts << ModalTexts([&] {
    desktop.AskToGoOn(frame, QCoreApplication::translate("brivo::Files", "%1 Save all the same?")
                                 .arg(QString::fromUtf8("图画")));
  });
  EXPECT_TRUE(texts.contains(QString::fromUtf8("恢复"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("JPEG 质量")));
  EXPECT_EQ(NotChinese(texts), std::vector<std::string>{});

  QStringList files = ModalTexts([&] {
    desktop.AskOpenFileName(frame, dir.path(), {},
                            {QCoreApplication::translate("brivo::Files", "All files (*.*)")});
  });
  files.removeIf([&](const QString& t) { return t.contains(dir.path()); });
  EXPECT_FALSE(files.isEmpty());
  EXPECT_EQ(NotChinese(files), std::vector<std::string>{});
}

// The command line's help and its mistakes, Qt's parts of them too; the
// options' own names stay as they are typed.
TEST_F(ChineseInterface, TheCommandLineShowsNoEnglish) {
  CommandLine commandLine;
  QStringList texts;
  // An unknown option, named in Chinese as a user's own word.
  for (const char* given : {"--help", "--未知"}) {
    commandLine.Parse({QStringLiteral("brivo"), QString::fromUtf8(given)});
    QString text = commandLine.Text();
    // The usage line names the program by the path it was started from.
    text.remove(QRegularExpression(QStringLiteral("\\S*/\\S*|--?[a-z]+")));
    texts << text;
  }
  EXPECT_TRUE(texts[0].contains(QString::fromUtf8("[文件]"))) << texts[0].toStdString();
  EXPECT_EQ(NotChinese(texts), std::vector<std::string>{});
}

}  // namespace
}  // namespace brivo::testing
