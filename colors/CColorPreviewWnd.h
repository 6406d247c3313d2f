#pragma once

#include "platform/SurfaceWidget.h"

namespace brivo {

class CPaletteBar;

// The More Color dialog's preview square: shows the palette bar's colour
// being edited, and is painted at once by the dialog while the stylus
// moves over the spectrum.
class CColorPreviewWnd : public SurfaceWidget {
 public:
  CColorPreviewWnd(CPaletteBar* bar, QWidget* parent);
  // Creation: the colour being edited starts as the drawing colour.
  void OnCreate();
  // Fills the whole client area with `color` and shows it now.
  void PaintColor(ColorRef color);

 protected:
  void OnPaint(DrawContext& dc, const Rect& client) override;

 private:
  CPaletteBar* bar_;
};

}  // namespace brivo
