/*
 * Picks and installs the translators for a locale and looks up texts through them. Install starts
 * by calling Remove, so switching languages never stacks translators, and the two flags record
 * which ones the application holds. Translated and ShownText then depend on whatever is installed
 * at the time of the call.
 */
#include "platform/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace brivo {

UiLanguage::~UiLanguage() {
  Remove();
}

bool UiLanguage::ShowsResourceCaptions(const QLocale& locale) {
  return locale.language() == QLocale::Chinese;
}

QString UiLanguage::HelpPage(const QLocale& locale) {
  return ShowsResourceCaptions(locale) ? QStringLiteral("brivo_zh_CN.htm")
                                       : QStringLiteral("brivo.htm");
}

bool UiLanguage::Install(const QLocale& locale) {
  Remove();
  const bool chinese = ShowsResourceCaptions(locale);
  if (chinese && qtTranslator_.load(QStringLiteral("qtbase_zh_CN"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Qt's own buttons and file dialogs; without them those stay English.
    qtInstalled_ = QCoreApplication::installTranslator(&qtTranslator_);
  }
  const QString ours =
      chinese ? QStringLiteral(":/i18n/brivo_zh_CN.qm") : QStringLiteral(":/i18n/brivo_en.qm");
  // On failure Qt's own translator, if installed above, stays in place until Remove.
  if (!translator_.load(ours)) return false;
  installed_ = QCoreApplication::installTranslator(&translator_);
  return installed_;
}

void UiLanguage::Remove() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
  if (qtInstalled_) QCoreApplication::removeTranslator(&qtTranslator_);
  installed_ = false;
  qtInstalled_ = false;
}

QString Translated(const char* context, const QString& text) {
  // With no translation found, translate hands back the source text.
  return QCoreApplication::translate(context, text.toUtf8().constData());
}

QString ShownText(const UserText& text) {
  if (text.IsVerbatim()) return QString::fromStdString(text.Text());
  std::vector<std::string> values;
  // Values are translated first, by recursion, then set into the translated sentence, so a
  // translation can place them in its own order.
  for (const UserText& value : text.Values()) values.push_back(ShownText(value).toStdString());
  const QString words = QCoreApplication::translate("brivo::Pictures", text.Text().c_str());
  return QString::fromStdString(FillPlaces(words.toStdString(), values));
}

}  // namespace brivo
