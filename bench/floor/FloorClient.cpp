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
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FloorPicture.h"

using namespace floor_client;

int main(int argc, char** argv) {
  Picture picture;
  int width = 0, height = 0;
  if (!FromArguments(argc, argv, &picture, &width, &height)) return 2;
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
  Decode(picture, zoom, image->data, width, height,
         static_cast<std::size_t>(image->bytes_per_line));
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
      Decode(picture, zoom, image->data, width, height,
             static_cast<std::size_t>(image->bytes_per_line));
      XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
    } else if (event.type == ButtonPress) {
      const Block b =
          Ink(image->data, width, height, static_cast<std::size_t>(image->bytes_per_line),
              event.xbutton.x, event.xbutton.y);
      XPutImage(display, window, gc, image, b.left, b.top, b.left, b.top,
                static_cast<unsigned>(b.width), static_cast<unsigned>(b.height));
    }
    XFlush(display);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  std::free(const_cast<std::uint8_t*>(picture.bytes));
  return 0;
}
