#pragma once

#include <QMainWindow>
#include <memory>

#include "canvas/ViewHost.h"
#include "platform/CommandMenus.h"
#include "platform/Commands.h"
#include "platform/UserPrompts.h"
#include "settings/DrawingSettings.h"
#include "settings/ToolSelection.h"

namespace brivo {

class CBrivoDoc;
class CBrivoView;

// The main window: menu, (later) the bars, and the canvas view. Owns the
// drawing settings every tool reads.
class CMainFrame : public QMainWindow, public CommandTarget, public ViewHost {
  Q_OBJECT

 public:
  // Commands go to the view, the document, this frame and then
  // `application`.
  CMainFrame(CBrivoDoc* doc, CommandTarget* application);
  ~CMainFrame() override;

  CBrivoView* ActiveView() const { return view_; }
  CBrivoDoc* Document() const { return doc_; }
  const CommandRouter& Router() const { return router_; }
  CommandMenus* Menus() const { return menus_.get(); }
  // The tool bar plugs in here; none yet.
  void SetToolSelectionUi(ToolSelectionUi* ui) { toolUi_ = ui; }
  void SetPrompts(std::unique_ptr<UserPrompts> prompts) { prompts_ = std::move(prompts); }

  bool SaveModified() override;
  // The help request: the help document in the desktop's viewer.
  void OnHelp();
  static QString HelpDocumentPath();

  // ViewHost.
  DrawingSettings& Settings() override { return settings_; }
  void SelectTool(int toolId) override;
  void RecalcLayout() override;
  void SetModified(bool modified) override;
  bool IsModified() const override;
  void SetDocumentTitle(const QString& title) override;
  UserPrompts& Prompts() override { return *prompts_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateWindowTitle();
  DrawingSettings settings_;
  CBrivoDoc* doc_;
  CommandTarget* application_;
  CBrivoView* view_ = nullptr;
  ToolSelectionUi* toolUi_ = nullptr;
  std::unique_ptr<UserPrompts> prompts_;
  CommandRouter router_;
  std::unique_ptr<CommandMenus> menus_;
};

}  // namespace brivo
