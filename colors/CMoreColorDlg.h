#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include "platform/Color.h"
#include "platform/Geometry.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brivo {

class CColorPreviewWnd;
class DialogUnits;
class CPaletteBar;

constexpr int IDD_MORE_COLOR = 102;
constexpr int IDC_SPECTRUM = 1000;
constexpr int IDC_PREVIEW = 1001;
constexpr int IDC_RED = 1002;
constexpr int IDC_GREEN = 1004;
constexpr int IDC_BLUE = 1006;
constexpr int IDC_HEX = 1008;
constexpr int IDB_SPECTRUM = 129;

// "More Color": a colour mixed on a spectrum or typed as red, green and
// blue, kept in the palette bar's m_crEdit while the dialog is open.
class CMoreColorDlg : public QDialog {
  Q_OBJECT

 public:
  CMoreColorDlg(CPaletteBar* bar, QWidget* parent = nullptr);
  ~CMoreColorDlg() override;

  // Fills the fields from the drawing colour and makes the preview.
  bool OnInitDialog();
  // Strings to fields (length limit 3) or fields to strings; blue, green,
  // red in that order.
  void UpdateData(bool save);
  // OnInitDialog, then the modal run; the dialog's result code.
  int DoModal();
  // OK: the fields into the strings, then the dialog ends accepted.
  void accept() override;

  // Pointer on the dialog, in its client coordinates.
  void OnLButtonDown(Point p);
  void OnMouseMove(Point p);
  void OnLButtonUp(Point p);
  // A field changed by the user; `fieldId` is IDC_RED, IDC_GREEN or IDC_BLUE.
  void OnFieldChanged(int fieldId);
  // The hex field changed by the user: a whole #RRGGBB is taken into the
  // three fields and the preview, anything less is left unapplied.
  void OnHexChanged();

  QLineEdit* RedEdit() const { return red_; }
  QLineEdit* GreenEdit() const { return green_; }
  QLineEdit* BlueEdit() const { return blue_; }
  QLineEdit* HexEdit() const { return hex_; }
  QLabel* Spectrum() const { return spectrum_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  CColorPreviewWnd* Preview() const { return m_wndPreview; }

  ColorRef m_crCurrent = kBlack;
  QString m_strBlue;
  QString m_strGreen;
  QString m_strRed;
  bool m_bTracking = false;
  CColorPreviewWnd* m_wndPreview = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The spectrum's colour at a dialog point, when the point is on it.
  bool SpectrumColorAt(Point p, ColorRef* color) const;
  void TakeSpectrumColor(ColorRef color);
  void WriteComponents(ColorRef color);
  // The hex field beside the three number fields, in the template's units.
  void CreateHexField(const DialogUnits& units);
  void ShowHex(ColorRef color);

  CPaletteBar* bar_;
  QImage spectrumImage_;
  QLabel* spectrum_ = nullptr;
  QLineEdit* red_ = nullptr;
  QLineEdit* green_ = nullptr;
  QLineEdit* blue_ = nullptr;
  QLineEdit* hex_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace brivo
