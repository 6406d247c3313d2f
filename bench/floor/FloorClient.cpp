// The floor: the least a program can do to show a 24-bit BMP and draw on
// it. It reads the file into memory of its own in one read, as an editor
// must hold every pixel, decodes only the block its window shows and puts
// that on the screen; a key switches between 100 % and 400 %
// (the visible block decoded again), a press puts a block of ink under the
// pointer. Plain Xlib, so that nothing but the work itself is timed.
//
//   brivo_floor_client PICTURE.bmp [WIDTH HEIGHT]
//
// Any key but q zooms, q quits.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Picture {
  const std::uint8_t* bytes = nullptr;
  std::size_t length = 0;
  int width = 0;
  int height = 0;
  bool bottomUp = true;
  std::size_t stride = 0;
  std::size_t offset = 0;

  const std::uint8_t* Row(int y) const {
    const int stored = bottomUp ? height - 1 - y : y;
    return bytes + offset + static_cast<std::size_t>(stored) * stride;
  }
};

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool Open(const char* path, Picture* picture) {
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
  picture->stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  picture->offset = Le32(b + 10);
  return picture->offset + picture->stride * static_cast<std::size_t>(picture->height) <=
         picture->length;
}

constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kInk = 0x000000;
constexpr int kInkSide = 16;

// The window's pixels: the picture from its top-left corner at `zoom`.
void Decode(const Picture& picture, int zoom, XImage* image) {
  const int shownWidth = std::min(image->width, picture.width * zoom);
  const int shownHeight = std::min(image->height, picture.height * zoom);
  for (int y = 0; y < image->height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image->data + y * image->bytes_per_line);
    if (y >= shownHeight) {
      std::fill_n(out, image->width, kGrey);
      continue;
    }
    const std::uint8_t* in = picture.Row(y / zoom);
    for (int x = 0; x < shownWidth; ++x) {
      const std::uint8_t* p = in + (x / zoom) * 3;
      out[x] =
          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    std::fill(out + shownWidth, out + image->width, kGrey);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s PICTURE.bmp [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  Picture picture;
  if (!Open(argv[1], &picture)) {
    std::fprintf(stderr, "%s: not an uncompressed 24-bit BMP\n", argv[1]);
    return 1;
  }
  const int width = argc == 4 ? std::atoi(argv[2]) : 800;
  const int height = argc == 4 ? std::atoi(argv[3]) : 600;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (DefaultDepth(display, screen) != 24) {
    std::fprintf(stderr, "the screen is not 24 bits deep\n");
    return 1;
  }
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, 0, kGrey);
  XStoreName(display, window, "floor");
  // The probe finds its target by process id, as window managers do.
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
  auto* pixels = static_cast<char*>(std::malloc(static_cast<std::size_t>(width) * height * 4));
  XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, pixels,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  GC gc = DefaultGC(display, screen);
  int zoom = 1;
  Decode(picture, zoom, image);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose) {
      const XExposeEvent& e = event.xexpose;
      XPutImage(display, window, gc, image, e.x, e.y, e.x, e.y, static_cast<unsigned>(e.width),
                static_cast<unsigned>(e.height));
    } else if (event.type == KeyPress) {
      if (XLookupKeysym(&event.xkey, 0) == XK_q) break;
      zoom = zoom == 1 ? 4 : 1;
      Decode(picture, zoom, image);
      XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
    } else if (event.type == ButtonPress) {
      const int left = std::clamp(event.xbutton.x - kInkSide / 2, 0, std::max(0, width - kInkSide));
      const int top = std::clamp(event.xbutton.y - kInkSide / 2, 0, std::max(0, height - kInkSide));
      const int w = std::min(kInkSide, width), h = std::min(kInkSide, height);
      for (int y = top; y < top + h; ++y)
        std::fill_n(
            reinterpret_cast<std::uint32_t*>(image->data + y * image->bytes_per_line) + left, w,
            kInk);
      XPutImage(display, window, gc, image, left, top, left, top, static_cast<unsigned>(w),
                static_cast<unsigned>(h));
    }
    XFlush(display);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  std::free(const_cast<std::uint8_t*>(picture.bytes));
  return 0;
}
