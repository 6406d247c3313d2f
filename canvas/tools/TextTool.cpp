#include "canvas/tools/TextTool.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/CBrivoView.h"
#include "canvas/CTextBox.h"
#include "canvas/PictureGrid.h"
#include "platform/RectTracker.h"

namespace brivo {

void TextTool::Press(CBrivoView& view, Point p) const {
  view.m_ptStart = view.m_ptPrev = p + view.m_ptScroll;
  view.m_bPressPutDownText = view.TextBox() != nullptr;
  // The press's edit takes the text, or it is a press that changes nothing.
  if (view.m_bPressPutDownText) {
    view.PutDownText();
  } else {
    view.LeaveNoStep();
  }
}

Rect TextTool::Marked(const CBrivoView& view, Point end) {
  const PictureGrid grid(view.Zoom());
  const Point a{grid.Cell(view.m_ptStart.x), grid.Cell(view.m_ptStart.y)};
  const Point b{grid.Cell(end.x), grid.Cell(end.y)};
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

bool TextTool::IsDrag(const CBrivoView& view) {
  // In window pixels: below 100 % a pointer's tremble crosses several
  // picture pixels.
  const Point from = view.WorkInWindow(view.m_ptStart);
  const Point to = view.WorkInWindow(view.m_ptPrev);
  return std::abs(to.x - from.x) >= kDragSlop || std::abs(to.y - from.y) >= kDragSlop;
}

void TextTool::DrawPreview(CBrivoView& view, DrawContext& window) const {
  if (view.m_bPressPutDownText || !IsDrag(view)) return;
  const int z = view.Zoom();
  const Rect box = Marked(view, view.m_ptPrev);
  RectTracker::DrawBorder(window,
                          view.InWindow({box.left * z, box.top * z, box.right * z, box.bottom * z}),
                          RectTracker::kDottedLine);
}

void TextTool::Move(CBrivoView& view, Point p) const {
  if (view.m_bPressPutDownText) return;
  view.ChangePreview([&](DrawContext& window) {
    DrawPreview(view, window);
    view.m_ptPrev = p + view.m_ptScroll;
    DrawPreview(view, window);
  });
}

bool TextTool::Release(CBrivoView& view, Point p) const {
  if (view.m_bPressPutDownText) return false;
  view.m_ptPrev = p + view.m_ptScroll;
  const bool drag = IsDrag(view);
  const Rect box = Marked(view, drag ? view.m_ptPrev : view.m_ptStart);
  // The window is composed again without the dragged outline.
  view.RequestFullRefresh();
  // The grey beyond the picture takes no text.
  if (box.left >= view.m_sizePicture.cx || box.top >= view.m_sizePicture.cy || box.right <= 0 ||
      box.bottom <= 0)
    return false;
  view.OpenTextBox(drag ? box : Rect{box.left, box.top, box.left, box.top}, drag,
                   view.GestureButton() == Qt::RightButton);
  return false;
}

// A press whose release never came opens no box: the pointer went elsewhere.
void TextTool::End(CBrivoView& view) const {
  Cancel(view);
}

void TextTool::Cancel(CBrivoView& view) const {
  view.m_bButtonDown = false;
  view.RequestFullRefresh();
}

}  // namespace brivo
