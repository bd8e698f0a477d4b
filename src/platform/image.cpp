#include "platform/image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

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
// By Blend, then Replace: the result is the source, as with Copy, but with
// blending off, which the software driver does in much less time.
SDL_BlendMode blendModes[4];
constexpr std::uint32_t Replace = 3;
std::string rendererName;

// The texture the renderer currently draws into (nullptr = window); avoids
// redundant target switches, each of which flushes the batch.
SDL_Texture* currentTarget = nullptr;
bool targetKnown = false;

std::uint64_t nextTextureId = 1;
DrawStats stats;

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
  // Never reused, unlike an address: a recorded frame names its pictures by it.
  std::uint64_t id = nextTextureId++;
  // Raised by every change to the pixels: an upload, or a draw handed to the renderer.
  std::uint64_t generation = 0;
  // The frame being recorded that last touched it, and whether that frame's
  // first touch overwrote it whole (so its pixels from before do not matter).
  std::uint64_t touchedInFrame = 0;
  bool overwrittenFirst = false;
  // The last recorded command, when it is a fill of the whole texture that
  // nothing has used since (a later overwrite of the whole makes it pointless).
  std::uint64_t fillSerial = 0;
  std::size_t fillIndex = 0;
  // Outside this rectangle every pixel is fully transparent (known for
  // decoded pictures; the whole texture once anything draws into it).
  Rect content;
  // Every pixel is fully opaque.
  bool opaque = false;
  // Read by the draws of the picture whose pixels went to the window only.
  bool readByDeferred = false;
  // The batch being submitted that last drew into it, and that draw's index.
  std::uint64_t lastTargetSerial = 0;
  std::size_t lastTargetIndex = 0;
  Rect Bounds() const { return Rect{0, 0, w, h}; }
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

// ---- the frame recorder ------------------------------------------------------
//
// Draws are not handed to the renderer as they are made: a frame's draws are
// recorded and submitted when the frame is presented. A frame that records
// exactly the draws of the frame on screen, reading pictures whose pixels have
// not changed since, onto a window of the same size, would paint the same
// picture: it is dropped, and nothing is submitted or presented. Anything that
// needs the pixels now (a read-back, an upload into a picture the frame uses)
// submits what was recorded so far.

// One recorded draw: plain data, compared byte for byte with the last frame's.
struct Command {
  std::uint64_t target = 0, source = 0;  // texture ids; no source for a fill
  std::int32_t clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // the target's view
  std::uint32_t kind = 0;                                       // Fill or Geometry
  std::uint32_t blend = 0, filter = 0;
  std::uint8_t color[4] = {};
  std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  Rect Clip() const { return Rect{clipX0, clipY0, clipX1, clipY1}; }
};
static_assert(std::has_unique_object_representations_v<Command>, "compared as bytes");
static_assert(sizeof(SDL_Vertex) == 5 * sizeof(float), "compared as bytes: no padding");
constexpr std::uint32_t KindFill = 0, KindGeometry = 1, KindNone = 2;

struct DrawList {
  std::vector<Command> commands;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
  }
  bool operator==(const DrawList& o) const {
    auto same = [](const auto& a, const auto& b) {
      return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return same(commands, o.commands) && same(vertices, o.vertices) && same(indices, o.indices);
  }
};

struct PictureState {
  std::uint64_t id = 0, generation = 0;
  friend bool operator==(const PictureState&, const PictureState&) = default;
};

struct Recorder {
  DrawList list;
  std::vector<std::pair<Texture*, Texture*>> textures;  // target and source of each command
  std::vector<std::shared_ptr<Texture>> touched;        // in order of first touch; kept alive
  std::uint64_t serial = 1;
  // A picture was drawn into without being overwritten first, so drawing the
  // frame again would not give the same pixels.
  bool unrepeatable = false;
  // Part of the frame was submitted early.
  bool submittedEarly = false;
};
// Never destroyed: the textures it holds must not outlive the renderer at exit.
Recorder& rec = *new Recorder;

// What the window shows: the last presented frame and the state of every
// picture it touched right after it was drawn.
struct Shown {
  bool valid = false;
  DrawList list;
  std::vector<PictureState> pictures;
  int windowW = 0, windowH = 0;
  Uint64 ticks = 0;
};
Shown shown;
bool redrawWanted = true;

