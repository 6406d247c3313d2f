/*
 * Builds the document, then the window that shows it, then the recovery keeper that refers to
 * both, and takes them down in reverse. Start-up stops with false if the window or the blank
 * picture fails. New, About and Exit do nothing until the window exists.
 */
#include "app/CBrivoApp.h"

#include <QCoreApplication>

#include "app/CAboutDlg.h"
#include "app/CBrivoDoc.h"
#include "app/CHotStatic.h"
#include "app/CMainFrame.h"
#include "app/RecoveryKeeper.h"
#include "canvas/CBrivoView.h"
#include "res/ResourceIds.h"

namespace brivo {

CBrivoApp::CBrivoApp() {
  Commands().On(ids::ID_FILE_NEW, [this] { OnFileNew(); });
  Commands().On(ids::ID_APP_ABOUT, [this] { OnAppAbout(); });
  Commands().On(ids::ID_APP_EXIT, [this] {
    // Closing runs the frame's closeEvent, so Cancel at the save question keeps the program open.
    if (frame_) frame_->close();
  });
}

CBrivoApp::~CBrivoApp() {
  // The frame's destructor still calls into the document, so the document goes last.
  recovery_.reset();
  frame_.reset();
  doc_.reset();
}

bool CBrivoApp::InitInstance(const QStringList& arguments, bool show) {
  // The settings key: the program keeps Pen Pressure between runs.
  QCoreApplication::setOrganizationName(QStringLiteral("Quorvel Brivo"));
  // Must precede the document, whose constructor already translates "Untitled".
  language_.Install(QLocale());
  doc_ = std::make_unique<CBrivoDoc>();
  frame_ = std::make_unique<CMainFrame>(doc_.get(), this);
  if (frame_->CreationResult() != 0) return false;
  if (!doc_->OnNewDocument()) return false;
  recovery_ = std::make_unique<RecoveryKeeper>(*frame_, *doc_);
  recovery_->Start();
  if (show) {
    frame_->show();
    // Paints at once, because the first paint sizes the picture from the view.
    frame_->ActiveView()->viewport()->repaint();
  }
  // A picture recovered is unsaved: a file named too would take its place
  // unasked. Tests ask themselves, with their answers ready.
  if (show && recovery_->OfferRecovery()) return true;
  if (!arguments.isEmpty()) frame_->Document()->Files().OpenPath(arguments.first());
  return true;
}

const QString& CBrivoApp::MakerPage() {
  static const QString page = QStringLiteral("http://www.example.com/about");
  return page;
}

void CBrivoApp::OnAppAbout() {
  if (!frame_) return;
  CAboutDlg dlg(&frame_->Prompts(), frame_.get());
  if (dlg.m_wndLink) dlg.m_wndLink->SetURL(MakerPage());
  if (onAboutShown) onAboutShown(dlg);
  dlg.DoModal();
}

void CBrivoApp::OnFileNew() {
  // False on Cancel or a failed save; the picture then stays.
  if (!frame_ || !frame_->SaveModified()) return;
  doc_->OnNewDocument();
}

}  // namespace brivo
