// The window as the desktop has it. SDL 2.26 on X11 waits up to 100 ms after
// a size request and then keeps the size it asked for, granted or not, keeps
// its fullscreen flag after the window manager drops the state, and reads the
// desktop's usable area with a round trip on every call: so the game makes its
// requests to X itself, never waits for them, and reads the window's state and
// the usable area back from X only when an event says they may have changed.
// SDL's own size follows the configure events, as the renderer needs.
#include "platform/desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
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
  ::Window window = 0, root = 0;
  Atom state = 0, fullscreen = 0, maxVert = 0, maxHorz = 0, frameExtents = 0;
  Atom workArea = 0, currentDesktop = 0, wmCheck = 0;
};

X11Window x11;
WindowState state;
bool stateStale = true;

// The running window manager's check window (EWMH), 0 while none runs.
::Window wmCheckWindow = 0;
bool wmStale = true;

// The desktop's usable area as a whole (the current desktop's entry of
// _NET_WORKAREA); empty when the desktop gives none.
ScreenRect workArea;
bool workAreaStale = true;

// The game's last request: the X serial it went out with and when.
bool requestOpen = false;
unsigned long requestSerial = 0;
Uint64 requestTicks = 0;
// The fullscreen state the game asked for, while that request is open.
std::optional<bool> fullscreenAsked;

SDL_Window* TheWindow() { return internal::Window(); }

// A 32-bit property as a list; nothing when absent.
template <typename F>
void ReadProperty(::Window w, Atom name, Atom type, F&& each) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x11.display, w, name, 0, 1024, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) each(i, values[i]);
  }
  if (data) XFree(data);
}

// Another client's window can go at any moment: what is asked of it must not
// end the game with an X error.
bool errorSeen = false;
int NoteError(Display*, XErrorEvent*) {
  errorSeen = true;
  return 0;
}
template <typename F>
bool WithoutErrors(F&& f) {
  XSync(x11.display, False);
  errorSeen = false;
  auto* previous = XSetErrorHandler(NoteError);
  f();
  XSync(x11.display, False);
  XSetErrorHandler(previous);
  return !errorSeen;
}

// A window manager runs when the root names a check window that names itself.
void ReadWindowManager() {
  wmStale = false;
  ::Window named = 0;
  ReadProperty(x11.root, x11.wmCheck, XA_WINDOW, [&](unsigned long i, unsigned long v) {
    if (i == 0) named = v;
  });
  wmCheckWindow = 0;
  if (!named) return;
  ::Window self = 0;
  const bool ok = WithoutErrors([&] {
    ReadProperty(named, x11.wmCheck, XA_WINDOW, [&](unsigned long i, unsigned long v) {
      if (i == 0) self = v;
    });
    // Its end is the window manager's end.
    XSelectInput(x11.display, named, StructureNotifyMask);
  });
  if (ok && self == named) wmCheckWindow = named;
}

void ReadStateFromX() {
  if (wmStale) ReadWindowManager();
  XWindowAttributes attrs;
  if (XGetWindowAttributes(x11.display, x11.window, &attrs)) {
    state.width = attrs.width;
    state.height = attrs.height;
    state.mapped = attrs.map_state != IsUnmapped;
  }
  ::Window child = 0;
  XTranslateCoordinates(x11.display, x11.window, x11.root, 0, 0, &state.x, &state.y, &child);
  state.fullscreen = state.maximized = false;
  state.frame = {};
  // A window manager that exits leaves its last state and frame on the window.
  if (!wmCheckWindow) return;
  ReadProperty(x11.window, x11.state, XA_ATOM, [](unsigned long, unsigned long a) {
    if (a == x11.fullscreen) state.fullscreen = true;
    if (a == x11.maxVert || a == x11.maxHorz) state.maximized = true;
  });
  ReadProperty(x11.window, x11.frameExtents, XA_CARDINAL, [](unsigned long i, unsigned long v) {
    const int n = static_cast<int>(std::min<unsigned long>(v, 10000));
    if (i == 0) state.frame.left = n;
    if (i == 1) state.frame.right = n;
    if (i == 2) state.frame.top = n;
    if (i == 3) state.frame.bottom = n;
  });
}

