#include "app/CBrivoDoc.h"

#include <QCoreApplication>

#include "canvas/CBrivoView.h"

namespace brivo {

CBrivoDoc::CBrivoDoc() : title_(QCoreApplication::translate("brivo::Document", "Untitled")) {}

void CBrivoDoc::SetView(CBrivoView* view) {
  view_ = view;
  // The file commands are the document's only ones; they go with the view.
  Commands() = CommandMap();
  files_.reset();
  if (!view) return;
  files_ = std::make_unique<FileCommands>(*view);
  files_->AddTo(Commands());
}

bool CBrivoDoc::OnNewDocument() {
  // A refused blank picture leaves the document as it was.
  if (view_ && !view_->OnNewDocument()) return false;
  title_ = QCoreApplication::translate("brivo::Document", "Untitled");
  picture_.MarkSaved();
  NotifyStateChanged();
  return true;
}

void CBrivoDoc::SetTitle(const QString& title) {
  title_ = title;
  NotifyStateChanged();
}

void CBrivoDoc::SetModifiedFlag(bool modified) {
  if (!modified) {
    picture_.MarkSaved();
  } else if (!picture_.IsModified()) {
    picture_.ForgetSaved();
  }
  if (IsModified() != shownModified_) NotifyStateChanged();
}

void CBrivoDoc::NotifyStateChanged() {
  const bool cleared = shownModified_ && !IsModified();
  shownModified_ = IsModified();
  if (onStateChanged) onStateChanged();
  if (cleared && onModifiedCleared) onModifiedCleared();
}

}  // namespace brivo
