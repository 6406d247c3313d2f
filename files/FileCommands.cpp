// Reading a picture file, writing the picture in its format, and the Open,
// Save and Save As commands, for the document and its view.
#include "files/FileCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <optional>

#include "canvas/CBrivoView.h"
#include "files/BmpFileName.h"
#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "files/FullColour.h"
#include "files/PictureDecoder.h"
#include "files/PictureHeader.h"
#include "files/PictureResize.h"
#include "files/SaveFormats.h"
#include "platform/RegularFile.h"
#include "platform/UiLanguage.h"
#include "platform/WaitCursor.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

// Every format Open reads, then each, then all files; made afresh each
// time, in the language of the moment.
QStringList OpenFilters() {
  return {QCoreApplication::translate("brivo::Files", "All pictures (%1)")
              .arg(FilePatterns(PictureExtensions())),
          QCoreApplication::translate("brivo::Files", "BMP File (BMP (*.BMP *.bmp)"),
          QStringLiteral("PNG (%1)").arg(FilePatterns({"png"})),
          QStringLiteral("JPEG (%1)").arg(FilePatterns({"jpg", "jpeg"})),
          QStringLiteral("GIF (%1)").arg(FilePatterns({"gif"})),
          QStringLiteral("WebP (%1)").arg(FilePatterns({"webp"})),
          QStringLiteral("TIFF (%1)").arg(FilePatterns({"tif", "tiff"})),
          QCoreApplication::translate("brivo::Files", "All files (*.*)")};
}

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

QString NoPicture() {
  return QCoreApplication::translate("brivo::Files", "there is no picture to save");
}

// The store as a file in `format` at `path`, replacing it whole or not at
// all; touches nothing but the store, so a snapshot may be written on any
// thread.
bool WriteStoreFile(const QString& path, const DibStore& store, int colorCount,
                    const FileFormat& format, QString* why) {
  if (format.format != PictureFormat::kBmp) {
    std::vector<std::uint8_t> bytes;
    return EncodePicture(store, format, &bytes, why) && WriteFileAtomically(path, bytes, why);
  }
  const BitmapInfo& info = store.Info();
  const std::size_t bytes = std::min<std::size_t>(info.bmiHeader.biSizeImage, store.BitsSize());
  // The pixels go to the file from the store itself.
  const BmpFileParts file =
      SerializeBmpParts(info, colorCount, store.Bits(), bytes, store.Layout());
  const std::span<const std::uint8_t> pieces[] = {file.head, file.pixels, file.tail};
  return WriteFileAtomically(path, pieces, why);
}

// A copy of the store for a save to write while drawing goes on; null when
// memory runs out.
std::shared_ptr<const DibStore> Snapshot(const DibStore& store) {
  ByteBuffer bits;
  if (!bits.Assign(store.Bits(), store.BitsSize())) return nullptr;
  UserText error;
  return DibStore::Adopt(store.Info(), store.ColorCount(), std::move(bits), &error, store.Layout());
}

constexpr int kDefaultJpegQuality = 90;
const char kJpegQualityKey[] = "files/jpegQuality";

}  // namespace

// The folder a file dialog starts in: that of the file given, else that of
// the last file chosen this run; empty for the platform's default.
QString FileCommands::DialogFolder(const QString& path) const {
  return path.isEmpty() ? lastFolder_ : QFileInfo(path).absolutePath();
}

bool FileCommands::ReadBmpFile(const QString& path, QString* why, QString* damage,
                               QStringList* notices) {
  // A picture too large is refused at its header, whatever the file's size.
  if (RefusedFromHeader(path, why)) return false;
  std::int64_t fileSize = 0;
  // Any format Open reads, by content, once, into what the picture keeps.
  DecodedPicture parsed = ReadPictureFile(path, &fileSize);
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
  // Save writes it back as it came, whatever the file holds by then.
  view_.GetPicture().fileFormat = {parsed.format, parsed.grey, 0};
  if (damage) {
    //: Between two notes on a damaged file: "<file> is cut short: ...; it has ...".
    *damage = parsed.damage.join(QCoreApplication::translate("brivo::Files", "; it "));
  }
  if (notices) *notices = parsed.notices;
  return true;
}

bool FileCommands::WriteBmpFile(const QString& path, QString* why) {
  return WritePictureFile(path, FileFormat{}, why);
}

