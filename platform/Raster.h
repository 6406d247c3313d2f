#pragma once

#include <cstdint>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace brivo {

// A grid of RGB32 pixels whose rows need not lie together in memory: a plain
// surface, or one held in tiles that exist only where they are needed. Every
// drawing and copying routine reaches pixels through runs, so it works on both.
class Raster {
 public:
  virtual ~Raster() = default;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Pixels (x, y) onward in one run of memory, for writing: *run says how
  // many, at least 1 and at most `want`. (x, y) must lie inside; so must the
  // `want` pixels from it.
  virtual std::uint32_t* WriteRun(int x, int y, int want, int* run) = 0;
  // The same for reading.
  virtual const std::uint32_t* ReadRun(int x, int y, int want, int* run) const = 0;
  // Readies `area` for reads (and, when `write`, for writes) by several
  // threads at once: afterwards the runs inside it change nothing shared.
  virtual void Prepare(const Rect& area, bool write) const = 0;

  ColorRef PixelAt(int x, int y) const {
    int run = 0;
    return FromPixel(*ReadRun(x, y, 1, &run));
  }
  void SetPixelAt(int x, int y, ColorRef c) {
    int run = 0;
    *WriteRun(x, y, 1, &run) = ToPixel(c);
  }

 protected:
  Raster(int width, int height) : width_(width), height_(height) {}

 private:
  int width_;
  int height_;
};

// Calls f(pixels, x, n) for the runs that make up n pixels of row y from x.
template <typename F>
void ForEachWriteRun(Raster& r, int x, int y, int n, F&& f) {
  while (n > 0) {
    int run = 0;
    std::uint32_t* p = r.WriteRun(x, y, n, &run);
    f(p, x, run);
    x += run;
    n -= run;
  }
}

template <typename F>
void ForEachReadRun(const Raster& r, int x, int y, int n, F&& f) {
  while (n > 0) {
    int run = 0;
    const std::uint32_t* p = r.ReadRun(x, y, n, &run);
    f(p, x, run);
    x += run;
    n -= run;
  }
}

}  // namespace brivo
