#include "app/CBrivoDoc.h"

#include "canvas/CBrivoView.h"

namespace brivo {

CBrivoDoc::CBrivoDoc() : title_(QStringLiteral("Untitled")) {}

bool CBrivoDoc::OnNewDocument() {
  // A refused blank picture leaves the document as it was.
  if (view_ && !view_->OnNewDocument()) return false;
  title_ = QStringLiteral("Untitled");
  modified_ = false;
  NotifyStateChanged();
  return true;
}

void CBrivoDoc::SetTitle(const QString& title) {
  title_ = title;
  NotifyStateChanged();
}

void CBrivoDoc::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  NotifyStateChanged();
}

void CBrivoDoc::NotifyStateChanged() {
  if (onStateChanged) onStateChanged();
}

}  // namespace brivo
