// A bare SDL2 window that clears to a colour and presents until closed: the
// baseline for the start-up and idle benchmarks. With "--every-ms N" it
// redraws every N milliseconds by its own clock instead of waiting for vsync.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int everyMs = 0;
  if (argc > 2 && std::strcmp(argv[1], "--every-ms") == 0) everyMs = std::atoi(argv[2]);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_SHOWN);
  SDL_Renderer* r =
      SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | (everyMs > 0 ? 0 : SDL_RENDERER_PRESENTVSYNC));
  if (!w || !r) return 1;
  Uint64 next = SDL_GetTicks64();
  for (bool run = true; run;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) run = false;
    SDL_SetRenderDrawColor(r, 40, 60, 120, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (everyMs > 0) {
      next += static_cast<Uint64>(everyMs);
      Uint64 now = SDL_GetTicks64();
      if (next > now) {
        SDL_Delay(static_cast<Uint32>(next - now));
      } else {
        next = now;
      }
    }
  }
  SDL_Quit();
  return 0;
}
