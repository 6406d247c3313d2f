#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "files/FileCommands.h"
#include "picture/Picture.h"
#include "platform/Commands.h"

namespace brivo {

class CBrivoView;

// The document: the picture with its history, which the view shows and
// edits, and the title. The picture is modified while its history stands
// away from the state last saved or opened.
class CBrivoDoc : public CommandTarget {
 public:
  CBrivoDoc();

  // The view that shows the picture; the file commands act through it.
  // Null when it goes.
  void SetView(CBrivoView* view);
  FileCommands& Files() { return *files_; }
  CBrivoView* View() const { return view_; }

  // The new-document step: a blank picture and no current file.
  bool OnNewDocument();

  Picture& GetPicture() { return picture_; }
  const Picture& GetPicture() const { return picture_; }

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);
  bool IsModified() const { return picture_.IsModified(); }
  // False: the picture as it is now is the one saved. True: it is unsaved
  // even where the history says otherwise. Each tells of a change.
  void SetModifiedFlag(bool modified);

  // Called whenever the title or the modified flag changes.
  std::function<void()> onStateChanged;
  // Called when the picture becomes the one saved (a save, New, Open).
  std::function<void()> onModifiedCleared;

 private:
  void NotifyStateChanged();
  CBrivoView* view_ = nullptr;
  std::unique_ptr<FileCommands> files_;
  Picture picture_;
  QString title_;
  bool shownModified_ = false;  // as last told
};

}  // namespace brivo
