#include "canvas/tools/PickerTool.h"

#include "canvas/CBrivoView.h"
#include "colors/PaletteColors.h"

namespace brivo {

bool PickerTool::Release(CBrivoView& view, Point p) const {
  DrawingSettings& s = view.Settings();
  const Point q = p + view.m_ptScroll;
  // Beyond the zoomed picture (the grey around it, or outside the window)
  // there is no picture colour to take: colour and palette stay.
  if (view.WorkBounds().Contains(q)) {
    const ColorRef c = view.WorkContext().GetPixel(q);
    if (c != kInvalidColor && view.GestureButton() == Qt::RightButton) {
      view.Host()->SelectSecondColor(c);
    } else if (c != kInvalidColor) {
      s.m_crColor = c;
      int command = ID_COLOR_CUSTOM;
      for (int slot = 0; slot < kFixedSlotCount; ++slot) {
        if (PaletteColors[slot] == c) {
          command = ID_COLOR_FIRST + slot;
          break;
        }
      }
      if (command == ID_COLOR_CUSTOM) PaletteColors[CUSTOM_SLOT] = c;
      view.Host()->SelectPaletteSlot(command);
    }
  }
  view.Host()->SelectTool(s.m_nLastTool);
  return true;
}

}  // namespace brivo
