#pragma once

#include <QDialog>

class QPushButton;

namespace brivo {

class CHotStatic;
class UserPrompts;

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_LINK = 1003;

// The About box: logo, name, copyright, maker, build label and the link to
// the maker's page, with a Close button at the foot, which Return presses.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  CAboutDlg(UserPrompts* prompts, QWidget* parent = nullptr);

  // Centres the dialog over its owner.
  bool OnInitDialog();
  int DoModal();
  QPushButton* CloseButton() const { return closeButton_; }

  CHotStatic* m_wndLink = nullptr;

 private:
  QPushButton* closeButton_ = nullptr;
};

}  // namespace brivo
