// A bare SDL2 window that clears to a colour and presents until closed: the
// baseline for the start-up benchmark.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_SHOWN);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w || !r) return 1;
  for (bool run = true; run;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) run = false;
    SDL_SetRenderDrawColor(r, 40, 60, 120, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  SDL_Quit();
  return 0;
}