void ReadStateFromSDL() {
  SDL_Window* w = TheWindow();
  state = {};
  if (!w) return;
  SDL_GetWindowPosition(w, &state.x, &state.y);
  SDL_GetWindowSize(w, &state.width, &state.height);
  const Uint32 flags = SDL_GetWindowFlags(w);
  state.mapped = (flags & SDL_WINDOW_SHOWN) != 0;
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

void ReadWorkArea() {
  workAreaStale = false;
  workArea = {};
  unsigned long desktop = 0;
  ReadProperty(x11.root, x11.currentDesktop, XA_CARDINAL, [&](unsigned long i, unsigned long v) {
    if (i == 0) desktop = v;
  });
  std::vector<long> area;
  ReadProperty(x11.root, x11.workArea, XA_CARDINAL, [&](unsigned long, unsigned long v) {
    area.push_back(static_cast<long>(v));
  });
  if (area.size() < 4) return;
  const std::size_t at = desktop * 4 + 4 <= area.size() ? desktop * 4 : 0;
  workArea = {static_cast<int>(area[at]), static_cast<int>(area[at + 1]), static_cast<int>(area[at + 2]),
              static_cast<int>(area[at + 3])};
}

void RequestSent(unsigned long serial) {
  requestOpen = true;
  requestSerial = serial;
  requestTicks = SDL_GetTicks64();
  stateStale = true;
}

// A window nothing manages takes a size at once: SDL is brought along then.
void SettleUnmanaged(SDL_Window* window, int w, int h) {
  if (wmStale) ReadWindowManager();
  if (wmCheckWindow) return;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(x11.display, x11.window, &attrs) || attrs.width != w || attrs.height != h) return;
  requestOpen = false;
  int sw = 0, sh = 0;
  SDL_GetWindowSize(window, &sw, &sh);
  if (sw != w || sh != h) SDL_PumpEvents();
}

}  // namespace

