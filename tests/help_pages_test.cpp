// The help page Help opens is in the language of the menus, and each page
// names every command the menus hold, so that neither falls behind them.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <ostream>
#include <string>

#include "AppFixture.h"

namespace brivo::testing {
namespace {

using HelpPages = BrivoFixture;

// A menu caption as a reader finds it in prose: no key, no mnemonic, no
// trailing dots.
QString Named(QString caption) {
  caption = caption.section(QLatin1Char('\t'), 0, 0);
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  caption.remove(QLatin1Char('&'));
  caption.remove(QRegularExpression(QStringLiteral("(\\.\\.\\.|…)$")));
  return caption.trimmed();
}

void CollectCaptions(const QList<QAction*>& actions, QStringList* captions) {
  for (const QAction* action : actions) {
    if (action->isSeparator()) continue;
    captions->append(Named(action->text()));
    if (action->menu()) CollectCaptions(action->menu()->actions(), captions);
  }
}

// The page's words as a browser shows them: tags and entities gone, every
// run of white space one space.
QString PageText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString html = QString::fromUtf8(file.readAll());
  return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

struct HelpCase {
  const char* locale;
  const char* page;
};
void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << c.locale;
}

class HelpPageOfTheLocale : public BrivoFixture, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpPageOfTheLocale, IsTheOneHelpOpensAndNamesEveryMenuCommand) {
  const HelpCase& c = GetParam();
  const ScopedLocale locale{QLocale(QString::fromLatin1(c.locale))};
  StartBrivo();
  QTest::keyClick(frame, Qt::Key_F1);
  ASSERT_EQ(prompts->openedUrls.size(), 1u);
  const QString path = prompts->openedUrls[0].toLocalFile();
  EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(c.page));
  EXPECT_TRUE(prompts->errors.empty());
  const QString text = PageText(path);
  ASSERT_FALSE(text.isEmpty()) << path.toStdString();

  QStringList captions;
  CollectCaptions(frame->MenuBar()->actions(), &captions);
  ASSERT_GT(captions.size(), 30);
  for (const QString& caption : captions) {
    EXPECT_TRUE(text.contains(caption)) << "the page does not name " << caption.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, HelpPageOfTheLocale,
                         ::testing::Values(HelpCase{"en_US", "brivo.htm"},
                                           HelpCase{"zh_CN", "brivo_zh_CN.htm"}),
                         [](const auto& info) { return std::string(info.param.locale); });

// Both pages have the same sections: each anchor the English page has, the
// Chinese one has too, and the pictures.
TEST_F(HelpPages, TheChinesePageHasTheEnglishPagesSectionsAndPictures) {
  const auto read = [](const char* name) {
    QFile file(QStringLiteral(BRIVO_SOURCE_DIR "/res/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  const QString english = read("brivo.htm");
  const QString chinese = read("brivo_zh_CN.htm");
  ASSERT_FALSE(english.isEmpty());
  ASSERT_FALSE(chinese.isEmpty());
  const QRegularExpression marks(QStringLiteral("(?:id|href|src)=\"([^\"]+)\""));
  const auto all = [&](const QString& html) {
    QStringList found;
    for (const auto& m : marks.globalMatch(html)) found.append(m.captured(0));
    return found;
  };
  EXPECT_EQ(all(chinese), all(english));
  // The same headings, in the same number.
  EXPECT_EQ(chinese.count(QStringLiteral("<h2")), english.count(QStringLiteral("<h2")));
  EXPECT_EQ(chinese.count(QStringLiteral("<h3")), english.count(QStringLiteral("<h3")));
  EXPECT_EQ(chinese.count(QStringLiteral("<tr>")), english.count(QStringLiteral("<tr>")));
  EXPECT_TRUE(chinese.contains(QStringLiteral("lang=\"zh-CN\"")));
}

}  // namespace
}  // namespace brivo::testing
