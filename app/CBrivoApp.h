#pragma once

#include <QStringList>
#include <memory>

#include "platform/Commands.h"
#include "platform/UiLanguage.h"

namespace brivo {

class CBrivoDoc;
class CMainFrame;

// The application: starts the document, the main window and its view, and
// answers New and Exit.
class CBrivoApp : public CommandTarget {
 public:
  CBrivoApp();
  ~CBrivoApp() override;

  // Start-up. `arguments` are the command line after the program name; a
  // file named there is opened as Open opens it. The interface follows the
  // default locale (the user's, unless a test pinned one).
  bool InitInstance(const QStringList& arguments, bool show = true);

  void OnFileNew();
  CMainFrame* MainFrame() const { return frame_.get(); }
  CBrivoDoc* Document() const { return doc_.get(); }

 private:
  UiLanguage language_;
  std::unique_ptr<CBrivoDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace brivo
