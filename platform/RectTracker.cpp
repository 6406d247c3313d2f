/*
 * Runs one pointer gesture at a time over a rectangle and draws its outline. Either begin method
 * snapshots the rectangle in saved_, and TrackTo derives the feedback from that snapshot and the
 * start point, not from the previous feedback, so skipped or repeated pointer positions cause no
 * drift. End commits the feedback and Cancel restores the snapshot; once either has made the mode
 * idle, a late move, release or Escape changes nothing.
 */
#include "platform/RectTracker.h"

#include <utility>

namespace brivo {

RectTracker::RectTracker(const Rect& rect, unsigned style)
    : m_rect(rect),
      m_nStyle(style),
      escape_(std::make_unique<EscapeWatch>([this] { OnEscape(); })) {}

RectTracker::~RectTracker() = default;

int RectTracker::HitTest(Point p) const {
  return m_rect.Normalized().Contains(p) ? kHitBody : kHitNothing;
}

void RectTracker::Begin(Mode mode, QWidget* window, Point start, bool allowInvert,
                        std::function<void()> onCancel) {
  mode_ = mode;
  start_ = start;
  allowInvert_ = allowInvert;
  onCancel_ = std::move(onCancel);
  if (window) escape_->Start(window);
}

void RectTracker::BeginRubberBand(QWidget* window, Point start, bool allowInvert,
                                  std::function<void()> onCancel) {
  // The snapshot is taken after this reset, so a cancelled band leaves an empty rectangle at the
  // start point, not the one held before.
  m_rect = {start.x, start.y, start.x, start.y};
  saved_ = m_rect;
  feedback_ = m_rect;
  Begin(Mode::kRubberBand, window, start, allowInvert, std::move(onCancel));
}

void RectTracker::BeginMove(QWidget* window, Point start, bool allowInvert,
                            std::function<void()> onCancel) {
  saved_ = m_rect;
  feedback_ = m_rect;
  Begin(Mode::kMove, window, start, allowInvert, std::move(onCancel));
}

bool RectTracker::TrackTo(Point p) {
  if (mode_ == Mode::kIdle) return false;
  Rect next = saved_;
  if (mode_ == Mode::kRubberBand) {
    // With start x 10 and the pointer at 4, right stays 10 without inversion and becomes 4 with
    // it. End stores such crossed sides as they are, so readers of m_rect must normalise.
    next.right = allowInvert_ ? p.x : std::max(p.x, start_.x);
    next.bottom = allowInvert_ ? p.y : std::max(p.y, start_.y);
  } else {
    next = saved_.Offset(p.x - start_.x, p.y - start_.y);
  }
  if (next == feedback_) return false;
  feedback_ = next;
  return true;
}

Rect RectTracker::Feedback() const {
  return (mode_ == Mode::kIdle ? m_rect : feedback_).Normalized();
}

bool RectTracker::End(Point p) {
  if (mode_ == Mode::kIdle) return false;
  // Must come before the mode turns idle, since TrackTo ignores positions then.
  TrackTo(p);
  mode_ = Mode::kIdle;
  escape_->Stop();
  onCancel_ = nullptr;
  m_rect = feedback_;
  return m_rect != saved_;
}

bool RectTracker::Cancel() {
  if (mode_ != Mode::kIdle) {
    mode_ = Mode::kIdle;
    escape_->Stop();
    onCancel_ = nullptr;
    m_rect = saved_;
  }
  return false;
}

void RectTracker::OnEscape() {
  if (mode_ == Mode::kIdle) return;
  // Taken out first because Cancel clears onCancel_; the handler then runs last and finds the
  // tracker idle with its rectangle restored.
  auto handler = std::move(onCancel_);
  Cancel();
  if (handler) handler();
}

std::array<Rect, 4> RectTracker::BorderStrips(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.Width() == 0 && r.Height() == 0) return {};
  // The side strips stop short of the corners, so no pixel lies in two strips: for (10, 10, 20,
  // 15) the top is (9, 9, 21, 10) and the left (9, 10, 10, 15).
  return {Rect{r.left - 1, r.top - 1, r.right + 1, r.top},
          Rect{r.left - 1, r.bottom, r.right + 1, r.bottom + 1},
          Rect{r.left - 1, r.top, r.left, r.bottom}, Rect{r.right, r.top, r.right + 1, r.bottom}};
}

void RectTracker::DrawBorder(DrawContext& dc, const Rect& rect, unsigned style) {
  const Rect r = rect.Normalized();
  if (r.Width() == 0 && r.Height() == 0) return;
  const Pen pen = dc.SelectPen({style == kDottedLine ? PenStyle::Dot : PenStyle::Solid, 1, kBlack});
  const Fill fill = dc.SelectFill(Fill::Hollow());
  const Mix mix = dc.SetMix(Mix::Invert);
  dc.Rectangle({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
  dc.SetMix(mix);
  dc.SelectFill(fill);
  dc.SelectPen(pen);
}

}  // namespace brivo