void internal::AfterWindowCreated() {
  x11 = {};
  stateStale = wmStale = workAreaStale = true;
  wmCheckWindow = 0;
  requestOpen = false;
  fullscreenAsked.reset();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* w = TheWindow();
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
  x11.display = info.info.x11.display;
  x11.window = info.info.x11.window;
  x11.root = DefaultRootWindow(x11.display);
  x11.state = XInternAtom(x11.display, "_NET_WM_STATE", False);
  x11.fullscreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
  x11.maxVert = XInternAtom(x11.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  x11.maxHorz = XInternAtom(x11.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  x11.frameExtents = XInternAtom(x11.display, "_NET_FRAME_EXTENTS", False);
  x11.workArea = XInternAtom(x11.display, "_NET_WORKAREA", False);
  x11.currentDesktop = XInternAtom(x11.display, "_NET_CURRENT_DESKTOP", False);
  x11.wmCheck = XInternAtom(x11.display, "_NET_SUPPORTING_WM_CHECK", False);
  // The root tells when the usable area, the screen or the window manager
  // changes; what SDL selects there stays selected.
  XWindowAttributes rootAttrs;
  if (XGetWindowAttributes(x11.display, x11.root, &rootAttrs)) {
    XSelectInput(x11.display, x11.root, rootAttrs.your_event_mask | PropertyChangeMask | StructureNotifyMask);
  }
  // The raw events tell what SDL does not: an answer that keeps the size, and
  // state changes that come without one.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void internal::BeforeWindowDestroyed() {
  x11 = {};
  state = {};
  stateStale = wmStale = workAreaStale = true;
  wmCheckWindow = 0;
  requestOpen = false;
  fullscreenAsked.reset();
}

void internal::WindowEventSeen(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    stateStale = true;
    return;
  }
  if (e.type == SDL_DISPLAYEVENT) {
    workAreaStale = true;
    return;
  }
  if (e.type != SDL_SYSWMEVENT || !x11.display || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& xe = e.syswm.msg->msg.x11.event;
  // Only what the server made after the request answers it.
  const bool afterRequest = requestOpen && xe.xany.serial >= requestSerial;
  switch (xe.type) {
    case ConfigureNotify:
      if (xe.xconfigure.window == x11.root) {
        workAreaStale = true;
        return;
      }
      if (xe.xconfigure.window != x11.window) return;
      stateStale = true;
      if (afterRequest) requestOpen = false;
      break;
    case PropertyNotify:
      if (xe.xproperty.window == x11.root) {
        const Atom a = xe.xproperty.atom;
        if (a == x11.workArea || a == x11.currentDesktop) workAreaStale = true;
        if (a == x11.wmCheck) wmStale = stateStale = true;
        return;
      }
      if (xe.xproperty.window != x11.window) return;
      if (xe.xproperty.atom == x11.state || xe.xproperty.atom == x11.frameExtents) {
        stateStale = true;
        if (afterRequest && xe.xproperty.atom == x11.state) requestOpen = false;
      }
      break;
    case DestroyNotify:
      if (wmCheckWindow && xe.xdestroywindow.window == wmCheckWindow) {
        wmCheckWindow = 0;
        wmStale = stateStale = true;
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

bool FullscreenAsked() {
  if (fullscreenAsked && !WindowRequestAnswered()) return *fullscreenAsked;
  return IsFullscreen();
}

namespace {
// A size request, with the place too when `move`: (x, y) is where the frame's
// top-left corner goes.
void RequestBox(bool move, int x, int y, int w, int h) {
  SDL_Window* window = TheWindow();
  if (!window || w <= 0 || h <= 0) return;
  if (!x11.display) {
    if (move) SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, w, h);
    stateStale = true;
    return;
  }
  RequestSent(XNextRequest(x11.display));
  if (move) {
    // Without a hint of its own the window's gravity is north-west: a window
    // manager puts the frame's top-left corner at the place asked for.
    XMoveResizeWindow(x11.display, x11.window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  } else {
    XResizeWindow(x11.display, x11.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
  }
  SettleUnmanaged(window, w, h);
  XFlush(x11.display);
}
}  // namespace

void SetWindowSize(int w, int h) { RequestBox(false, 0, 0, w, h); }

void SetWindowBox(int x, int y, int w, int h) { RequestBox(true, x, y, w, h); }

void SetFullscreen(bool fullscreen) {
  SDL_Window* window = TheWindow();
  if (!window) return;
  if (!x11.display) {
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    stateStale = true;
    return;
  }
  Refresh();
  if (FullscreenAsked() == fullscreen) return;
  RequestSent(XNextRequest(x11.display));
  fullscreenAsked = fullscreen;
  if (state.mapped) {
    // As the window's own title button would ask the window manager.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x11.window;
    e.xclient.message_type = x11.state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = fullscreen ? 1 : 0;  // add or remove
    e.xclient.data.l[1] = static_cast<long>(x11.fullscreen);
    e.xclient.data.l[3] = 1;  // asked by the application
    XSendEvent(x11.display, x11.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x11.display);
    return;
  }
  // A window not yet shown carries its state for the window manager to find.
  std::vector<Atom> atoms;
  ReadProperty(x11.window, x11.state, XA_ATOM, [&](unsigned long, unsigned long a) {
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
  if (!requestOpen) fullscreenAsked.reset();
  return !requestOpen;
}

ScreenRect UsableAreaFor(const ScreenRect& window, const ScreenRect* monitors, int count, const ScreenRect& area) {
  if (count <= 0) return area;
  auto rect = [](const ScreenRect& r) { return Rect{r.x, r.y, r.x + r.w, r.y + r.h}; };
  auto overlap = [&](const ScreenRect& a, const ScreenRect& b) {
    const Rect o = rect(a).Intersect(rect(b));
    return ScreenRect{o.x0, o.y0, o.Dx(), o.Dy()};
  };
  const int cx = window.x + window.w / 2, cy = window.y + window.h / 2;
  int best = -1;
  long long bestArea = -1;
  for (int i = 0; i < count; ++i) {
    const ScreenRect& m = monitors[i];
    if (cx >= m.x && cx < m.x + m.w && cy >= m.y && cy < m.y + m.h) {
      best = i;
      break;
    }
    const ScreenRect o = overlap(window, m);
    if (static_cast<long long>(o.w) * o.h > bestArea) {
      bestArea = static_cast<long long>(o.w) * o.h;
      best = i;
    }
  }
  const ScreenRect& monitor = monitors[best];
  if (area.Empty()) return monitor;
  const ScreenRect usable = overlap(monitor, area);
  return usable.Empty() ? monitor : usable;
}

ScreenRect UsableArea() {
  SDL_Window* window = TheWindow();
  if (!window) return {};
  if (!x11.display) {
    SDL_Rect r;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) return {};
    return {r.x, r.y, r.w, r.h};
  }
  if (workAreaStale) ReadWorkArea();
  Refresh();
  // SDL keeps the monitors as the screen's last change left them.
  std::vector<ScreenRect> monitors;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) monitors.push_back({r.x, r.y, r.w, r.h});
  }
  return UsableAreaFor(state.Outer(), monitors.data(), static_cast<int>(monitors.size()), workArea);
}

bool PointerButtonHeld() {
  if (!x11.display) {
    return (SDL_GetGlobalMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) != 0;
  }
  ::Window rootReturn = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(x11.display, x11.root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
  return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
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
