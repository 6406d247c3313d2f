/*
 * Mixes a colour from three decimal fields, a hex field or a drag over a spectrum picture, and
 * keeps these and the preview in step. DoModal seeds them from the drawing colour and then runs
 * the dialog. Each input puts its colour into m_crCurrent, updates the other fields and paints the
 * preview at once. The result leaves through the palette bar's m_crEdit: typing writes it at each
 * valid change, a drag only when the button is released. The drawing colour itself is only read
 * here.
 */
#include "colors/CMoreColorDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <optional>

#include "colors/CColorPreviewWnd.h"
#include "colors/CPaletteBar.h"
#include "platform/DialogTemplate.h"
#include "platform/Resources.h"

namespace brivo {
namespace {

constexpr int kFieldLength = 3;

// Leading blanks, an optional sign, then decimal digits up to the first
// other character; no digits gives 0.
int DecimalValue(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    // The cap is applied at each digit, so a text of any length neither overflows the sum nor
    // leaves the range of int.
    value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), 1 << 30);
  }
  return static_cast<int>(negative ? -value : value);
}

// "#RRGGBB" of a colour; the colour of such a text (the '#' may be left
// out), when it is one.
QString HexOf(ColorRef c) {
  // Each component is padded to two digits, so 10, 0, 255 gives "#0A00FF" and the text always has
  // the seven characters the hex field holds.
  return QStringLiteral("#%1%2%3")
      .arg(RedOf(c), 2, 16, QLatin1Char('0'))
      .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
      .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
      .toUpper();
}
std::optional<ColorRef> ColorOfHex(QString text) {
  if (text.startsWith(QLatin1Char('#'))) text.remove(0, 1);
  const bool hexDigits = std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.toLower().unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
  });
  // The length test also refuses an empty text, for which all_of is true.
  if (text.size() != 6 || !hexDigits) return std::nullopt;
  const int rgb = text.toInt(nullptr, 16);
  // The wanted component is the low byte of each argument: "#FF8000" gives 0xFF, 0xFF80 and
  // 0xFF8000, whose low bytes are FF, 80 and 00.
  return Rgb(rgb >> 16, rgb >> 8, rgb);
}

void LoadField(QLineEdit* edit, const QString& text) {
  edit->setMaxLength(kFieldLength);
  // A field already showing the text keeps its cursor and selection.
  if (edit->text() != text) edit->setText(text);
}

}  // namespace

CMoreColorDlg::CMoreColorDlg(CPaletteBar* bar, QWidget* parent) : QDialog(parent), bar_(bar) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  spectrumImage_ = Resources::LoadBitmap(IDB_SPECTRUM).convertToFormat(QImage::Format_RGB32);
  const auto tmpl = Resources::LoadDialog(IDD_MORE_COLOR);
  if (!tmpl) return;
  const DialogControls built = BuildDialog(this, *tmpl, nullptr);
  setFixedSize(built.size);
  ok_ = qobject_cast<QPushButton*>(built.Find(1));
  cancel_ = qobject_cast<QPushButton*>(built.Find(2));
  spectrum_ = qobject_cast<QLabel*>(built.Find(IDC_SPECTRUM));
  red_ = qobject_cast<QLineEdit*>(built.Find(IDC_RED));
  green_ = qobject_cast<QLineEdit*>(built.Find(IDC_GREEN));
  blue_ = qobject_cast<QLineEdit*>(built.Find(IDC_BLUE));
  if (!ok_ || !cancel_ || !spectrum_ || !red_ || !green_ || !blue_) return;
  // A picture control takes the size of its picture.
  spectrum_->resize(spectrumImage_.size());
  spectrum_->setAccessibleName(QCoreApplication::translate("brivo::Colors", "Spectrum"));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Only digits get in: a letter or a sign typed into a field is refused
  // and the field keeps what it had.
  const QRegularExpression digits(QStringLiteral("[0-9]{0,3}"));
  const std::pair<QLineEdit*, int> fields[] = {
      {red_, IDC_RED}, {green_, IDC_GREEN}, {blue_, IDC_BLUE}};
  for (const auto& [edit, id] : fields) {
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    // textEdited comes only from the user's own editing, not from setText, so the fields can be
    // rewritten from inside the handlers without calling them again.
    connect(edit, &QLineEdit::textEdited, this, [this, id = id] { OnFieldChanged(id); });
  }
  CreateHexField(built.units);
  red_->setAccessibleName(QCoreApplication::translate("brivo::Colors", "Red"));
  green_->setAccessibleName(QCoreApplication::translate("brivo::Colors", "Green"));
  blue_->setAccessibleName(QCoreApplication::translate("brivo::Colors", "Blue"));
}

