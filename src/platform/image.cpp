#include "platform/image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/video_internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define VS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VS_LEAK_CHECKED 1
#endif
#endif
#ifdef VS_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_BlendMode blendModes[3];
std::string rendererName;

// The texture the renderer currently draws into (nullptr = window); avoids
// redundant target switches, each of which flushes the batch.
SDL_Texture* currentTarget = nullptr;
bool targetKnown = false;

void UseTarget(SDL_Texture* t) {
  if (targetKnown && currentTarget == t) return;
  SDL_SetRenderTarget(renderer, t);
  currentTarget = t;
  targetKnown = true;
}

Uint8 To8(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.f));
}
}  // namespace

struct Texture {
  SDL_Texture* sdl = nullptr;  // nullptr for the window
  int w = 0, h = 0;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  bool window = false;
  ~Texture() {
    if (sdl && renderer) {
      // SDL falls back to the window when the target goes; a new texture may reuse the address.
      if (currentTarget == sdl) targetKnown = false;
      SDL_DestroyTexture(sdl);
    }
  }
};

SDL_Renderer* internal::Renderer() { return renderer; }
SDL_Window* internal::Window() { return window; }

Rect Rect::Intersect(const Rect& o) const {
  Rect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  if (r.Empty()) return Rect{};
  return r;
}

void GeoM::Scale(double sx, double sy) {
  a *= sx;
  b *= sx;
  tx *= sx;
  c *= sy;
  d *= sy;
  ty *= sy;
}

void GeoM::Translate(double dx, double dy) {
  tx += dx;
  ty += dy;
}

void GeoM::Rotate(double theta) {
  double s = std::sin(theta), co = std::cos(theta);
  GeoM r;
  r.a = co;
  r.b = -s;
  r.c = s;
  r.d = co;
  Concat(r);
}

void GeoM::Concat(const GeoM& o) {
  GeoM n;
  n.a = o.a * a + o.b * c;
  n.b = o.a * b + o.b * d;
  n.c = o.c * a + o.d * c;
  n.d = o.c * b + o.d * d;
  n.tx = o.a * tx + o.b * ty + o.tx;
  n.ty = o.c * tx + o.d * ty + o.ty;
  *this = n;
}

struct DrawAccess {
  static std::shared_ptr<Texture>& Tex(Image& i) { return i.tex_; }
  static const std::shared_ptr<Texture>& Tex(const Image& i) { return i.tex_; }
  static Rect& R(Image& i) { return i.r_; }
};

