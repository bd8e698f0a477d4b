// The frame recorder: the picture API's draws are recorded, not handed to
// the renderer as they are made, and a frame's draws are submitted when the
// frame is presented. It promises two things:
// - A frame that records exactly the draws of the frame on screen, reading
//   pictures whose pixels have not changed since, onto a window of the same
//   size, would paint the same picture: it is dropped, and nothing is
//   submitted or presented.
// - Every pixel is the same as drawing each command at once: anything that
//   needs the pixels now (a read-back, an upload into a picture the frame
//   uses) submits what was recorded so far first, and a frame drawn straight
//   onto the window (below) takes only draws that rasterise alike there.
#include "platform/framerecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/video_internal.h"

namespace platform {

using namespace internal;

namespace {

// By Blend, then Replace.
SDL_BlendMode blendModes[4];
DrawStats stats;

static_assert(sizeof(SDL_Vertex) == 5 * sizeof(float), "compared as bytes: no padding");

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
};
Shown shown;
bool redrawWanted = true;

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
    SDL_RenderSetClipRect(Renderer(), nullptr);
  } else {
    SDL_Rect clip{c.clipX0, c.clipY0, c.clipX1 - c.clipX0, c.clipY1 - c.clipY0};
    SDL_RenderSetClipRect(Renderer(), &clip);
  }
}

void PrepareSource(Texture& src, std::uint32_t blend, Filter filter) {
  SDL_ScaleMode want = filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (src.scaleMode != want) {
    // Queued draws of this texture would otherwise take the new filter too.
    SDL_RenderFlush(Renderer());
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
    SDL_SetRenderDrawBlendMode(Renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Renderer(), c.color[0], c.color[1], c.color[2], c.color[3]);
    if (c.Clip() == target.Bounds()) {
      SDL_RenderClear(Renderer());
    } else {
      SDL_Rect rr{c.clipX0, c.clipY0, c.clipX1 - c.clipX0, c.clipY1 - c.clipY0};
      SDL_RenderFillRect(Renderer(), &rr);
    }
  } else {
    PrepareSource(*source, c.blend, static_cast<Filter>(c.filter));
    SDL_RenderGeometry(Renderer(), source->sdl, list.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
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
  if (SDL_GetRendererOutputSize(Renderer(), &ow, &oh) != 0 || ow != window.w || oh != window.h) return n;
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

bool SameAsShown(int windowW, int windowH) {
  if (!shown.valid || redrawWanted || rec.unrepeatable || rec.submittedEarly) return false;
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

void internal::BeforeUpload(Texture& t) {
  if (t.touchedInFrame == rec.serial) {
    // The frame reads or draws this picture: its draws so far must see the old pixels.
    SubmitEarly();
    rec.unrepeatable = true;
  }
  if (deferred.tex && (&t == deferred.tex.get() || t.readByDeferred)) DropOrRestoreDeferred();
  SDL_RenderFlush(Renderer());  // a queued clear would otherwise wipe the upload
}

Command& internal::Record(const std::shared_ptr<Texture>& target, const Rect& view, std::uint32_t kind,
                          bool overwritesWhole, const std::shared_ptr<Texture>& source) {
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

GeometryLists internal::BeginGeometry(Command& c, std::uint32_t blend, Filter filter) {
  c.blend = blend;
  c.filter = static_cast<std::uint32_t>(filter);
  c.firstVertex = static_cast<std::uint32_t>(rec.list.vertices.size());
  c.firstIndex = static_cast<std::uint32_t>(rec.list.indices.size());
  return GeometryLists{rec.list.vertices, rec.list.indices};
}

void internal::EndGeometry(Command& c) {
  c.vertexCount = static_cast<std::uint32_t>(rec.list.vertices.size()) - c.firstVertex;
  c.indexCount = static_cast<std::uint32_t>(rec.list.indices.size()) - c.firstIndex;
}

void internal::BeforeRead(const Texture& t) {
  SubmitEarly();
  if (deferred.tex.get() == &t) RestoreDeferred();
}

void internal::RecorderAfterRendererCreated() {
  auto compose = [](SDL_BlendFactor s, SDL_BlendFactor d) {
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
  };
  blendModes[static_cast<int>(Blend::SourceOver)] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  blendModes[static_cast<int>(Blend::Copy)] = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO);
  blendModes[static_cast<int>(Blend::SourceIn)] = compose(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ZERO);
  blendModes[Replace] = SDL_BLENDMODE_NONE;
  shown = Shown{};
  redrawWanted = true;
  windowExact = WindowDrawsLikeTextures();
}

void internal::RecorderBeforeRendererDestroyed() {
  // What was recorded and never shown goes with the renderer.
  ForgetRecording();
  DropDeferred();
  windowExact = false;
  shown = Shown{};
}

void FlushDrawing() {
  if (!Renderer()) return;
  SubmitEarly();
  SDL_RenderFlush(Renderer());
}

void Present() {
  if (!Renderer()) return;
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
  SDL_RenderPresent(Renderer());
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
  ForgetRecording();
  // Nobody else holds the stale picture: nothing can ever see it.
  if (deferred.tex && deferred.tex.use_count() == 1) DropDeferred();
}

void RequestRedraw() { redrawWanted = true; }

DrawStats GetDrawStats() { return stats; }

}  // namespace platform