// Frames are never dropped for longer than this, so a lost window surface is repaired.
constexpr Uint64 MaxUnchangedMillis = 1000;
// A frame that grows past these is submitted in parts.
constexpr std::size_t MaxCommands = 1 << 16, MaxVertices = 1 << 22;

void Touch(const std::shared_ptr<Texture>& t, bool asTarget, bool overwritesWhole) {
  Texture* p = t.get();
  if (p->touchedInFrame != rec.serial) {
    p->touchedInFrame = rec.serial;
    p->overwrittenFirst = asTarget && overwritesWhole;
    rec.touched.push_back(t);
  }
  if (asTarget && !p->overwrittenFirst) rec.unrepeatable = true;
}

void SetClip(const Texture& t, const Command& c) {
  if (t.window || c.Clip() == t.Bounds()) {
    SDL_RenderSetClipRect(renderer, nullptr);
  } else {
    SDL_Rect clip{c.clipX0, c.clipY0, c.clipX1 - c.clipX0, c.clipY1 - c.clipY0};
    SDL_RenderSetClipRect(renderer, &clip);
  }
}

void PrepareSource(Texture& src, std::uint32_t blend, Filter filter) {
  SDL_ScaleMode want = filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (src.scaleMode != want) {
    // Queued draws of this texture would otherwise take the new filter too.
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(src.sdl, want);
    src.scaleMode = want;
  }
  SDL_SetTextureBlendMode(src.sdl, blendModes[blend]);
}

// Hands one command to the renderer. It draws into `into`: the target itself,
// or the window standing in for a target of the window's size.
void Draw(const Command& c, const DrawList& list, const Texture& target, Texture* source, const Texture& into) {
  UseTarget(into.window ? nullptr : into.sdl);
  SetClip(target, c);
  if (c.kind == KindFill) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.color[0], c.color[1], c.color[2], c.color[3]);
    if (c.Clip() == target.Bounds()) {
      SDL_RenderClear(renderer);
    } else {
      SDL_Rect rr{c.clipX0, c.clipY0, c.clipX1 - c.clipX0, c.clipY1 - c.clipY0};
      SDL_RenderFillRect(renderer, &rr);
    }
  } else {
    PrepareSource(*source, c.blend, static_cast<Filter>(c.filter));
    SDL_RenderGeometry(renderer, source->sdl, list.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                       list.indices.data() + c.firstIndex, static_cast<int>(c.indexCount));
  }
  stats.submittedDraws += 1;
}

void Submit(const Command& c, Texture& target, Texture* source, const Texture* into = nullptr) {
  if (c.kind == KindNone) return;
  Draw(c, rec.list, target, source, into ? *into : target);
  target.generation += 1;
}

// ---- frames drawn straight onto the window -----------------------------------
//
// A batch that overwrites a picture of the window's size whole, draws into it
// and then copies it 1:1 over the whole window, reading it nowhere else, gives
// the window the picture's pixels. Its draws into the picture may then go to
// the window instead, sparing the copy, as long as each of them rasterises
// the same there: the window is drawn upside down in GL's terms, so only
// draws with no pixel centre or texel edge on a tie qualify (axis-aligned
// quads on whole pixels sampling whole texels), none reading the target's
// alpha, onto an 8-bit window without multisampling.
//
// The picture's own pixels are then stale. Its draws are kept, with the
// pictures they read, and drawn into it before anything can see it: a read
// of it, a draw into it that does not overwrite it whole first, or any change
// to a picture those draws read. Once a later batch overwrites it whole
// first, they are dropped unused.

bool windowExact = false;

struct Deferred {
  std::shared_ptr<Texture> tex;  // the picture; nullptr when none is stale
  DrawList list;                 // its draws, all into tex
  std::vector<Texture*> sources;  // each draw's source, nullptr for a fill; unchanged since
  std::vector<std::shared_ptr<Texture>> keep;
};
// Never destroyed, like the recorder.
Deferred& deferred = *new Deferred;

void DropDeferred() {
  for (Texture* t : deferred.sources) {
    if (t) t->readByDeferred = false;
  }
  deferred.tex.reset();
  deferred.list.Clear();
  deferred.sources.clear();
  deferred.keep.clear();
}

