/*
 * Integer points, sizes and rectangles for pixel work, with a conversion to Qt's rectangle. Edges
 * are half-open, so width is plainly right minus left: FromSize(2, 3, 4, 5) is {2, 3, 6, 8}.
 */
#pragma once

#include <QRect>
#include <algorithm>

namespace brivo {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left, top, right, bottom; the right and bottom edges are excluded.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;

  static Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Swaps edges given in the wrong order, so {6, 8, 2, 3} becomes {2, 3, 6, 8} instead of counting
  // as empty.
  Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Intersected(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    // Rectangles that only touch, such as {0, 0, 4, 4} and {4, 0, 8, 4}, share no pixel; each
    // empty result is the same zero Rect, so it compares equal to Rect{}.
    return r.IsEmpty() ? Rect{} : r;
  }
  // Bounding union; an empty side contributes nothing.
  Rect United(const Rect& o) const {
    if (IsEmpty()) return o.IsEmpty() ? Rect{} : o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  // Built from width and height because QRect's own right() is the last column inside.
  QRect ToQRect() const { return IsEmpty() ? QRect() : QRect(left, top, Width(), Height()); }
};

}  // namespace brivo
