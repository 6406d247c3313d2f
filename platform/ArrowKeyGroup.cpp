#include "platform/ArrowKeyGroup.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "platform/ArrowNavigation.h"

namespace brivo {

void ArrowKeyGroup::Add(QWidget* member) {
  members_.push_back(member);
  member->installEventFilter(this);
  member->setFocusPolicy(Qt::NoFocus);
  if (!current_) MakeCurrent(member);
}

void ArrowKeyGroup::SetCurrent(QWidget* member) {
  if (HasFocus()) return;
  if (std::find(members_.begin(), members_.end(), member) == members_.end()) return;
  MakeCurrent(member);
}

// Only the current member is a Tab stop; the others are reached by arrows.
void ArrowKeyGroup::MakeCurrent(QWidget* member) {
  if (current_ == member) return;
  if (current_) current_->setFocusPolicy(Qt::NoFocus);
  current_ = member;
  member->setFocusPolicy(Qt::TabFocus);
}

bool ArrowKeyGroup::HasFocus() const {
  return std::any_of(members_.begin(), members_.end(),
                     [](const QPointer<QWidget>& m) { return m && m->hasFocus(); });
}

bool ArrowKeyGroup::eventFilter(QObject* watched, QEvent* event) {
  auto* member = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::FocusIn) {
    MakeCurrent(member);
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<Arrow> arrow = ArrowOfKey(key->key());
    if (!arrow || key->modifiers() & ~Qt::KeypadModifier) return false;
    // Those that can take the focus now, where they lie in the window.
    std::vector<QWidget*> shown;
    std::vector<Rect> places;
    std::size_t from = 0;
    for (const QPointer<QWidget>& m : members_) {
      if (!m || !m->isVisible() || !m->isEnabled()) continue;
      if (m == member) from = shown.size();
      shown.push_back(m);
      const QRect r(m->mapTo(m->window(), QPoint(0, 0)), m->size());
      places.push_back(Rect::FromSize(r.x(), r.y(), r.width(), r.height()));
    }
    if (const auto to = ArrowNeighbour(places, from, *arrow)) {
      MakeCurrent(shown[*to]);
      shown[*to]->setFocus(Qt::TabFocusReason);
    }
    // At the edge the arrow goes no further, and nowhere else either.
    return true;
  }
  return false;
}

}  // namespace brivo
