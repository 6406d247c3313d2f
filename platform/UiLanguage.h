#pragma once

#include <QLocale>
#include <QTranslator>

namespace brivo {

// The interface language. The resources are written in Chinese, which a
// Chinese locale shows as they are; every other locale gets the English
// translation (same accelerators, a mnemonic wherever the original has one).
class UiLanguage {
 public:
  UiLanguage() = default;
  ~UiLanguage();
  UiLanguage(const UiLanguage&) = delete;
  UiLanguage& operator=(const UiLanguage&) = delete;

  // Installs the translation `locale` needs, replacing one installed
  // before; false when the locale needs none. Call before building menus.
  bool Install(const QLocale& locale);
  void Remove();

  static bool ShowsResourceCaptions(const QLocale& locale);

 private:
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace brivo
