#pragma once
// Font faces at a pixel size (72 dpi, full hinting) and text drawn at a baseline.
// Glyphs are rendered once into shared atlas pictures, so a frame's text is a
// few batched draws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/embed.h"
#include "platform/image.h"

namespace platform {

struct FaceMetrics {
  int ascent = 0;      // pixels above the baseline
  int descent = 0;     // pixels below the baseline
  int lineHeight = 0;  // distance between two baselines
};

// The bounding box of a text relative to its origin (the baseline point).
struct TextBounds {
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  int W() const { return maxX - minX; }
  int H() const { return maxY - minY; }
  bool Empty() const { return minX >= maxX || minY >= maxY; }
};

// A default-made Face has no font: it measures nothing and draws nothing.
class Face {
 public:
  // Face `index` of a font file in memory (which must outlive the face), at a
  // pixel size. `mono` renders one-bit glyphs, for faces whose dots must stay sharp.
  static std::shared_ptr<Face> Open(Bytes data, int index, double pixelSize, bool mono,
                                    std::string* error = nullptr);
  Face();
  ~Face();
  FaceMetrics Metrics() const;
  double PixelSize() const;

  struct Impl;
  std::unique_ptr<Impl> impl;
};

// The box of every glyph's pixels; a line break moves down by the line height.
TextBounds BoundString(Face& face, std::string_view text);
// The sum of the advances of the text's first line, in pixels.
int TextAdvance(Face& face, std::string_view text);

// Draws text with its first baseline starting at (x, y) in the premultiplied colour c.
void DrawText(Image& dst, std::string_view text, Face& face, int x, int y, Color c);
// Draws text with its first baseline origin at (0, 0) moved by op's transform and
// coloured by op's colour scale (a white text scaled).
void DrawTextWithOptions(Image& dst, std::string_view text, Face& face, const DrawImageOptions& op);

// The debug text printer: white text at the picture's top-left, honouring line
// breaks, in the built-in text font.
void DebugPrint(Image& dst, std::string_view text);

// Drops every cached glyph picture (called before the renderer goes away).
void ReleaseGlyphAtlas();

// Glyphs handed to the picture layer since start-up (tests and benchmarks).
// Drawing lays out only what can land on the target: the part of a line past
// its right edge and the lines above or below it are passed over.
std::uint64_t DrawnGlyphCount();

}  // namespace platform
