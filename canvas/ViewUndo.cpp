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
  const bool selection = SelectionToolCurrent() && m_pTracker;
  if (selection) m_pTracker->m_rect = m_rcUndoTracker;
  // Kept only while the WorkSurface is laid out at the copy's zoom; a zoom
  // changed through the options since the press is undone with the rest.
  const bool relayout = !selection || m_sizeZoomed != Size{saved.right, saved.bottom};
  bool refresh = true;
  // Nothing done from here on is kept: the step is being undone.
  m_bCanUndo = false;
  m_bmpWork->SetKeeper(nullptr);
  if (!differential_) {
    if (relayout) RelayoutCanvas();
    CopyBlock(*m_bmpWork, {0, 0}, {saved.Width(), saved.Height()}, *m_bmpUndo, {0, 0});
    NoteWorkChange(saved);
  } else {
    // Only the tiles changed since the press were kept, and only they go
    // back: the others still hold the picture as it was then, or render it.
    const Size zoomedBefore = m_sizeZoomed;
    const Point scrollBefore = m_ptScroll;
    if (relayout) LayOutForZoom();
    // Laid out as before: the scroll bars already fit, and the window is
    // right but for the restored area and the tracker border.
    const bool sameLayout = m_sizeZoomed == zoomedBefore && m_ptScroll == scrollBefore;
    NoteWorkChange(m_bmpWork->TakeTilesFrom(*m_bmpUndo).Intersected(saved));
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
}

}  // namespace brivo
