// The view's side of the picture's history: the edit each gesture records,
// and Undo and Redo, which show again only what the edit touched.
#include <new>

#include "canvas/CBrivoView.h"
#include "canvas/EditNames.h"
#include "canvas/tools/CanvasTool.h"
#include "canvas/tools/CanvasTools.h"

namespace brivo {

void CBrivoView::BeginEdit(const CanvasTool* tool) {
  // A gesture still open (a press without its release) is recorded first.
  FinishEdit();
  picture_->BeginChange();
  m_nUndoZoom = layoutScale_.num;
  undoZoomDiv_ = layoutScale_.den;
  editTool_ = tool;
  leaveNoStep_ = false;
}

void CBrivoView::CloseEdit() {
  if (m_bButtonDown || SelectionGestureActive()) return;
  FinishEdit();
  NoteSelectionChanged();
}

void CBrivoView::FinishEdit() {
  if (!picture_->Changing()) return;
  const bool touched = picture_->IsModified() && picture_->Edits().AtSaved();
  const ViewAtEdit before{
      .zoom = m_nUndoZoom, .selection = m_rcUndoTracker, .zoomDiv = undoZoomDiv_};
  const ViewAtEdit after{.zoom = layoutScale_.num,
                         .selection = m_pTracker ? m_pTracker->m_rect : m_rcUndoTracker,
                         .zoomDiv = layoutScale_.den};
  const QString name = EditName(editTool_);
  if (picture_->EndChange(name, before, after).IsEmpty()) {
    // Nothing to mark modified: only a change under way could have, and
    // it left every byte as it was.
    if (!leaveNoStep_) viewStep_ = ViewStep{name, before};
    if (touched) ShowModified();
    return;
  }
  viewStep_.reset();
  ShowModified();
}

bool CBrivoView::CanUndo() const {
  // Text typed in a box is a change under way: Undo puts it down and takes
  // it back.
  return m_bmpWork &&
         (picture_->Changing() || viewStep_ || picture_->Edits().CanUndo() || TextPending());
}

bool CBrivoView::CanRedo() const {
  return m_bmpWork && !picture_->Changing() && picture_->Edits().CanRedo();
}

QString CBrivoView::UndoName() const {
  if (picture_->Changing()) return EditName(editTool_);
  if (TextPending()) return EditName(ToolBehaviour(ID_TOOL_TEXT));
  if (viewStep_) return viewStep_->name;
  const Edit* edit = picture_->Edits().NextUndo();
  return edit ? edit->name : QString();
}

QString CBrivoView::RedoName() const {
  const Edit* edit = CanRedo() ? picture_->Edits().NextRedo() : nullptr;
  return edit ? edit->name : QString();
}

void CBrivoView::OnEditUndo() {
  if (!CanUndo()) return;
  // A drag still under way is put down first, so that it is what is undone.
  EndPendingGesture();
  if (viewStep_) {
    const ViewAtEdit before = viewStep_->before;
    viewStep_.reset();
    ShowHistoryStep(before, {}, false);
    return;
  }
  StepHistory(true);
}

void CBrivoView::OnEditRedo() {
  if (!CanRedo()) return;
  EndPendingGesture();
  viewStep_.reset();
  StepHistory(false);
}

void CBrivoView::StepHistory(bool back) {
  const History& history = picture_->Edits();
  const Edit* next = back ? history.NextUndo() : history.NextRedo();
  if (!next) return;
  const QString refusal = NotEnoughMemoryTo(back ? MemoryRefusal::kUndo : MemoryRefusal::kRedo);
  // A store to come back needs surfaces of its size, had before anything
  // changes; the edit to undo is never given up for them.
  std::optional<Surfaces> surfaces;
  if (next->ReplacesStore()) {
    const DibStore& other = *next->otherStore;
    surfaces =
        WithRoom([&] { return MakeSurfaces(other.Width(), other.Height(), Zoom()); }, back ? 1 : 0);
    if (!surfaces) {
      ReportError(refusal);
      return;
    }
  }
  const Edit* edit = nullptr;
  try {
    edit = back ? picture_->Undo() : picture_->Redo();
  } catch (const std::bad_alloc&) {
    RefuseForLackOfMemory(refusal);
    return;
  }
  if (surfaces) AdoptSurfaces(std::move(*surfaces));
  ShowingAtAnyRate([&] {
    ShowHistoryStep(back ? edit->before : edit->after, edit->area, edit->ReplacesStore());
  });
  ShowModified();
}

bool CBrivoView::ReplacePicture(std::unique_ptr<DibStore> store, const QString& editName,
                                QString* why) {
  EndPendingGesture();
  const int width = store->Width();
  const int height = store->Height();
  // The surfaces are had before anything changes.
  std::optional<Surfaces> surfaces = WithRoom([&] { return MakeSurfaces(width, height, Zoom()); });
  const auto refuse = [&] {
    if (why) *why = NoMemoryFor(width, height);
    return false;
  };
  if (!surfaces) return refuse();
  const ViewAtEdit view{
      .zoom = layoutScale_.num, .selection = m_rcUndoTracker, .zoomDiv = layoutScale_.den};
  try {
    picture_->Replace(std::move(store), editName, view, view);
  } catch (const std::bad_alloc&) {
    return refuse();
  }
  viewStep_.reset();
  AdoptSurfaces(std::move(*surfaces));
  ShowingAtAnyRate([this] { RelayoutCanvas(); });
  ShowModified();
  return true;
}

void CBrivoView::ShowPictureAfresh() {
  EndPendingGesture();
  ForgetSelection();
  RelayoutCanvas();
}

void CBrivoView::ShowHistoryStep(const ViewAtEdit& view, const Rect& changed, bool reshaped) {
  DrawingSettings& s = Settings();
  SetZoom(s, {view.zoom, view.zoomDiv});
  const bool selection = SelectionToolCurrent() && m_pTracker;
  if (selection) m_pTracker->m_rect = view.selection;
  // The view stays where it is for a selection still laid out at the
  // step's zoom; otherwise it is laid out at that zoom, scrolled home.
  const Size zoomed = ShownSize(ZoomOf(s));
  const bool relayout = reshaped || !selection || m_sizeZoomed != zoomed;
  const Size zoomedBefore = m_sizeZoomed;
  const Point scrollBefore = m_ptScroll;
  if (relayout) LayOutForZoom();
  if (reshaped) m_bmpWork->DropAll();
  // The tiles held over what changed take the picture again; the others
  // render it when they are next seen.
  RenderWorkFromImage(differential_ ? changed : Rect{0, 0, m_sizePicture.cx, m_sizePicture.cy});
  // A block a command changed is lifted again, so that a move after Undo or
  // Redo carries what the picture holds there.
  if (selection && view.liftAgain) LiftSelection();
  const bool sameLayout = !reshaped && m_sizeZoomed == zoomedBefore && m_ptScroll == scrollBefore;
  if (sameLayout) {
    if (relayout) host_->RecalcLayout();
    // Only the restored blocks and the border where the paint rule now puts
    // it are composed again.
    ApplyTrackerPaintRule();
    CopyWorkToWindow();
  } else {
    damage_.SurfacesRebuilt();
    ShowLayout();
  }
  DropUnseenTiles();
  NoteSelectionChanged();
}

}  // namespace brivo
