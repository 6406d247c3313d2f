// Reading and writing the picture as a BMP file, and the Open, Save and
// Save As commands of the canvas view.
#include <QDir>
#include <QFileInfo>

#include "canvas/CBrivoView.h"
#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "platform/WaitCursor.h"

namespace brivo {
namespace {

const QStringList& OpenFilters() {
  // Patterns take both cases: Linux file names are case-sensitive.
  static const QStringList filters{QStringLiteral("BMP File (BMP (*.BMP *.bmp)"),
                                   QStringLiteral("All files (*.*)")};
  return filters;
}

const QStringList& SaveFilters() {
  static const QStringList filters{QStringLiteral("BMP (*.BMP *.bmp)"),
                                   QStringLiteral("All files (*.*)")};
  return filters;
}

bool HasBmpExtension(const QString& path) {
  return path.right(4).compare(QLatin1String(".BMP"), Qt::CaseInsensitive) == 0;
}

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

}  // namespace

bool CBrivoView::ReadBmpFile(const QString& path, QString* why) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, &bytes, why)) return false;
  const BmpParseResult parsed = ParseBmp(bytes.data(), bytes.size());
  if (!parsed.ok) {
    if (why) *why = QString::fromStdString(parsed.error);
    return false;
  }
  if (!ImportImage(&parsed.picture.info,
                   parsed.picture.pixels.empty() ? nullptr : parsed.picture.pixels.data(), why)) {
    return false;
  }
  m_nFileSize = static_cast<std::int64_t>(bytes.size());
  m_bClearPending = false;  // the picture read is not to be whitened
  return true;
}

bool CBrivoView::WriteBmpFile(const QString& path, QString* why) {
  if (path.isEmpty() || !m_pImage) {
    if (why) *why = QStringLiteral("there is no picture to save");
    return false;
  }
  const BitmapInfo& info = m_pImage->Info();
  const std::size_t bytes = std::min<std::size_t>(info.bmiHeader.biSizeImage, m_pImage->BitsSize());
  const std::vector<std::uint8_t> file = SerializeBmp(info, m_nColorCount, m_pImage->Bits(), bytes);
  if (!WriteFileAtomically(path, file, why)) return false;
  host_->SetModified(false);
  return true;
}

bool CBrivoView::OpenPath(const QString& path) {
  QString why;
  bool ok = false;
  if (!HasBmpExtension(path)) {
    why = QStringLiteral("only BMP files (.bmp) can be opened");
  } else {
    WaitCursor wait;
    ok = ReadBmpFile(path, &why);
  }
  if (ok) {
    m_strPathName = path;
    host_->SetModified(false);
  }
  RequestFullRefresh();
  if (!ok) ReportError(QStringLiteral("Cannot open %1: %2.").arg(Shown(path), why));
  return ok;
}

void CBrivoView::OnFileOpen() {
  if (!host_->SaveModified()) return;
  const QString path =
      host_->Prompts().AskOpenFileName(window(), QStringLiteral("*.BMP"), OpenFilters());
  if (path.isEmpty()) return;
  OpenPath(path);
}

bool CBrivoView::SaveDocument() {
  if (m_strPathName.isEmpty()) {
    OnFileSaveAs();
    return !m_strPathName.isEmpty() && !host_->IsModified();
  }
  QString why;
  if (WriteBmpFile(m_strPathName, &why)) return true;
  ReportError(QStringLiteral("Cannot save %1: %2.").arg(Shown(m_strPathName), why));
  return false;
}

void CBrivoView::OnFileSave() {
  SaveDocument();
}

void CBrivoView::OnFileSaveAs() {
  QString path = host_->Prompts().AskSaveFileName(window(), QStringLiteral("File to save as"),
                                                  m_strPathName, SaveFilters());
  if (path.isEmpty()) return;
  const QFileInfo chosen(path);
  if (chosen.suffix().isEmpty()) {
    path += QStringLiteral(".bmp");
  } else if (!HasBmpExtension(path)) {
    // Taking the name without writing would look like a save that happened.
    ReportError(QStringLiteral("Cannot save %1: Brivo saves BMP files only; choose a name ending "
                               "in .bmp.")
                    .arg(Shown(path)));
    return;
  }
  WaitCursor wait;
  RelayoutCanvas();
  m_strPathName = path;
  QString why;
  if (!WriteBmpFile(m_strPathName, &why)) {
    ReportError(QStringLiteral("Cannot save %1: %2.").arg(Shown(m_strPathName), why));
  }
  host_->SetDocumentTitle(QFileInfo(m_strPathName).completeBaseName());
}

}  // namespace brivo
