#pragma once
// Shared between the platform's own files only; nothing above the platform includes it.
#include <SDL.h>

namespace platform::internal {
SDL_Renderer* Renderer();
SDL_Window* Window();
// Hooks for the sanitizer build and for caches that hold textures.
void AfterRendererCreated();
void BeforeRendererDestroyed();
}  // namespace platform::internal
