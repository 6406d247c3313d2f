/*
 * Fills the whole client area with one flat colour: the palette bar's m_crEdit on a paint event,
 * or a colour handed to PaintColor, which is shown at once but not stored.
 */
#include "colors/CColorPreviewWnd.h"

#include <QCoreApplication>

#include "colors/CPaletteBar.h"

namespace brivo {
namespace {

void FillClient(DrawContext& dc, const Rect& client, ColorRef color) {
  const Pen oldPen = dc.SelectPen({PenStyle::Null, 1, kBlack});
  const Fill oldFill = dc.SelectFill(Fill::SolidColor(color));
  // One pixel more at the right and bottom makes up for the border that the null pen leaves
  // undrawn.
  dc.Rectangle({client.left, client.top, client.right + 1, client.bottom + 1});
  dc.SelectFill(oldFill);
  dc.SelectPen(oldPen);
}

}  // namespace

CColorPreviewWnd::CColorPreviewWnd(CPaletteBar* bar, QWidget* parent)
    : SurfaceWidget(parent), bar_(bar) {
  SetEdge(Edge::Border);
  setAccessibleName(QCoreApplication::translate("brivo::Colors", "Preview"));
}

void CColorPreviewWnd::OnCreate() {
  bar_->m_crEdit = bar_->Settings().m_crColor;
}

void CColorPreviewWnd::PaintColor(ColorRef color) {
  DrawNow([color](DrawContext& dc, const Rect& client) { FillClient(dc, client, color); });
}

void CColorPreviewWnd::OnPaint(DrawContext& dc, const Rect& client) {
  FillClient(dc, client, bar_->m_crEdit);
}

}  // namespace brivo
