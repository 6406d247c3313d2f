// The colour picker and the magnifier: tools that act once and hand back the
// last drawing tool.
#include "canvas/CBrivoView.h"
#include "colors/PaletteColors.h"

namespace brivo {

void CBrivoView::PickerRelease(Point p) {
  DrawingSettings& s = Settings();
  const Point q = p + m_ptScroll;
  // Beyond the zoomed picture (the grey around it, or outside the window)
  // there is no picture colour to take: colour and palette stay.
  if (Rect{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy}.Contains(q)) {
    const ColorRef c = DrawContext(m_bmpWork.get()).GetPixel(q);
    if (c != kInvalidColor) {
      s.m_crColor = c;
      int command = ID_COLOR_CUSTOM;
      for (int slot = 0; slot < kFixedSlotCount; ++slot) {
        if (PaletteColors[slot] == c) {
          command = ID_COLOR_FIRST + slot;
          break;
        }
      }
      if (command == ID_COLOR_CUSTOM) PaletteColors[CUSTOM_SLOT] = c;
      host_->SelectPaletteSlot(command);
    }
  }
  host_->SelectTool(s.m_nLastTool);
}

void CBrivoView::MagnifierPress() {
  // Its gesture is over before the tool change and the re-layout, which
  // would otherwise end it as a stroke of the tool returned to.
  m_bButtonDown = false;
  DrawingSettings& s = Settings();
  s.m_nZoom = 1;
  // After the zoom, so that widths derived from it use zoom 1.
  host_->SelectTool(s.m_nLastTool);
  RelayoutCanvas();
}

}  // namespace brivo
