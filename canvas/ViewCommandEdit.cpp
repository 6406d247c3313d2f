// The view's side of commands that change the picture outside a gesture:
// the selection they act on, and their edit.
#include "canvas/CBrivoView.h"

namespace brivo {
namespace {

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

Rect CBrivoView::SelectedPicture() const {
  if (!m_pTracker || !SelectionToolCurrent() || !Image()) return {};
  const Rect work = RectTracker::NormalizeRect(m_pTracker->m_rect);
  if (work.IsEmpty()) return {};
  const int zoom = Zoom();
  const Rect picture{FloorDiv(work.left, zoom), FloorDiv(work.top, zoom),
                     FloorDiv(work.right + zoom - 1, zoom), FloorDiv(work.bottom + zoom - 1, zoom)};
  return picture.Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
}

bool CBrivoView::ChangeInPlace(const QString& name, const Rect& area, const Rect& selected,
                               const std::function<void(DibStore&)>& change) {
  EndPendingGesture();
  if (!Image() || !m_bmpWork) return false;
  const int zoom = Zoom();
  const ViewAtEdit before{layoutScale_.num, m_pTracker ? m_pTracker->m_rect : m_rcUndoTracker, true,
                          layoutScale_.den};
  const Rect undoTracker = m_rcUndoTracker;
  bool lifting = false;
  try {
    picture_->BeginChange();
    picture_->WillChange(area);
    change(*Image());
    if (m_pTracker && !selected.IsEmpty()) {
      m_pTracker->m_rect = {selected.left * zoom, selected.top * zoom, selected.right * zoom,
                            selected.bottom * zoom};
      m_rcUndoTracker = m_pTracker->m_rect;
    }
    // Shown and lifted before the edit is recorded: a refusal then finds
    // the history as it was.
    RenderWorkFromImage(area);
    lifting = m_pTracker != nullptr;
    if (lifting) LiftSelection();
    picture_->EndChange(
        name, before,
        {before.zoom, m_pTracker ? m_pTracker->m_rect : m_rcUndoTracker, true, before.zoomDiv});
  } catch (const std::bad_alloc&) {
    if (m_pTracker) m_pTracker->m_rect = before.selection;
    m_rcUndoTracker = undoTracker;
    RefuseForLackOfMemory(NotEnoughMemoryTo(MemoryRefusal::kEdit, name));
    // A block half lifted is lifted again from the picture as it was, or
    // let go when even that cannot be had.
    if (lifting) {
      try {
        LiftSelection();
      } catch (const std::bad_alloc&) {
        ForgetSelection();
        ShowAfresh();
      }
    }
    return false;
  }
  viewStep_.reset();
  ShowingAtAnyRate([this] {
    ApplyTrackerPaintRule();
    CopyWorkToWindow();
  });
  DropUnseenTiles();
  ShowModified();
  return true;
}

void CBrivoView::LiftSelection() {
  if (!m_pTracker) return;
  const Rect block = RectTracker::NormalizeRect(m_pTracker->m_rect);
  Surface& lifted = *m_bmpSelection;
  const Rect filled = Rect{0, 0, block.Width(), block.Height()}.Intersected(lifted.Bounds());
  DrawContext dc(&lifted);
  dc.SelectPen({PenStyle::Solid, 1, kWhite});
  dc.SelectFill(Fill::StockWhite());
  if (!filled.IsEmpty()) dc.Rectangle(filled);
  selection_.lifted = {filled.Width(), filled.Height()};
  // Outside the zoomed picture the WorkSurface holds no picture: the block
  // is white there. What does not fit is not lifted.
  const Rect inside = block.Intersected({0, 0, WorkSize().cx, WorkSize().cy});
  if (!inside.IsEmpty()) {
    CopyBlock(lifted, {inside.left - block.left, inside.top - block.top},
              {inside.Width(), inside.Height()}, *m_bmpWork, {inside.left, inside.top});
  }
}

}  // namespace brivo