namespace {
// A new render-target texture, cleared to transparent unless its every pixel
// is about to be replaced.
std::shared_ptr<Texture> NewTexture(int w, int h, bool clear = true) {
  if (!renderer || w <= 0 || h <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  auto tex = std::make_shared<Texture>();
  tex->sdl = t;
  tex->w = w;
  tex->h = h;
  if (!clear) return tex;
  UseTarget(t);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderClear(renderer);
  return tex;
}

// Prepares the renderer to draw into dst, clipped to its view.
bool BeginDrawOnto(const Image& dst) {
  const auto& tex = DrawAccess::Tex(dst);
  if (!tex || !renderer) return false;
  UseTarget(tex->sdl);
  Rect r = dst.Bounds();
  if (!tex->window && r == Rect{0, 0, tex->w, tex->h}) {
    SDL_RenderSetClipRect(renderer, nullptr);
  } else if (tex->window) {
    SDL_RenderSetClipRect(renderer, nullptr);
  } else {
    SDL_Rect clip{r.x0, r.y0, r.Dx(), r.Dy()};
    SDL_RenderSetClipRect(renderer, &clip);
  }
  return true;
}

void PrepareSource(Texture& src, Blend blend, Filter filter) {
  SDL_ScaleMode want = filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (src.scaleMode != want) {
    // Queued draws of this texture would otherwise take the new filter too.
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(src.sdl, want);
    src.scaleMode = want;
  }
  SDL_SetTextureBlendMode(src.sdl, blendModes[static_cast<int>(blend)]);
}
}  // namespace

Image Image::Create(int width, int height) {
  Image img;
  img.tex_ = NewTexture(width, height);
  if (img.tex_) img.r_ = Rect{0, 0, width, height};
  return img;
}

Image Image::FromDecoded(const DecodedImage& d) {
  const bool whole = d.width > 0 && d.height > 0 && d.pixels.size() >= static_cast<std::size_t>(d.width) * d.height * 4;
  Image img;
  img.tex_ = NewTexture(d.width, d.height, !whole);
  if (!img.tex_) return img;
  img.r_ = Rect{0, 0, d.width, d.height};
  if (!whole) return img;
  SDL_RenderFlush(renderer);  // a queued clear would otherwise wipe the upload
  SDL_UpdateTexture(img.tex_->sdl, nullptr, d.pixels.data(), d.width * 4);
  return img;
}

Image Image::Window() {
  Image img;
  if (!renderer) return img;
  static std::shared_ptr<Texture> windowTex = [] {
    auto t = std::make_shared<Texture>();
    t->window = true;
    return t;
  }();
  int w = 0, h = 0;
  GetRendererOutputSize(w, h);
  windowTex->w = w;
  windowTex->h = h;
  img.tex_ = windowTex;
  img.r_ = Rect{0, 0, w, h};
  return img;
}

Image Image::SubImage(Rect r) const {
  Image img;
  if (!tex_) return img;
  Rect c = r_.Intersect(r);
  img.tex_ = tex_;
  img.r_ = c;
  return img;
}

void Image::Fill(Color c) {
  if (!BeginDrawOnto(*this)) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  if (!tex_->window && r_ == Rect{0, 0, tex_->w, tex_->h}) {
    SDL_RenderClear(renderer);
  } else {
    SDL_Rect rr{r_.x0, r_.y0, r_.Dx(), r_.Dy()};
    SDL_RenderFillRect(renderer, &rr);
  }
}

void Image::DrawImage(const Image& src, const DrawImageOptions& op) {
  if (src.IsEmpty() || src.tex_->window || src.tex_ == tex_) return;
  if (!BeginDrawOnto(*this)) return;
  Texture& st = *src.tex_;
  PrepareSource(st, op.blend, op.filter);
  const Rect sr = src.r_;
  const float w = static_cast<float>(sr.Dx()), h = static_cast<float>(sr.Dy());
  const float iw = 1.f / st.w, ih = 1.f / st.h;
  SDL_Color col{To8(op.colorScale.r), To8(op.colorScale.g), To8(op.colorScale.b), To8(op.colorScale.a)};
  SDL_Vertex v[4];
  const float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
  for (int i = 0; i < 4; ++i) {
    double ox, oy;
    op.geoM.Apply(xs[i], ys[i], ox, oy);
    v[i].position = SDL_FPoint{static_cast<float>(ox), static_cast<float>(oy)};
    v[i].color = col;
    v[i].tex_coord = SDL_FPoint{(sr.x0 + xs[i]) * iw, (sr.y0 + ys[i]) * ih};
  }
  static const int idx[6] = {0, 1, 2, 1, 3, 2};
  SDL_RenderGeometry(renderer, st.sdl, v, 4, idx, 6);
}

void Image::DrawTriangles(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices, const Image& src,
                          const DrawTrianglesOptions& op) {
  if (src.IsEmpty() || src.tex_->window || src.tex_ == tex_ || vertices.empty() || indices.empty()) return;
  if (!BeginDrawOnto(*this)) return;
  Texture& st = *src.tex_;
  PrepareSource(st, op.blend, op.filter);
  const float iw = 1.f / st.w, ih = 1.f / st.h;
  std::vector<SDL_Vertex> v(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& s = vertices[i];
    v[i].position = SDL_FPoint{s.dstX, s.dstY};
    v[i].color = SDL_Color{To8(s.colorR), To8(s.colorG), To8(s.colorB), To8(s.colorA)};
    v[i].tex_coord = SDL_FPoint{s.srcX * iw, s.srcY * ih};
  }
  std::vector<int> idx;
  idx.reserve(indices.size());
  for (auto i : indices) {
    if (i >= vertices.size()) return;  // a bad index draws nothing rather than reading past the list
    idx.push_back(i);
  }
  SDL_RenderGeometry(renderer, st.sdl, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

std::vector<std::uint8_t> Image::ReadPixels() const {
  std::vector<std::uint8_t> out;
  if (!tex_ || !renderer || r_.Empty()) return out;
  out.resize(static_cast<std::size_t>(r_.Dx()) * r_.Dy() * 4);
  UseTarget(tex_->sdl);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_Rect rr{r_.x0, r_.y0, r_.Dx(), r_.Dy()};
  SDL_RenderReadPixels(renderer, &rr, SDL_PIXELFORMAT_ABGR8888, out.data(), r_.Dx() * 4);
  return out;
}

Color Image::At(int x, int y) const {
  if (!tex_ || x < r_.x0 || y < r_.y0 || x >= r_.x1 || y >= r_.y1) return Color{};
  Image one = SubImage(Rect{x, y, x + 1, y + 1});
  auto px = one.ReadPixels();
  if (px.size() < 4) return Color{};
  return Color{px[0], px[1], px[2], px[3]};
}

void Image::WritePixels(std::span<const std::uint8_t> rgba) {
  if (!tex_ || tex_->window || r_.Empty()) return;
  if (rgba.size() < static_cast<std::size_t>(r_.Dx()) * r_.Dy() * 4) return;
  std::vector<std::uint8_t> bgra(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(r_.Dx()) * r_.Dy() * 4);
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  SDL_RenderFlush(renderer);
  SDL_Rect rr{r_.x0, r_.y0, r_.Dx(), r_.Dy()};
  SDL_UpdateTexture(tex_->sdl, &rr, bgra.data(), r_.Dx() * 4);
}

std::optional<std::string> InitVideo(const VideoOptions& options) {
  if (renderer) return std::nullopt;
#ifdef VS_LEAK_CHECKED
  // LeakSanitizer's end-of-process check crashes inside its own thread
  // stopping on some machines once the GL driver has run. Checking now, before
  // the driver loads, is safe and also turns that exit check off.
  __lsan_do_leak_check();
#endif
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("SDL_Init(video) failed: ") + SDL_GetError();
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  if (!window) return std::string("SDL_CreateWindow failed: ") + SDL_GetError();
  std::string lastError;
  for (const char* driver : {"opengl", "opengles2"}) {
    // Naming a driver switches batching off unless it is asked for again.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                  (options.hidden ? 0 : SDL_RENDERER_PRESENTVSYNC));
    if (renderer) {
      rendererName = driver;
      break;
    }
    lastError = SDL_GetError();
  }
  if (!renderer) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return "no OpenGL renderer is available: " + lastError;
  }
  auto compose = [](SDL_BlendFactor s, SDL_BlendFactor d) {
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
  };
  blendModes[static_cast<int>(Blend::SourceOver)] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  blendModes[static_cast<int>(Blend::Copy)] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO);
  blendModes[static_cast<int>(Blend::SourceIn)] = compose(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ZERO);
  targetKnown = false;
  internal::AfterRendererCreated();
  return std::nullopt;
}

void ShutdownVideo() {
  internal::BeforeRendererDestroyed();
  // SDL leaks the target's state when the renderer goes while a texture is the target.
  if (renderer) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyRenderer(renderer);
  }
  renderer = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  targetKnown = false;
  // Closing the display lets the GL driver join its worker threads, so the
  // process ends with no stray threads (LeakSanitizer's exit check needs that).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool VideoReady() { return renderer != nullptr; }
std::string RendererName() { return rendererName; }

void FlushDrawing() {
  if (renderer) SDL_RenderFlush(renderer);
}

void Present() {
  if (!renderer) return;
  UseTarget(nullptr);
  SDL_RenderPresent(renderer);
}

void GetWindowSize(int& w, int& h) {
  w = h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
}

void SetWindowSize(int w, int h) {
  if (window && w > 0 && h > 0) SDL_SetWindowSize(window, w, h);
}

void SetWindowTitle(const std::string& title) {
  if (window) SDL_SetWindowTitle(window, title.c_str());
}

void SetWindowIcon(const DecodedImage& icon) {
  if (!window || icon.width <= 0 || icon.height <= 0) return;
  if (icon.pixels.size() < static_cast<std::size_t>(icon.width) * icon.height * 4) return;
  std::vector<std::uint8_t> px = icon.pixels;
  if (icon.premultiplied) {
    for (std::size_t i = 0; i < px.size(); i += 4) {
      unsigned a = px[i + 3];
      if (a == 0) continue;
      for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), icon.width, icon.height, 32, icon.width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

void SetWindowResizable(bool resizable) {
  if (window) SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
}

bool IsFullscreen() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SetFullscreen(bool fullscreen) {
  if (window) SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GetRendererOutputSize(int& w, int& h) {
  w = h = 0;
  if (!renderer) return;
  // With a render target set, SDL reports the target's size instead.
  UseTarget(nullptr);
  SDL_GetRendererOutputSize(renderer, &w, &h);
}

}  // namespace platform
