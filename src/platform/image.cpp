// Pictures and the window: making, drawing, reading back and uploading
// pictures, and the window with its renderer. Draws are recorded, not drawn
// here: framerecorder.cpp hands them to the renderer.
#include "platform/image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/framerecorder.h"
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

using namespace internal;

namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
std::string rendererName;

// The texture the renderer currently draws into (nullptr = window); avoids
// redundant target switches, each of which flushes the batch.
SDL_Texture* currentTarget = nullptr;
bool targetKnown = false;

std::uint64_t nextTextureId = 1;

Uint8 To8(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.f));
}
}  // namespace

void internal::UseTarget(SDL_Texture* t) {
  if (targetKnown && currentTarget == t) return;
  SDL_SetRenderTarget(renderer, t);
  currentTarget = t;
  targetKnown = true;
}

Texture::Texture() : id(nextTextureId++) {}

Texture::~Texture() {
  if (sdl && renderer) {
    // SDL falls back to the window when the target goes; a new texture may reuse the address.
    if (currentTarget == sdl) targetKnown = false;
    SDL_DestroyTexture(sdl);
  }
}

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

// Copying, or drawing an opaque source at full alpha source-over, gives the
// source's pixels: the same as no blending at all.
std::uint32_t EffectiveBlend(Blend blend, bool opaqueResult) {
  if (blend == Blend::Copy || (blend == Blend::SourceOver && opaqueResult)) return Replace;
  return static_cast<std::uint32_t>(blend);
}

// Whether the target stays (or becomes) fully opaque after a draw whose every
// drawn pixel is opaque (drawnOpaque) and which covers the target whole or not.
bool OpaqueAfter(bool wasOpaque, Blend blend, bool drawnOpaque, bool coversWhole) {
  switch (blend) {
    case Blend::SourceOver: return wasOpaque || (drawnOpaque && coversWhole);
    case Blend::Copy: return drawnOpaque && (wasOpaque || coversWhole);
    case Blend::SourceIn: break;  // the source's alpha times the target's
  }
  return wasOpaque && drawnOpaque;
}