bool FileCommands::WritePictureFile(const QString& path, const FileFormat& format, QString* why) {
  const DibStore* image = view_.Image();
  if (path.isEmpty() || !image) {
    if (why) *why = NoPicture();
    return false;
  }
  if (!WriteStoreFile(path, *image, view_.m_nColorCount, format, why)) return false;
  view_.Host()->SetModified(false);
  RememberRecent(path);
  return true;
}

bool FileCommands::ReadyToSave(FileFormat* format) {
  if (const DibStore* image = view_.Image()) {
    for (const QString& question : SaveLosses(*image, format->format))
      if (!view_.Host()->Prompts().AskToGoOn(view_.window(), question)) return false;
  }
  if (format->format == PictureFormat::kJpeg && format->jpegQuality == 0) {
    QSettings settings;
    const int offered =
        std::clamp(settings.value(kJpegQualityKey, kDefaultJpegQuality).toInt(), 1, 100);
    const int quality = view_.Host()->Prompts().AskJpegQuality(view_.window(), offered);
    if (quality <= 0) return false;
    format->jpegQuality = quality;
    settings.setValue(kJpegQualityKey, quality);
  }
  return true;
}

bool FileCommands::SaveTo(const QString& path, const FileFormat& format) {
  const DibStore* image = view_.Image();
  std::shared_ptr<const DibStore> snapshot = image ? Snapshot(*image) : nullptr;
  if (!snapshot) {
    const QString why =
        image ? QCoreApplication::translate("brivo::Files", "there is not enough memory to save it")
              : NoPicture();
    SaveFinished({path, false, why, view_.GetPicture().Generation()});
    return false;
  }
  const int colorCount = view_.m_nColorCount;
  saves_.Start(path, view_.GetPicture().Generation(),
               [path, format, colorCount, snapshot = std::move(snapshot)](QString* why) {
                 return WriteStoreFile(path, *snapshot, colorCount, format, why);
               });
  view_.Host()->SetSaving(true);
  return true;
}

// Every save ends here, on the interface thread, in the order they began.
void FileCommands::SaveFinished(const SaveQueue::Outcome& outcome) {
  view_.Host()->SetSaving(saves_.Busy());
  if (!outcome.ok) {
    lastSaveOk_ = false;
    ReportError(QCoreApplication::translate("brivo::Files", "Cannot save %1: %2.")
                    .arg(Shown(outcome.path), outcome.why));
    return;
  }
  lastSaveOk_ = true;
  RememberRecent(outcome.path);
  // A change made after the snapshot is not in the file.
  if (outcome.generation == view_.GetPicture().Generation()) view_.Host()->SetModified(false);
}

