#include "app/CMainFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

#include "app/CBrivoDoc.h"
#include "canvas/CBrivoView.h"
#include "colors/CPaletteBar.h"
#include "platform/Resources.h"
#include "platform/UiLanguage.h"
#include "platform/WindowFit.h"
#include "res/ResourceIds.h"
#include "settings/KeptSettings.h"
#include "settings/ToolRegistry.h"

namespace brivo {
namespace {

// The command bar's tooltip texts, in the order it takes them; 65003
// ("Save") has no button and is left out.
constexpr int kToolTipIds[7] = {65000, 65001, 65002, 65004, 65005, 65006, 65007};

// The command bar's buttons and the tooltip each shows.
struct CommandBarButton {
  int id;
  int toolTip;  // index into m_pszToolTips
};
constexpr CommandBarButton kCommandBarButtons[] = {
    {ids::ID_EDIT_CUT, 3}, {ids::ID_EDIT_COPY, 4}, {ids::ID_EDIT_PASTE, 5}, {ids::ID_APP_ABOUT, 6}};
constexpr int kCommandImageWidth = 16;

QToolBar* FixedBar(const QString& name, QWidget* parent) {
  auto* bar = new QToolBar(name, parent);
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  // The bars are always there: no menu offers to hide them.
  bar->toggleViewAction()->setVisible(false);
  return bar;
}

}  // namespace

CMainFrame::CMainFrame(CBrivoDoc* doc, CommandTarget* application)
    : doc_(doc),
      application_(application),
      prompts_(std::make_unique<UserPrompts>()),
      router_([this]() -> std::vector<CommandTarget*> {
        return {view_, doc_, this, application_};
      }),
      buttons_(&router_) {
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    Commands().On(tool.id, [this, id = tool.id] { SelectTool(id); });
  }
  Commands().On(ids::ID_EDIT_COLORS, [this] {
    if (m_wndPaletteBar) m_wndPaletteBar->EditColors();
  });
  Commands().On(ids::ID_PEN_PRESSURE, [this] { TogglePenPressure(); });
  Commands().On(ids::ID_HELP_TOPICS, [this] { OnHelp(); });
  // No command runs in the middle of a stroke: it is finished first, so
  // that New, Open, Save, Undo or a tool change find it whole.
  router_.SetBeforeDispatch([this] {
    if (view_) view_->EndPendingGesture();
  });
  // A command that ran out of memory is refused, never the program ended.
  router_.SetOutOfMemory([this](int) {
    if (view_) {
      view_->RefuseForLackOfMemory(
          CBrivoView::NotEnoughMemoryTo(CBrivoView::MemoryRefusal::kCommand));
    }
  });
  created_ = OnCreate();
  // 800 x 600 where the screen has room, else the room it has: the first
  // paint sizes the picture from the view as it is shown.
  OpenFitted(this, {800, 600});
  UpdateWindowTitle();
}

CMainFrame::~CMainFrame() {
  // The closing window deactivates and hides the view, which would end a
  // stroke through this half-destroyed frame.
  if (view_) view_->DetachHost();
  doc_->onStateChanged = nullptr;
  doc_->SetView(nullptr);
  view_->viewport()->removeEventFilter(this);
}

