/*
 * Allocates one zeroed block of 32-bit pixels that the raster rows and a QImage both view, and
 * frees it with the surface.
 */
#include "platform/Surface.h"

#include <cstdlib>

#include "platform/AllocationGuard.h"

namespace brivo {

std::unique_ptr<Surface> Surface::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Widened before multiplying, since 50000 x 50000 already exceeds a 32-bit int.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  void* memory = AllocationGuard::Allowed() ? std::calloc(count, sizeof(std::uint32_t)) : nullptr;
  if (!memory) return nullptr;
  return std::unique_ptr<Surface>(new Surface(width, height, static_cast<std::uint32_t*>(memory)));
}

Surface::Surface(int width, int height, std::uint32_t* pixels)
    : Raster(width, height),
      pixels_(pixels),
      image_(reinterpret_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4,
             QImage::Format_RGB32) {}

Surface::~Surface() {
  // The image only borrows the block, so it lets go before the block is freed.
  image_ = QImage();
  std::free(pixels_);
}

}  // namespace brivo
