// Reading a picture file, writing the picture as a BMP file, and the Open,
// Save and Save As commands, for the document and its view.
#include "files/FileCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "canvas/CBrivoView.h"
#include "files/BmpFileName.h"
#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "files/PictureDecoder.h"
#include "files/PictureResize.h"
#include "platform/RegularFile.h"
#include "platform/UiLanguage.h"
#include "platform/WaitCursor.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

// "*.png *.PNG": Linux file names are case-sensitive.
QString Patterns(const QStringList& extensions) {
  QStringList out;
  for (const QString& e : extensions) out << QStringLiteral("*.") + e;
  for (const QString& e : extensions) out << QStringLiteral("*.") + e.toUpper();
  return out.join(u' ');
}

// Every format Open reads, then each, then all files; made afresh each
// time, in the language of the moment.
QStringList OpenFilters() {
  return {QCoreApplication::translate("brivo::Files", "All pictures (%1)")
              .arg(Patterns(PictureExtensions())),
          QCoreApplication::translate("brivo::Files", "BMP File (BMP (*.BMP *.bmp)"),
          QStringLiteral("PNG (%1)").arg(Patterns({"png"})),
          QStringLiteral("JPEG (%1)").arg(Patterns({"jpg", "jpeg"})),
          QStringLiteral("GIF (%1)").arg(Patterns({"gif"})),
          QStringLiteral("WebP (%1)").arg(Patterns({"webp"})),
          QStringLiteral("TIFF (%1)").arg(Patterns({"tif", "tiff"})),
          QCoreApplication::translate("brivo::Files", "All files (*.*)")};
}

QStringList SaveFilters() {
  return {QCoreApplication::translate("brivo::Files", "BMP (*.BMP *.bmp)"),
          QCoreApplication::translate("brivo::Files", "All files (*.*)")};
}

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// The same name in the same folder ending in .bmp.
QString BmpNameBeside(const QString& path) {
  const QFileInfo file(path);
  return file.dir().filePath(file.completeBaseName() + QStringLiteral(".bmp"));
}

}  // namespace

// The folder a file dialog starts in: that of the file given, else that of
// the last file chosen this run; empty for the platform's default.
QString FileCommands::DialogFolder(const QString& path) const {
  return path.isEmpty() ? lastFolder_ : QFileInfo(path).absolutePath();
}

bool FileCommands::ReadBmpFile(const QString& path, QString* why, QString* damage,
                               QStringList* notices) {
  ByteBuffer bytes;
  if (!ReadFileBytes(path, &bytes, why)) return false;
  const auto fileSize = static_cast<std::int64_t>(bytes.size());
  // Any format Open reads, by content; a BMP file's memory may become the
  // picture's pixels.
  DecodedPicture parsed = DecodePicture(std::move(bytes));
  if (!parsed.ok) {
    if (why) *why = parsed.error;
    return false;
  }
  if (!view_.ImportImage(&parsed.picture.info, std::move(parsed.picture.pixels), why,
                         std::move(parsed.picture.layout))) {
    return false;
  }
  view_.m_nFileSize = fileSize;
  view_.m_bClearPending = false;  // the picture read is not to be whitened
  otherFormatPath_ = parsed.format == PictureFormat::kBmp ? QString() : path;
  if (damage) {
    //: Between two notes on a damaged file: "<file> is cut short: ...; it has ...".
    *damage = parsed.damage.join(QCoreApplication::translate("brivo::Files", "; it "));
  }
  if (notices) *notices = parsed.notices;
  return true;
}

bool FileCommands::WriteBmpFile(const QString& path, QString* why) {
  const DibStore* image = view_.Image();
  if (path.isEmpty() || !image) {
    if (why) *why = QCoreApplication::translate("brivo::Files", "there is no picture to save");
    return false;
  }
  const BitmapInfo& info = image->Info();
  const std::size_t bytes = std::min<std::size_t>(info.bmiHeader.biSizeImage, image->BitsSize());
  // The pixels go to the file from the store itself.
  const BmpFileParts file =
      SerializeBmpParts(info, view_.m_nColorCount, image->Bits(), bytes, image->Layout());
  const std::span<const std::uint8_t> pieces[] = {file.head, file.pixels, file.tail};
  if (!WriteFileAtomically(path, pieces, why)) return false;
  view_.Host()->SetModified(false);
  return true;
}

