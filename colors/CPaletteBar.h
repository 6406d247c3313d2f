#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "colors/PaletteColors.h"
#include "platform/Commands.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "settings/DrawingSettings.h"

namespace brivo {

class OwnerDrawButton;

// The palette bar: twenty colour buttons in two rows of ten and, at the
// left, the indicator of the selected colour with the square of the second
// colour behind it (a right click on a colour chooses that one).
// It answers the colour commands 1000 to 1021 itself and hands any other
// command of its controls to the frame's router. More Color opens on a press
// on the bar itself, on the indicator's command (a click, Space or Enter), and
// on a double-click on a colour (which selects it first).
class CPaletteBar : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  // `settings` and `frameRouter` belong to the frame and outlive the bar.
  CPaletteBar(DrawingSettings* settings, const CommandRouter* frameRouter,
              QWidget* parent = nullptr);
  ~CPaletteBar() override;

  // Makes the controls from dialog template `templateId`; false when there
  // is no such template.
  bool Create(int templateId = IDD_PALETTE_BAR);

  // Command 1000 + slot: the indicator shows the slot's colour at once and
  // it becomes the drawing colour.
  void SelectSlot(int commandId);
  // The second colour becomes `color`, shown at once behind the indicator.
  void SelectSecondColor(ColorRef color);
  // Paints one button: its whole item rectangle in its colour.
  void OnDrawItem(int id, DrawContext& dc, const Rect& item);
  // A press on the bar's own surface: EditColors.
  void OnLButtonDown(Point p);
  // More Color on the drawing colour, and on OK its colour into the custom
  // slot.
  void EditColors();

  DrawingSettings& Settings() const { return *settings_; }
  const CommandRouter& Router() const { return router_; }
  OwnerDrawButton* Button(int id) const;
  // The tooltip of the bar's own surface, where a press opens More Color.
  static QString EmptySpaceTip();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // After the second colour changed (an open text box shows it at once).
  std::function<void()> onSecondColorChanged;

  int m_nSelectedSlot = 0;
  // Set by More Color when it opens and on each change; read on its OK.
  ColorRef m_crEdit = kBlack;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  DrawingSettings* settings_;
  CommandRouter router_;
  std::map<int, OwnerDrawButton*> buttons_;
  QSize templateSize_;
};

}  // namespace brivo
