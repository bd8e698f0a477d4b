// What the desktop's window manager made of the window. SDL caches the size it
// last asked for, and a window manager may refuse it (maximised, fullscreen by
// its own key, tiled): then SDL's size and the real window differ until told.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/image.h"
#include "platform/video_internal.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

X11Window X11Of(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}
#endif

// The size the window really has; false where the window system cannot be asked.
bool RealWindowSize(SDL_Window* w, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Window x = X11Of(w);
  if (!x.display) return false;
  XWindowAttributes attrs;
  XSync(x.display, False);
  if (!XGetWindowAttributes(x.display, x.window, &attrs) || attrs.width <= 0 || attrs.height <= 0) return false;
  width = attrs.width;
  height = attrs.height;
  return true;
#else
  (void)w, (void)width, (void)height;
  return false;
#endif
}

}  // namespace

bool SetWindowSize(int w, int h) {
  SDL_Window* window = internal::Window();
  if (!window || w <= 0 || h <= 0) return false;
  SDL_SetWindowSize(window, w, h);
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window, &cw, &ch);
  int rw = cw, rh = ch;
  // Refused: SDL still believes in the size it asked for. Asking for the size
  // the window has is granted at once and makes SDL and the renderer agree.
  if (RealWindowSize(window, rw, rh) && (cw != rw || ch != rh)) SDL_SetWindowSize(window, rw, rh);
  return rw == w && rh == h;
}

bool WindowHeldByDesktop() {
  SDL_Window* window = internal::Window();
  if (!window) return false;
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  // SDL does not follow a fullscreen state that the window manager set itself.
  X11Window x = X11Of(window);
  if (!x.display) return false;
  const Atom state = XInternAtom(x.display, "_NET_WM_STATE", True);
  if (state == None) return false;
  const Atom held[] = {XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", True),
                       XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_VERT", True),
                       XInternAtom(x.display, "_NET_WM_STATE_MAXIMIZED_HORZ", True)};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(x.display, x.window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
      for (Atom a : held) found = found || (a != None && atoms[i] == a);
    }
  }
  if (data) XFree(data);
  return found;
#else
  return false;
#endif
}

}  // namespace platform
