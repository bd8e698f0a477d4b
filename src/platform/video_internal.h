#pragma once
// Shared between the platform's own files only; nothing above the platform includes it.
#include <SDL.h>

namespace platform::internal {
SDL_Renderer* Renderer();
SDL_Window* Window();
// Hooks for the sanitizer build and for caches that hold textures.
void AfterRendererCreated();
void BeforeRendererDestroyed();
// The window's state (desktop.cpp): set up once the window exists, told of
// every window event and of the window system's own events.
void AfterWindowCreated();
void BeforeWindowDestroyed();
void WindowEventSeen(const SDL_Event& e);
}  // namespace platform::internal
