#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "files/SaveQueue.h"
#include "picture/FileFormat.h"
#include "platform/Commands.h"
#include "settings/RecentFiles.h"

namespace brivo {

class CBrivoView;

// Reading a picture file into the view's picture and writing it in any
// format Save writes, and the Open, Save, Save As and Attributes commands
// built on them.
// The document keeps the one that answers the commands.
class FileCommands {
 public:
  explicit FileCommands(CBrivoView& view);

  // A file that opens despite damage fills `damage` with what was wrong and
  // what is shown instead; `notices` get what the picture could not keep of
  // a sound file. On refusal the picture stays as it was.
  bool ReadBmpFile(const QString& path, QString* why = nullptr, QString* damage = nullptr,
                   QStringList* notices = nullptr);
  // The picture written to `path` at once, as BMP or in `format`.
  bool WriteBmpFile(const QString& path, QString* why = nullptr);
  bool WritePictureFile(const QString& path, const FileFormat& format, QString* why = nullptr);
  void OnFileOpen();
  // Save and Save As ask their questions, take a snapshot of the picture
  // and write it in the background; drawing goes on meanwhile. Save As is
  // false when nothing was queued.
  void OnFileSave();
  bool OnFileSaveAs();
  // Opens a file as Open does, reporting a refusal; used for the command
  // line and drops.
  bool OpenPath(const QString& path);
  // Saves to the current path, or asks for one, and waits for the file;
  // false when not saved.
  bool SaveDocument();
  // Opens the recent file at `index` as Open does; one that is gone is said
  // to be and leaves the list.
  void OnFileOpenRecent(int index);
  // The name of the format Save writes the picture's file in ("PNG"),
  // empty while untitled.
  QString FormatName() const;
  // The picture the view holds now belongs to `path` in `format`, unsaved:
  // a recovered picture.
  void AdoptUnsaved(const QString& path, const FileFormat& format);
  // Blocks until every save begun has finished and been reported; false
  // when one of them failed.
  bool WaitForSaves();
  bool Saving() const { return saves_.Busy(); }
  // Open, Save, Save As, the recent files and Attributes answered through
  // `commands`.
  void AddTo(CommandMap& commands);

  const RecentFiles& Recent() const { return recent_; }
  // Called whenever a file joins or leaves the recent files.
  std::function<void()> onRecentChanged;

 private:
  QString DialogFolder(const QString& path) const;
  // Asks what a save in `format` needs first: whether to lose what it cannot
  // hold, and a JPEG's quality. False when the user says no.
  bool ReadyToSave(FileFormat* format);
  // Queues a save of a snapshot; false, reported, when none could be made.
  bool SaveTo(const QString& path, const FileFormat& format);
  bool StartSave();
  void SaveFinished(const SaveQueue::Outcome& outcome);
  void ReportError(const QString& text);
  void RememberRecent(const QString& path);

  CBrivoView& view_;
  // The folder of the last file chosen in a file dialog or opened this run.
  QString lastFolder_;
  RecentFiles recent_;
  SaveQueue saves_;
  bool lastSaveOk_ = true;  // since WaitForSaves began
};

}  // namespace brivo
