#pragma once

#include <QWidget>
#include <map>

#include "colors/PaletteColors.h"
#include "platform/Commands.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "settings/DrawingSettings.h"

namespace brivo {

class OwnerDrawButton;

// The palette bar: twenty colour buttons in two rows of ten and, at the
// left, the indicator of the selected colour with the grey square behind it.
// It answers the colour commands 1000 to 1021 itself and hands any other
// command of its controls to the frame's router. A press on the bar itself,
// or Space or Enter on the indicator, opens More Color.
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
  // Paints one button: its whole item rectangle in its colour.
  void OnDrawItem(int id, DrawContext& dc, const Rect& item);
  // A press on the bar's own surface: More Color, and on OK its colour
  // into the custom slot.
  void OnLButtonDown(Point p);

  DrawingSettings& Settings() const { return *settings_; }
  const CommandRouter& Router() const { return router_; }
  OwnerDrawButton* Button(int id) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  int m_nSelectedSlot = 0;
  // Set by More Color when it opens and on each change; read on its OK.
  ColorRef m_crEdit = kBlack;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  DrawingSettings* settings_;
  CommandRouter router_;
  std::map<int, OwnerDrawButton*> buttons_;
  QSize templateSize_;
};

}  // namespace brivo