int CMainFrame::OnCreate() {
  // The frame itself: the view in the client area.
  view_ = new CBrivoView(this, &doc_->GetPicture(), this);
  setCentralWidget(view_);
  // The keyboard starts on the canvas, not on the first colour square.
  view_->setFocus();
  setAcceptDrops(true);
  doc_->SetView(view_);
  doc_->onStateChanged = [this] { UpdateWindowTitle(); };

  // The command bar's tooltip texts.
  for (int i = 0; i < 7; ++i) m_pszToolTips[i] = LoadToolTipString(kToolTipIds[i]);

  // The command bar across the top with the menu and its buttons. It
  // is the window's menu widget, so the bar rows below it span the full
  // width.
  m_wndCommandBar = new QWidget(this);
  m_wndCommandBar->setObjectName(QStringLiteral("CommandBar"));
  auto* row = new QHBoxLayout(m_wndCommandBar);
  row->setContentsMargins(0, 0, 2, 0);
  row->setSpacing(0);
  menuBar_ = new QMenuBar(m_wndCommandBar);
  menuBar_->setNativeMenuBar(false);
  row->addWidget(menuBar_);
  menus_ = std::make_unique<CommandMenus>(this, menuBar_, &router_, ids::IDR_MAINFRAME,
                                          ids::IDR_MAINFRAME);
  if (menuBar_->actions().isEmpty()) return -1;
  // The tools with their keys, among the drawing settings above Attributes.
  std::vector<MenuCommand> tools;
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    tools.push_back({ToolShownName(tool), tool.id, QKeySequence(QChar::fromLatin1(tool.key))});
  }
  menus_->InsertSubmenu(ids::ID_ATTRIBUTES, QCoreApplication::translate("brivo::Tools", "&Tools"),
                        tools);
  doc_->Files().onRecentChanged = [this] { ShowRecentFiles(); };
  ShowRecentFiles();
  LoadKeptSettings(settings_);
  if (QAction* pressure = menus_->ActionFor(ids::ID_PEN_PRESSURE)) {
    pressure->setCheckable(true);
    pressure->setChecked(settings_.m_bPenPressure);
  }
  const QImage commandStrip = Resources::LoadBitmap(ids::IDR_MAINFRAME);
  for (int i = 0; i < 4; ++i) {
    const QImage image =
        commandStrip.copy(i * kCommandImageWidth, 0, kCommandImageWidth, commandStrip.height());
    CommandButton* b = buttons_.Add(m_wndCommandBar, kCommandBarButtons[i].id, ArtIcon(image),
                                    m_pszToolTips[kCommandBarButtons[i].toolTip]);
    b->setIconSize(image.size());
    row->addWidget(b);
  }
  row->addStretch(1);
  setMenuWidget(m_wndCommandBar);

  // The palette bar across the full width under the command bar.
  m_wndPaletteBar = new CPaletteBar(&settings_, &router_);
  m_wndPaletteBar->setObjectName(QStringLiteral("PaletteBar"));
  if (!m_wndPaletteBar->Create(IDD_PALETTE_BAR)) return -1;
  DockUnderCommandBar(m_wndPaletteBar)->layout()->setContentsMargins(0, 0, 0, 0);
  m_wndPaletteBar->onSecondColorChanged = [this] {
    if (view_) view_->OnTextStyleChanged();
  };
  // The text bar under it, while the text tool is current.
  m_wndTextBar = new CTextBar(&settings_.m_text);
  m_wndTextBar->onChanged = [this] {
    if (view_) view_->OnTextStyleChanged();
  };
  textRow_ = DockUnderCommandBar(m_wndTextBar);
  textRow_->setVisible(false);

  CreateStatusBar();

  // The tool bar along the left edge, the options picture in its last slot.
  // Without its images the window still opens, on no tool.
  m_wndToolBar = new CToolOptionsBar(this, this);
  m_wndToolBar->setObjectName(QStringLiteral("ToolBar"));
  m_wndToolBar->toggleViewAction()->setVisible(false);
  addToolBar(Qt::LeftToolBarArea, m_wndToolBar);
  const QImage strip = Resources::LoadBitmap(IDB_TOOLBAR);
  if (strip.isNull()) return 0;
  m_wndToolBar->LoadButtons(&buttons_, strip);
  m_wndOptionsPicture = m_wndToolBar->CreateOptionsPicture();
  // A first picture, replaced at once by the brush's own.
  m_wndOptionsPicture->SetImage(Resources::LoadBitmap(IDB_OPT_BRUSH_0));
  toolUi_ = m_wndToolBar;

  // The brush, shown pressed with its tip from the first paint.
  SelectTool(ID_TOOL_BRUSH);
  settings_.m_nLastTool = ID_TOOL_BRUSH;

  // The bars and the view laid out afresh.
  m_wndToolBar->update();
  RecalcLayout();

  // Black, the first palette colour.
  settings_.m_crColor = PaletteColors[0];
  return 0;
}