// A new render-target texture, cleared to transparent unless its every pixel
// is about to be replaced. The clear is done at once: no recorded draw can use
// the new texture yet.
std::shared_ptr<Texture> NewTexture(int w, int h, bool clear = true) {
  if (!renderer || w <= 0 || h <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  auto tex = std::make_shared<Texture>();
  tex->sdl = t;
  tex->w = w;
  tex->h = h;
  tex->content = tex->Bounds();
  if (!clear) return tex;
  UseTarget(t);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderClear(renderer);
  tex->generation += 1;
  return tex;
}

bool Drawable(const Image& dst) { return DrawAccess::Tex(dst) && renderer; }

// The smallest rectangle holding every pixel of BGRA pixels whose alpha is not 0.
Rect ContentBounds(const DecodedImage& d) {
  int x0 = d.width, y0 = d.height, x1 = 0, y1 = 0;
  for (int y = 0; y < d.height; ++y) {
    const std::uint8_t* row = d.pixels.data() + static_cast<std::size_t>(y) * d.width * 4;
    int first = -1, last = -1;
    for (int x = 0; x < d.width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  return x0 < x1 ? Rect{x0, y0, x1, y1} : Rect{};
}

// Drawing fully transparent pixels source-over changes nothing. Where the
// transform moves by whole pixels only, every pixel samples one texel at its
// centre, so leaving out the transparent border of the source gives exactly
// the same pixels.
bool MayTrim(const DrawImageOptions& op) {
  const GeoM& m = op.geoM;
  return op.blend == Blend::SourceOver && op.filter == Filter::Nearest && m.a == 1 && m.b == 0 && m.c == 0 &&
         m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
}

// Where a draw may be clipped to without changing a pixel, when its quad
// keeps the source's transparent border (a transform off the whole-pixel
// grid): the target pixels whose centres can sample the content. Outside the
// content grown by a texel, the filter's reach, every sample reads
// transparent texels only. Clipping leaves the quad, and so every kept
// pixel's sample, exactly as it was; only pixels that change nothing go.
Rect ContentClip(const GeoM& m, const Texture& st, const Rect& view, const Rect& clip) {
  if (st.content == st.Bounds()) return clip;
  const Rect c = Rect{st.content.x0 - 1, st.content.y0 - 1, st.content.x1 + 1, st.content.y1 + 1}.Intersect(view);
  if (c.Empty()) return Rect{};
  double lx = 0, ly = 0, hx = 0, hy = 0;
  for (int k = 0; k < 4; ++k) {
    double ox, oy;
    m.Apply((k & 1 ? c.x1 : c.x0) - view.x0, (k & 2 ? c.y1 : c.y0) - view.y0, ox, oy);
    if (!std::isfinite(ox) || !std::isfinite(oy)) return clip;
    lx = k ? std::min(lx, ox) : ox;
    hx = k ? std::max(hx, ox) : ox;
    ly = k ? std::min(ly, oy) : oy;
    hy = k ? std::max(hy, oy) : oy;
  }
  const double lo = -1e6, hi = 1e6;
  auto in = [&](double v) { return static_cast<int>(std::clamp(v, lo, hi)); };
  return clip.Intersect(Rect{in(std::floor(lx)), in(std::floor(ly)), in(std::ceil(hx)), in(std::ceil(hy))});
}

// Whether the rectangle (x0, y0)-(x1, y1) moved by an axis-aligned transform
// holds the centre of every pixel of the whole texture t, seen through view.
bool CoversWhole(const GeoM& m, float x0, float y0, float x1, float y1, const Texture& t, const Rect& view) {
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
  if (view != t.Bounds()) return false;
  return m.a * x0 + m.tx <= 0 && m.d * y0 + m.ty <= 0 && m.a * x1 + m.tx >= t.w && m.d * y1 + m.ty >= t.h;
}

bool AllOpaque(std::span<const std::uint8_t> pixels) {
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 255) return false;
  }
  return true;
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
  img.tex_->content = ContentBounds(d);
  img.tex_->opaque = AllOpaque(std::span<const std::uint8_t>(d.pixels.data(), static_cast<std::size_t>(d.width) * d.height * 4));
  BeforeUpload(*img.tex_);
  SDL_UpdateTexture(img.tex_->sdl, nullptr, d.pixels.data(), d.width * 4);
  img.tex_->generation += 1;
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
  if (!Drawable(*this) || r_.Empty()) return;
  const bool whole = r_ == tex_->Bounds();
  tex_->opaque = c.a == 255 && (whole || tex_->opaque);
  Command& cmd = Record(tex_, r_, KindFill, whole, nullptr);
  cmd.color[0] = c.r;
  cmd.color[1] = c.g;
  cmd.color[2] = c.b;
  cmd.color[3] = c.a;
}

void Image::DrawImage(const Image& src, const DrawImageOptions& op) {
  if (src.IsEmpty() || src.tex_->window || src.tex_ == tex_) return;
  if (!Drawable(*this) || r_.Empty()) return;
  const Texture& st = *src.tex_;
  // The part of the view to draw, in the view's own coordinates.
  Rect part = src.r_;
  Rect clip = r_;
  if (MayTrim(op)) {
    part = part.Intersect(st.content);
    if (part.Empty()) return;
  } else if (op.blend == Blend::SourceOver) {
    clip = ContentClip(op.geoM, st, src.r_, r_);
    if (clip.Empty()) return;
  }
  const float x0 = static_cast<float>(part.x0 - src.r_.x0), y0 = static_cast<float>(part.y0 - src.r_.y0);
  const float x1 = x0 + static_cast<float>(part.Dx()), y1 = y0 + static_cast<float>(part.Dy());
  const float iw = 1.f / st.w, ih = 1.f / st.h;
  SDL_Color col{To8(op.colorScale.r), To8(op.colorScale.g), To8(op.colorScale.b), To8(op.colorScale.a)};
  const bool drawnOpaque = st.opaque && col.a == 255;
  const bool covers = CoversWhole(op.geoM, x0, y0, x1, y1, *tex_, r_);
  const bool wasOpaque = tex_->opaque;
  const std::uint32_t blend = EffectiveBlend(op.blend, drawnOpaque);
  Command& cmd = Record(tex_, clip, KindGeometry, covers && blend == Replace, src.tex_);
  tex_->opaque = OpaqueAfter(wasOpaque, op.blend, drawnOpaque, covers);
  GeometryLists out = BeginGeometry(cmd, blend, op.filter);
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    double ox, oy;
    op.geoM.Apply(xs[i], ys[i], ox, oy);
    SDL_Vertex& v = out.vertices.emplace_back();
    v.position = SDL_FPoint{static_cast<float>(ox), static_cast<float>(oy)};
    v.color = col;
    v.tex_coord = SDL_FPoint{(src.r_.x0 + xs[i]) * iw, (src.r_.y0 + ys[i]) * ih};
  }
  out.indices.insert(out.indices.end(), {0, 1, 2, 1, 3, 2});
  EndGeometry(cmd);
}

void Image::DrawTriangles(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices, const Image& src,
                          const DrawTrianglesOptions& op) {
  if (src.IsEmpty() || src.tex_->window || src.tex_ == tex_ || vertices.empty() || indices.empty()) return;
  if (!Drawable(*this) || r_.Empty()) return;
  // A bad index draws nothing rather than reading past the list.
  for (auto i : indices) {
    if (i >= vertices.size()) return;
  }
  const Texture& st = *src.tex_;
  bool drawnOpaque = st.opaque;
  for (const Vertex& v : vertices) drawnOpaque = drawnOpaque && To8(v.colorA) == 255;
  const bool wasOpaque = tex_->opaque;
  Command& cmd = Record(tex_, r_, KindGeometry, false, src.tex_);
  tex_->opaque = OpaqueAfter(wasOpaque, op.blend, drawnOpaque, false);
  GeometryLists out = BeginGeometry(cmd, EffectiveBlend(op.blend, drawnOpaque), op.filter);
  const float iw = 1.f / st.w, ih = 1.f / st.h;
  for (const Vertex& s : vertices) {
    SDL_Vertex& v = out.vertices.emplace_back();
    v.position = SDL_FPoint{s.dstX, s.dstY};
    v.color = SDL_Color{To8(s.colorR), To8(s.colorG), To8(s.colorB), To8(s.colorA)};
    v.tex_coord = SDL_FPoint{s.srcX * iw, s.srcY * ih};
  }
  out.indices.insert(out.indices.end(), indices.begin(), indices.end());
  EndGeometry(cmd);
}

