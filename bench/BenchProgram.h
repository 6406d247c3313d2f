#pragma once

#include <QString>

#include "app/CBrivoApp.h"
#include "canvas/CBrivoView.h"
#include "platform/Geometry.h"
#include "settings/DrawingSettings.h"

namespace brivo::bench {

// The whole program on the offscreen platform, shown, driven through the
// handlers the widget events call. Its canvas is the small picture's size, so
// both pictures fill it at every zoom and a small and a large case see the
// same area.
class BenchProgram {
 public:
  static constexpr int kClientWidth = 400;
  static constexpr int kClientHeight = 300;

  BenchProgram();
  // False when the window could not be shown at its size.
  bool Ok() const { return ok_; }

  // Open as the file command does it, up to the picture shown.
  bool Open(const QString& path, QString* why = nullptr);
  // A zoom choice: the zoom set, the canvas laid out again and shown.
  void SetZoom(unsigned zoom);
  void SetZoomLevel(ZoomLevel zoom);
  // The View menu's Fit to Window and Actual Size, up to the window shown.
  void ZoomFit();
  void ZoomActual();
  // The same, only when the zoom differs.
  void EnsureZoom(unsigned zoom) {
    if (Settings().m_nZoom != zoom) SetZoom(zoom);
  }
  void SelectTool(int tool);

  void Press(Point p) {
    last_ = p;
    view_->OnLButtonDown(p);
  }
  void Move(Point p) {
    last_ = p;
    view_->OnMouseMove(p);
  }
  void Release(Point p) { view_->OnLButtonUp(p); }
  // Ends a pending press, wherever the last case left it.
  void EndGesture();
  // Delivers the pending paints and deletions, as the event loop does
  // between events.
  void Show();

  CBrivoView* View() const { return view_; }
  CBrivoDoc* Document() const { return app_.Document(); }
  DrawingSettings& Settings() const;
  // Width and height of the picture shown.
  Size Picture() const { return view_->m_sizePicture; }

 private:
  CBrivoApp app_;
  CBrivoView* view_ = nullptr;
  bool ok_ = false;
  Point last_;
};

}  // namespace brivo::bench
