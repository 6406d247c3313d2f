#include "canvas/tools/SelectionTool.h"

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

}  // namespace

void SelectionTool::Press(CBrivoView& view, Point p) const {
  SelectionGesture& gesture = view.Selection();
  std::unique_ptr<RectTracker>& tracker = view.m_pTracker;
  const Point q = p + view.m_ptScroll;
  if (tracker && !tracker->m_rect.Contains(q)) view.DestroyTracker();
  if (!tracker) tracker = std::make_unique<RectTracker>(Rect{}, RectTracker::kDottedLine);
  gesture.last = p;
  const auto onCancel = [&view] { view.OnSelectionCancelled(); };
  if (tracker->HitTest(q) == RectTracker::kHitNothing) {
    // A new selection. The refresh shows no tracker, so the previous
    // selection's outline leaves the window.
    view.m_bRubberBand = true;
    gesture.kind = Kind::kRubberBand;
    view.RequestFullRefresh();
    tracker->BeginRubberBand(view.viewport(), q, true, onCancel);
    view.CopyWorkToWindow();
    return;
  }
  // Grabbing the selection: only its outline follows the pointer.
  view.m_bRubberBand = false;
  tracker->m_rect = RectTracker::NormalizeRect(tracker->m_rect);
  view.m_rcShape = view.m_rcUndoTracker = tracker->m_rect;
  gesture.kind = Kind::kMove;
  gesture.borderBefore = gesture.border;
  gesture.borderRectBefore = gesture.borderRect;
  gesture.paintedDuringGesture = false;
  tracker->BeginMove(view.viewport(), q, true, onCancel);
  view.ShowTrackerBorder(Border::kFeedback, view.InWindow(tracker->Feedback()));
  view.CopyWorkToWindow();
}

void SelectionTool::Move(CBrivoView& view, Point p) const {
  if (!view.SelectionGestureActive()) return;
  view.Selection().last = p;
  RectTracker* tracker = view.m_pTracker.get();
  if (!tracker || !tracker->TrackTo(p + view.m_ptScroll)) return;
  view.ShowTrackerBorder(Border::kFeedback, view.InWindow(tracker->Feedback()));
  view.CopyWorkToWindow();
}

bool SelectionTool::Release(CBrivoView& view, Point p) const {
  if (!view.SelectionGestureActive()) return true;
  view.Selection().last = p;
  if (view.Selection().kind == Kind::kRubberBand) {
    EndRubberBand(view, p);
  } else {
    EndMove(view, p);
  }
  return false;
}

void SelectionTool::End(CBrivoView& view) const {
  const Kind kind = view.Selection().kind;
  if (kind == Kind::kRubberBand) {
    view.CancelSelectionGesture();
  } else if (kind == Kind::kMove) {
    EndMove(view, view.Selection().last);
  } else {
    CanvasTool::End(view);
  }
}

void SelectionTool::Cancel(CBrivoView& view) const {
  view.DropSelectionGesture();
  CanvasTool::Cancel(view);
}

void SelectionTool::EndRubberBand(CBrivoView& view, Point p) {
  SelectionGesture& gesture = view.Selection();
  RectTracker* tracker = view.m_pTracker.get();
  gesture.kind = Kind::kNone;
  view.m_bButtonDown = false;
  if (!tracker || !tracker->End(p + view.m_ptScroll)) {
    view.ShowTrackerBorder(Border::kNone, {});
    view.CopyWorkToWindow();
    return;
  }
  const Rect block = RectTracker::NormalizeRect(tracker->m_rect);
  tracker->m_rect = block;
  view.LiftSelection();
  // Shown once: m_bRubberBand keeps later paints from showing it.
  view.ShowTrackerBorder(Border::kOnce, view.InWindow(block));
  view.CopyWorkToWindow();
}

void SelectionTool::EndMove(CBrivoView& view, Point p) {
  SelectionGesture& gesture = view.Selection();
  RectTracker* tracker = view.m_pTracker.get();
  gesture.kind = Kind::kNone;
  view.m_bButtonDown = false;
  if (!tracker || !tracker->End(p + view.m_ptScroll)) {
    // Nothing moved: the window shows what it showed before the press.
    if (gesture.paintedDuringGesture) {
      view.ApplyTrackerPaintRule();
    } else {
      view.ShowTrackerBorder(gesture.borderBefore, gesture.borderRectBefore);
    }
    view.CopyWorkToWindow();
    return;
  }
  if (view.Floating()) {
    // A floating image moves over the picture without changing it.
    view.MoveFloating();
    view.RequestFullRefresh();
    return;
  }
  TiledSurface& work = view.Work();
  const Rect zoomed = view.WorkBounds();
  const Rect from = view.m_rcShape;
  const Rect to = tracker->m_rect;
  // The place the block left becomes white: exactly the block's own pixels.
  FillWhite(work, from.Intersected(zoomed));
  view.NoteWorkChange(from.Intersected(zoomed));
  // The paste reads only what the lift put into the SelectionSurface; the
  // rest of the rectangle (beyond the surface, or beyond a smaller block
  // lifted after Undo gave back an older rectangle) is white. Only the
  // zoomed picture can be committed, so nothing beyond it is written.
  const Rect put = to.Intersected(zoomed);
  const Rect lifted =
      put.Intersected(Rect::FromSize(to.left, to.top, gesture.lifted.cx, gesture.lifted.cy));
  if (!lifted.IsEmpty()) {
    CopyBlock(work, {lifted.left, lifted.top}, {lifted.Width(), lifted.Height()},
              view.SelectionBlock(), {lifted.left - to.left, lifted.top - to.top});
    FillWhite(work, {lifted.right, put.top, put.right, put.bottom});
    FillWhite(work, {put.left, lifted.bottom, lifted.right, put.bottom});
  } else {
    FillWhite(work, put);
  }
  view.NoteWorkChange(put);
  // The commit records the move.
  view.Commit();
  // The repaint shows the tracker at its new place.
  view.RequestFullRefresh();
}

}  // namespace brivo