bool FileCommands::OpenPath(const QString& path) {
  QString why;
  QString damage;
  QStringList notices;
  bool ok = false;
  // What the path names comes before its name: a folder is told it is one.
  if (const std::optional<FileKind> kind = KindOfPath(path); kind && *kind != FileKind::kRegular) {
    why = NotAFileReason(*kind);
  } else {
    WaitCursor wait;
    ok = ReadBmpFile(path, &why, &damage, &notices);
  }
  if (ok) {
    view_.m_strPathName = path;
    lastFolder_ = QFileInfo(path).absolutePath();
    // The title names the file that Save writes.
    view_.Host()->SetDocumentTitle(QFileInfo(path).completeBaseName());
    view_.Host()->SetModified(false);
  }
  view_.RequestFullRefresh();
  if (!ok)
    ReportError(
        QCoreApplication::translate("brivo::Files", "Cannot open %1: %2.").arg(Shown(path), why));
  //: A file's name, then what is wrong with it: "<file> is cut short: ...".
  if (!damage.isEmpty())
    ReportError(QCoreApplication::translate("brivo::Files", "%1 %2.").arg(Shown(path), damage));
  if (!notices.isEmpty()) ReportError(notices.join(u' '));
  return ok;
}

void FileCommands::OnFileOpen() {
  if (!view_.Host()->SaveModified()) return;
  const QString path = view_.Host()->Prompts().AskOpenFileName(
      view_.window(), DialogFolder(view_.m_strPathName), QString(), OpenFilters());
  if (path.isEmpty()) return;
  lastFolder_ = QFileInfo(path).absolutePath();
  OpenPath(path);
}

bool FileCommands::SaveDocument() {
  // Brivo writes BMP only: a picture from another format goes through Save
  // As rather than putting BMP bytes into its file.
  if (view_.m_strPathName.isEmpty() || HoldsOtherFormat()) {
    OnFileSaveAs();
    return !view_.m_strPathName.isEmpty() && !view_.Host()->IsModified();
  }
  QString why;
  if (WriteBmpFile(view_.m_strPathName, &why)) return true;
  ReportError(QCoreApplication::translate("brivo::Files", "Cannot save %1: %2.")
                  .arg(Shown(view_.m_strPathName), why));
  return false;
}

void FileCommands::OnFileSave() {
  SaveDocument();
}

void FileCommands::OnFileSaveAs() {
  const bool otherFormat = HoldsOtherFormat();
  QString initial = otherFormat ? BmpNameBeside(view_.m_strPathName) : view_.m_strPathName;
  QString path;
  for (;;) {
    path = view_.Host()->Prompts().AskSaveFileName(
        view_.window(), QCoreApplication::translate("brivo::Files", "File to save as"),
        DialogFolder(initial), initial, SaveFilters());
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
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
    const bool own =
        !view_.m_strPathName.isEmpty() && !otherFormat &&
        target.canonicalFilePath() == QFileInfo(view_.m_strPathName).canonicalFilePath();
    if (!target.isFile() || own || view_.Host()->Prompts().AskReplaceFile(view_.window(), path))
      break;
    initial = path;
  }
  WaitCursor wait;
  view_.RelayoutCanvas();
  view_.m_strPathName = path;
  QString why;
  if (!WriteBmpFile(view_.m_strPathName, &why)) {
    ReportError(QCoreApplication::translate("brivo::Files", "Cannot save %1: %2.")
                    .arg(Shown(view_.m_strPathName), why));
  }
  view_.Host()->SetDocumentTitle(QFileInfo(view_.m_strPathName).completeBaseName());
}

FileCommands::FileCommands(CBrivoView& view) : view_(view) {}

bool FileCommands::HoldsOtherFormat() const {
  return !otherFormatPath_.isEmpty() && otherFormatPath_ == view_.m_strPathName;
}

void FileCommands::ReportError(const QString& text) {
  view_.Host()->Prompts().ShowError(view_.window(), text);
}

void FileCommands::AddTo(CommandMap& commands) {
  commands.On(ids::ID_FILE_OPEN, [this] { OnFileOpen(); });
  commands.On(ids::ID_FILE_SAVE, [this] { OnFileSave(); });
  commands.On(ids::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  CBrivoView* view = &view_;
  commands.On(ids::ID_ATTRIBUTES, [view] { OnAttributes(*view); });
}

}  // namespace brivo
