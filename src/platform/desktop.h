#pragma once
// The game's one window as the desktop has it. A window manager may grant a
// request late, refuse it, or change the window on its own (maximise, tile,
// fullscreen by its key and back), and SDL's cached flags and size do not
// follow all of that: the state here is read from the window system itself
// whenever an event says it may have changed, and no request waits for an
// answer. Nothing here asks the window system anything while nothing changes.
//
// The build requires X11 (the desktops the game is made for); under another
// video driver the same calls fall back to SDL's own.
#include <cstdint>
#include <string>

#include "platform/image.h"

namespace platform {

// A rectangle on the screen: top-left corner and size.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// What the window manager's frame adds on each side of the window.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

struct WindowState {
  int x = 0, y = 0;           // where the window's inside lies on the screen
  int width = 0, height = 0;  // the window's real size, without the frame
  FrameExtents frame;
  bool mapped = false;      // shown on the screen
  bool fullscreen = false;  // whoever made it so, the game or the window manager
  bool maximized = false;   // either way
  // Held by the window manager at its size: not to be asked for another.
  bool Held() const { return fullscreen || maximized; }
  // The window with its frame.
  ScreenRect Outer() const {
    return {x - frame.left, y - frame.top, width + frame.left + frame.right, height + frame.top + frame.bottom};
  }
};

// The window's state now: read again from the window system after each of the
// game's requests and each event that may change it, else the last reading.
// What the window manager says of the window (fullscreen, maximised, its
// frame) is believed only while a window manager runs: one that exits leaves
// its last word on the window.
WindowState GetWindowState();
void GetWindowSize(int& w, int& h);
bool IsFullscreen();
// The fullscreen state the game last asked for while that request is still
// unanswered, else the window's own: what a second press acts on.
bool FullscreenAsked();

// Requests never wait for the window manager; the answer arrives as events.
// Where nothing manages the window, the size is the window's at once.
// A new size, the window staying where it is.
void SetWindowSize(int w, int h);
// A new size and place in one request: (x, y) is where the top-left corner of
// the window's frame goes, as window managers place a window that asks.
void SetWindowBox(int x, int y, int w, int h);
// Enters or leaves fullscreen, whoever made it.
void SetFullscreen(bool fullscreen);
// True once the window system has answered the game's last size or fullscreen
// request (or has kept silent past any reasonable wait): until then a new
// request could cross the answer.
bool WindowRequestAnswered();
// The usable area (the screen less the panels) of the monitor the window
// stands on; empty when unknown. Read when first needed and kept until the
// desktop says it changed.
ScreenRect UsableArea();
// The monitors and the desktop's usable area as a whole: the part of the
// area on the monitor that holds the centre of `window` (or most of it), or
// that monitor whole when the area misses it.
ScreenRect UsableAreaFor(const ScreenRect& window, const ScreenRect* monitors, int count, const ScreenRect& workArea);
// Whether a pointer button is held down now (the window manager may be
// resizing the window by its frame). Asks the window system and waits for the
// answer: for when a request goes out or an answer is judged, never at idle.
bool PointerButtonHeld();

void SetWindowTitle(const std::string& title);
void SetWindowIcon(const DecodedImage& icon);

}  // namespace platform
