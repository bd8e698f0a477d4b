#pragma once
// The picture generator's framework: every painter registers the pictures it
// makes (name, size, paint function); main paints them all in parallel and
// writes img/<name>.png. Painting must be deterministic: same bytes every build.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Picture {
  std::string name;  // e.g. "Background_Village"; the file is img/<name>.png
  int width = 0, height = 0;
  std::function<void(cairo_t*, int width, int height)> paint;
};

// Adds a picture; a second picture with the same name is a generator error.
void Add(Picture p);
void Add(std::string name, int width, int height, std::function<void(cairo_t*, int, int)> paint);

// Reports a picture that breaks a layout rule of its own; the generator then
// names it and fails, so the build stops.
void Fail(const std::string& picture, const std::string& why);

// A painter file registers its pictures at start-up:
//   static assetgen::Registrar reg([] { assetgen::Add(...); });
struct Registrar {
  explicit Registrar(void (*fn)());
};

// Paths handed to the generator on its command line.
struct Inputs {
  std::string textFont;    // Noto Serif CJK JP SemiBold (.ttc, face 0 is Japanese)
  std::string figureFont;  // DotGothic16 (.ttf)
  std::string source;      // the repository root
};
const Inputs& GetInputs();

}  // namespace assetgen
