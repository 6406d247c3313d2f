// The view's side of running out of memory: a gesture step that cannot have
// what it needs is refused, and the picture stays as it was.
#include <QCoreApplication>
#include <QTimer>
#include <new>

#include "canvas/CBrivoView.h"
#include "canvas/ViewHost.h"

namespace brivo {

bool CBrivoView::RefusingWhenOutOfMemory(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
  }
  gestureClock_->stop();
  m_bButtonDown = false;
  if (SelectionGestureActive()) {
    if (m_pTracker) m_pTracker->Cancel();
    selection_.kind = SelectionGesture::Kind::kNone;
  }
  // What the gesture wrote into the picture goes back; its drawing on the
  // WorkSurface goes with the tiles, made again from the picture.
  picture_->AbandonChange();
  if (m_bmpWork) m_bmpWork->DropAll();
  damage_.SurfacesRebuilt();
  RequestFullRefresh();
  // A closing frame is told nothing.
  if (HostDetached()) return false;
  host_->Prompts().ShowError(
      window(), QCoreApplication::translate("brivo::Canvas",
                                            "Not enough memory to draw; the picture is unchanged"));
  return false;
}

}  // namespace brivo
