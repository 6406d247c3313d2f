#pragma once

#include <QString>
#include <functional>

#include "platform/Commands.h"

namespace brivo {

class CBrivoView;

// The document: the picture itself lives in the view; the document keeps
// the title and the modified flag.
class CBrivoDoc : public CommandTarget {
 public:
  CBrivoDoc();

  void SetView(CBrivoView* view) { view_ = view; }
  CBrivoView* View() const { return view_; }

  // The new-document step: a blank picture and no current file.
  bool OnNewDocument();

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified);

  // Called whenever the title or the modified flag changes.
  std::function<void()> onStateChanged;

 private:
  void NotifyStateChanged();
  CBrivoView* view_ = nullptr;
  QString title_;
  bool modified_ = false;
};

}  // namespace brivo
