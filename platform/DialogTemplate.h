#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

class QWidget;

namespace brivo {

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  OwnerDrawButton,
  GroupBox,
  Label,
  Edit,
  Picture,
};

// One control of a dialog template; position and size in dialog units.
struct DialogControl {
  ControlKind kind = ControlKind::Label;
  int id = -1;
  QString text;
  Rect units;  // left, top, right, bottom
  bool clientEdge = false;
  int bitmap = 0;         // the picture's bitmap resource
  bool centered = false;  // a label's text centred in its rectangle
};

// A dialog or dialog bar laid out in dialog units of its own font.
struct DialogTemplate {
  QString caption;
  Size units;
  QString fontFace;
  int pointSize = 8;
  std::vector<DialogControl> controls;  // in template order
  const DialogControl* Find(int id) const;
};

// Dialog units of one font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int baseWidth, int baseHeight) : baseX_(baseWidth), baseY_(baseHeight) {}
  int BaseWidth() const { return baseX_; }
  int BaseHeight() const { return baseY_; }
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  QRect ToPixels(const Rect& units) const;
  QSize ToPixels(Size units) const;

 private:
  int baseX_;
  int baseY_;
};

// The font a template names. The old desktop faces do not exist here; they
// become the desktop's own sans-serif face at the template's size.
QFont DialogFont(const DialogTemplate& tmpl);

// The widgets made from a template, in template order.
struct DialogControls {
  std::vector<std::pair<DialogControl, QWidget*>> items;
  DialogUnits units{1, 1};
  QSize size;  // the template's own size in pixels
  QWidget* Find(int id) const;
};

// Makes the controls of `tmpl` as children of `parent`, gives the parent
// the template's font and places everything in pixels. Texts are shown,
// and handed to `makeCustom`, in the interface language. `makeCustom` is asked
// first for each control and may make it itself (a subclassed control, an
// owner-drawn button); otherwise a standard label, edit, button, group box
// or picture is made. Owner-drawn buttons exist only through `makeCustom`.
// As in the template, earlier controls lie in front of later ones.
DialogControls BuildDialog(QWidget* parent, const DialogTemplate& tmpl,
                           const std::function<QWidget*(const DialogControl&)>& makeCustom);

}  // namespace brivo
