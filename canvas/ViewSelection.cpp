// The view's side of the selection: the tracker, its border in the window,
// and a gesture of the selection tool (canvas/tools/SelectionTool.cpp) ended
// or cancelled from outside it.
#include "canvas/CBrivoView.h"
#include "canvas/tools/CanvasTool.h"

namespace brivo {
namespace {

using Kind = SelectionGesture::Kind;
using Border = SelectionGesture::Border;

}  // namespace

// Clears the gesture before it touches the border, keeping a copy of the kind to choose how the
// border comes back.
void CBrivoView::OnSelectionCancelled() {
  if (!SelectionGestureActive()) return;
  const Kind kind = selection_.kind;
  selection_.kind = Kind::kNone;
  m_bButtonDown = false;
  // A move that never painted feedback gets back the border that stood before it; in every other
  // case the paint rule decides afresh.
  if (kind == Kind::kMove && !selection_.paintedDuringGesture) {
    ShowTrackerBorder(selection_.borderBefore, selection_.borderRectBefore);
  } else {
    ApplyTrackerPaintRule();
  }
  CopyWorkToWindow();
  CloseEdit();
}

void CBrivoView::CancelSelectionGesture() {
  if (!SelectionGestureActive()) return;
  if (m_pTracker) m_pTracker->Cancel();
  OnSelectionCancelled();
}

void CBrivoView::EndSelectionGesture() {
  if (SelectionGestureActive() && gesture_) gesture_->End(*this);
}

// Unlike a cancel, this leaves the border and the window as they are, so the caller must see to
// both.
void CBrivoView::DropSelectionGesture() {
  if (!SelectionGestureActive()) return;
  if (m_pTracker) m_pTracker->Cancel();
  selection_.kind = Kind::kNone;
  m_bButtonDown = false;
  CloseEdit();
}

void CBrivoView::DestroyTracker() {
  // Goes first, because it may still call Cancel on the tracker that the next line destroys.
  DropSelectionGesture();
  m_pTracker.reset();
  ShowTrackerBorder(Border::kNone, {});
  NoteSelectionChanged();
}

void CBrivoView::ForgetSelection() {
  DestroyTracker();
  selection_.lifted = {};
}

void CBrivoView::ApplyTrackerPaintRule() {
  if (SelectionGestureActive() && m_pTracker) {
    // Remembered so that a later cancel of a move goes through this rule instead of restoring the
    // old border.
    selection_.paintedDuringGesture = true;
    ShowTrackerBorder(Border::kFeedback, InWindow(m_pTracker->Feedback()));
  } else if (m_pTracker && SelectionToolCurrent() && !m_bRubberBand) {
    ShowTrackerBorder(Border::kPainted, InWindow(m_pTracker->m_rect));
  } else {
    ShowTrackerBorder(Border::kNone, {});
  }
}

// No border counts as an empty rectangle on both sides: from none to {10, 10, 50, 40}, the damage
// gets {} and that rectangle. A new kind round the same rectangle reports nothing.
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
