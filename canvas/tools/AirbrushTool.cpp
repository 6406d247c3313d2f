#include "canvas/tools/AirbrushTool.h"

#include <random>

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"

namespace brivo {

void AirbrushTool::Press(CBrivoView& view, Point p) const {
  view.m_ptStart = p + view.m_ptScroll;
  Spray(view);
  view.StartGestureClock(kBeatMs);
}

void AirbrushTool::Move(CBrivoView& view, Point p) const {
  // The spray follows the pointer; the clock, not the moves, sets its rate.
  view.m_ptStart = p + view.m_ptScroll;
}

void AirbrushTool::Tick(CBrivoView& view) const {
  Spray(view);
}

void AirbrushTool::Spray(CBrivoView& view) const {
  const int diameter = view.PressureSize(AirbrushDiameter(view.Settings().m_nAirbrushSize));
  const ColorRef c = view.GestureColor();
  const PictureGrid grid(view.Zoom());
  const int zoom = grid.Zoom();
  const Point centre{grid.Cell(view.m_ptStart.x), grid.Cell(view.m_ptStart.y)};
  // Whole-pixel offsets strictly inside the circle, dx^2 + dy^2 <
  // (diameter / 2)^2, picked uniformly over the square round it.
  const int reach = (diameter - 1) / 2;
  std::uniform_int_distribution<int> offset(-reach, reach);
  DrawContext work = view.WorkContext();
  for (int placed = 0; placed < DotsPerBurst(diameter);) {
    const int dx = offset(view.Random());
    const int dy = offset(view.Random());
    if (4 * (dx * dx + dy * dy) >= diameter * diameter) continue;
    ++placed;
    const int x = centre.x + dx;
    const int y = centre.y + dy;
    if (x < 0 || y < 0 || x >= view.m_sizePicture.cx || y >= view.m_sizePicture.cy) continue;
    for (int wy = y * zoom; wy < (y + 1) * zoom; ++wy)
      for (int wx = x * zoom; wx < (x + 1) * zoom; ++wx) work.SetPixel({wx, wy}, c);
  }
  view.NoteWorkChange(work);
  view.CopyWorkToWindow();
}

}  // namespace brivo
