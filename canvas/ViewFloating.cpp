// The view's side of the selection commands: the selection in picture
// pixels, edits made outside a gesture, and a pasted image floating over
// the picture until it is put down.
#include <QCoreApplication>

#include "canvas/CBrivoView.h"
#include "canvas/FloatingPaste.h"

namespace brivo {
namespace {

// Floor and ceiling of v / d for a positive d, for negative v too.
int FloorDiv(int v, int d) {
  return v >= 0 ? v / d : -((-v + d - 1) / d);
}
int CeilDiv(int v, int d) {
  return -FloorDiv(-v, d);
}

}  // namespace

Rect CBrivoView::SelectionInPicture() const {
  if (!m_pTracker || !SelectionToolCurrent() || !Image()) return {};
  if (SelectionGestureActive() && selection_.kind == SelectionGesture::Kind::kRubberBand) return {};
  const int z = Zoom();
  const Rect r = RectTracker::NormalizeRect(m_pTracker->m_rect);
  const Rect picture{FloorDiv(r.left, z), FloorDiv(r.top, z), CeilDiv(r.right, z),
                     CeilDiv(r.bottom, z)};
  return picture.Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
}

void CBrivoView::NoteSelectionChanged() {
  // Told only of a real change, and never once the frame is going away.
  if (hostDetached_) return;
  const Rect now = SelectionInPicture();
  if (now == shownSelection_) return;
  shownSelection_ = now;
  host_->SelectionChanged();
}

void CBrivoView::SelectBlock(const Rect& picture) {
  EndPendingGesture();
  host_->SelectTool(ID_TOOL_SELECT);
  DestroyTracker();
  const int z = Zoom();
  const Rect block{picture.left * z, picture.top * z, picture.right * z, picture.bottom * z};
  m_pTracker = std::make_unique<RectTracker>(block, RectTracker::kDottedLine);
  m_rcUndoTracker = block;
  // Shown by the paint rule, as a selection put down is.
  m_bRubberBand = false;
  LiftSelection();
  ApplyTrackerPaintRule();
  CopyWorkToWindow();
  NoteSelectionChanged();
}

void CBrivoView::EditArea(const QString& name, const Rect& area,
                          const std::function<void(DibStore&)>& write) {
  const Rect picture = area.Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
  if (!Image() || picture.IsEmpty()) return;
  // An edit still open is recorded on its own first.
  FinishEdit();
  const ViewAtEdit view{Zoom(), m_pTracker ? m_pTracker->m_rect : Rect{}};
  picture_->BeginChange();
  picture_->WillChange(picture);
  write(*Image());
  picture_->EndChange(name, view, view);
  viewStep_.reset();
  RenderWorkFromImage(picture);
  CopyWorkToWindow();
  DropUnseenTiles();
  ShowModified();
}

void CBrivoView::FloatImage(std::unique_ptr<Surface> image, Point at) {
  EndPendingGesture();
  host_->SelectTool(ID_TOOL_SELECT);
  DestroyTracker();
  auto paste = std::make_unique<FloatingPaste>();
  paste->image = std::move(image);
  paste->at = at;
  const auto key = [this](QKeySequence keys, void (CBrivoView::*then)()) {
    auto shortcut = std::make_unique<QShortcut>(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut.get(), &QShortcut::activated, this, [this, then] { (this->*then)(); });
    return shortcut;
  };
  paste->enter = key(QKeySequence(Qt::Key_Return), &CBrivoView::PutDownFloating);
  paste->keypadEnter = key(QKeySequence(Qt::Key_Enter), &CBrivoView::PutDownFloating);
  paste->escape = key(QKeySequence(Qt::Key_Escape), &CBrivoView::DropFloating);
  paste_ = std::move(paste);
  const int z = Zoom();
  const Rect area = paste_->Area();
  m_pTracker = std::make_unique<RectTracker>(
      Rect{area.left * z, area.top * z, area.right * z, area.bottom * z}, RectTracker::kDottedLine);
  m_rcUndoTracker = m_pTracker->m_rect;
  m_bRubberBand = false;
  selection_.lifted = {};
  ShowFloatingArea();
  ApplyTrackerPaintRule();
  CopyWorkToWindow();
  NoteSelectionChanged();
}

void CBrivoView::ComposeFloating(const Rect& area, std::uint32_t* pixels, int stride) const {
  const int z = layoutZoom_;
  const Rect image = paste_->Area().Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
  const Rect r =
      Rect{image.left * z, image.top * z, image.right * z, image.bottom * z}.Intersected(area);
  const Surface& from = *paste_->image;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* in = from.Row(y / z - paste_->at.y);
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y - area.top) * stride - area.left;
    if (z == 1) {
      std::copy(in + (r.left - paste_->at.x), in + (r.right - paste_->at.x), out + r.left);
    } else {
      for (int x = r.left; x < r.right; ++x) out[x] = in[x / z - paste_->at.x];
    }
  }
}

void CBrivoView::ShowFloatingArea() {
  if (paste_) RenderWorkFromImage(paste_->Area());
}

void CBrivoView::MoveFloating() {
  if (!paste_ || !m_pTracker) return;
  // The place it leaves shows the picture again.
  const Rect left = paste_->Area();
  const int z = Zoom();
  const Rect r = RectTracker::NormalizeRect(m_pTracker->m_rect);
  // To the picture pixel nearest the tracker's corner.
  paste_->at = {FloorDiv(r.left + z / 2, z), FloorDiv(r.top + z / 2, z)};
  const Rect area = paste_->Area();
  m_pTracker->m_rect = {area.left * z, area.top * z, area.right * z, area.bottom * z};
  RenderWorkFromImage(left);
  ShowFloatingArea();
  // The drag changed no pixel of the picture.
  LeaveNoStep();
}

void CBrivoView::PutDownFloating() {
  if (!paste_) return;
  const std::unique_ptr<FloatingPaste> paste = std::move(paste_);
  const Rect area = paste->Area();
  EditArea(QCoreApplication::translate("brivo::Edits", "Paste"), area,
           [&paste, &area](DibStore& store) {
             store.TakeFrom(*paste->image, {0, 0}, area);
           });
  // What was put down is the selection, to move or copy like any other.
  if (m_pTracker) LiftSelection();
  ApplyTrackerPaintRule();
  CopyWorkToWindow();
  NoteSelectionChanged();
}

void CBrivoView::DropFloating() {
  if (!paste_) return;
  const Rect area = paste_->Area();
  paste_.reset();
  RenderWorkFromImage(area);
  DestroyTracker();
  CopyWorkToWindow();
}

}  // namespace brivo
