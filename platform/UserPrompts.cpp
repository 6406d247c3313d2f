/*
 * Asks the user questions through modal Qt dialogs and turns each answer into a plain value. Every
 * question blocks until it is answered, and dismissing a dialog gives a result the caller can act
 * on: Cancel, an empty name, 0 or false. AskRecover is the exception, where dismissal counts as
 * Recover. Nothing is saved, replaced or deleted here; the caller acts on the answer. No state is
 * kept between calls.
 */
#include "platform/UserPrompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brivo {

SaveChoice UserPrompts::AskSaveChanges(QWidget* parent, const QString& documentTitle) {
  const auto answer = QMessageBox::question(
      parent, QStringLiteral("Brivo"),
      QCoreApplication::translate("brivo::Prompts", "Save changes to %1?").arg(documentTitle),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChoice::Save;
  if (answer == QMessageBox::Discard) return SaveChoice::Discard;
  // Escape or closing the box also ends here, because the box has a Cancel button.
  return SaveChoice::Cancel;
}

void UserPrompts::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Brivo"), text, QMessageBox::Ok, parent);
  // A path or an address in the text can be copied from it.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

QString UserPrompts::AskOpenFileName(QWidget* parent, const QString& folder,
                                     const QString& initialName, const QStringList& filters) {
  QFileDialog dialog(parent);
  // The folder is set before the name is selected further down, so that a bare file name refers to
  // that folder.
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  // An accepted dialog with no selection is treated like a cancelled one, which also keeps first()
  // from running on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString UserPrompts::AskSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& initialName, const QStringList& filters,
                                     QString* chosenFilter) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // The caller asks before a file is replaced (AskReplaceFile), once the
  // name is complete; the dialog's own question would come a second time.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  // Leaving here does not touch *chosenFilter, so the caller's value stays as it was after a
  // cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  // Read after exec, since the user may have switched filters in the dialog.
  if (chosenFilter) *chosenFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles().first();
}

// No is the default button and also what Escape gives, so a stray key press does not agree to a
// loss.
bool UserPrompts::AskToGoOn(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, QStringLiteral("Brivo"), question,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

int UserPrompts::AskJpegQuality(QWidget* parent, int initial) {
  bool ok = false;
  const int quality = QInputDialog::getInt(
      parent, QCoreApplication::translate("brivo::Prompts", "JPEG Quality"),
      QCoreApplication::translate("brivo::Prompts",
                                  "Quality (1 to 100; higher keeps more detail in a larger file):"),
      initial, 1, 100, 1, &ok);
  // The dialog allows only 1 to 100, so 0 cannot be mistaken for a chosen quality.
  return ok ? quality : 0;
}

bool UserPrompts::AskRecover(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Brivo"), question, QMessageBox::NoButton,
                  parent);
  // Custom buttons are told apart by pointer, so both are kept for the comparison after exec.
  QPushButton* recover = box.addButton(QCoreApplication::translate("brivo::Prompts", "Recover"),
                                       QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QCoreApplication::translate("brivo::Prompts", "Discard"),
                                       QMessageBox::DestructiveRole);
  box.setDefaultButton(recover);
  // Closing the box is no answer to throw the picture away.
  box.setEscapeButton(recover);
  box.exec();
  // Compared with Discard rather than Recover: any outcome but an explicit click on Discard keeps
  // the picture.
  return box.clickedButton() != discard;
}

// Shows the file name without its folder. No is the default, so Enter alone does not replace the
// file.
bool UserPrompts::AskReplaceFile(QWidget* parent, const QString& path) {
  const auto answer =
      QMessageBox::warning(parent, QCoreApplication::translate("brivo::Prompts", "Confirm Save As"),
                           QCoreApplication::translate(
                               "brivo::Prompts", "%1 already exists.\nDo you want to replace it?")
                               .arg(QFileInfo(path).fileName()),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  return answer == QMessageBox::Yes;
}

// Yes is the default here, unlike the questions about replacing or losing something; Escape still
// gives No.
bool UserPrompts::AskEnlargePicture(QWidget* parent, int w, int h) {
  const auto answer = QMessageBox::question(
      parent, QCoreApplication::translate("brivo::Prompts", "Paste"),
      QCoreApplication::translate("brivo::Prompts",
                                  "The image to paste (%1 × %2 pixels) is larger than the "
                                  "picture.\nEnlarge the picture to hold it?")
          .arg(w)
          .arg(h),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  return answer == QMessageBox::Yes;
}

bool UserPrompts::OpenUrl(const QUrl& url) {
  // True means the desktop accepted the request, not that the page has loaded.
  return QDesktopServices::openUrl(url);
}

void UserPrompts::Beep() {
  QApplication::beep();
}

}  // namespace brivo
