#include "app/CMainFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenuBar>
#include <QShortcut>

#include "app/CBrivoDoc.h"
#include "canvas/CBrivoView.h"
#include "platform/Resources.h"
#include "res/ResourceIds.h"

namespace brivo {

CMainFrame::CMainFrame(CBrivoDoc* doc, CommandTarget* application)
    : doc_(doc),
      application_(application),
      prompts_(std::make_unique<UserPrompts>()),
      router_([this]() -> std::vector<CommandTarget*> {
        return {view_, doc_, this, application_};
      }) {
  view_ = new CBrivoView(this, this);
  setCentralWidget(view_);
  doc_->SetView(view_);
  doc_->onStateChanged = [this] { UpdateWindowTitle(); };

  Commands().OnRange(kFirstTool, ID_TOOL_OPTIONS, [this](int id) { SelectTool(id); });

  menus_ = std::make_unique<CommandMenus>(this, menuBar(), &router_, ids::IDR_MAINFRAME,
                                          ids::IDR_MAINFRAME);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { OnHelp(); });

  // The program starts on the brush with black.
  SelectTool(ID_TOOL_BRUSH);
  settings_.m_nLastTool = ID_TOOL_BRUSH;
  settings_.m_crColor = kBlack;

  resize(800, 600);
  UpdateWindowTitle();
}

CMainFrame::~CMainFrame() {
  doc_->onStateChanged = nullptr;
}

void CMainFrame::SelectTool(int toolId) {
  brivo::SelectTool(settings_, toolUi_, toolId);
}

void CMainFrame::RecalcLayout() {
  if (QLayout* l = layout()) l->activate();
}

void CMainFrame::SetModified(bool modified) {
  doc_->SetModifiedFlag(modified);
}

bool CMainFrame::IsModified() const {
  return doc_->IsModified();
}

void CMainFrame::SetDocumentTitle(const QString& title) {
  doc_->SetTitle(title);
}

void CMainFrame::UpdateWindowTitle() {
  setWindowTitle(QStringLiteral("%1[*] - %2")
                     .arg(doc_->Title(), Resources::DocumentStringField(ids::IDR_MAINFRAME, 0)));
  setWindowModified(doc_->IsModified());
}

bool CMainFrame::SaveModified() {
  if (!doc_->IsModified()) return true;
  switch (prompts_->AskSaveChanges(this, doc_->Title())) {
    case SaveChoice::Save:
      return view_->SaveDocument();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      return false;
  }
  return false;
}

QString CMainFrame::HelpDocumentPath() {
  // Installed beside the program as <prefix>/share/brivo/brivo.htm; the
  // build tree has the same layout.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/brivo/brivo.htm"));
}

void CMainFrame::OnHelp() {
  // Nothing is reported when no viewer can be started.
  prompts_->OpenUrl(QUrl::fromLocalFile(HelpDocumentPath()));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (SaveModified()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace brivo
