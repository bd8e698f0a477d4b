#pragma once
// Off-screen pictures and drawing. Pixels are premultiplied alpha everywhere.
//
// An Image is a render-target texture or a rectangular view of one. Views keep
// the coordinates of the picture they come from: a view's bounds start where
// the rectangle starts; drawing onto a view is clipped to it; drawing a view
// puts its top-left corner at the origin of the transform.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // premultiplied
  friend bool operator==(const Color&, const Color&) = default;
};

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Dx() const { return x1 - x0; }
  int Dy() const { return y1 - y0; }
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  Rect Intersect(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform: x' = a*x + b*y + tx, y' = c*x + d*y + ty. Each call
// applies after what came before (scale, then rotate, then translate reads in
// call order).
struct GeoM {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  void Reset() { *this = GeoM{}; }
  void Scale(double sx, double sy);
  void Translate(double dx, double dy);
  void Rotate(double theta);
  // Applies other after this transform.
  void Concat(const GeoM& other);
  void Apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + b * y + tx;
    oy = c * x + d * y + ty;
  }
};

// Multiplies all four premultiplied channels of the source. 8-bit precision, at most 1.
struct ColorScale {
  float r = 1, g = 1, b = 1, a = 1;
  void Scale(float sr, float sg, float sb, float sa) {
    r *= sr;
    g *= sg;
    b *= sb;
    a *= sa;
  }
  void ScaleAlpha(float s) { Scale(s, s, s, s); }
  // A colour scale that turns a white source into the premultiplied colour c.
  static ColorScale FromColor(Color c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
};

enum class Blend { SourceOver, Copy, SourceIn };
enum class Filter { Nearest, Linear };

struct DrawImageOptions {
  GeoM geoM;
  ColorScale colorScale;
  Blend blend = Blend::SourceOver;
  Filter filter = Filter::Nearest;
};

// A vertex of DrawTriangles: destination point, source point in the source
// picture's own coordinates, and a colour scale for all four channels.
struct Vertex {
  float dstX = 0, dstY = 0, srcX = 0, srcY = 0;
  float colorR = 1, colorG = 1, colorB = 1, colorA = 1;
};

struct DrawTrianglesOptions {
  Blend blend = Blend::SourceOver;
  Filter filter = Filter::Nearest;
};

// A decoded picture in memory, four bytes a pixel in B, G, R, A order.
struct DecodedImage {
  int width = 0, height = 0;
  bool premultiplied = true;
  std::vector<std::uint8_t> pixels;
};

struct Texture;

class Image {
 public:
  // The picture of size 0x0: drawing it or onto it does nothing.
  Image() = default;
  // A new transparent picture; an invalid size gives the empty picture.
  static Image Create(int width, int height);
  // A new picture from premultiplied BGRA pixels.
  static Image FromDecoded(const DecodedImage& decoded);
  // The window itself (its size is the renderer's output size).
  static Image Window();

  bool IsEmpty() const { return !tex_; }
  int Width() const { return r_.Dx(); }
  int Height() const { return r_.Dy(); }
  Rect Bounds() const { return r_; }
  Image SubImage(Rect r) const;

  void Fill(Color c);
  void Clear() { Fill(Color{}); }
  void DrawImage(const Image& src, const DrawImageOptions& op);
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices, const Image& src,
                     const DrawTrianglesOptions& op);

  // Premultiplied RGBA bytes of the view, row by row.
  std::vector<std::uint8_t> ReadPixels() const;
  Color At(int x, int y) const;
  // Replaces the view's pixels with premultiplied RGBA bytes (Width*Height*4).
  void WritePixels(std::span<const std::uint8_t> rgba);

  bool SameTexture(const Image& o) const { return tex_ == o.tex_; }

 private:
  friend struct DrawAccess;
  std::shared_ptr<Texture> tex_;
  Rect r_;
};

struct VideoOptions {
  int width = 1280, height = 720;
  std::string title;
  bool hidden = false;  // tests draw without showing a window
  bool resizable = false;
};

// Starts SDL's video subsystem, which may fork a session-bus helper: a child
// that inherits an allocator lock held by another thread hangs, and the
// parent waits on it for ever, so call it while no other thread of ours runs.
// Nothing else in opening the window forks. InitVideo starts it when needed.
// No input method server is reached over XIM: the game takes no text.
std::optional<std::string> StartVideoSubsystem();
// Opens the window and its renderer (OpenGL, else OpenGL ES 2). Returns an
// error text when no GL renderer can be made.
std::optional<std::string> InitVideo(const VideoOptions& options);
void ShutdownVideo();
bool VideoReady();
// The name of the renderer driver in use ("opengl", "opengles2").
std::string RendererName();
// Sends queued draws to the GPU.
void FlushDrawing();
// Shows what was drawn onto the window picture since the last present. A
// frame that would paint exactly the picture already shown (the same draws,
// reading pictures whose pixels have not changed, onto a window of the same
// size) is dropped: nothing is drawn or presented for it. The window system
// says when the shown picture is lost (an expose), and presenting costs the GL
// driver round trips to the display, so an unchanged screen presents nothing.
void Present();
// Makes the next Present draw and show its frame even when nothing changed
// (the window was exposed, resized, restored or focused).
void RequestRedraw();

// Counts since start-up, for tests and benchmarks.
struct DrawStats {
  std::uint64_t submittedDraws = 0;   // fills and draws handed to the renderer
  std::uint64_t presentedFrames = 0;
  std::uint64_t skippedFrames = 0;    // frames dropped as identical to the one shown
  std::uint64_t directFrames = 0;     // batches whose screen picture was drawn straight onto the window
};
DrawStats GetDrawStats();

// The renderer's output: the window's size as the renderer draws it (window
// services are in desktop.h).
void GetRendererOutputSize(int& w, int& h);

}  // namespace platform