QToolBar* CMainFrame::DockUnderCommandBar(QWidget* bar) {
  // Each such bar takes a row of its own.
  for (QToolBar* other : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    if (toolBarArea(other) == Qt::TopToolBarArea) {
      addToolBarBreak(Qt::TopToolBarArea);
      break;
    }
  }
  QToolBar* row = FixedBar(QStringLiteral("PaletteRow"), this);
  row->addWidget(bar);
  addToolBar(Qt::TopToolBarArea, row);
  return row;
}

QString CMainFrame::LoadToolTipString(int id) {
  return Translated("brivo::CommandBar", Resources::LoadString(id)).left(255);
}

void CMainFrame::SetToolSelectionUi(ToolSelectionUi* ui) {
  toolUi_ = ui;
  if (ui) ShowSelection(settings_, *ui);
}

void CMainFrame::SelectTool(int toolId) {
  // A stroke ends with the tool that began it.
  if (view_) view_->EndPendingGesture();
  brivo::SelectTool(settings_, toolUi_, toolId);
  if (m_wndToolBar) m_wndToolBar->NameOptionsPicture(toolId);
  if (textRow_) textRow_->setVisible(toolId == ID_TOOL_TEXT);
  if (view_) view_->OnToolSelected();
}

void CMainFrame::RelayoutActiveView() {
  if (view_) view_->RelayoutCanvas();
}

void CMainFrame::SelectPaletteSlot(int commandId) {
  if (m_wndPaletteBar) m_wndPaletteBar->SelectSlot(commandId);
}

void CMainFrame::TogglePenPressure() {
  settings_.m_bPenPressure = !settings_.m_bPenPressure;
  KeepPenPressure(settings_.m_bPenPressure);
  // A menu click has turned the check already, the key has not.
  if (QAction* pressure = menus_->ActionFor(ids::ID_PEN_PRESSURE)) {
    pressure->setChecked(settings_.m_bPenPressure);
  }
}

void CMainFrame::SelectSecondColor(ColorRef color) {
  if (m_wndPaletteBar) m_wndPaletteBar->SelectSecondColor(color);
}

void CMainFrame::RecalcLayout() {
  if (QLayout* l = layout()) l->activate();
  UpdatePictureStatus();
  SelectionChanged();
}

void CMainFrame::SelectionChanged() {
  buttons_.UpdateEnableStates();
  if (!status_[kStatusSelection] || !view_) return;
  const Rect selection = view_->SelectedPicture();
  status_[kStatusSelection]->setText(
      selection.IsEmpty() ? QString()
                          : QCoreApplication::translate("brivo::StatusBar", "%1 × %2")
                                .arg(selection.Width())
                                .arg(selection.Height()));
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  for (QLabel*& label : status_) {
    label = new QLabel(bar);
    label->setMinimumWidth(90);
    bar->addPermanentWidget(label);
  }
  // Pointer moves without a button reach the frame too.
  view_->viewport()->setMouseTracking(true);
  view_->viewport()->installEventFilter(this);
}

QString CMainFrame::StatusText(int field) const {
  return field >= 0 && field < static_cast<int>(status_.size()) && status_[field]
             ? status_[field]->text()
             : QString();
}

namespace {

// What the picture keeps a pixel as: "8-bit, 16 colours", "24-bit", ...
QString PictureKind(const DibStore& image) {
  const int bits = image.Header().biBitCount;
  if (bits <= 8) {
    return QCoreApplication::translate("brivo::StatusBar", "%1-bit, %2 colours")
        .arg(bits)
        .arg(image.ColorCount());
  }
  if (image.Layout().AlphaMask(image.Header()) != 0) {
    return QCoreApplication::translate("brivo::StatusBar", "%1-bit with alpha").arg(bits);
  }
  return QCoreApplication::translate("brivo::StatusBar", "%1-bit").arg(bits);
}

}  // namespace