bool FileCommands::WaitForSaves() {
  lastSaveOk_ = true;
  saves_.Wait();
  return lastSaveOk_;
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
    RememberRecent(path);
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

void FileCommands::OnFileOpenRecent(int index) {
  const QStringList paths = recent_.Paths();
  if (index < 0 || index >= paths.size()) return;
  const QString path = paths[index];
  // Nothing is asked for a file that cannot be opened anyway.
  if (!KindOfPath(path)) {
    recent_.Remove(path);
    if (onRecentChanged) onRecentChanged();
    ReportError(
        QCoreApplication::translate("brivo::Files", "%1 no longer exists.").arg(Shown(path)));
    return;
  }
  if (!view_.Host()->SaveModified()) return;
  lastFolder_ = QFileInfo(path).absolutePath();
  OpenPath(path);
}

bool FileCommands::SaveDocument() {
  // Whatever was queued before counts for the answer only through the
  // picture's state.
  WaitForSaves();
  if (!StartSave()) return false;
  return WaitForSaves() && !view_.Host()->IsModified();
}

bool FileCommands::StartSave() {
  if (view_.m_strPathName.isEmpty()) return OnFileSaveAs();
  // In the format the picture came in or was last saved as.
  FileFormat format = view_.GetPicture().fileFormat;
  if (!ReadyToSave(&format)) return false;
  if (!SaveTo(view_.m_strPathName, format)) return false;
  view_.GetPicture().fileFormat = format;
  return true;
}

void FileCommands::OnFileSave() {
  StartSave();
}

bool FileCommands::OnFileSaveAs() {
  FileFormat format = view_.GetPicture().fileFormat;
  QString initial = view_.m_strPathName;
  QString path;
  for (;;) {
    QString filter;
    path = view_.Host()->Prompts().AskSaveFileName(
        view_.window(), QCoreApplication::translate("brivo::Files", "File to save as"),
        DialogFolder(initial), initial, SaveFilters(format.format), &filter);
    if (path.isEmpty()) return false;
    lastFolder_ = QFileInfo(path).absolutePath();
    // The extension typed decides; a bare name takes the filter's, and a
    // name of no known kind the filter's added to it.
    const PictureFormat typed = FormatOfName(path);
    const PictureFormat filtered = FilterFormat(filter);
    if (typed != PictureFormat::kUnknown) {
      format.format = typed;
    } else if (filtered != PictureFormat::kUnknown || QFileInfo(path).suffix().isEmpty()) {
      if (filtered != PictureFormat::kUnknown) format.format = filtered;
      path += u'.' + ExtensionOf(format.format);
    } else {
      // Taking the name without writing would look like a save that happened.
      ReportError(QCoreApplication::translate(
                      "brivo::Files",
                      "Cannot save %1: its extension names no format Brivo saves; end the name "
                      "in .bmp, .png, .jpg, .gif, .webp or .tif, or choose a format.")
                      .arg(Shown(path)));
      return false;
    }
    // Another file of that name is replaced only when the user says so; a
    // "no" goes back to the dialog.
    const QFileInfo target(path);
    const bool own =
        !view_.m_strPathName.isEmpty() &&
        target.canonicalFilePath() == QFileInfo(view_.m_strPathName).canonicalFilePath();
    if (!target.isFile() || own || view_.Host()->Prompts().AskReplaceFile(view_.window(), path))
      break;
    initial = path;
  }
  if (!ReadyToSave(&format)) return false;
  view_.RelayoutCanvas();
  view_.m_strPathName = path;
  // The name is the picture's now, saved or not, and so is its format.
  view_.GetPicture().fileFormat = format;
  const bool started = SaveTo(path, format);
  view_.Host()->SetDocumentTitle(QFileInfo(view_.m_strPathName).completeBaseName());
  return started;
}

FileCommands::FileCommands(CBrivoView& view)
    : view_(view), saves_([this](const SaveQueue::Outcome& outcome) { SaveFinished(outcome); }) {}

QString FileCommands::FormatName() const {
  if (view_.m_strPathName.isEmpty()) return QString();
  return QString::fromLatin1(PictureFormatName(view_.GetPicture().fileFormat.format));
}

void FileCommands::AdoptUnsaved(const QString& path, const FileFormat& format) {
  view_.m_strPathName = path;
  view_.GetPicture().fileFormat = format;
  view_.m_bClearPending = false;
  if (!path.isEmpty()) lastFolder_ = QFileInfo(path).absolutePath();
  view_.Host()->SetDocumentTitle(path.isEmpty()
                                     ? QCoreApplication::translate("brivo::Document", "Untitled")
                                     : QFileInfo(path).completeBaseName());
  view_.Host()->SetModified(true);
  view_.RequestFullRefresh();
}

void FileCommands::ReportError(const QString& text) {
  view_.Host()->Prompts().ShowError(view_.window(), text);
}

void FileCommands::RememberRecent(const QString& path) {
  recent_.Add(path);
  if (onRecentChanged) onRecentChanged();
}

void FileCommands::AddTo(CommandMap& commands) {
  commands.On(ids::ID_FILE_OPEN, [this] { OnFileOpen(); });
  commands.OnRange(ids::ID_FILE_MRU_FILE1, ids::ID_FILE_MRU_FILE1 + RecentFiles::kMaxFiles - 1,
                   [this](int id) { OnFileOpenRecent(id - ids::ID_FILE_MRU_FILE1); });
  for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
    commands.OnUpdate(ids::ID_FILE_MRU_FILE1 + i, [this, i] { return i < recent_.Paths().size(); });
  }
  commands.On(ids::ID_FILE_SAVE, [this] { OnFileSave(); });
  commands.On(ids::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  CBrivoView* view = &view_;
  commands.On(ids::ID_ATTRIBUTES, [view] { OnAttributes(*view); });
  commands.On(ids::ID_IMAGE_FULL_COLOUR, [view] { OnConvertToFullColour(*view); });
  commands.OnUpdate(ids::ID_IMAGE_FULL_COLOUR, [view] { return CanConvertToFullColour(*view); });
}

}  // namespace brivo