CMoreColorDlg::~CMoreColorDlg() = default;

void CMoreColorDlg::CreateHexField(const DialogUnits& units) {
  const QString title = QCoreApplication::translate("brivo::MoreColor", "Hex");
  auto* label = new QLabel(title, this);
  hex_ = new QLineEdit(this);
  hex_->setMaxLength(7);
  hex_->setAccessibleName(title);
  label->setBuddy(hex_);
  // The pattern accepts every unfinished stage, even an empty field, so that a colour can be typed
  // digit by digit; ColorOfHex decides when it is complete.
  hex_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), hex_));
  // Under the blue field, as wide as seven characters need, its right edge
  // where the dialog's margin begins.
  const QRect blue = blue_->geometry();
  const int width =
      hex_->fontMetrics().horizontalAdvance(QStringLiteral("#DDDDDD")) + units.ToPixelsX(6);
  const int right = this->width() - units.ToPixelsX(4);
  // QRect::bottom() is the last row inside the rectangle, hence the 1 to get just below the blue
  // field.
  const int top = blue.bottom() + 1 + units.ToPixelsY(6);
  label->setGeometry(right - width, top, width, units.ToPixelsY(8));
  hex_->setGeometry(right - width, top + units.ToPixelsY(10), width, blue.height());
  // Keys go from field to field in the order they stand.
  setTabOrder(blue_, hex_);
  connect(hex_, &QLineEdit::textEdited, this, [this] { OnHexChanged(); });
  // An unfinished hex left behind shows the colour being mixed again.
  connect(hex_, &QLineEdit::editingFinished, this, [this] { ShowHex(m_crCurrent); });
}

void CMoreColorDlg::ShowHex(ColorRef color) {
  if (hex_ && hex_->text() != HexOf(color)) hex_->setText(HexOf(color));
}

// An incomplete text changes nothing, so the last full colour stays. The hex field itself is not
// rewritten here: digits typed without '#' stay as typed until editing finishes and ShowHex puts
// the full form back.
void CMoreColorDlg::OnHexChanged() {
  const std::optional<ColorRef> color = ColorOfHex(hex_->text());
  if (!color) return;
  m_crCurrent = *color;
  m_strRed = QString::number(RedOf(*color));
  m_strGreen = QString::number(GreenOf(*color));
  m_strBlue = QString::number(BlueOf(*color));
  UpdateData(false);
  bar_->m_crEdit = m_crCurrent;
  if (m_wndPreview) m_wndPreview->PaintColor(m_crCurrent);
}

// With `save` the fields are copied into the strings, otherwise the strings into the fields. A
// change to a string shows only after UpdateData(false), and a later UpdateData(true) would
// overwrite it if that call were left out.
void CMoreColorDlg::UpdateData(bool save) {
  if (!red_) return;
  if (save) {
    m_strBlue = blue_->text().left(kFieldLength);
    m_strGreen = green_->text().left(kFieldLength);
    m_strRed = red_->text().left(kFieldLength);
    return;
  }
  LoadField(blue_, m_strBlue);
  LoadField(green_, m_strGreen);
  LoadField(red_, m_strRed);
}

bool CMoreColorDlg::OnInitDialog() {
  UpdateData(false);
  m_wndPreview = new CColorPreviewWnd(bar_, this);
  // A QRect made from two points includes both, hence the 1 taken off each far coordinate: the
  // square spans x 12 to 59 and y 212 to 243, which is 48 by 32 pixels.
  m_wndPreview->setGeometry(QRect(QPoint(12, 212), QPoint(60 - 1, 244 - 1)));
  // Sets the bar's m_crEdit to the drawing colour, the same one m_crCurrent takes below, so both
  // start out equal.
  m_wndPreview->OnCreate();
  m_wndPreview->show();
  m_crCurrent = bar_->Settings().m_crColor;
  WriteComponents(m_crCurrent);
  return true;
}

