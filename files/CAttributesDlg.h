#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brivo {

class CBrivoView;

// The Attributes dialog: the current file's name and size on disk, and the
// picture width and height to change to.
class CAttributesDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAttributesDlg(CBrivoView* view, QWidget* parent = nullptr);

  // Fills the members from the view and shows them; runs before the dialog
  // is shown.
  bool OnInitDialog();
  // Members to controls, or (saveAndValidate) controls to members in the
  // exchange order: the three lines, then height, then width. A field that
  // does not hold an integer is reported, gets the focus, and ends the
  // exchange with false.
  bool UpdateData(bool saveAndValidate);
  // OK: transfers the controls and closes the dialog accepted; false, with
  // the dialog still open, when a field was refused.
  bool OnOK();
  // OnInitDialog, then the modal run; the dialog's result code.
  int DoModal();
  // OK, by button or by the Enter key.
  void accept() override;

  QLabel* FileNameLine() const { return fileName_; }
  QLabel* DiskSizeLine() const { return diskSize_; }
  QLabel* InfoLine() const { return info_; }
  QLineEdit* WidthEdit() const { return width_; }
  QLineEdit* HeightEdit() const { return height_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  QString m_strFileName;
  QString m_strInfo;
  QString m_strDiskSize = QCoreApplication::translate("brivo::Attributes", "Size on disk:  ");
  int m_nHeight = 0;
  int m_nWidth = 0;

 private:
  bool ExchangeInteger(QLineEdit* edit, const QString& fieldName, int* value);

  CBrivoView* view_;
  QLabel* fileName_;
  QLabel* diskSize_;
  QLabel* info_;
  QLineEdit* width_;
  QLineEdit* height_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace brivo
