// The window as the desktop has it. SDL 2.26 on X11 waits up to 100 ms after
// a size request and then keeps the size it asked for, granted or not, and
// keeps its fullscreen flag after the window manager drops the state: so the
// game makes its requests to X itself, never waits for them, and reads the
// window's size and state back from X whenever an event says they may have
// changed. SDL's own size follows the configure events, as the renderer needs.
#include "platform/desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

#include "platform/video_internal.h"

// Last: Xlib's macros (None, Status, True) would break other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

// How long a request may go unanswered before the window manager counts as
// silent (one that refuses without saying so, or none at all).
constexpr Uint64 PatienceMs = 1000;

struct X11Window {
  Display* display = nullptr;  // none: not an X11 window (or no window)
  ::Window window = 0;
  Atom state = 0, fullscreen = 0, maxVert = 0, maxHorz = 0, frameExtents = 0;
};

X11Window x11;
WindowState state;
bool stateStale = true;
bool mapped = false;  // read with the state: map events make it stale
struct Frame {
  long left = 0, right = 0, top = 0, bottom = 0;
} frame;

// The game's last request: the X serial it went out with and when.
bool requestOpen = false;
unsigned long requestSerial = 0;
Uint64 requestTicks = 0;

SDL_Window* TheWindow() { return internal::Window(); }

// A 32-bit property of the window as a list; empty when absent.
template <typename F>
void ReadProperty(Atom name, Atom type, F&& each) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x11.display, x11.window, name, 0, 64, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) each(i, values[i]);
  }
  if (data) XFree(data);
}

void ReadStateFromX() {
  XWindowAttributes attrs;
  if (XGetWindowAttributes(x11.display, x11.window, &attrs)) {
    state.width = attrs.width;
    state.height = attrs.height;
    mapped = attrs.map_state != IsUnmapped;
  }
  state.fullscreen = state.maximized = false;
  ReadProperty(x11.state, XA_ATOM, [](unsigned long, unsigned long a) {
    if (a == x11.fullscreen) state.fullscreen = true;
    if (a == x11.maxVert || a == x11.maxHorz) state.maximized = true;
  });
  frame = {};
  ReadProperty(x11.frameExtents, XA_CARDINAL, [](unsigned long i, unsigned long v) {
    const long n = static_cast<long>(std::min<unsigned long>(v, 10000));
    if (i == 0) frame.left = n;
    if (i == 1) frame.right = n;
    if (i == 2) frame.top = n;
    if (i == 3) frame.bottom = n;
  });
}

void ReadStateFromSDL() {
  SDL_Window* w = TheWindow();
  state = {};
  if (!w) return;
  SDL_GetWindowSize(w, &state.width, &state.height);
  const Uint32 flags = SDL_GetWindowFlags(w);
  state.fullscreen = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  state.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
}

void Refresh() {
  if (!stateStale) return;
  stateStale = false;
  if (x11.display) {
    ReadStateFromX();
  } else {
    ReadStateFromSDL();
  }
}

void RequestSent(unsigned long serial) {
  requestOpen = true;
  requestSerial = serial;
  requestTicks = SDL_GetTicks64();
  stateStale = true;
}

}  // namespace

