#include "colors/CPaletteBar.h"

#include <QMouseEvent>

#include "colors/CMoreColorDlg.h"
#include "platform/OwnerDrawButton.h"
#include "platform/Resources.h"

namespace brivo {
namespace {

// Every pixel of `item`: the rectangle primitive leaves the right column
// and bottom row out under a null pen, so both edges go one further.
void FillItem(DrawContext& dc, const Rect& item, const Fill& fill) {
  const Pen oldPen = dc.SelectPen({PenStyle::Null, 1, kBlack});
  const Fill oldFill = dc.SelectFill(fill);
  dc.Rectangle({item.left, item.top, item.right + 1, item.bottom + 1});
  dc.SelectFill(oldFill);
  dc.SelectPen(oldPen);
}

}  // namespace

CPaletteBar::CPaletteBar(DrawingSettings* settings, const CommandRouter* frameRouter,
                         QWidget* parent)
    : QWidget(parent), settings_(settings), router_(CommandRouter::Prepended(this, frameRouter)) {
  // The custom colour is not kept from one run to the next.
  ResetCustomColor();
  setAccessibleName(QStringLiteral("Palette"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Commands().OnRange(ID_COLOR_FIRST, IDC_CURRENT_COLOR, [this](int id) {
    // The indicator has no slot of its own; its click changes nothing.
    if (id <= ID_COLOR_CUSTOM) SelectSlot(id);
  });
}

CPaletteBar::~CPaletteBar() = default;

bool CPaletteBar::Create(int templateId) {
  const auto tmpl = Resources::LoadDialog(templateId);
  if (!tmpl) return false;
  const DialogControls built = BuildDialog(this, *tmpl, [this](const DialogControl& c) -> QWidget* {
    if (c.kind != ControlKind::OwnerDrawButton) return nullptr;
    auto* b = new OwnerDrawButton(c.id, this);
    b->SetEdge(c.clientEdge ? SurfaceWidget::Edge::Sunken : SurfaceWidget::Edge::None);
    b->onDrawItem = [this](int id, DrawContext& dc, const Rect& item) { OnDrawItem(id, dc, item); };
    b->onClicked = [this](int id) { router_.Dispatch(id); };
    QString name;
    if (c.id >= ID_COLOR_FIRST && c.id < ID_COLOR_FIRST + kFixedSlotCount) {
      name = QString::fromLatin1(PaletteColorName(c.id - ID_COLOR_FIRST));
    } else if (c.id == IDC_CURRENT_COLOR) {
      name = QStringLiteral("Current Color");
    }
    // The grey square offers nothing, so it names nothing either, and the
    // keyboard passes it by.
    if (c.id == IDC_BACK_SWATCH) b->setFocusPolicy(Qt::NoFocus);
    // From the keyboard the indicator opens More Color, as a press on the
    // bar beside the squares does.
    if (c.id == IDC_CURRENT_COLOR) b->onActivated = [this](int) { OnLButtonDown({}); };
    b->setToolTip(name);
    b->setAccessibleName(c.id == IDC_BACK_SWATCH ? QStringLiteral("Grey square") : name);
    buttons_[c.id] = b;
    return b;
  });
  templateSize_ = built.size;
  setMinimumHeight(templateSize_.height());
  updateGeometry();
  return true;
}

OwnerDrawButton* CPaletteBar::Button(int id) const {
  const auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

QSize CPaletteBar::sizeHint() const {
  return templateSize_;
}

// A narrow window cuts the bar off on the right instead of growing.
QSize CPaletteBar::minimumSizeHint() const {
  return {1, templateSize_.height()};
}

void CPaletteBar::OnDrawItem(int id, DrawContext& dc, const Rect& item) {
  Fill fill;
  if (id == IDC_CURRENT_COLOR) {
    fill = Fill::SolidColor(PaletteColors[m_nSelectedSlot]);
  } else if (id == IDC_BACK_SWATCH) {
    fill = Fill::StockLightGrey();
  } else if (id >= ID_COLOR_FIRST && id <= ID_COLOR_CUSTOM) {
    fill = Fill::SolidColor(PaletteColors[id - ID_COLOR_FIRST]);
  } else {
    return;
  }
  FillItem(dc, item, fill);
}

void CPaletteBar::SelectSlot(int commandId) {
  const int slot = commandId - ID_COLOR_FIRST;
  if (slot < 0 || slot > CUSTOM_SLOT) return;
  if (OwnerDrawButton* indicator = Button(IDC_CURRENT_COLOR)) {
    indicator->DrawNow([slot](DrawContext& dc, const Rect& client) {
      FillItem(dc, client, Fill::SolidColor(PaletteColors[slot]));
    });
  }
  m_nSelectedSlot = slot;
  settings_->m_crColor = PaletteColors[slot];
}

void CPaletteBar::OnLButtonDown(Point) {
  CMoreColorDlg dialog(this, window());
  if (dialog.DoModal() != QDialog::Accepted) return;
  PaletteColors[CUSTOM_SLOT] = m_crEdit;
  m_nSelectedSlot = CUSTOM_SLOT;
  settings_->m_crColor = m_crEdit;
  // Queued, so that the indicator is repainted once the dialog is gone.
  router_.Post(ID_COLOR_CUSTOM, this);
}

void CPaletteBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  OnLButtonDown({p.x(), p.y()});
}

}  // namespace brivo
