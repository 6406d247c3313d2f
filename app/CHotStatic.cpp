#include "app/CHotStatic.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include "platform/ArrowNavigation.h"
#include "platform/PixelArt.h"
#include "platform/TextDraw.h"
#include "platform/UserPrompts.h"
#include "platform/WebAddress.h"

namespace brivo {

CHotStatic::CHotStatic(UserPrompts* prompts, const QString& text, QWidget* parent)
    : SurfaceWidget(parent), prompts_(prompts), text_(text) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(text);
  setFocusPolicy(Qt::TabFocus);
}

void CHotStatic::OnPaint(DrawContext& dc, const Rect& client) {
  if (!m_fontLink) {
    QFont f = font();
    f.setItalic(false);
    f.setUnderline(true);
    m_fontLink = f;
  }
  // The surface may be coarser than logical pixels; the text keeps its
  // logical size.
  QFont shown = *m_fontLink;
  const qreal coarse = devicePixelRatioF() / ArtScale(devicePixelRatioF());
  if (coarse != 1.0 && shown.pointSizeF() > 0) shown.setPointSizeF(shown.pointSizeF() * coarse);
  // The background static texts have in this dialog.
  const QColor back = palette().color(QPalette::Window);
  if (!dc.TargetSurface()) return;
  DrawTextOpaque(*dc.TargetSurface(), client, text_, shown, m_bVisited ? m_crVisited : m_crLink,
                 Rgb(back.red(), back.green(), back.blue()));
}

void CHotStatic::OnClicked() {
  // Only a web address reaches the browser: never a program or a file.
  const std::optional<QUrl> url = WebAddress(m_strURL);
  if (!prompts_) return;
  if (!url) {
    prompts_->Beep();
    return;
  }
  if (!prompts_->OpenUrl(*url)) {
    // Said, not beeped: the user can still go there by hand.
    prompts_->ShowError(
        window(), QCoreApplication::translate("brivo::About",
                                              "No web browser could be started. The page is at %1")
                      .arg(url->toString()));
    return;
  }
  m_bVisited = true;
  Invalidate();
  update();
}

void CHotStatic::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    OnClicked();
  }
}

void CHotStatic::keyPressEvent(QKeyEvent* event) {
  if (IsActivationKey(event->key())) {
    if (!event->isAutoRepeat()) OnClicked();
    return;
  }
  SurfaceWidget::keyPressEvent(event);
}

}  // namespace brivo
