#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/Commands.h"
#include "platform/UiLanguage.h"

namespace brivo {

class CAboutDlg;
class CBrivoDoc;
class CMainFrame;
class RecoveryKeeper;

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
  // The About box, its link set to the maker's page.
  void OnAppAbout();
  static const QString& MakerPage();
  // Called with the About box just before its modal run (tests look in).
  std::function<void(CAboutDlg&)> onAboutShown;
  CMainFrame* MainFrame() const { return frame_.get(); }
  CBrivoDoc* Document() const { return doc_.get(); }
  // Null until InitInstance has made the window.
  RecoveryKeeper* Recovery() const { return recovery_.get(); }

 private:
  UiLanguage language_;
  std::unique_ptr<CBrivoDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<RecoveryKeeper> recovery_;
};

}  // namespace brivo