// Draws the kept draws into the picture itself. Its generation stays: the
// pixels become what they were meant to be all along.
void RestoreDeferred() {
  if (!deferred.tex) return;
  Texture& t = *deferred.tex;
  for (std::size_t i = 0; i < deferred.list.commands.size(); ++i) {
    Draw(deferred.list.commands[i], deferred.list, t, deferred.sources[i], t);
  }
  DropDeferred();
}

// The stale picture is needed no more when the frame being recorded
// overwrites it whole before using it; otherwise it is drawn now.
void DropOrRestoreDeferred() {
  const Texture& t = *deferred.tex;
  if (t.touchedInFrame == rec.serial && t.overwrittenFirst) {
    DropDeferred();
  } else {
    RestoreDeferred();
  }
}

// Before the batch in rec is submitted: the stale picture is drawn first if
// the batch could see it or change what its draws read.
void SettleDeferred() {
  if (!deferred.tex) return;
  if (deferred.tex->touchedInFrame == rec.serial) {
    DropOrRestoreDeferred();
    return;
  }
  for (const auto& [target, source] : rec.textures) {
    if (target->readByDeferred) {
      RestoreDeferred();
      return;
    }
  }
}

bool Whole(float v) { return v == std::floor(v); }
bool NearWhole(double v) { return std::fabs(v - std::round(v)) < 1e-3; }

// Pixel centres from p0 to p1 (whole pixels) sampling source texels s0 to s1:
// each sample falls well inside one texel when the texel edges are whole and
// each texel spans a whole number of pixels, or when every pixel samples one
// point well inside a texel (the fills of paths).
bool AxisSafe(float p0, float p1, double s0, double s1, int size) {
  const double n = std::fabs(static_cast<double>(p1) - p0), m = std::fabs(s1 - s0);
  if (n == 0) return true;  // nothing drawn
  if (m == 0) {
    const double f = s0 - std::floor(s0);
    return f > 0.01 && f < 0.99;
  }
  if (m < 0.5 || !NearWhole(s0) || !NearWhole(s1)) return false;
  const double k = n / std::round(m);
  return NearWhole(k) && k >= 1 && k * size <= 50000;
}

// Whether a command draws the same pixels into the window as into a texture.
bool RasterisesAlike(const Command& c, const DrawList& list, const Texture* source) {
  if (c.kind != KindGeometry) return true;
  if (c.blend == static_cast<std::uint32_t>(Blend::SourceIn)) return false;  // reads the target's alpha
  if (c.vertexCount % 4 != 0 || c.indexCount != c.vertexCount / 4 * 6) return false;
  const bool linear = c.filter == static_cast<std::uint32_t>(Filter::Linear);
  if (linear && (source->w != 1 || source->h != 1)) return false;  // only a 1x1 texture samples alike anywhere
  const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
  const int* ix = list.indices.data() + c.firstIndex;
  for (std::uint32_t q = 0; q < c.vertexCount / 4; ++q, v += 4, ix += 6) {
    const int b = static_cast<int>(q * 4);
    if (ix[0] != b || ix[1] != b + 1 || ix[2] != b + 2 || ix[3] != b + 1 || ix[4] != b + 3 || ix[5] != b + 2) {
      return false;
    }
    const float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[2].position.y;
    if (v[2].position.x != x0 || v[3].position.x != x1 || v[1].position.y != y0 || v[3].position.y != y1) return false;
    if (!Whole(x0) || !Whole(x1) || !Whole(y0) || !Whole(y1)) return false;
    for (int k = 1; k < 4; ++k) {
      const SDL_Color& a = v[0].color;
      const SDL_Color& o = v[k].color;
      if (a.r != o.r || a.g != o.g || a.b != o.b || a.a != o.a) return false;
    }
    const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[2].tex_coord.y;
    if (v[2].tex_coord.x != u0 || v[3].tex_coord.x != u1 || v[1].tex_coord.y != t0 || v[3].tex_coord.y != t1) {
      return false;
    }
    if (linear) continue;
    if (!AxisSafe(x0, x1, static_cast<double>(u0) * source->w, static_cast<double>(u1) * source->w, source->w) ||
        !AxisSafe(y0, y1, static_cast<double>(t0) * source->h, static_cast<double>(t1) * source->h, source->h)) {
      return false;
    }
  }
  return true;
}

