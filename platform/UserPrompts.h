#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace brivo {

enum class SaveChoice { Save, Discard, Cancel };

// The program's conversations with the user and the desktop. The default
// answers with Qt's dialogs; tests put in scripted answers.
class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  virtual SaveChoice AskSaveChanges(QWidget* parent, const QString& documentTitle);
  // The text can be selected and copied.
  virtual void ShowError(QWidget* parent, const QString& text);
  // Empty when the dialog was cancelled. The dialog starts in `folder`
  // (the platform's default when empty) on `initialName`.
  virtual QString AskOpenFileName(QWidget* parent, const QString& folder,
                                  const QString& initialName, const QStringList& filters);
  // `chosenFilter`, when given, gets the filter shown when the name was
  // taken.
  virtual QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& initialName, const QStringList& filters,
                                  QString* chosenFilter = nullptr);
  // The question about a picture left unsaved by a process that ended:
  // true for Recover (the default), false for Discard.
  virtual bool AskRecover(QWidget* parent, const QString& question);
  // Whether the existing file at `path` may be replaced.
  virtual bool AskReplaceFile(QWidget* parent, const QString& path);
  // A question before something is lost; true for yes.
  virtual bool AskToGoOn(QWidget* parent, const QString& question);
  // A JPEG quality from 1 to 100, offering `initial`; 0 when cancelled.
  virtual int AskJpegQuality(QWidget* parent, int initial);
  // Whether the picture may grow to hold a pasted image of w by h pixels.
  virtual bool AskEnlargePicture(QWidget* parent, int w, int h);
  // False when no viewer could be started.
  virtual bool OpenUrl(const QUrl& url);
  // The desktop's default beep.
  virtual void Beep();
};

}  // namespace brivo
