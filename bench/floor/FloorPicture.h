/*
 * Turns a path and a window size into 32-bit window pixels, for clients that supply the pixel
 * buffer themselves. FromArguments goes first: through Open it fills a Picture, which Decode then
 * reads row by row at the current zoom. Ink writes into the same buffer and leaves the Picture
 * alone, so the next Decode wipes the ink out.
 */
#pragma once
// The floor clients' picture: a 24-bit BMP read into memory in one read,
// and the block a window shows of it decoded at a zoom.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace floor_client {

struct Picture {
  // Memory from malloc that Open hands over; the struct never frees it, and copies share it.
  const std::uint8_t* bytes = nullptr;
  std::size_t length = 0;
  int width = 0;
  int height = 0;
  bool bottomUp = true;
  std::size_t stride = 0;
  std::size_t offset = 0;

  const std::uint8_t* Row(int y) const {
    // Rows are asked for from the top down: with height 600 stored bottom up, y 0 is stored row
    // 599.
    const int stored = bottomUp ? height - 1 - y : y;
    return bytes + offset + static_cast<std::size_t>(stored) * stride;
  }
};

inline std::uint32_t Le32(const std::uint8_t* p) {
  // The top byte is widened before its shift because a value of 128 or more would not fit a signed
  // int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline bool Open(const char* path, Picture* picture) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size < 54) {
    close(fd);
    return false;
  }
  const auto length = static_cast<std::size_t>(st.st_size);
  auto* b = static_cast<std::uint8_t*>(std::malloc(length));
  std::size_t got = 0;
  // read may return fewer bytes than asked for, so it repeats until the file is whole, ends or
  // fails.
  while (b && got < length) {
    const ssize_t n = read(fd, b + got, length - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (!b || got != length) return false;
  const auto width = static_cast<std::int32_t>(Le32(b + 18));
  const auto height = static_cast<std::int32_t>(Le32(b + 22));
  const int bits = b[28] | (b[29] << 8);
  if (b[0] != 'B' || b[1] != 'M' || bits != 24 || Le32(b + 30) != 0 || width <= 0 || height == 0)
    return false;
  picture->bytes = b;
  picture->length = length;
  picture->width = width;
  picture->height = height < 0 ? -height : height;
  picture->bottomUp = height > 0;
  // Stored rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
  picture->stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  picture->offset = Le32(b + 10);
  // The picture is already filled in here, so callers must go by the result.
  return picture->offset + picture->stride * static_cast<std::size_t>(picture->height) <=
         picture->length;
}

constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kInk = 0x000000;
constexpr int kInkSide = 16;

// The window's pixels, rows `stride` bytes apart: the picture from its
// top-left corner at `zoom`.
inline void Decode(const Picture& picture, int zoom, char* pixels, int width, int height,
                   std::size_t stride) {
  const int shownWidth = std::min(width, picture.width * zoom);
  const int shownHeight = std::min(height, picture.height * zoom);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
    if (y >= shownHeight) {
      std::fill_n(out, width, kGrey);
      continue;
    }
    const std::uint8_t* in = picture.Row(y / zoom);
    for (int x = 0; x < shownWidth; ++x) {
      // Integer division repeats pixels: at zoom 4, columns 4 to 7 all read pixel 1, at byte 3.
      const std::uint8_t* p = in + (x / zoom) * 3;
      out[x] =
          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    std::fill(out + shownWidth, out + width, kGrey);
  }
}

struct Block {
  int left, top, width, height;
};

// A block of ink centred on (x, y), inside the window; what it covers.
inline Block Ink(char* pixels, int width, int height, std::size_t stride, int x, int y) {
  // In a window 800 wide, x 798 gives 790, pulled back to 784. The inner max keeps the upper limit
  // from going below 0 in a window narrower than the block.
  const Block b{std::clamp(x - kInkSide / 2, 0, std::max(0, width - kInkSide)),
                std::clamp(y - kInkSide / 2, 0, std::max(0, height - kInkSide)),
                std::min(kInkSide, width), std::min(kInkSide, height)};
  for (int row = b.top; row < b.top + b.height; ++row)
    std::fill_n(
        reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(row) * stride) + b.left,
        b.width, kInk);
  return b;
}

// The picture and window size a client's arguments name (PICTURE.bmp
// [WIDTH HEIGHT]); false, with the reason printed, when they do not.
inline bool FromArguments(int argc, char** argv, Picture* picture, int* width, int* height) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s PICTURE.bmp [WIDTH HEIGHT]\n", argv[0]);
    return false;
  }
  if (!Open(argv[1], picture)) {
    std::fprintf(stderr, "%s: not an uncompressed 24-bit BMP\n", argv[1]);
    return false;
  }
  *width = argc == 4 ? std::atoi(argv[2]) : 800;
  *height = argc == 4 ? std::atoi(argv[3]) : 600;
  // atoi gives 0 for text without a leading number, which is refused here.
  return *width > 0 && *height > 0;
}

}  // namespace floor_client
