#include "app/CAboutDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <vector>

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
  const DialogUnits& units = built.units;
  const int margin = units.ToPixelsX(7);
  // The texts: labels and the link, with the width each text needs.
  struct Text {
    QWidget* widget;
    int need;
  };
  std::vector<Text> texts;
  int logoRight = 0;
  for (const auto& [control, widget] : built.items) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (control.kind == ControlKind::Picture) {
        // A picture control takes the size of its picture.
        label->resize(label->pixmap().size());
        logoRight = std::max(logoRight, label->geometry().right() + 1);
        continue;
      }
      texts.push_back({label, label->fontMetrics().horizontalAdvance(label->text()) + 2});
    } else if (widget == m_wndLink) {
      texts.push_back({widget, widget->fontMetrics().horizontalAdvance(m_wndLink->Text()) + 2});
    }
  }
  // The desktop's fonts are wider than the template's: a text that would be
  // cut widens its control on both sides, keeping it centred under the lines
  // above; should that reach the logo, every text moves right together.
  int left = 1 << 20;
  for (const Text& t : texts) {
    QRect r = t.widget->geometry();
    if (t.need > r.width()) {
      r = QRect(r.left() - (t.need - r.width()) / 2, r.top(), t.need, r.height());
      t.widget->setGeometry(r);
    }
    left = std::min(left, r.left());
  }
  const int shift = texts.empty() ? 0 : std::max(0, logoRight + units.ToPixelsX(4) - left);
  int right = 0;
  int bottom = 0;
  for (const Text& t : texts) t.widget->move(t.widget->x() + shift, t.widget->y());
  for (const auto& item : built.items) {
    right = std::max(right, item.second->geometry().right() + 1);
    bottom = std::max(bottom, item.second->geometry().bottom() + 1);
  }
  closeButton_ = new QPushButton(QCoreApplication::translate("brivo::About", "Close"), this);
  closeButton_->setDefault(true);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
  const QSize button = closeButton_->sizeHint().expandedTo(units.ToPixels(Size{40, 14}));
  const int width = std::max({built.size.width(), right + margin, button.width() + 2 * margin});
  const int top = bottom + units.ToPixelsY(4);
  closeButton_->setGeometry(width - margin - button.width(), top, button.width(), button.height());
  // Return closes the box from the start; Tab goes on to the link.
  closeButton_->setFocus();
  setFixedSize(width, std::max(built.size.height(), top + button.height() + units.ToPixelsY(7)));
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
