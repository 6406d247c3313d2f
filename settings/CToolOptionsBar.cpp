/*
 * Lays out tool buttons and an options picture in one grid and turns picture presses into setting
 * changes. Both the mouse, through OnOptionsPress, and the picture's cell callback end in
 * ChooseOptionAt, which writes the owner's settings and then shows the picture of the chosen cell.
 * LoadButtons and CreateOptionsPicture fill the grid after construction; until they have run, the
 * methods that need the buttons or the picture return early.
 */
#include "settings/CToolOptionsBar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <algorithm>

#include "platform/Resources.h"
#include "settings/OptionCells.h"
#include "settings/ToolRegistry.h"

namespace brivo {

CToolOptionsBar::CToolOptionsBar(ToolOptionsOwner* owner, QWidget* parent)
    : QToolBar(parent), owner_(owner) {
  setMovable(false);
  setFloatable(false);
  setOrientation(Qt::Vertical);
  setContextMenuPolicy(Qt::PreventContextMenu);
  grid_ = new QWidget(this);
  auto* layout = new QGridLayout(grid_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  // A window shorter than the bar clips its foot rather than refusing the
  // size.
  grid_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  addWidget(grid_);
}

namespace {

// Two buttons to a row, the separator and the picture in the rows below.
int ButtonRows() {
  // Rounds up, so an odd last tool gets its own row: 15 tools give 8 rows.
  return (static_cast<int>(ToolDescriptors().size()) + 1) / 2;
}

}  // namespace

int CToolOptionsBar::SlotCount() {
  return static_cast<int>(ToolDescriptors().size()) + 2;
}

void CToolOptionsBar::LoadButtons(CommandButtons* buttons, const QImage& strip) {
  buttons_ = buttons;
  auto* layout = static_cast<QGridLayout*>(grid_->layout());
  int i = 0;
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    // The strip must hold the images in ToolDescriptors() order: the tool at index 3 is cut from x
    // = 3 * kToolImageWidth.
    const QImage image = strip.copy(i * kToolImageWidth, 0, kToolImageWidth, strip.height());
    CommandButton* b = buttons->Add(grid_, tool.id, ArtIcon(image), ToolShownName(tool));
    b->setToolTip(ToolToolTip(tool));
    b->setIconSize(image.size());
    toolKeys_.Add(b);
    layout->addWidget(b, i / 2, i % 2);
    ++i;
  }
}

PixelPicture* CToolOptionsBar::CreateOptionsPicture() {
  // A second call returns the same picture, so the grid holds one.
  if (picture_) return picture_;
  auto* layout = static_cast<QGridLayout*>(grid_->layout());
  // The separator slot between the buttons and the picture.
  const int separator = ButtonRows();
  layout->setRowMinimumHeight(separator, 4);
  picture_ = new PixelPicture(grid_);
  picture_->setObjectName(QStringLiteral("options%1").arg(ID_TOOL_OPTIONS));
  layout->addWidget(picture_, separator + 1, 0, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
  // The empty row below takes the spare height, which keeps the buttons and the picture at the
  // top.
  layout->setRowStretch(separator + 2, 1);
  // The cell's top-left pixel stands in for a press, so this path tests and applies the choice as
  // the mouse does.
  picture_->onCellChosen = [this](int cell) {
    const Rect& r = picture_->Cells()[static_cast<std::size_t>(cell)];
    ChooseOptionAt({r.left, r.top});
  };
  return picture_;
}

QRect CToolOptionsBar::OptionsPictureArea() const {
  if (!picture_) return {};
  return QRect(picture_->mapTo(this, QPoint(0, 0)), picture_->size());
}

void CToolOptionsBar::NameOptionsPicture(int toolId) {
  if (!picture_) return;
  const ToolDescriptor* tool = FindTool(toolId);
  const QString name = QCoreApplication::translate("brivo::Tools", "%1 options")
                           .arg(tool ? ToolShownName(*tool) : QString());
  picture_->setToolTip(name);
  picture_->setAccessibleName(name);
}

void CToolOptionsBar::SetButtonPressed(int commandId, bool pressed) {
  if (!buttons_) return;
  buttons_->SetPressed(commandId, pressed);
  // Tab comes back to the tool in use.
  if (pressed) toolKeys_.SetCurrent(buttons_->ButtonFor(commandId));
}

void CToolOptionsBar::ShowOptionsPicture(int bitmapId) {
  ShowPictureAndCells(bitmapId);
}

void CToolOptionsBar::ShowPictureAndCells(int bitmapId) {
  if (!picture_) return;
  picture_->SetImage(Resources::LoadBitmap(bitmapId));
  // The tool the picture belongs to: it may not be current yet.
  for (const ToolDescriptor& tool : ToolDescriptors()) {
    const std::span<const OptionCell> cells = OptionCellsFor(tool.id);
    const auto shown = std::find_if(cells.begin(), cells.end(),
                                    [&](const OptionCell& c) { return c.picture == bitmapId; });
    if (shown == cells.end()) continue;
    std::vector<Rect> rects;
    for (const OptionCell& c : cells) rects.push_back(c.rect);
    // The cell whose picture was asked for is the one marked; its index is its place in the tool's
    // cells.
    picture_->SetCells(std::move(rects), static_cast<int>(shown - cells.begin()));
    return;
  }
  // A picture no tool lists has no cells and no marked choice.
  picture_->SetCells({}, -1);
}

void CToolOptionsBar::OnOptionsPress(QPoint p) {
  if (!picture_ || !OptionsPictureArea().contains(p)) return;
  // Only a press on the picture itself, not on a widget over it.
  if (childAt(p) != picture_) return;
  // Two conversions: from bar to picture widget coordinates, then to an image pixel, which is what
  // the cells are measured in.
  ChooseOptionAt(picture_->ToImagePixel(picture_->mapFrom(this, p)));
}

void CToolOptionsBar::ChooseOptionAt(QPoint pixel) {
  DrawingSettings& s = owner_->Settings();
  const OptionCell* cell = ChooseOption(s, {pixel.x(), pixel.y()});
  if (!cell) return;
  ShowPictureAndCells(cell->picture);
  // The zoom tool is left after a choice: the view is laid out at the new zoom first, then the
  // tool used before is selected again.
  if (s.m_nTool == ID_TOOL_ZOOM) {
    owner_->RelayoutActiveView();
    owner_->SelectTool(s.m_nLastTool);
  }
}

void CToolOptionsBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnOptionsPress(event->position().toPoint());
  QToolBar::mousePressEvent(event);
}

}  // namespace brivo
