#include "app/CAboutDlg.h"

#include <QLabel>
#include <algorithm>

#include "app/CHotStatic.h"
#include "platform/DialogTemplate.h"
#include "platform/Resources.h"

namespace brivo {

CAboutDlg::CAboutDlg(UserPrompts* prompts, QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  const auto tmpl = Resources::LoadDialog(IDD_ABOUTBOX);
  if (!tmpl) return;
  const DialogControls built =
      BuildDialog(this, *tmpl, [this, prompts](const DialogControl& c) -> QWidget* {
        if (c.id != IDC_LINK) return nullptr;
        m_wndLink = new CHotStatic(prompts, c.text, this);
        return m_wndLink;
      });
  QSize size = built.size;
  const int margin = built.units.ToPixelsX(7);
  for (const auto& [control, widget] : built.items) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label) continue;
    if (control.kind == ControlKind::Picture) {
      // A picture control takes the size of its picture.
      label->resize(label->pixmap().size());
      continue;
    }
    // The desktop's fonts are wider than the template's: a text that would be
    // cut widens its label to the right, and the dialog with it.
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    if (need > label->width()) {
      label->resize(need, label->height());
      size.setWidth(std::max(size.width(), label->geometry().right() + 1 + margin));
    }
  }
  setFixedSize(size);
}

bool CAboutDlg::OnInitDialog() {
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  return true;
}

int CAboutDlg::DoModal() {
  OnInitDialog();
  return exec();
}

}  // namespace brivo
