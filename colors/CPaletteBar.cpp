#include "colors/CPaletteBar.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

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
  setAccessibleName(QCoreApplication::translate("brivo::Colors", "Palette"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Commands().OnRange(ID_COLOR_FIRST, IDC_CURRENT_COLOR, [this](int id) {
    // The indicator has no slot of its own: it opens the colour being drawn
    // with for mixing.
    if (id <= ID_COLOR_CUSTOM) {
      SelectSlot(id);
    } else {
      EditColors();
    }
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
      name = QCoreApplication::translate("brivo::Colors", PaletteColorName(c.id - ID_COLOR_FIRST));
      b->onDoubleClicked = [this](int id) {
        SelectSlot(id);
        EditColors();
      };
      b->onRightClicked = [this](int id) { SelectSecondColor(PaletteColors[id - ID_COLOR_FIRST]); };
    } else if (c.id == IDC_CURRENT_COLOR) {
      name = QCoreApplication::translate("brivo::Colors", "Current Color");
    } else if (c.id == IDC_BACK_SWATCH) {
      name = QCoreApplication::translate("brivo::Colors", "Second colour");
      // It only shows the colour; the keyboard passes it by.
      b->setFocusPolicy(Qt::NoFocus);
    }
    b->setToolTip(name);
    b->setAccessibleName(name);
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
    fill = Fill::SolidColor(settings_->m_crSecondColor);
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

void CPaletteBar::SelectSecondColor(ColorRef color) {
  settings_->m_crSecondColor = color;
  if (OwnerDrawButton* swatch = Button(IDC_BACK_SWATCH)) {
    swatch->DrawNow([color](DrawContext& dc, const Rect& client) {
      FillItem(dc, client, Fill::SolidColor(color));
    });
  }
  if (onSecondColorChanged) onSecondColorChanged();
}

void CPaletteBar::OnLButtonDown(Point) {
  EditColors();
}

void CPaletteBar::EditColors() {
  CMoreColorDlg dialog(this, window());
  if (dialog.DoModal() != QDialog::Accepted) return;
  PaletteColors[CUSTOM_SLOT] = m_crEdit;
  m_nSelectedSlot = CUSTOM_SLOT;
  settings_->m_crColor = m_crEdit;
  // Queued, so that the indicator is repainted once the dialog is gone.
  router_.Post(ID_COLOR_CUSTOM, this);
}

// The bar's own surface says what a press on it does; a square without a
// tip of its own (the grey one) does not borrow it.
bool CPaletteBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (childAt(help->pos())) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), EmptySpaceTip(), this);
    }
    return true;
  }
  return QWidget::event(event);
}

QString CPaletteBar::EmptySpaceTip() {
  return QCoreApplication::translate("brivo::PaletteBar", "Click to mix a colour of your own");
}

void CPaletteBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  OnLButtonDown({p.x(), p.y()});
}

}  // namespace brivo
