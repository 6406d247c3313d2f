#include "app/CAboutDlg.h"

#include <QLabel>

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
  setFixedSize(built.size);
  // A picture control takes the size of its picture.
  for (const auto& [control, widget] : built.items) {
    if (control.kind != ControlKind::Picture) continue;
    if (auto* picture = qobject_cast<QLabel*>(widget)) picture->resize(picture->pixmap().size());
  }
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