// A copy of the whole source 1:1 over the whole window, giving the window
// exactly the source's pixels.
bool IsWholeCopy(const Command& c, const DrawList& list, const Texture& window, const Texture& source) {
  if (c.kind != KindGeometry || c.blend != Replace || c.filter != static_cast<std::uint32_t>(Filter::Nearest)) {
    return false;
  }
  if (c.vertexCount != 4 || c.indexCount != 6 || source.w != window.w || source.h != window.h) return false;
  if (c.Clip() != window.Bounds()) return false;
  static constexpr int quad[6] = {0, 1, 2, 1, 3, 2};
  if (!std::equal(quad, quad + 6, list.indices.data() + c.firstIndex)) return false;
  const SDL_Vertex* v = list.vertices.data() + c.firstVertex;
  const auto w = static_cast<float>(source.w), h = static_cast<float>(source.h);
  const float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h}, us[4] = {0, 1, 0, 1}, ts[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    if (v[k].position.x != xs[k] || v[k].position.y != ys[k]) return false;
    // Within a small part of a texel, every pixel centre still samples its own texel.
    if (std::fabs(v[k].tex_coord.x - us[k]) > 0.1f / w || std::fabs(v[k].tex_coord.y - ts[k]) > 0.1f / h) return false;
    if (v[k].color.r != 255 || v[k].color.g != 255 || v[k].color.b != 255 || v[k].color.a != 255) return false;
  }
  return true;
}

// The index of the command of rec that copies a picture onto the window and
// whose picture's draws may go to the window instead; the command count if none.
std::size_t FindDirectCopy() {
  const std::size_t n = rec.list.commands.size();
  if (!windowExact || rec.list.commands.empty()) return n;
  std::size_t copy = n;
  for (std::size_t i = 0; i < n && copy == n; ++i) {
    const auto [target, source] = rec.textures[i];
    if (target->window && source && IsWholeCopy(rec.list.commands[i], rec.list, *target, *source)) copy = i;
  }
  if (copy == n) return n;
  Texture& window = *rec.textures[copy].first;
  Texture& screen = *rec.textures[copy].second;
  // Overwritten whole before anything else in the batch touched it.
  if (screen.touchedInFrame != rec.serial || !screen.overwrittenFirst) return n;
  int ow = 0, oh = 0;
  UseTarget(nullptr);
  if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow != window.w || oh != window.h) return n;
  for (std::size_t i = 0; i < n; ++i) {
    Texture& t = *rec.textures[i].first;
    t.lastTargetSerial = rec.serial;
    t.lastTargetIndex = i;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const auto [target, source] = rec.textures[i];
    if (i == copy) continue;
    if (source == &screen) return n;  // read elsewhere
    if (target != &screen) continue;
    if (i > copy) return n;  // drawn into after the copy
    const Command& c = rec.list.commands[i];
    if (c.kind == KindNone) continue;
    if (!RasterisesAlike(c, rec.list, source)) return n;
    // What it read must still be there to draw it again.
    if (source && source->lastTargetSerial == rec.serial && source->lastTargetIndex > i) return n;
  }
  return copy;
}

// Submits the batch with the picture's draws sent to the window.
void SubmitDirect(std::size_t copy) {
  Texture& window = *rec.textures[copy].first;
  Texture& screen = *rec.textures[copy].second;
  const std::size_t n = rec.list.commands.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Command& c = rec.list.commands[i];
    Texture& target = *rec.textures[i].first;
    Texture* source = rec.textures[i].second;
    if (&target == &screen) {
      Submit(c, target, source, &window);
    } else if (&target == &window && i <= copy) {
      // The copy would have replaced whatever these drew.
      if (c.kind != KindNone) target.generation += 1;
    } else {
      Submit(c, target, source);
    }
  }
  std::shared_ptr<Texture> kept;
  for (const auto& t : rec.touched) {
    if (t.get() == &screen) kept = t;
    else deferred.keep.push_back(t);
  }
  deferred.tex = kept;
  for (std::size_t i = 0; i < copy; ++i) {
    const Command& c = rec.list.commands[i];
    if (rec.textures[i].first != &screen || c.kind == KindNone) continue;
    Command& d = deferred.list.commands.emplace_back(c);
    d.firstVertex = static_cast<std::uint32_t>(deferred.list.vertices.size());
    d.firstIndex = static_cast<std::uint32_t>(deferred.list.indices.size());
    deferred.list.vertices.insert(deferred.list.vertices.end(), rec.list.vertices.begin() + c.firstVertex,
                                  rec.list.vertices.begin() + c.firstVertex + c.vertexCount);
    deferred.list.indices.insert(deferred.list.indices.end(), rec.list.indices.begin() + c.firstIndex,
                                 rec.list.indices.begin() + c.firstIndex + c.indexCount);
    Texture* source = rec.textures[i].second;
    deferred.sources.push_back(source);
    if (source) source->readByDeferred = true;
  }
  stats.directFrames += 1;
}

