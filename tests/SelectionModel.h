#pragma once

// What a picture should hold after selection moves: a plain copy of it on
// which the tests replay each move by hand.
#include <vector>

#include "platform/Color.h"
#include "platform/DibStore.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace brivo::testing {

class PictureModel {
 public:
  explicit PictureModel(const DibStore& picture)
      : w_(picture.Width()), h_(picture.Height()), pixels_(static_cast<std::size_t>(w_) * h_) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) pixels_[Index(x, y)] = picture.PixelAt(x, y);
  }
  ColorRef At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Fill(const Rect& r, ColorRef c) {
    const Rect in = r.Intersected({0, 0, w_, h_});
    for (int y = in.top; y < in.bottom; ++y)
      for (int x = in.left; x < in.right; ++x) pixels_[Index(x, y)] = c;
  }
  // At zoom 1: the block `lifted` (taken from `source`, white beyond the
  // picture) lands at `to`, after the place it left went white.
  void Move(const PictureModel& source, const Rect& lifted, Point to) {
    Fill(lifted, kWhite);
    for (int y = 0; y < lifted.Height(); ++y) {
      for (int x = 0; x < lifted.Width(); ++x) {
        const int sx = lifted.left + x, sy = lifted.top + y;
        const bool inside = sx >= 0 && sy >= 0 && sx < w_ && sy < h_;
        Fill(Rect::FromSize(to.x + x, to.y + y, 1, 1), inside ? source.At(sx, sy) : kWhite);
      }
    }
  }
  // The bounds of the pixels where the picture differs.
  Rect Differences(const DibStore& picture) const {
    Rect r;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (picture.PixelAt(x, y) != At(x, y)) r = r.United({x, y, x + 1, y + 1});
    return r;
  }
  // The first pixel where the picture differs, or none.
  bool Matches(const DibStore& picture, Point* at) const {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (picture.PixelAt(x, y) != At(x, y)) {
          *at = {x, y};
          return false;
        }
    return true;
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
  int w_;
  int h_;
  std::vector<ColorRef> pixels_;
};

}  // namespace brivo::testing
