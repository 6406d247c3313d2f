// Undo: one step, the WorkSurface as it was at the last press with the zoom
// of that press; no redo.
#include "canvas/CBrivoView.h"

namespace brivo {

void CBrivoView::OnEditUndo() {
  if (!CanUndo()) return;
  // A drag still under way is put down first, so that it is what is undone.
  if (SelectionGestureActive()) EndSelectionGesture();
  DrawingSettings& s = Settings();
  s.m_nZoom = static_cast<unsigned>(m_nUndoZoom);
  const Rect saved{0, 0, m_sizePicture.cx * m_nUndoZoom, m_sizePicture.cy * m_nUndoZoom};
  const bool selection = s.m_nTool == ID_TOOL_SELECT && m_pTracker;
  if (selection) m_pTracker->m_rect = m_rcUndoTracker;
  // Kept only while the WorkSurface is laid out at the copy's zoom; a zoom
  // changed through the options since the press is undone with the rest.
  const bool relayout = !selection || m_sizeZoomed != Size{saved.right, saved.bottom};
  bool refresh = true;
  if (!differential_) {
    if (relayout) RelayoutCanvas();
    CopyBlock(*m_bmpWork, {0, 0}, {saved.Width(), saved.Height()}, *m_bmpUndo, {0, 0});
    NoteWorkChange(saved);
  } else {
    // The copy replaces the whole laid-out area, so rendering it first
    // would be wasted: only what changed since the press is copied back.
    const Size zoomedBefore = m_sizeZoomed;
    const Point scrollBefore = m_ptScroll;
    if (relayout) LayOutForZoom();
    // Laid out as before: the scroll bars already fit, and the window is
    // right but for the restored area and the tracker border.
    const bool sameLayout = m_sizeZoomed == zoomedBefore && m_ptScroll == scrollBefore;
    bool full = false;
    const Rect changed = damage_.UndoArea(m_nUndoZoom, &full);
    const Rect area = full ? saved : changed.Intersected(saved);
    if (!area.IsEmpty()) {
      CopyBlock(*m_bmpWork, {area.left, area.top}, {area.Width(), area.Height()}, *m_bmpUndo,
                {area.left, area.top});
      NoteWorkChange(area);
    }
    damage_.UndoRestored(m_nUndoZoom);
    if (sameLayout) {
      if (relayout) host_->RecalcLayout();
      // The commit composes the restored blocks, and the border where the
      // paint rule now puts it.
      ApplyTrackerPaintRule();
    } else if (relayout) {
      ShowLayout();
    }
    refresh = !sameLayout;
  }
  Commit();
  MarkModified();
  if (refresh) RequestFullRefresh();
  m_bCanUndo = false;
}

}  // namespace brivo
