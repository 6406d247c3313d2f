#pragma once

#include "platform/Geometry.h"

namespace brivo {

// The one record of what changed where, so that the commit, the window
// copies and the undo snapshot redo only what changed since they last ran.
// Each gives exactly the result of its full counterpart as long as every
// change to the WorkSurface and every drawing into the window is noted here.
class CanvasDamage {
 public:
  // A tool changed WorkSurface pixels (work coordinates) while the view was
  // scrolled to `scroll`.
  void WorkChanged(const Rect& work, Point scroll);
  // WorkSurface pixels were rendered from the picture: the window and the
  // next snapshot must follow, the picture already holds them.
  void WorkRendered(const Rect& work, Point scroll);
  // A figure was drawn straight into the window (window coordinates).
  void WindowDrawn(const Rect& window) { window_ = window_.United(window); }

  // The WorkSurface was rendered afresh and the window will be redrawn
  // whole: nothing is left to commit, and the next snapshot copies all.
  void SurfacesRebuilt();
  // The window was composed whole.
  void WindowComposed() { window_ = {}; }

  Rect TakeCommit();
  Rect TakeWindow();
  // The area the next snapshot must copy; `full` when all of it.
  Rect TakeSnapshot(int zoom, bool* full);

 private:
  Rect commit_;
  Rect window_;
  Rect snapshot_;
  bool snapshotValid_ = false;
  int snapshotZoom_ = 0;
};

}  // namespace brivo