int CMoreColorDlg::DoModal() {
  OnInitDialog();
  return exec();
}

void CMoreColorDlg::WriteComponents(ColorRef color) {
  m_strRed = QString::number(RedOf(color));
  m_strGreen = QString::number(GreenOf(color));
  m_strBlue = QString::number(BlueOf(color));
  UpdateData(false);
  ShowHex(color);
}

// Takes a point in dialog coordinates and writes `color` only when it returns true. The point must
// lie in both the label and the image, as pixel() may not be asked for a position outside the
// image.
bool CMoreColorDlg::SpectrumColorAt(Point p, ColorRef* color) const {
  if (!spectrum_) return false;
  const QPoint s = spectrum_->mapFrom(this, QPoint(p.x, p.y));
  if (!spectrum_->rect().contains(s) || !spectrumImage_.rect().contains(s)) return false;
  *color = FromPixel(spectrumImage_.pixel(s));
  return true;
}

// The bar's m_crEdit is left alone during the drag; OnLButtonUp hands the final colour over.
void CMoreColorDlg::TakeSpectrumColor(ColorRef color) {
  m_crCurrent = color;
  if (m_wndPreview) m_wndPreview->PaintColor(m_crCurrent);
  WriteComponents(m_crCurrent);
}

void CMoreColorDlg::OnLButtonDown(Point p) {
  ColorRef c;
  if (!SpectrumColorAt(p, &c)) return;
  TakeSpectrumColor(c);
  m_bTracking = true;
  // With the mouse grabbed, moves and the release still arrive when the pointer leaves the dialog.
  // Qt lets only a visible widget grab it.
  if (isVisible()) grabMouse();
}

void CMoreColorDlg::OnMouseMove(Point p) {
  if (!m_bTracking) return;
  ColorRef c;
  // Off the spectrum the last colour taken on it stays.
  if (SpectrumColorAt(p, &c)) TakeSpectrumColor(c);
}

void CMoreColorDlg::OnLButtonUp(Point) {
  bar_->m_crEdit = m_crCurrent;
  m_bTracking = false;
  if (mouseGrabber() == this) releaseMouse();
}

// Rebuilds the colour from all three fields after one was edited. With red typed as 300, green
// empty and blue "007", red becomes 255, green "0" and blue "7", and the colour is 255, 0, 7.
void CMoreColorDlg::OnFieldChanged(int fieldId) {
  UpdateData(true);
  QString* strings[3] = {&m_strRed, &m_strGreen, &m_strBlue};
  int values[3] = {DecimalValue(m_strRed), DecimalValue(m_strGreen), DecimalValue(m_strBlue)};
  const int changed = fieldId == IDC_RED ? 0 : fieldId == IDC_GREEN ? 1 : 2;
  if (values[changed] > 255) {
    values[changed] = 255;
    *strings[changed] = QStringLiteral("255");
  }
  // An empty field counts as 0 and stays empty.
  if (strings[changed]->isEmpty()) values[changed] = 0;
  // Only the fields not being edited are put into plain form; rewriting the edited one would
  // disturb the typing, turning "0" and then "05" into "5" under the cursor.
  for (int i = 0; i < 3; ++i) {
    if (i != changed) *strings[i] = QString::number(values[i]);
  }
  UpdateData(false);
  m_crCurrent = Rgb(values[0], values[1], values[2]);
  bar_->m_crEdit = m_crCurrent;
  if (m_wndPreview) m_wndPreview->PaintColor(m_crCurrent);
  ShowHex(m_crCurrent);
}

void CMoreColorDlg::accept() {
  // Saves the field texts before the dialog closes; no colour is worked out from them here, as
  // each edit has already done that.
  UpdateData(true);
  QDialog::accept();
}

void CMoreColorDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    OnLButtonDown({p.x(), p.y()});
  }
  QDialog::mousePressEvent(event);
}

void CMoreColorDlg::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Passed on whatever the button state, because OnMouseMove acts only between a press on the
  // spectrum and the release.
  OnMouseMove({p.x(), p.y()});
  QDialog::mouseMoveEvent(event);
}

void CMoreColorDlg::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    OnLButtonUp({p.x(), p.y()});
  }
  QDialog::mouseReleaseEvent(event);
}

}  // namespace brivo