void SubmitRecorded() {
  SettleDeferred();
  const std::size_t copy = FindDirectCopy();
  if (copy < rec.list.commands.size()) {
    RestoreDeferred();  // one stale picture at a time
    SubmitDirect(copy);
    return;
  }
  for (std::size_t i = 0; i < rec.list.commands.size(); ++i) {
    Submit(rec.list.commands[i], *rec.textures[i].first, rec.textures[i].second);
  }
}

// Starts recording a new frame (or the rest of one submitted early).
void NextRecording() {
  rec.list.Clear();
  rec.textures.clear();
  rec.touched.clear();
  rec.serial += 1;
}

// Submits what the frame recorded so far; the rest of it is then drawn in any case.
void SubmitEarly() {
  if (rec.list.commands.empty()) return;
  SubmitRecorded();
  NextRecording();
  rec.submittedEarly = true;
}

// Before the pixels of t change outside the recorded draws.
void BeforeUpload(Texture& t) {
  if (t.touchedInFrame == rec.serial) {
    // The frame reads or draws this picture: its draws so far must see the old pixels.
    SubmitEarly();
    rec.unrepeatable = true;
  }
  if (deferred.tex && (&t == deferred.tex.get() || t.readByDeferred)) DropOrRestoreDeferred();
  SDL_RenderFlush(renderer);  // a queued clear would otherwise wipe the upload
}

// Records a command drawing into the target's view; overwritesWhole when it
// replaces every pixel of the texture, whatever was there.
Command& Record(const std::shared_ptr<Texture>& target, const Rect& view, std::uint32_t kind, bool overwritesWhole,
                const std::shared_ptr<Texture>& source) {
  if (rec.list.commands.size() >= MaxCommands || rec.list.vertices.size() >= MaxVertices) SubmitEarly();
  Texture& t = *target;
  if (overwritesWhole && t.fillSerial == rec.serial) rec.list.commands[t.fillIndex].kind = KindNone;
  t.fillSerial = kind == KindFill && overwritesWhole ? rec.serial : 0;
  t.fillIndex = rec.list.commands.size();
  Touch(target, true, overwritesWhole);
  target->content = target->Bounds();
  if (source) {
    source->fillSerial = 0;
    Touch(source, false, false);
  }
  Command& c = rec.list.commands.emplace_back();
  c.target = target->id;
  c.source = source ? source->id : 0;
  c.clipX0 = view.x0;
  c.clipY0 = view.y0;
  c.clipX1 = view.x1;
  c.clipY1 = view.y1;
  c.kind = kind;
  rec.textures.emplace_back(target.get(), source.get());
  return c;
}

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

// The vertices and indices of a geometry command, appended by the caller.
void BeginGeometry(Command& c, std::uint32_t blend, Filter filter) {
  c.blend = blend;
  c.filter = static_cast<std::uint32_t>(filter);
  c.firstVertex = static_cast<std::uint32_t>(rec.list.vertices.size());
  c.firstIndex = static_cast<std::uint32_t>(rec.list.indices.size());
}

void EndGeometry(Command& c) {
  c.vertexCount = static_cast<std::uint32_t>(rec.list.vertices.size()) - c.firstVertex;
  c.indexCount = static_cast<std::uint32_t>(rec.list.indices.size()) - c.firstIndex;
}

bool SameAsShown(int windowW, int windowH) {
  if (!shown.valid || redrawWanted || rec.unrepeatable || rec.submittedEarly) return false;
  if (SDL_GetTicks64() - shown.ticks >= MaxUnchangedMillis) return false;
  if (windowW != shown.windowW || windowH != shown.windowH) return false;
  if (rec.touched.size() != shown.pictures.size()) return false;
  for (std::size_t i = 0; i < rec.touched.size(); ++i) {
    if (PictureState{rec.touched[i]->id, rec.touched[i]->generation} != shown.pictures[i]) return false;
  }
  return rec.list == shown.list;
}

