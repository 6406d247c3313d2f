// The view's side of running out of memory: a gesture step or a command
// that cannot have what it needs is refused, and the picture stays as it
// was; what only shows a change that stands is made again when painted.
#include <QCoreApplication>
#include <QTimer>
#include <new>

#include "canvas/CBrivoView.h"
#include "canvas/ViewHost.h"

namespace brivo {

QString CBrivoView::NotEnoughMemoryTo(MemoryRefusal refusal, const QString& name) {
  switch (refusal) {
    case MemoryRefusal::kDraw:
      return QCoreApplication::translate("brivo::Canvas",
                                         "Not enough memory to draw; the picture is unchanged");
    case MemoryRefusal::kUndo:
      return QCoreApplication::translate("brivo::Canvas",
                                         "Not enough memory to undo; the picture is unchanged");
    case MemoryRefusal::kRedo:
      return QCoreApplication::translate("brivo::Canvas",
                                         "Not enough memory to redo; the picture is unchanged");
    case MemoryRefusal::kZoom:
      return QCoreApplication::translate("brivo::Canvas",
                                         "Not enough memory to zoom; the picture is unchanged");
    case MemoryRefusal::kPaste:
      return QCoreApplication::translate("brivo::Canvas",
                                         "Not enough memory to paste; the picture is unchanged");
    case MemoryRefusal::kEdit:
      return QCoreApplication::translate("brivo::Canvas",
                                         "Not enough memory to do %1; the picture is unchanged")
          .arg(name);
    case MemoryRefusal::kCommand:
      break;
  }
  return QCoreApplication::translate(
      "brivo::Canvas", "Not enough memory to carry out the command; the picture is unchanged");
}

bool CBrivoView::RefusingWhenOutOfMemory(const std::function<void()>& step) {
  return RefusingWhenOutOfMemory(step, NotEnoughMemoryTo(MemoryRefusal::kDraw));
}

bool CBrivoView::RefusingWhenOutOfMemory(const std::function<void()>& step,
                                         const QString& refusal) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
  }
  RefuseForLackOfMemory(refusal);
  return false;
}

void CBrivoView::RefuseForLackOfMemory(const QString& refusal) {
  gestureClock_->stop();
  m_bButtonDown = false;
  if (SelectionGestureActive()) {
    if (m_pTracker) m_pTracker->Cancel();
    selection_.kind = SelectionGesture::Kind::kNone;
  }
  // What the step wrote into the picture goes back; its drawing on the
  // WorkSurface goes with the tiles, made again from the picture.
  picture_->AbandonChange();
  ShowAfresh();
  // A closing frame is told nothing.
  if (HostDetached()) return;
  // Edits given up to make room may have taken the saved state with them.
  ShowModified();
  host_->Prompts().ShowError(window(), refusal);
}

void CBrivoView::ShowingAtAnyRate(const std::function<void()>& show) {
  try {
    show();
  } catch (const std::bad_alloc&) {
    ShowAfresh();
  }
}

void CBrivoView::ShowAfresh() {
  ForEachKeptMeans([](BlockMeans& means) { means.MarkAllStale(); });
  if (m_bmpWork) m_bmpWork->DropAll();
  damage_.SurfacesRebuilt();
  RequestFullRefresh();
}

}  // namespace brivo
