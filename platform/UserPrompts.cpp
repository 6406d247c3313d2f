#include "platform/UserPrompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace brivo {

SaveChoice UserPrompts::AskSaveChanges(QWidget* parent, const QString& documentTitle) {
  const auto answer = QMessageBox::question(
      parent, QStringLiteral("Brivo"), QStringLiteral("Save changes to %1?").arg(documentTitle),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChoice::Save;
  if (answer == QMessageBox::Discard) return SaveChoice::Discard;
  return SaveChoice::Cancel;
}

void UserPrompts::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Brivo"), text);
}

QString UserPrompts::AskOpenFileName(QWidget* parent, const QString& initialName,
                                     const QStringList& filters) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString UserPrompts::AskSaveFileName(QWidget* parent, const QString& title,
                                     const QString& initialName, const QStringList& filters) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  // Replacing a file needs no confirmation of its own: saving keeps the old
  // file whole until the new one is complete.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

bool UserPrompts::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

}  // namespace brivo