void ForgetRecording() {
  NextRecording();
  rec.unrepeatable = false;
  rec.submittedEarly = false;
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
  BeginGeometry(cmd, blend, op.filter);
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    double ox, oy;
    op.geoM.Apply(xs[i], ys[i], ox, oy);
    SDL_Vertex& v = rec.list.vertices.emplace_back();
    v.position = SDL_FPoint{static_cast<float>(ox), static_cast<float>(oy)};
    v.color = col;
    v.tex_coord = SDL_FPoint{(src.r_.x0 + xs[i]) * iw, (src.r_.y0 + ys[i]) * ih};
  }
  rec.list.indices.insert(rec.list.indices.end(), {0, 1, 2, 1, 3, 2});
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
  BeginGeometry(cmd, EffectiveBlend(op.blend, drawnOpaque), op.filter);
  const float iw = 1.f / st.w, ih = 1.f / st.h;
  for (const Vertex& s : vertices) {
    SDL_Vertex& v = rec.list.vertices.emplace_back();
    v.position = SDL_FPoint{s.dstX, s.dstY};
    v.color = SDL_Color{To8(s.colorR), To8(s.colorG), To8(s.colorB), To8(s.colorA)};
    v.tex_coord = SDL_FPoint{s.srcX * iw, s.srcY * ih};
  }
  rec.list.indices.insert(rec.list.indices.end(), indices.begin(), indices.end());
  EndGeometry(cmd);
}

std::vector<std::uint8_t> Image::ReadPixels() const {
  std::vector<std::uint8_t> out;
  if (!tex_ || !renderer || r_.Empty()) return out;
  // What a full draw would show: everything recorded so far is drawn first.
  SubmitEarly();
  if (deferred.tex == tex_) RestoreDeferred();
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
// Whether the window's pixels hold 8 bits a colour channel, with no
// multisampling: then a draw gives it the pixels it gives a texture.
bool WindowDrawsLikeTextures() {
  int r = 0, g = 0, b = 0, a = 0, ms = 0;
  if (SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r) != 0 || SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g) != 0 ||
      SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b) != 0 || SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a) != 0 ||
      SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &ms) != 0) {
    return false;
  }
  return r == 8 && g == 8 && b == 8 && (a == 0 || a == 8) && ms == 0;
}
}  // namespace

std::optional<std::string> StartVideoSubsystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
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
  blendModes[Replace] = SDL_BLENDMODE_NONE;
  targetKnown = false;
  shown = Shown{};
  redrawWanted = true;
  windowExact = WindowDrawsLikeTextures();
  internal::AfterRendererCreated();
  return std::nullopt;
}

void ShutdownVideo() {
  // What was recorded and never shown goes with the renderer.
  ForgetRecording();
  DropDeferred();
  windowExact = false;
  shown = Shown{};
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
  if (!renderer) return;
  SubmitEarly();
  SDL_RenderFlush(renderer);
}

void Present() {
  if (!renderer) return;
  int w = 0, h = 0;
  GetRendererOutputSize(w, h);
  if (SameAsShown(w, h)) {
    // The window already shows this picture.
    ForgetRecording();
    stats.skippedFrames += 1;
    return;
  }
  SubmitRecorded();
  UseTarget(nullptr);
  SDL_RenderPresent(renderer);
  stats.presentedFrames += 1;
  redrawWanted = false;
  shown.valid = !rec.unrepeatable && !rec.submittedEarly;
  if (shown.valid) {
    std::swap(shown.list, rec.list);
    shown.pictures.clear();
    for (const auto& t : rec.touched) shown.pictures.push_back(PictureState{t->id, t->generation});
    shown.windowW = w;
    shown.windowH = h;
  }
  shown.ticks = SDL_GetTicks64();
  ForgetRecording();
  // Nobody else holds the stale picture: nothing can ever see it.
  if (deferred.tex && deferred.tex.use_count() == 1) DropDeferred();
}

void RequestRedraw() { redrawWanted = true; }

DrawStats GetDrawStats() { return stats; }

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
