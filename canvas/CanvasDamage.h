#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "settings/ZoomLevel.h"

namespace brivo {

// The one record of what changed where, so that the commit and the window
// copies redo only what changed since they last ran.
// Each gives exactly the result of its full counterpart as long as every
// change to the WorkSurface and every drawing into the window is noted here.
class CanvasDamage {
 public:
  // The zoom the window shows the WorkSurface at: below 100 % a work
  // rectangle covers fewer window pixels.
  void SetScale(ZoomLevel z) { scale_ = z; }
  // The window pixels (before scrolling) that show a WorkSurface rectangle.
  Rect Shown(const Rect& work) const;
  // A tool changed WorkSurface pixels (work coordinates) while the view was
  // scrolled to `scroll`.
  void WorkChanged(const Rect& work, Point scroll);
  // WorkSurface pixels were rendered from the picture: the window must
  // follow, the picture already holds them.
  void WorkRendered(const Rect& work, Point scroll);
  // A figure was drawn straight into the window (window coordinates).
  void WindowDrawn(const Rect& window) { window_ = window_.United(window); }

  // The WorkSurface was rendered afresh and the window will be redrawn
  // whole: nothing is left to commit.
  void SurfacesRebuilt();
  // The selection tracker's border in the window moved from around one
  // rectangle to around another (window coordinates; an empty rectangle has
  // no border). The composition draws the border, so only the pixels of the
  // two borders are composed again, not the area between them.
  void BorderMoved(const Rect& from, const Rect& to);
  // The window was composed whole.
  void WindowComposed() {
    window_ = {};
    border_.clear();
  }

  Rect TakeCommit();
  Rect TakeWindow();
  // The border strips due for composition.
  std::vector<Rect> TakeBorder();

 private:
  ZoomLevel scale_;
  Rect commit_;
  Rect window_;
  std::vector<Rect> border_;
};

}  // namespace brivo
