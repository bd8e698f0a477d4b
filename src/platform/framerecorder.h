#pragma once
// Between the picture API (image.cpp) and the frame recorder
// (framerecorder.cpp) only; nothing else includes it. The picture API records
// its draws here; the recorder decides when and how they reach the renderer.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/image.h"

namespace platform {

struct Texture {
  Texture();  // takes the next id
  ~Texture();
  SDL_Texture* sdl = nullptr;  // nullptr for the window
  int w = 0, h = 0;
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  bool window = false;
  // Never reused, unlike an address: a recorded frame names its pictures by it.
  std::uint64_t id = 0;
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
};

namespace internal {

// A blend beside Blend's own: the result is the source, as with Copy, but
// with blending off, which the software driver does in much less time.
constexpr std::uint32_t Replace = 3;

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
constexpr std::uint32_t KindFill = 0, KindGeometry = 1, KindNone = 2;

// Makes t the renderer's target (nullptr = the window), unless it already is.
void UseTarget(SDL_Texture* t);

// Records a command drawing into the target's view; overwritesWhole when it
// replaces every pixel of the texture, whatever was there.
Command& Record(const std::shared_ptr<Texture>& target, const Rect& view, std::uint32_t kind, bool overwritesWhole,
                const std::shared_ptr<Texture>& source);
// The vertices and indices of a geometry command, appended by the caller to
// the lists BeginGeometry gives before it calls EndGeometry.
struct GeometryLists {
  std::vector<SDL_Vertex>& vertices;
  std::vector<int>& indices;
};
GeometryLists BeginGeometry(Command& c, std::uint32_t blend, Filter filter);
void EndGeometry(Command& c);

// Before the pixels of t change outside the recorded draws.
void BeforeUpload(Texture& t);
// Before the pixels of t are read back: they become what a full draw would show.
void BeforeRead(const Texture& t);

// Called by InitVideo once the renderer exists, and by ShutdownVideo before it goes.
void RecorderAfterRendererCreated();
void RecorderBeforeRendererDestroyed();

}  // namespace internal
}  // namespace platform
