#include "platform/UiLanguage.h"

#include <QCoreApplication>

namespace brivo {

UiLanguage::~UiLanguage() {
  Remove();
}

bool UiLanguage::ShowsResourceCaptions(const QLocale& locale) {
  return locale.language() == QLocale::Chinese;
}

bool UiLanguage::Install(const QLocale& locale) {
  Remove();
  if (ShowsResourceCaptions(locale)) return false;
  if (!translator_.load(QStringLiteral(":/i18n/brivo_en.qm"))) return false;
  installed_ = QCoreApplication::installTranslator(&translator_);
  return installed_;
}

void UiLanguage::Remove() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
  installed_ = false;
}

}  // namespace brivo
