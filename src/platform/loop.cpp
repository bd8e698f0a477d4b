/*
 * Runs the fixed-step frame loop. Each pass drains SDL events, then runs as many 60 Hz updates as
 * the monotonic clock says are due, at most four. If any update ran, it lays out, clears, draws
 * and presents the window once. Window and render-device events that may have spoiled the shown
 * picture request a redraw, so Present does not drop the next frame.
 */
#include "platform/loop.h"

#include <SDL.h>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video_internal.h"

namespace platform {

namespace {
bool quitRequested = false;
std::function<void()> beforeUpdate;

// Returns false when the window was closed.
bool PumpEvents() {
  SDL_Event e;
  // Drains every queued event before updating; an SDL_QUIT returns at once and leaves later events
  // queued.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_CONTROLLERDEVICEADDED:
        InputHandlePadAdded(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        InputHandlePadRemoved(e.cdevice.which);
        break;
      case SDL_SYSWMEVENT:
      case SDL_DISPLAYEVENT:
        internal::WindowEventSeen(e);
        break;
      case SDL_WINDOWEVENT:
        internal::WindowEventSeen(e);
        switch (e.window.event) {
          // The window's pixels may be lost or stale: the next frame is drawn whatever it shows.
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_TAKE_FOCUS:
            RequestRedraw();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        RequestRedraw();
        break;
      default:
        break;
    }
  }
  return true;
}
}  // namespace

void RequestQuit() { quitRequested = true; }

void SetBeforeUpdateHook(std::function<void()> hook) { beforeUpdate = std::move(hook); }

std::optional<std::string> RunGameLoop(GameLoop& game) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Each joystick present now is offered to the input module, which keeps only the first game
  // controller that opens.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) InputHandlePadAdded(i);

  Clock& clock = GetClock();
  // 1e9 / 60 truncates to 16666666 ns per update.
  const std::int64_t step = 1000000000LL / UpdatesPerSecond;
  std::int64_t next = clock.MonotonicNanos();
  quitRequested = false;
  while (true) {
    if (!PumpEvents() || quitRequested) return std::nullopt;
    std::int64_t now = clock.MonotonicNanos();
    int updates = 0;
    // A late pass runs at most four updates before drawing once.
    while (now >= next && updates < 4) {
      // The hook runs before InputTick, so scripted input it sets is read by this same update.
      if (beforeUpdate) beforeUpdate();
      InputTick();
      if (auto err = game.Update()) return err;
      if (quitRequested) return std::nullopt;
      next += step;
      ++updates;
    }
    // After a long stall (a debugger, a suspended machine) do not race to catch up.
    if (now - next > 4 * step) next = now;
    if (updates == 0) {
      // Sleeps one millisecond short of the due time: 10.5 ms left gives wait 10 and a 9 ms sleep,
      // while 1 ms or less left loops back to poll events without sleeping.
      std::int64_t wait = (next - now) / 1000000;
      if (wait > 1) clock.SleepMillis(wait - 1);
      continue;
    }
    int ow = 0, oh = 0;
    GetRendererOutputSize(ow, oh);
    int lw = ow, lh = oh;
    game.Layout(ow, oh, lw, lh);
    Image win = Image::Window();
    // The window is cleared to opaque black before every draw.
    win.Fill(Color{0, 0, 0, 255});
    game.Draw(win);
    Present();
  }
}

}  // namespace platform
