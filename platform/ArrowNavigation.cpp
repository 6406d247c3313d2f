#include "platform/ArrowNavigation.h"

#include <Qt>
#include <limits>

namespace brivo {

std::optional<Arrow> ArrowOfKey(int key) {
  switch (key) {
    case Qt::Key_Left:
      return Arrow::Left;
    case Qt::Key_Right:
      return Arrow::Right;
    case Qt::Key_Up:
      return Arrow::Up;
    case Qt::Key_Down:
      return Arrow::Down;
    default:
      return std::nullopt;
  }
}

bool IsActivationKey(int key) {
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

namespace {

// The item's extent along the arrow and across it, turned so that the
// arrow always points to growing values.
struct Span {
  int from;
  int to;
};
struct Turned {
  Span along;
  Span across;
};

Turned Turn(const Rect& r, Arrow arrow) {
  switch (arrow) {
    case Arrow::Right:
      return {{r.left, r.right}, {r.top, r.bottom}};
    case Arrow::Left:
      return {{-r.right, -r.left}, {r.top, r.bottom}};
    case Arrow::Down:
      return {{r.top, r.bottom}, {r.left, r.right}};
    case Arrow::Up:
      return {{-r.bottom, -r.top}, {r.left, r.right}};
  }
  return {};
}

// 0 for spans that overlap; for others how far apart they are, touching
// ones 1.
int Gap(Span a, Span b) {
  const int overlap = std::min(a.to, b.to) - std::max(a.from, b.from);
  return overlap > 0 ? 0 : 1 - overlap;
}

}  // namespace

std::optional<std::size_t> ArrowNeighbour(std::span<const Rect> items, std::size_t from,
                                          Arrow arrow) {
  if (from >= items.size() || items[from].IsEmpty()) return std::nullopt;
  const Turned here = Turn(items[from], arrow);
  std::optional<std::size_t> best;
  long long bestScore = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i == from || items[i].IsEmpty()) continue;
    const Turned there = Turn(items[i], arrow);
    if (there.along.from < here.along.to) continue;  // not wholly beyond
    // An item in the same row or column beats any other; then the nearest.
    const int across = Gap(here.across, there.across);
    const int along = there.along.from - here.along.to;
    const long long score = (across > 0 ? 1LL << 40 : 0) + (1LL << 20) * across + along;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

}  // namespace brivo
