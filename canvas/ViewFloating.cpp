// The view's side of the selection commands: the selection in picture
// pixels, edits made outside a gesture, and a pasted image floating over
// the picture until it is put down.
#include <QCoreApplication>
#include <new>

#include "canvas/CBrivoView.h"
#include "canvas/FloatingPaste.h"

namespace brivo {
namespace {

// The floor of v / d for a positive d, for negative v too.
int FloorDiv(int v, int d) {
  return v >= 0 ? v / d : -((-v + d - 1) / d);
}

}  // namespace

void CBrivoView::NoteSelectionChanged() {
  // Told only of a real change, and never once the frame is going away.
  if (hostDetached_) return;
  const Rect now = SelectedPicture();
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
  try {
    LiftSelection();
  } catch (const std::bad_alloc&) {
    // Nothing selected is better than a block half lifted.
    ForgetSelection();
    ShowAfresh();
    throw;
  }
  ShowingAtAnyRate([this] {
    ApplyTrackerPaintRule();
    CopyWorkToWindow();
  });
  NoteSelectionChanged();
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
  // The paste floats from here on; what shows it is made again when painted
  // if it cannot be had now.
  ShowingAtAnyRate([this] {
    ShowFloatingArea();
    ApplyTrackerPaintRule();
    CopyWorkToWindow();
  });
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
  std::unique_ptr<FloatingPaste> paste = std::move(paste_);
  // What was put down is the selection, to move or copy like any other.
  const Rect area = paste->Area().Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
  const bool put = ChangeInPlace(
      QCoreApplication::translate("brivo::Edits", "Paste"), area, area,
      [&paste, &area](DibStore& store) {
        store.TakeFrom(*paste->image, {area.left - paste->at.x, area.top - paste->at.y}, area);
      });
  // Refused, it floats on where it was.
  if (!put && m_pTracker) paste_ = std::move(paste);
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
