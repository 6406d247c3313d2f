#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/Raster.h"

namespace brivo {

// An off-screen raster in the display format (RGB32), its rows one after the
// other. The pixels come from a zero-filled allocation, so the parts of a
// large surface that are never drawn on cost no memory. Untouched pixels read
// as black.
class Surface final : public Raster {
 public:
  // nullptr when the size is not positive or the memory cannot be had.
  static std::unique_ptr<Surface> Create(int width, int height);
  ~Surface() override;

  std::uint32_t* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * Width(); }
  const std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * Width(); }
  ColorRef PixelAt(int x, int y) const { return FromPixel(Row(y)[x]); }
  void SetPixelAt(int x, int y, ColorRef c) { Row(y)[x] = ToPixel(c); }
  // A QImage sharing these pixels (no copy); valid while the surface lives.
  QImage& Image() { return image_; }

  std::uint32_t* WriteRun(int x, int y, int want, int* run) override {
    *run = want;
    return Row(y) + x;
  }
  const std::uint32_t* ReadRun(int x, int y, int want, int* run) const override {
    *run = want;
    return Row(y) + x;
  }
  void Prepare(const Rect&, bool) const override {}

 private:
  Surface(int width, int height, std::uint32_t* pixels);
  std::uint32_t* pixels_;
  QImage image_;
};

}  // namespace brivo
