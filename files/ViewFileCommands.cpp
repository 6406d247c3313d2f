// Reading and writing the picture as a BMP file, and the Open, Save and
// Save As commands of the canvas view.
#include "files/ViewFileCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "canvas/CBrivoView.h"
#include "files/BmpFileName.h"
#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "platform/RegularFile.h"
#include "platform/UiLanguage.h"
#include "platform/WaitCursor.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

// Made afresh each time, in the language of the moment.
QStringList OpenFilters() {
  // Patterns take both cases: Linux file names are case-sensitive.
  return {QCoreApplication::translate("brivo::Files", "BMP File (BMP (*.BMP *.bmp)"),
          QCoreApplication::translate("brivo::Files", "All files (*.*)")};
}

QStringList SaveFilters() {
  return {QCoreApplication::translate("brivo::Files", "BMP (*.BMP *.bmp)"),
          QCoreApplication::translate("brivo::Files", "All files (*.*)")};
}

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

}  // namespace

// The folder a file dialog starts in: that of the file given, else that of
// the last file chosen this run; empty for the platform's default.
QString CBrivoView::DialogFolder(const QString& path) const {
  return path.isEmpty() ? m_strLastFolder : QFileInfo(path).absolutePath();
}

bool CBrivoView::ReadBmpFile(const QString& path, QString* why, QString* damage) {
  ByteBuffer bytes;
  if (!ReadFileBytes(path, &bytes, why)) return false;
  const auto fileSize = static_cast<std::int64_t>(bytes.size());
  // The file's memory may become the picture's pixels.
  BmpParseResult parsed = ParseBmp(std::move(bytes));
  if (!parsed.ok) {
    if (why) *why = ShownText(parsed.error);
    return false;
  }
  if (!ImportImage(&parsed.picture.info, std::move(parsed.picture.pixels), why,
                   std::move(parsed.picture.layout))) {
    return false;
  }
  m_nFileSize = fileSize;
  m_bClearPending = false;  // the picture read is not to be whitened
  if (damage) {
    QStringList notes;
    for (const UserText& note : parsed.damage) notes << ShownText(note);
    //: Between two notes on a damaged file: "<file> is cut short: ...; it has ...".
    *damage = notes.join(QCoreApplication::translate("brivo::Files", "; it "));
  }
  return true;
}

bool CBrivoView::WriteBmpFile(const QString& path, QString* why) {
  if (path.isEmpty() || !m_pImage) {
    if (why) *why = QCoreApplication::translate("brivo::Files", "there is no picture to save");
    return false;
  }
  const BitmapInfo& info = m_pImage->Info();
  const std::size_t bytes = std::min<std::size_t>(info.bmiHeader.biSizeImage, m_pImage->BitsSize());
  // The pixels go to the file from the store itself.
  const BmpFileParts file =
      SerializeBmpParts(info, m_nColorCount, m_pImage->Bits(), bytes, m_pImage->Layout());
  const std::span<const std::uint8_t> pieces[] = {file.head, file.pixels, file.tail};
  if (!WriteFileAtomically(path, pieces, why)) return false;
  host_->SetModified(false);
  return true;
}

bool CBrivoView::OpenPath(const QString& path) {
  QString why;
  QString damage;
  bool ok = false;
  // What the path names comes before its name: a folder is told it is one.
  if (const std::optional<FileKind> kind = KindOfPath(path); kind && *kind != FileKind::kRegular) {
    why = NotAFileReason(*kind);
  } else if (!HasBmpExtension(path)) {
    why = QCoreApplication::translate("brivo::Files", "only BMP files (.bmp) can be opened");
  } else {
    WaitCursor wait;
    ok = ReadBmpFile(path, &why, &damage);
  }
  if (ok) {
    m_strPathName = path;
    m_strLastFolder = QFileInfo(path).absolutePath();
    // The title names the file that Save writes.
    host_->SetDocumentTitle(QFileInfo(path).completeBaseName());
    host_->SetModified(false);
  }
  RequestFullRefresh();
  if (!ok)
    ReportError(
        QCoreApplication::translate("brivo::Files", "Cannot open %1: %2.").arg(Shown(path), why));
  //: A file's name, then what is wrong with it: "<file> is cut short: ...".
  if (!damage.isEmpty())
    ReportError(QCoreApplication::translate("brivo::Files", "%1 %2.").arg(Shown(path), damage));
  return ok;
}

void CBrivoView::OnFileOpen() {
  if (!host_->SaveModified()) return;
  const QString path = host_->Prompts().AskOpenFileName(window(), DialogFolder(m_strPathName),
                                                        QStringLiteral("*.BMP"), OpenFilters());
  if (path.isEmpty()) return;
  m_strLastFolder = QFileInfo(path).absolutePath();
  OpenPath(path);
}

bool CBrivoView::SaveDocument() {
  if (m_strPathName.isEmpty()) {
    OnFileSaveAs();
    return !m_strPathName.isEmpty() && !host_->IsModified();
  }
  QString why;
  if (WriteBmpFile(m_strPathName, &why)) return true;
  ReportError(QCoreApplication::translate("brivo::Files", "Cannot save %1: %2.")
                  .arg(Shown(m_strPathName), why));
  return false;
}

void CBrivoView::OnFileSave() {
  SaveDocument();
}

void CBrivoView::OnFileSaveAs() {
  QString initial = m_strPathName;
  QString path;
  for (;;) {
    path = host_->Prompts().AskSaveFileName(
        window(), QCoreApplication::translate("brivo::Files", "File to save as"),
        DialogFolder(initial), initial, SaveFilters());
    if (path.isEmpty()) return;
    m_strLastFolder = QFileInfo(path).absolutePath();
    const QFileInfo chosen(path);
    if (chosen.suffix().isEmpty()) {
      path += QStringLiteral(".bmp");
    } else if (!HasBmpExtension(path)) {
      // Taking the name without writing would look like a save that happened.
      ReportError(QCoreApplication::translate("brivo::Files",
                                              "Cannot save %1: Brivo saves BMP files only; "
                                              "choose a name ending in .bmp.")
                      .arg(Shown(path)));
      return;
    }
    // Another file of that name is replaced only when the user says so; a
    // "no" goes back to the dialog.
    const QFileInfo target(path);
    const bool own = !m_strPathName.isEmpty() &&
                     target.canonicalFilePath() == QFileInfo(m_strPathName).canonicalFilePath();
    if (!target.isFile() || own || host_->Prompts().AskReplaceFile(window(), path)) break;
    initial = path;
  }
  WaitCursor wait;
  RelayoutCanvas();
  m_strPathName = path;
  QString why;
  if (!WriteBmpFile(m_strPathName, &why)) {
    ReportError(QCoreApplication::translate("brivo::Files", "Cannot save %1: %2.")
                    .arg(Shown(m_strPathName), why));
  }
  host_->SetDocumentTitle(QFileInfo(m_strPathName).completeBaseName());
}

void AddFileCommands(CBrivoView& view) {
  CommandMap& commands = view.Commands();
  commands.On(ids::ID_FILE_OPEN, [&view] { view.OnFileOpen(); });
  commands.On(ids::ID_FILE_SAVE, [&view] { view.OnFileSave(); });
  commands.On(ids::ID_FILE_SAVE_AS, [&view] { view.OnFileSaveAs(); });
  commands.On(ids::ID_ATTRIBUTES, [&view] { view.OnAttributes(); });
}

}  // namespace brivo
