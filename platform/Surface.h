#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace brivo {

// An off-screen raster in the display format (RGB32). The pixels come from a
// zero-filled allocation, so the parts of a large surface that are never
// drawn on cost no memory. Untouched pixels read as black.
class Surface {
 public:
  // nullptr when the size is not positive or the memory cannot be had.
  static std::unique_ptr<Surface> Create(int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * width_; }
  ColorRef PixelAt(int x, int y) const { return FromPixel(Row(y)[x]); }
  void SetPixelAt(int x, int y, ColorRef c) { Row(y)[x] = ToPixel(c); }
  // A QImage sharing these pixels (no copy); valid while the surface lives.
  QImage& Image() { return image_; }

 private:
  Surface(int width, int height, std::uint32_t* pixels);
  int width_;
  int height_;
  std::uint32_t* pixels_;
  QImage image_;
};

}  // namespace brivo
