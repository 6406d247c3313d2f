/*
 * Turns a dialog template measured in dialog units into Qt widgets placed in pixels. BuildDialog
 * picks the font, measures it once and scales the template's size and the control rectangles by
 * that measure. Each control is offered to the caller's factory first and to MakeStandard second.
 * The widgets are kept with their control data, for lookup by id.
 */
#include "platform/DialogTemplate.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/Resources.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

// Where the templates' texts are translated.
constexpr const char* kContext = "brivo::Dialogs";

// Rounded a * b / c, as the desktop's unit conversion does it.
int MulDiv(int a, int b, int c) {
  // The product is formed in 64 bits, and half of c is added away from zero so that both signs
  // round alike: 75 / 8 gives (75 + 4) / 8 = 9, and -75 / 8 gives -9. c must be positive.
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

QWidget* MakeStandard(QWidget* parent, const DialogControl& c) {
  switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* b = new QPushButton(c.text, parent);
      b->setDefault(c.kind == ControlKind::DefaultPushButton);
      // Inside a QDialog a push button is auto-default unless told otherwise, and would take over
      // the Enter key on getting focus.
      b->setAutoDefault(false);
      return b;
    }
    case ControlKind::GroupBox: {
      auto* g = new QGroupBox(c.text, parent);
      // A frame only: presses go through to the window behind it.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      return g;
    }
    case ControlKind::Label: {
      auto* l = new QLabel(c.text, parent);
      l->setTextFormat(Qt::PlainText);
      if (c.centered) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      return l;
    }
    case ControlKind::Edit: {
      auto* e = new QLineEdit(c.text, parent);
      return e;
    }
    case ControlKind::Picture: {
      auto* l = new QLabel(parent);
      l->setPixmap(QPixmap::fromImage(Resources::LoadBitmap(c.bitmap)));
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return l;
    }
    case ControlKind::OwnerDrawButton:
      break;
  }
  return nullptr;
}

}  // namespace

const DialogControl* DialogTemplate::Find(int id) const {
  for (const DialogControl& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  const int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Half the width per letter pair, rounded: 52 letters 350 pixels wide give 350 / 26 = 13, then
  // (13 + 1) / 2 = 7.
  baseX_ = std::max(1, (width / 26 + 1) / 2);
  baseY_ = std::max(1, fm.height());
}

int DialogUnits::ToPixelsX(int units) const {
  return MulDiv(units, baseX_, 4);
}

int DialogUnits::ToPixelsY(int units) const {
  return MulDiv(units, baseY_, 8);
}

QRect DialogUnits::ToPixels(const Rect& units) const {
  // The width is the difference of two converted edges, so controls sharing an edge in units share
  // it in pixels. With a base width of 7, units 3 to 6 become pixels 5 to 11, 6 wide, though 3
  // units alone give 5.
  const int left = ToPixelsX(units.left);
  const int top = ToPixelsY(units.top);
  return QRect(left, top, ToPixelsX(units.right) - left, ToPixelsY(units.bottom) - top);
}

QSize DialogUnits::ToPixels(Size units) const {
  return QSize(ToPixelsX(units.cx), ToPixelsY(units.cy));
}

QFont DialogFont(const DialogTemplate& tmpl) {
  QFont font;
  const QString face = tmpl.fontFace;
  if (face.isEmpty() || face == QLatin1String("MS Sans Serif") ||
      face == QLatin1String("MS Shell Dlg") || face == QLatin1String("System")) {
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
  } else {
    font.setFamily(face);
  }
  font.setPointSize(tmpl.pointSize > 0 ? tmpl.pointSize : 8);
  return font;
}

QWidget* DialogControls::Find(int id) const {
  for (const auto& [control, widget] : items)
    if (control.id == id) return widget;
  return nullptr;
}

DialogControls BuildDialog(QWidget* parent, const DialogTemplate& tmpl,
                           const std::function<QWidget*(const DialogControl&)>& makeCustom) {
  const QFont font = DialogFont(tmpl);
  parent->setFont(font);
  const DialogUnits units(font);
  if (!tmpl.caption.isEmpty()) parent->setWindowTitle(Translated(kContext, tmpl.caption));
  DialogControls built;
  built.units = units;
  built.size = units.ToPixels(tmpl.units);
  // A copy, so that translating the text leaves the template as it was.
  for (DialogControl c : tmpl.controls) {
    if (!c.text.isEmpty()) c.text = Translated(kContext, c.text);
    QWidget* w = makeCustom ? makeCustom(c) : nullptr;
    if (!w) w = MakeStandard(parent, c);
    // An owner-drawn button the factory declined ends here, so items can be shorter than the
    // template's list.
    if (!w) continue;
    if (w->parentWidget() != parent) w->setParent(parent);
    w->setGeometry(units.ToPixels(c.units));
    built.items.emplace_back(c, w);
  }
  // Qt shows later siblings in front; the template wants the first in front.
  for (auto it = built.items.rbegin(); it != built.items.rend(); ++it) it->second->raise();
  return built;
}

}  // namespace brivo
