/*
 * Keeps the dragged figure in the view's m_rcShape, in window coordinates, from the press to the
 * release. Moves change only its far corner, and previews draw from it without touching the
 * WorkSurface. The release turns it into WorkSurface coordinates and draws the final figure there.
 */
#include "canvas/tools/ClosedShapeTool.h"

#include "canvas/CBrivoView.h"
#include "canvas/PictureGrid.h"
#include "canvas/ToolPens.h"

namespace brivo {
namespace {

constexpr int kPreviewCorner = 10;
constexpr int kFinalCorner = 15;

}  // namespace

void ClosedShapeTool::Press(CBrivoView& view, Point p) const {
  view.m_rcShape = {p.x, p.y, p.x, p.y};
}

void ClosedShapeTool::Stretch(CBrivoView& view, Point p) const {
  view.m_rcShape.right = p.x;
  view.m_rcShape.bottom = p.y;
}

// Only the pressed corner moves, to stay on its picture point: with d.x = 20, a left of 100
// becomes 80. The far corner stays with the pointer.
void ClosedShapeTool::Scrolled(CBrivoView& view, Point d) const {
  view.m_rcShape.left -= d.x;
  view.m_rcShape.top -= d.y;
}

void ClosedShapeTool::SelectTools(CBrivoView& view, DrawContext& dc) const {
  const DrawingSettings& s = view.Settings();
  const ToolPens pens = ToolPens::For(view);
  dc.SelectPen(pens.outline);
  // The descriptor's fillField picks this tool's own fill mode out of the settings, so a tool
  // built on this class needs one.
  dc.SelectFill(FillForMode(s.*Descriptor().fillField, pens));
}

// The preview stands where the final figure will: its corners on the
// picture grid, shifted back into window coordinates.
void ClosedShapeTool::DrawPreview(CBrivoView& view, DrawContext& window) const {
  const PictureGrid grid(view.Zoom());
  const Point scroll = view.m_ptScroll;
  const Rect& shape = view.m_rcShape;
  SelectTools(view, window);
  const Point a =
      view.WorkInWindow(grid.BlockCorner({shape.left + scroll.x, shape.top + scroll.y}));
  const Point b =
      view.WorkInWindow(grid.BlockCorner({shape.right + scroll.x, shape.bottom + scroll.y}));
  DrawFigure(window, {a.x, a.y, b.x, b.y}, kPreviewCorner);
}

bool ClosedShapeTool::Release(CBrivoView& view, Point p) const {
  const PictureGrid grid(view.Zoom());
  const Point scroll = view.m_ptScroll;
  DrawContext work = view.WorkContext();
  SelectTools(view, work);
  const Point a = grid.BlockCorner({view.m_rcShape.left + scroll.x, view.m_rcShape.top + scroll.y});
  // The far corner comes from the release point itself, not from the last move.
  const Point b = grid.BlockCorner(p + scroll);
  view.m_rcShape = {a.x, a.y, b.x, b.y};
  DrawFigure(work, view.m_rcShape, kFinalCorner);
  view.NoteWorkChange(work);
  return true;
}

}  // namespace brivo