void internal::AfterWindowCreated() {
  x11 = {};
  stateStale = true;
  requestOpen = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* w = TheWindow();
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
  x11.display = info.info.x11.display;
  x11.window = info.info.x11.window;
  x11.state = XInternAtom(x11.display, "_NET_WM_STATE", False);
  x11.fullscreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
  x11.maxVert = XInternAtom(x11.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  x11.maxHorz = XInternAtom(x11.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  x11.frameExtents = XInternAtom(x11.display, "_NET_FRAME_EXTENTS", False);
  // The raw events tell what SDL does not: an answer that keeps the size, and
  // state changes that come without one.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void internal::BeforeWindowDestroyed() {
  x11 = {};
  state = {};
  stateStale = true;
  requestOpen = false;
}

void internal::WindowEventSeen(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    stateStale = true;
    return;
  }
  if (e.type != SDL_SYSWMEVENT || !x11.display || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& xe = e.syswm.msg->msg.x11.event;
  // Only what the server made after the request answers it.
  const bool afterRequest = requestOpen && xe.xany.serial >= requestSerial;
  switch (xe.type) {
    case ConfigureNotify:
      if (xe.xconfigure.window != x11.window) return;
      stateStale = true;
      if (afterRequest) requestOpen = false;
      break;
    case PropertyNotify:
      if (xe.xproperty.window != x11.window) return;
      if (xe.xproperty.atom == x11.state || xe.xproperty.atom == x11.frameExtents) {
        stateStale = true;
        if (afterRequest && xe.xproperty.atom == x11.state) requestOpen = false;
      }
      break;
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
      if (xe.xany.window == x11.window) stateStale = true;
      break;
    default:
      break;
  }
}

WindowState GetWindowState() {
  Refresh();
  return state;
}

void GetWindowSize(int& w, int& h) {
  Refresh();
  w = state.width;
  h = state.height;
}

bool IsFullscreen() {
  Refresh();
  return state.fullscreen;
}

void SetWindowSize(int w, int h) {
  SDL_Window* window = TheWindow();
  if (!window || w <= 0 || h <= 0) return;
  if (!x11.display) {
    SDL_SetWindowSize(window, w, h);
    stateStale = true;
    return;
  }
  RequestSent(XNextRequest(x11.display));
  XResizeWindow(x11.display, x11.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // The attributes' reply comes after the resize: a window nothing manages (or
  // that already has the size) has its size now, and SDL is brought along at once.
  XWindowAttributes attrs;
  if (XGetWindowAttributes(x11.display, x11.window, &attrs) && attrs.width == w && attrs.height == h) {
    requestOpen = false;
    int sw = 0, sh = 0;
    SDL_GetWindowSize(window, &sw, &sh);
    if (sw != w || sh != h) SDL_PumpEvents();
  }
}

void SetFullscreen(bool fullscreen) {
  SDL_Window* window = TheWindow();
  if (!window) return;
  if (!x11.display) {
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    stateStale = true;
    return;
  }
  Refresh();
  if (state.fullscreen == fullscreen) return;
  RequestSent(XNextRequest(x11.display));
  if (mapped) {
    // As the window's own title button would ask the window manager.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x11.window;
    e.xclient.message_type = x11.state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = fullscreen ? 1 : 0;  // add or remove
    e.xclient.data.l[1] = static_cast<long>(x11.fullscreen);
    e.xclient.data.l[3] = 1;  // asked by the application
    XSendEvent(x11.display, DefaultRootWindow(x11.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(x11.display);
    return;
  }
  // A window not yet shown carries its state for the window manager to find.
  std::vector<Atom> atoms;
  ReadProperty(x11.state, XA_ATOM, [&](unsigned long, unsigned long a) {
    if (a != x11.fullscreen) atoms.push_back(a);
  });
  if (fullscreen) atoms.push_back(x11.fullscreen);
  XChangeProperty(x11.display, x11.window, x11.state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  XSync(x11.display, False);
  requestOpen = false;
}

bool WindowRequestAnswered() {
  if (requestOpen && SDL_GetTicks64() - requestTicks > PatienceMs) requestOpen = false;
  return !requestOpen;
}

void UsableWindowSize(int& w, int& h) {
  w = h = 0;
  SDL_Window* window = TheWindow();
  if (!window) return;
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  Refresh();
  w = std::max(0, usable.w - static_cast<int>(frame.left + frame.right));
  h = std::max(0, usable.h - static_cast<int>(frame.top + frame.bottom));
}

void SetWindowTitle(const std::string& title) {
  if (SDL_Window* w = TheWindow()) SDL_SetWindowTitle(w, title.c_str());
}

void SetWindowIcon(const DecodedImage& icon) {
  SDL_Window* window = TheWindow();
  if (!window || icon.width <= 0 || icon.height <= 0) return;
  if (icon.pixels.size() < static_cast<std::size_t>(icon.width) * icon.height * 4) return;
  std::vector<std::uint8_t> px = icon.pixels;
  if (icon.premultiplied) {
    for (std::size_t i = 0; i < px.size(); i += 4) {
      unsigned a = px[i + 3];
      if (a == 0) continue;
      for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), icon.width, icon.height, 32, icon.width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

}  // namespace platform