std::vector<std::uint8_t> Image::ReadPixels() const {
  std::vector<std::uint8_t> out;
  if (!tex_ || !renderer || r_.Empty()) return out;
  // What a full draw would show: everything recorded so far is drawn first.
  BeforeRead(*tex_);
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
  if (!tex_ || tex_->window || r_.Empty() || !renderer) return;
  if (rgba.size() < static_cast<std::size_t>(r_.Dx()) * r_.Dy() * 4) return;
  std::vector<std::uint8_t> bgra(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(r_.Dx()) * r_.Dy() * 4);
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  BeforeUpload(*tex_);
  SDL_Rect rr{r_.x0, r_.y0, r_.Dx(), r_.Dy()};
  SDL_UpdateTexture(tex_->sdl, &rr, bgra.data(), r_.Dx() * 4);
  tex_->generation += 1;
  tex_->content = tex_->Bounds();
  tex_->opaque = (r_ == tex_->Bounds() || tex_->opaque) && AllOpaque(bgra);
}

namespace {
// The game has no text entry, so no input method server may see its keys. SDL
// reaches IBus and Fcitx over D-Bus and any other over XIM, whose input context
// it focuses even while text input is off: a server that quits leaves that
// context dangling and the next key crashes inside Xlib, and one that stops
// answering freezes the game in Xlib's wait for its reply. "@im=none" keeps
// Xlib to its own local input method (dead keys still compose). Setting the
// environment is safe only while no other thread runs, as here.
void OpenNoXimConnection() {
  const char* modifiers = std::getenv("XMODIFIERS");
  // SDL also picks its D-Bus input method by this name: keep that pick.
  if (modifiers && std::strstr(modifiers, "@im=fcitx") && !std::getenv("SDL_IM_MODULE")) {
    setenv("SDL_IM_MODULE", "fcitx", 1);
  }
  setenv("XMODIFIERS", "@im=none", 1);
}
}  // namespace

std::optional<std::string> StartVideoSubsystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
  OpenNoXimConnection();
#ifdef VS_LEAK_CHECKED
  // LeakSanitizer's end-of-process check crashes inside its own thread
  // stopping on some machines once the GL driver has run. Checking now, before
  // the driver loads, is safe and also turns that exit check off.
  __lsan_do_leak_check();
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::string("SDL_Init(video) failed: ") + SDL_GetError();
  }
  return std::nullopt;
}

std::optional<std::string> InitVideo(const VideoOptions& options) {
  if (renderer) return std::nullopt;
  if (auto err = StartVideoSubsystem()) return err;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Resizable from the start: a window made resizable later is mapped with a
  // fixed size in its hints, and a tiling window manager floats it.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                 (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  // Centred in the first monitor's usable area, not on the whole monitor: a
  // panel would cover part of it. The frame is not known yet; the shell
  // centres the window with its frame once it is shown.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    x = usable.x + std::max(0, (usable.w - options.width) / 2);
    y = usable.y + std::max(0, (usable.h - options.height) / 2);
  }
  window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (!window) return std::string("SDL_CreateWindow failed: ") + SDL_GetError();
  // The game has no text entry. While text input is on, SDL hands every key to
  // the input method first, and one in kana mode turns letters into an unseen
  // pre-edit instead of key presses.
  SDL_StopTextInput();
  internal::AfterWindowCreated();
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
    internal::BeforeWindowDestroyed();
    SDL_DestroyWindow(window);
    window = nullptr;
    return "no OpenGL renderer is available: " + lastError;
  }
  targetKnown = false;
  RecorderAfterRendererCreated();
  internal::AfterRendererCreated();
  return std::nullopt;
}

void ShutdownVideo() {
  RecorderBeforeRendererDestroyed();
  internal::BeforeRendererDestroyed();
  // SDL leaks the target's state when the renderer goes while a texture is the target.
  if (renderer) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyRenderer(renderer);
  }
  renderer = nullptr;
  internal::BeforeWindowDestroyed();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  targetKnown = false;
  // Closing the display lets the GL driver join its worker threads, so the
  // process ends with no stray threads (LeakSanitizer's exit check needs that).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool VideoReady() { return renderer != nullptr; }
std::string RendererName() { return rendererName; }

void GetRendererOutputSize(int& w, int& h) {
  w = h = 0;
  if (!renderer) return;
  // With a render target set, SDL reports the target's size instead.
  UseTarget(nullptr);
  SDL_GetRendererOutputSize(renderer, &w, &h);
}

}  // namespace platform