void CMainFrame::UpdatePictureStatus() {
  if (!status_[kStatusSize]) return;
  const Size size = view_->m_sizePicture;
  const DibStore* image = view_->ImageSurface();
  status_[kStatusSize]->setText(
      size.cx > 0 && image ? QCoreApplication::translate("brivo::StatusBar", "%1 × %2 pixels")
                                     .arg(size.cx)
                                     .arg(size.cy) +
                                 QStringLiteral(", ") + PictureKind(*image)
                           : QString());
  // A third shows as 33 %, an eighth as 12.5 %.
  const int perMille = view_->Scale().PerMille();
  status_[kStatusZoom]->setText(QCoreApplication::translate("brivo::StatusBar", "Zoom %1 %")
                                    .arg(perMille % 10 == 5
                                             ? QString::number(perMille / 10.0, 'f', 1)
                                             : QString::number((perMille + 5) / 10)));
}

void CMainFrame::ShowPointer(QPoint windowPoint) {
  const Point at = view_->PictureAt({windowPoint.x(), windowPoint.y()});
  const DibStore* image = view_->ImageSurface();
  const bool over = windowPoint.x() >= 0 && windowPoint.y() >= 0 && image &&
                    Rect{0, 0, view_->m_sizePicture.cx, view_->m_sizePicture.cy}.Contains(at);
  if (!over) {
    status_[kStatusPosition]->clear();
    return;
  }
  const ColorRef c = image->PixelAt(at.x, at.y);
  status_[kStatusPosition]->setText(
      QCoreApplication::translate("brivo::StatusBar", "%1, %2  R %3 G %4 B %5")
          .arg(at.x)
          .arg(at.y)
          .arg(RedOf(c))
          .arg(GreenOf(c))
          .arg(BlueOf(c)));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (status_[kStatusPosition] && watched == view_->viewport()) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
      ShowPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::Leave) {
      status_[kStatusPosition]->clear();
    }
  }
  return QMainWindow::eventFilter(watched, event);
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

void CMainFrame::SetSaving(bool saving) {
  if (saving == saving_) return;
  saving_ = saving;
  UpdateWindowTitle();
}

void CMainFrame::UpdateWindowTitle() {
  const QString title =
      saving_ ? QCoreApplication::translate("brivo::MainFrame", "%1 (Saving…)").arg(doc_->Title())
              : doc_->Title();
  setWindowTitle(QStringLiteral("%1[*] - %2")
                     .arg(title, Resources::DocumentStringField(ids::IDR_MAINFRAME, 0)));
  setWindowModified(doc_->IsModified());
}

bool CMainFrame::SaveModified() {
  // A stroke in progress is one of the changes.
  if (view_) view_->EndPendingGesture();
  // A save under way decides whether anything is left unsaved.
  if (doc_->View()) doc_->Files().WaitForSaves();
  if (!doc_->IsModified()) return true;
  switch (prompts_->AskSaveChanges(this, doc_->Title())) {
    case SaveChoice::Save:
      return doc_->Files().SaveDocument();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      return false;
  }
  return false;
}

QString CMainFrame::HelpDocumentPath() {
  // Installed beside the program as <prefix>/share/brivo/<page>; the build
  // tree has the same layout. A program moved away from its data still
  // finds an installed copy in the desktop's data folders. The page is in
  // the language of the menus.
  const QString page = UiLanguage::HelpPage(QLocale());
  const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/../share/brivo/") + page);
  if (QFileInfo::exists(beside)) return beside;
  const QString installed =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("brivo/") + page);
  return installed.isEmpty() ? beside : installed;
}

void CMainFrame::OnHelp() {
  const QString path = HelpDocumentPath();
  const QString shown = QDir::toNativeSeparators(path);
  if (!QFileInfo::exists(path)) {
    prompts_->ShowError(
        this, QCoreApplication::translate("brivo::Help", "Cannot show the help: %1 is missing.")
                  .arg(shown));
  } else if (!prompts_->OpenUrl(QUrl::fromLocalFile(path))) {
    prompts_->ShowError(this, QCoreApplication::translate(
                                  "brivo::Help",
                                  "Cannot show the help: no program to view it could be started. "
                                  "The help is in %1.")
                                  .arg(shown));
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (SaveModified()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace brivo
