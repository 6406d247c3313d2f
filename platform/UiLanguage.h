#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include "platform/UserText.h"

namespace brivo {

// The interface language. The menus are written in Chinese and every other
// text in English: a Chinese locale gets the Chinese translation of those
// texts (and of Qt's own dialogs), every other locale the English
// translation of the menus (same accelerators, a mnemonic wherever the
// original has one).
class UiLanguage {
 public:
  UiLanguage() = default;
  ~UiLanguage();
  UiLanguage(const UiLanguage&) = delete;
  UiLanguage& operator=(const UiLanguage&) = delete;

  // Installs the translations `locale` needs, replacing those installed
  // before; false when ours could not be loaded. Call before building
  // menus.
  bool Install(const QLocale& locale);
  void Remove();

  static bool ShowsResourceCaptions(const QLocale& locale);
  // The file name of the help page in the language `locale` gets.
  static QString HelpPage(const QLocale& locale);

 private:
  QTranslator translator_;
  QTranslator qtTranslator_;
  bool installed_ = false;
  bool qtInstalled_ = false;
};

// A text the program holds as data (a resource, a table entry) in the
// interface language: the installed translation's, else as it is.
QString Translated(const char* context, const QString& text);
// A text from code that holds no Qt, values and all, in the interface
// language.
QString ShownText(const UserText& text);

}  // namespace brivo
