#pragma once

#include <QMainWindow>
#include <array>
#include <memory>

#include "canvas/ViewHost.h"
#include "platform/CommandButtons.h"
#include "platform/CommandMenus.h"
#include "platform/Commands.h"
#include "platform/PixelArt.h"
#include "platform/UserPrompts.h"
#include "settings/CTextBar.h"
#include "settings/CToolOptionsBar.h"
#include "settings/DrawingSettings.h"
#include "settings/ToolSelection.h"

class QLabel;
class QMenuBar;
class QToolBar;

namespace brivo {

class CBrivoDoc;
class CBrivoView;
class CPaletteBar;

// The main window. Its bars, top to bottom and in the order they are made:
//   - the command bar across the top: the menu and the Cut, Copy, Paste and
//     About buttons;
//   - the palette bar across the full width under it: a second row of the
//     top bar area, made with DockUnderCommandBar at creation step 8;
//   - the tool bar along the left edge below both: the ten tools two to a
//     row and the options picture under them;
//   - the status bar along the bottom;
// and the canvas view in the rest. Owns the drawing settings every tool
// reads.
class CMainFrame : public QMainWindow,
                   public CommandTarget,
                   public ViewHost,
                   public ToolOptionsOwner {
  Q_OBJECT

 public:
  // Commands go to the view, the document, this frame and then
  // `application`.
  CMainFrame(CBrivoDoc* doc, CommandTarget* application);
  ~CMainFrame() override;

  // 0 when the window was made, -1 when a step that must not fail did.
  int CreationResult() const { return created_; }

  CBrivoView* ActiveView() const { return view_; }
  CBrivoDoc* Document() const { return doc_; }
  const CommandRouter& Router() const { return router_; }
  CommandMenus* Menus() const { return menus_.get(); }
  QMenuBar* MenuBar() const { return menuBar_; }
  QWidget* CommandBar() const { return m_wndCommandBar; }
  CToolOptionsBar* ToolBar() const { return m_wndToolBar; }
  CPaletteBar* PaletteBar() const { return m_wndPaletteBar; }
  // The text tool's bar, shown while that tool is current, and its row.
  CTextBar* TextBar() const { return m_wndTextBar; }
  QToolBar* TextBarRow() const { return textRow_; }
  PixelPicture* OptionsPicture() const { return m_wndOptionsPicture; }
  // Every tool, command bar and tool bar button.
  const CommandButtons& Buttons() const { return buttons_; }
  const std::array<QString, 7>& ToolTips() const { return m_pszToolTips; }
  QString StatusText(int field) const;
  // A bar across the full width between the command bar and the tool bar
  // and canvas; returns the row that holds it.
  QToolBar* DockUnderCommandBar(QWidget* bar);

  // A tool bar plugs in here; the current selection is shown on it at once.
  void SetToolSelectionUi(ToolSelectionUi* ui);
  void SetPrompts(std::unique_ptr<UserPrompts> prompts) { prompts_ = std::move(prompts); }

  // A string resource as the command bar takes it: in the interface
  // language, at most 255 characters.
  static QString LoadToolTipString(int id);

  bool SaveModified() override;
  // The help request: the help document in the desktop's viewer.
  void OnHelp();
  static QString HelpDocumentPath();
  // Files dropped on the window: one BMP file opens as Open opens it.
  void OpenDroppedFiles(const QList<QUrl>& urls);

  // ViewHost and ToolOptionsOwner.
  DrawingSettings& Settings() override { return settings_; }
  void SelectTool(int toolId) override;
  void SelectPaletteSlot(int commandId) override;
  void SelectSecondColor(ColorRef color) override;
  // Pen Pressure on or off, kept for the next run.
  void TogglePenPressure();
  void RecalcLayout() override;
  void SelectionChanged() override;
  void SetModified(bool modified) override;
  bool IsModified() const override;
  void SetDocumentTitle(const QString& title) override;
  void SetSaving(bool saving) override;
  UserPrompts& Prompts() override { return *prompts_; }
  void RelayoutActiveView() override;

  // Status bar fields.
  enum StatusField { kStatusPosition = 0, kStatusSize = 1, kStatusZoom = 2, kStatusSelection = 3 };

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int OnCreate();
  void CreateStatusBar();
  void ShowPointer(QPoint windowPoint);
  void UpdatePictureStatus();
  void UpdateWindowTitle();
  // The File menu's recent files as the list stands.
  void ShowRecentFiles();
  bool saving_ = false;

  DrawingSettings settings_;
  QWidget* m_wndCommandBar = nullptr;
  CPaletteBar* m_wndPaletteBar = nullptr;
  CToolOptionsBar* m_wndToolBar = nullptr;
  CTextBar* m_wndTextBar = nullptr;
  QToolBar* textRow_ = nullptr;
  PixelPicture* m_wndOptionsPicture = nullptr;
  std::array<QString, 7> m_pszToolTips;
  QMenuBar* menuBar_ = nullptr;
  std::array<QLabel*, 4> status_{};
  CBrivoDoc* doc_;
  CommandTarget* application_;
  CBrivoView* view_ = nullptr;
  ToolSelectionUi* toolUi_ = nullptr;
  std::unique_ptr<UserPrompts> prompts_;
  CommandRouter router_;
  CommandButtons buttons_;
  std::unique_ptr<CommandMenus> menus_;
  int created_ = -1;
};

}  // namespace brivo
