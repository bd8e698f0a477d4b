#pragma once
// The game's one window as the desktop has it. A window manager may grant a
// request late, refuse it, or change the window on its own (maximise, tile,
// fullscreen by its key and back), and SDL's cached flags and size do not
// follow all of that: the state here is read from the window system itself
// whenever it may have changed, and no request waits for an answer.
//
// The build requires X11 (the desktops the game is made for); under another
// video driver the same calls fall back to SDL's own.
#include <cstdint>
#include <string>

#include "platform/image.h"

namespace platform {

struct WindowState {
  int width = 0, height = 0;  // the window's real size
  bool fullscreen = false;    // whoever made it so, the game or the window manager
  bool maximized = false;     // either way
  // Held by the window manager at its size: not to be asked for another.
  bool Held() const { return fullscreen || maximized; }
};

// The window's state now: read again from the window system after each of the
// game's requests and each window event, else the last reading.
WindowState GetWindowState();
void GetWindowSize(int& w, int& h);
bool IsFullscreen();

// Requests never wait for the window manager; the answer arrives as window
// events. Where nothing manages the window, the size is the window's at once.
void SetWindowSize(int w, int h);
// Enters or leaves fullscreen, whoever made it.
void SetFullscreen(bool fullscreen);
// True once the window system has answered the game's last size or fullscreen
// request (or has kept silent past any reasonable wait): until then a new
// request could cross the answer.
bool WindowRequestAnswered();
// The largest window (inside size, without the window manager's frame) that
// fits the display's usable area; 0 x 0 when unknown.
void UsableWindowSize(int& w, int& h);

void SetWindowTitle(const std::string& title);
void SetWindowIcon(const DecodedImage& icon);

}  // namespace platform
