// The selection tool: a rubber band marks a rectangle and lifts its block
// into the SelectionSurface; dragging the rectangle puts the block down
// elsewhere, whitening the place it left, and commits at once. The tracker
// runs as a gesture fed by the pointer handlers; it works in work
// coordinates, so the scroll position is in every rectangle that touches a
// surface.
#include "canvas/CBrivoView.h"

namespace brivo {
namespace {

using Kind = SelectionGesture::Kind;
using Border = SelectionGesture::Border;

void FillWhite(Raster& surface, const Rect& r) {
  if (r.IsEmpty()) return;
  DrawContext dc(&surface);
  dc.SelectPen({PenStyle::Solid, 1, kWhite});
  dc.SelectFill(Fill::StockWhite());
  dc.Rectangle(r);
}

Rect InWindow(const Rect& work, Point scroll) {
  return work.Offset(-scroll.x, -scroll.y);
}

}  // namespace

void CBrivoView::SelectionPress(Point p) {
  const Point q = p + m_ptScroll;
  if (m_pTracker && !m_pTracker->m_rect.Contains(q)) DestroyTracker();
  if (!m_pTracker) m_pTracker = std::make_unique<RectTracker>(Rect{}, RectTracker::kDottedLine);
  selection_.last = p;
  const auto onCancel = [this] { OnSelectionCancelled(); };
  if (m_pTracker->HitTest(q) == RectTracker::kHitNothing) {
    // A new selection. The refresh shows no tracker, so the previous
    // selection's outline leaves the window.
    m_bRubberBand = true;
    selection_.kind = Kind::kRubberBand;
    RequestFullRefresh();
    m_pTracker->BeginRubberBand(viewport(), q, true, onCancel);
    CopyWorkToWindow();
    return;
  }
  // Grabbing the selection: only its outline follows the pointer.
  m_bRubberBand = false;
  m_pTracker->m_rect = RectTracker::NormalizeRect(m_pTracker->m_rect);
  m_rcShape = m_rcUndoTracker = m_pTracker->m_rect;
  selection_.kind = Kind::kMove;
  selection_.borderBefore = selection_.border;
  selection_.borderRectBefore = selection_.borderRect;
  selection_.paintedDuringGesture = false;
  m_pTracker->BeginMove(viewport(), q, true, onCancel);
  ShowTrackerBorder(Border::kFeedback, InWindow(m_pTracker->Feedback(), m_ptScroll));
  CopyWorkToWindow();
}

void CBrivoView::SelectionMove(Point p) {
  selection_.last = p;
  if (!m_pTracker || !m_pTracker->TrackTo(p + m_ptScroll)) return;
  ShowTrackerBorder(Border::kFeedback, InWindow(m_pTracker->Feedback(), m_ptScroll));
  CopyWorkToWindow();
}

void CBrivoView::SelectionRelease(Point p) {
  selection_.last = p;
  if (selection_.kind == Kind::kRubberBand) {
    EndRubberBand(p);
  } else {
    EndMove(p);
  }
}

void CBrivoView::EndRubberBand(Point p) {
  selection_.kind = Kind::kNone;
  m_bButtonDown = false;
  if (!m_pTracker || !m_pTracker->End(p + m_ptScroll)) {
    ShowTrackerBorder(Border::kNone, {});
    CopyWorkToWindow();
    return;
  }
  const Rect block = RectTracker::NormalizeRect(m_pTracker->m_rect);
  m_pTracker->m_rect = block;
  // The lift. Outside the zoomed picture the WorkSurface holds no picture:
  // the block is white there. What does not fit is not lifted.
  FillWhite(*m_bmpSelection, Rect{0, 0, block.Width(), block.Height()});
  const Rect filled =
      Rect{0, 0, block.Width(), block.Height()}.Intersected(m_bmpSelection->Bounds());
  selection_.lifted = {filled.Width(), filled.Height()};
  const Rect inside = block.Intersected({0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy});
  if (!inside.IsEmpty()) {
    CopyBlock(*m_bmpSelection, {inside.left - block.left, inside.top - block.top},
              {inside.Width(), inside.Height()}, *m_bmpWork, {inside.left, inside.top});
  }
  // Shown once: m_bRubberBand keeps later paints from showing it.
  ShowTrackerBorder(Border::kOnce, InWindow(block, m_ptScroll));
  CopyWorkToWindow();
}

void CBrivoView::EndMove(Point p) {
  selection_.kind = Kind::kNone;
  m_bButtonDown = false;
  if (!m_pTracker || !m_pTracker->End(p + m_ptScroll)) {
    // Nothing moved: the window shows what it showed before the press.
    if (selection_.paintedDuringGesture) {
      ApplyTrackerPaintRule();
    } else {
      ShowTrackerBorder(selection_.borderBefore, selection_.borderRectBefore);
    }
    CopyWorkToWindow();
    return;
  }
  const Rect zoomed{0, 0, m_sizeZoomed.cx, m_sizeZoomed.cy};
  const Rect from = m_rcShape;
  const Rect to = m_pTracker->m_rect;
  // The place the block left becomes white: exactly the block's own pixels.
  FillWhite(*m_bmpWork, from.Intersected(zoomed));
  NoteWorkChange(from.Intersected(zoomed));
  // The paste reads only what the lift put into the SelectionSurface; the
  // rest of the rectangle (beyond the surface, or beyond a smaller block
  // lifted after Undo gave back an older rectangle) is white. Only the
  // zoomed picture can be committed, so nothing beyond it is written.
  const Rect put = to.Intersected(zoomed);
  const Rect lifted =
      put.Intersected(Rect::FromSize(to.left, to.top, selection_.lifted.cx, selection_.lifted.cy));
  if (!lifted.IsEmpty()) {
    CopyBlock(*m_bmpWork, {lifted.left, lifted.top}, {lifted.Width(), lifted.Height()},
              *m_bmpSelection, {lifted.left - to.left, lifted.top - to.top});
    FillWhite(*m_bmpWork, {lifted.right, put.top, put.right, put.bottom});
    FillWhite(*m_bmpWork, {put.left, lifted.bottom, lifted.right, put.bottom});
  } else {
    FillWhite(*m_bmpWork, put);
  }
  NoteWorkChange(put);
  Commit();
  MarkModified();
  m_bCanUndo = true;
  // The repaint shows the tracker at its new place.
  RequestFullRefresh();
}

void CBrivoView::OnSelectionCancelled() {
  if (!SelectionGestureActive()) return;
  const Kind kind = selection_.kind;
  selection_.kind = Kind::kNone;
  m_bButtonDown = false;
  if (kind == Kind::kMove && !selection_.paintedDuringGesture) {
    ShowTrackerBorder(selection_.borderBefore, selection_.borderRectBefore);
  } else {
    ApplyTrackerPaintRule();
  }
  CopyWorkToWindow();
}

void CBrivoView::CancelSelectionGesture() {
  if (!SelectionGestureActive()) return;
  if (m_pTracker) m_pTracker->Cancel();
  OnSelectionCancelled();
}

void CBrivoView::EndSelectionGesture() {
  if (selection_.kind == Kind::kRubberBand) {
    CancelSelectionGesture();
  } else if (selection_.kind == Kind::kMove) {
    EndMove(selection_.last);
  }
}

void CBrivoView::DropSelectionGesture() {
  if (!SelectionGestureActive()) return;
  if (m_pTracker) m_pTracker->Cancel();
  selection_.kind = Kind::kNone;
  m_bButtonDown = false;
}

void CBrivoView::DestroyTracker() {
  DropSelectionGesture();
  m_pTracker.reset();
  ShowTrackerBorder(Border::kNone, {});
}

void CBrivoView::ForgetUndoAndSelection() {
  m_bCanUndo = false;
  if (m_bmpWork) m_bmpWork->SetKeeper(nullptr);
  if (m_bmpUndo) m_bmpUndo->DropAll();
  DestroyTracker();
  selection_.lifted = {};
}

void CBrivoView::ApplyTrackerPaintRule() {
  if (SelectionGestureActive() && m_pTracker) {
    selection_.paintedDuringGesture = true;
    ShowTrackerBorder(Border::kFeedback, InWindow(m_pTracker->Feedback(), m_ptScroll));
  } else if (m_pTracker && Settings().m_nTool == ID_TOOL_SELECT && !m_bRubberBand) {
    ShowTrackerBorder(Border::kPainted, InWindow(m_pTracker->m_rect, m_ptScroll));
  } else {
    ShowTrackerBorder(Border::kNone, {});
  }
}

void CBrivoView::ShowTrackerBorder(SelectionGesture::Border kind, const Rect& rect) {
  const Rect from = selection_.border == Border::kNone ? Rect{} : selection_.borderRect;
  const Rect to = kind == Border::kNone ? Rect{} : rect;
  selection_.border = kind;
  selection_.borderRect = to;
  if (from != to) damage_.BorderMoved(from, to);
}

void CBrivoView::ComposeTrackerBorder(const Rect& region) {
  if (selection_.border == Border::kNone || !m_window) return;
  DrawContext window = WindowContext();
  window.SetClip(region);
  RectTracker::DrawBorder(window, selection_.borderRect, RectTracker::kDottedLine);
}

}  // namespace brivo
