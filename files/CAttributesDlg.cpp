/*
 * Shows a file's name and disk size and takes a new canvas width and height, closing with OK only
 * once both are integers. Values travel through the public members: DoModal has them filled from
 * the view and copied to the controls, and OK brings them back through accept, OnOK and
 * UpdateData(true). Nothing here resizes the picture; the caller finds the new size in m_nWidth
 * and m_nHeight.
 */
#include "files/CAttributesDlg.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "canvas/CBrivoView.h"

namespace brivo {
namespace {

QLabel* MakeLine(QWidget* parent) {
  auto* line = new QLabel(parent);
  // A file name is shown as it is, never read as markup.
  line->setTextFormat(Qt::PlainText);
  return line;
}

// Room for seven digits plus 12 pixels; this limits what shows, not how much can be typed.
QLineEdit* MakeSizeEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
  return edit;
}

}  // namespace

CAttributesDlg::CAttributesDlg(CBrivoView* view, QWidget* parent) : QDialog(parent), view_(view) {
  setWindowTitle(QCoreApplication::translate("brivo::Attributes", "Attributes"));
  fileName_ = MakeLine(this);
  diskSize_ = MakeLine(this);
  info_ = MakeLine(this);
  auto* widthLabel = new QLabel(QCoreApplication::translate("brivo::Attributes", "Width:"), this);
  width_ = MakeSizeEdit(this);
  auto* heightLabel = new QLabel(QCoreApplication::translate("brivo::Attributes", "Height:"), this);
  height_ = MakeSizeEdit(this);
  ok_ = new QPushButton(QCoreApplication::translate("brivo::Attributes", "OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QCoreApplication::translate("brivo::Attributes", "Cancel"), this);
  connect(ok_, &QPushButton::clicked, this, &CAttributesDlg::accept);
  connect(cancel_, &QPushButton::clicked, this, &CAttributesDlg::reject);

  auto* sizes = new QHBoxLayout;
  sizes->addWidget(widthLabel);
  sizes->addWidget(width_);
  sizes->addStretch(1);
  sizes->addWidget(heightLabel);
  sizes->addWidget(height_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->addWidget(fileName_);
  layout->addWidget(diskSize_);
  layout->addWidget(info_);
  layout->addSpacing(8);
  layout->addLayout(sizes);
  // The Image menu scales; this dialog only changes the canvas.
  auto* kind = new QLabel(
      QCoreApplication::translate(
          "brivo::Attributes",
          "Changes the canvas size: the picture is cropped or padded with white, not scaled."),
      this);
  kind->setObjectName(QStringLiteral("CanvasSizeNote"));
  kind->setWordWrap(true);
  layout->addWidget(kind);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // The dialog keeps to the size its layout asks for, so a long file name widens it and the user
  // cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(width_, height_);
  setTabOrder(height_, ok_);
  setTabOrder(ok_, cancel_);
}

bool CAttributesDlg::OnInitDialog() {
  m_nWidth = view_->m_nNewWidth;
  m_nHeight = view_->m_nNewHeight;
  if (view_->m_strPathName.isEmpty()) {
    m_strFileName = QCoreApplication::translate("brivo::Attributes", "File name:      Untitled");
    // The size is appended to the label the member starts with, so the text is right for one run
    // per dialog object: 1234 gives "Size on disk:  1234 bytes".
    m_strDiskSize += QCoreApplication::translate("brivo::Attributes", "Not avalible");
  } else {
    m_strFileName =
        QCoreApplication::translate("brivo::Attributes", "File name:      ") + view_->m_strPathName;
    m_strDiskSize += QString::number(view_->m_nFileSize) +
                     QCoreApplication::translate("brivo::Attributes", " bytes");
  }
  UpdateData(false);
  // The first field that takes input starts with the focus.
  width_->setFocus();
  return true;
}

bool CAttributesDlg::UpdateData(bool saveAndValidate) {
  if (!saveAndValidate) {
    fileName_->setText(m_strFileName);
    info_->setText(m_strInfo);
    diskSize_->setText(m_strDiskSize);
    height_->setText(QString::number(m_nHeight));
    width_->setText(QString::number(m_nWidth));
    return true;
  }
  m_strFileName = fileName_->text();
  m_strInfo = info_->text();
  m_strDiskSize = diskSize_->text();
  // The && stops at the first refusal: with "abc" in both fields only the height is reported. When
  // just the width is refused, m_nHeight already holds the new number.
  return ExchangeInteger(height_, QCoreApplication::translate("brivo::Attributes", "Height:"),
                         &m_nHeight) &&
         ExchangeInteger(width_, QCoreApplication::translate("brivo::Attributes", "Width:"),
                         &m_nWidth);
}

// Spaces around the number are dropped; empty text, "12.5" or a number too big for int is refused
// and leaves *value as it was. Only the form is checked, so 0 and -5 pass.
bool CAttributesDlg::ExchangeInteger(QLineEdit* edit, const QString& fieldName, int* value) {
  bool ok = false;
  const int number = edit->text().trimmed().toInt(&ok, 10);
  if (!ok) {
    view_->Host()->Prompts().ShowError(
        this, QCoreApplication::translate("brivo::Attributes", "%1 Please enter an integer.")
                  .arg(fieldName));
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  *value = number;
  return true;
}

bool CAttributesDlg::OnOK() {
  if (!UpdateData(true)) return false;
  // The base class is named because a plain accept() would come back here through the override and
  // never end.
  QDialog::accept();
  return true;
}

void CAttributesDlg::accept() {
  OnOK();
}

// The members count as the user's choice only when this returns QDialog::Accepted; a refused OK
// followed by Cancel can leave a new height in them.
int CAttributesDlg::DoModal() {
  OnInitDialog();
  return exec();
}

}  // namespace brivo
