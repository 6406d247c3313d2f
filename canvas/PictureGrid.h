#pragma once

#include <algorithm>

#include "platform/Geometry.h"

namespace brivo {

// At zoom 2 and 4 each picture pixel is a zoom by zoom block of work pixels.
// The tools place what they draw on that grid, so that a stroke covers the
// picture pixels under the pointer, and the commit reads one pixel of each
// block; what the window shows after a commit is then what Save writes.
class PictureGrid {
 public:
  explicit PictureGrid(int zoom) : zoom_(std::max(1, zoom)) {}

  int Zoom() const { return zoom_; }
  // The pixel of a block the commit reads, from its top-left corner: the one
  // nearest the block's centre (the top-left one up to zoom 2).
  int SampleOffset() const { return (zoom_ - 1) / 2; }
  // The picture coordinate of a work coordinate, rounding down below 0 too.
  int Cell(int work) const { return work >= 0 ? work / zoom_ : -((zoom_ - 1 - work) / zoom_); }
  // Top-left corner of the block under a work point.
  Point BlockCorner(Point work) const { return {Cell(work.x) * zoom_, Cell(work.y) * zoom_}; }
  // Where to put a pen `width` work pixels wide for a stroke through a work
  // point: a width of k blocks covers k whole blocks centred on the one under
  // the point (one more before it than after it when k is even, as a pen of
  // k pixels does at zoom 1); a narrower pen covers the block's read pixel.
  Point PenPoint(Point work, int width) const {
    return {PenAxis(work.x, width), PenAxis(work.y, width)};
  }

 private:
  int PenAxis(int work, int width) const {
    if (zoom_ == 1) return work;
    const int cell = Cell(work);
    if (width <= 0 || width % zoom_ != 0) return cell * zoom_ + SampleOffset();
    // A pen of even width is centred on a pixel corner, of odd width on a
    // pixel: its stroke starts width / 2 pixels before that point.
    const int blocks = width / zoom_;
    return (cell - blocks / 2) * zoom_ + width / 2;
  }
  int zoom_;
};

}  // namespace brivo
