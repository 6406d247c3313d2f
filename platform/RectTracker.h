#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/DrawContext.h"
#include "platform/EscapeWatch.h"
#include "platform/Geometry.h"

namespace brivo {

// A rectangle the user marks with a rubber band and moves with the pointer.
// The gestures are fed with pointer positions as they arrive: begin at the
// press, TrackTo at each move, End at the release. While a gesture runs only
// the feedback rectangle follows the pointer; the tracker's own rectangle
// changes at End. Escape in the window cancels the gesture: the rectangle is
// put back and the cancel handler runs, as an End that answers false.
class RectTracker {
 public:
  // Border styles; the tracker has no resize handles.
  enum Style : unsigned { kSolidLine = 0, kDottedLine = 1 };
  static constexpr int kHitNothing = -1;
  static constexpr int kHitBody = 0;

  RectTracker(const Rect& rect = {}, unsigned style = kDottedLine);
  ~RectTracker();
  RectTracker(const RectTracker&) = delete;
  RectTracker& operator=(const RectTracker&) = delete;

  Rect m_rect;
  unsigned m_nStyle;

  // kHitBody when p lies inside the rectangle (left and top included),
  // kHitNothing otherwise.
  int HitTest(Point p) const;

  // The rectangle becomes (start, start) and its right-bottom corner follows
  // the pointer; without inversion that corner stays right of and below the
  // start. `window` receives the Escape key; `onCancel` runs when it comes.
  void BeginRubberBand(QWidget* window, Point start, bool allowInvert,
                       std::function<void()> onCancel);
  // The feedback is the rectangle displaced by the pointer's displacement
  // from `start`. Inversion plays no part in a move.
  void BeginMove(QWidget* window, Point start, bool allowInvert, std::function<void()> onCancel);
  bool IsTracking() const { return mode_ != Mode::kIdle; }
  bool IsRubberBand() const { return mode_ == Mode::kRubberBand; }
  // The pointer is at p; true when the feedback changed.
  bool TrackTo(Point p);
  // What the outline shows while tracking (normalised), else the rectangle.
  Rect Feedback() const;
  // The release at p: the rectangle takes the feedback. True when it
  // changed.
  bool End(Point p);
  // Puts the rectangle back as it was at the begin; answers false. Runs no
  // cancel handler.
  bool Cancel();

  // The border around the rectangle: one pixel outside it on every side,
  // dotted for kDottedLine, with the inverting mix so it shows on any
  // picture. Nothing for a rectangle with neither width nor height.
  void Draw(DrawContext& dc) const { DrawBorder(dc, m_rect, m_nStyle); }
  static void DrawBorder(DrawContext& dc, const Rect& rect, unsigned style);
  // The four strips of pixels the border of rect may touch.
  static std::array<Rect, 4> BorderStrips(const Rect& rect);
  static Rect NormalizeRect(const Rect& r) { return r.Normalized(); }

 private:
  enum class Mode { kIdle, kRubberBand, kMove };
  void Begin(Mode mode, QWidget* window, Point start, bool allowInvert,
             std::function<void()> onCancel);
  void OnEscape();

  Mode mode_ = Mode::kIdle;
  Point start_;
  bool allowInvert_ = true;
  Rect saved_;
  Rect feedback_;
  std::function<void()> onCancel_;
  std::unique_ptr<EscapeWatch> escape_;
};

}  // namespace brivo
