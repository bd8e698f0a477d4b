/*
 * Turns font files held in memory into glyph quads drawn onto pictures. Face::Open shares one
 * FreeType face per data address and index and gives each Face its own FT_Size. Impl::Get renders
 * each code point once, packs its coverage into a shared atlas page and caches where it landed.
 * Layout walks UTF-8 text with a 26.6 pen, which DrawGlyphs turns into per-page vertex batches and
 * BoundString and TextAdvance turn into measures. ReleaseGlyphAtlas clears the pages and bumps a
 * generation, so each face forgets its cached glyphs on next use.
 */
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

FT_Library Library() {
  // Started on the first call; if FreeType fails to start, every later call returns null and
  // opening a face reports it.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return lib;
}

// One parsed face per font file and index; sizes are FT_Size objects on it.
struct SharedFace {
  FT_Face face = nullptr;
  ~SharedFace() {
    if (face) FT_Done_Face(face);
  }
};

std::shared_ptr<SharedFace> OpenShared(Bytes data, int index, std::string* error) {
  // Keyed by the data's address and face index, holding weak pointers so a parsed face is freed
  // with its last Face; an expired entry is replaced by the newly parsed face below.
  static std::map<std::pair<const std::uint8_t*, int>, std::weak_ptr<SharedFace>> cache;
  auto key = std::make_pair(data.data(), index);
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto sp = it->second.lock()) return sp;
  }
  FT_Library lib = Library();
  if (!lib) {
    if (error) *error = "FreeType could not start";
    return nullptr;
  }
  auto sf = std::make_shared<SharedFace>();
  if (FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), index, &sf->face) != 0) {
    // Reset so the destructor does not free a face that was never made.
    sf->face = nullptr;
    if (error) *error = "not a readable font";
    return nullptr;
  }
  cache[key] = sf;
  return sf;
}

struct Glyph {
  // -1 means the glyph has no pixels in the atlas and draws nothing, though its advance still
  // moves the pen.
  int page = -1;
  int x = 0, y = 0, w = 0, h = 0;  // place in the atlas page
  int left = 0, top = 0;           // bitmap offset from the pen position
  FT_Pos advance = 0;              // 26.6
};

// Shelf-packed pages of white glyph coverage.
class Atlas {
 public:
  static constexpr int PageSize = 1024;
  // Places a w x h box on the current shelf, left to right with a one-pixel gap; when it does not
  // fit, a new shelf starts below the tallest box so far, and failing that a new page is made.
  // Only the last page is filled. On a fresh page a 10x20 box lands at (1,1), the next at (12,1),
  // and the shelf is 20 high.
  bool Place(int w, int h, int& page, int& x, int& y) {
    noPage_ = false;
    // A box larger than a page minus its border gap could never fit, so it is refused outright.
    if (w > PageSize - 2 || h > PageSize - 2) return false;
    if (pages_.empty() || !FitShelf(w, h)) {
      if (!pages_.empty() && shelfY_ + shelfH_ + h + 1 <= PageSize) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
      } else {
        // An empty image means no page can be made; that is reported through NoPage, apart from a
        // box too large.
        Image img = Image::Create(PageSize, PageSize);
        if (img.IsEmpty()) {
          noPage_ = true;
          return false;
        }
        pages_.push_back(img);
        shelfX_ = 1;
        shelfY_ = 1;
        shelfH_ = 0;
      }
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    if (h > shelfH_) shelfH_ = h;
    return true;
  }
  Image& Page(int i) { return pages_[static_cast<std::size_t>(i)]; }
  void Release() {
    pages_.clear();
    // Bumping the generation tells each Face::Impl that its stored places are gone; shelf
    // positions need no reset because, with no pages, the next Place starts a fresh one.
    ++generation_;
  }
  unsigned Generation() const { return generation_; }
  // The last Place failed because no page could be made (no renderer yet).
  bool NoPage() const { return noPage_; }

 private:
  bool FitShelf(int w, int h) const { return shelfX_ + w + 1 <= PageSize && shelfY_ + h + 1 <= PageSize; }
  std::vector<Image> pages_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  unsigned generation_ = 0;
  bool noPage_ = false;
};

// Never destroyed: the renderer's shutdown may run after static destructors.
Atlas& TheAtlas() {
  static Atlas* a = new Atlas;
  return *a;
}

// Decodes one UTF-8 code point; invalid bytes give U+FFFD and move by one.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // Expects i < s.size() and advances i past the bytes used. For example, C3 A9 gives (0x03 << 6)
  // | 0x29 = U+00E9.
  unsigned char c = static_cast<unsigned char>(s[i]);
  // A continuation byte is 10xxxxxx; the bound check keeps a sequence cut off at the end of the
  // text from reading past it.
  auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (c < 0x80) {
    i += 1;
    return c;
  }
  if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
    char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    i += 2;
    return cp;
  }
  if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
    char32_t cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                  (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    i += 3;
    return cp;
  }
  if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
    char32_t cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                  ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
    i += 4;
    return cp;
  }
  i += 1;
  return 0xFFFD;
}

}  // namespace

struct Face::Impl {
  std::shared_ptr<SharedFace> shared;
  // This face's own size on the shared face; it is activated before each glyph load because other
  // Faces of the same file set their own sizes.
  FT_Size size = nullptr;
  double pixelSize = 0;
  bool mono = false;
  FaceMetrics metrics;
  // The line advance in 26.6, kept unrounded so the pen moves by the exact line height.
  FT_Pos lineHeight26 = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
  // The atlas generation under which the glyphs map was filled.
  unsigned atlasGeneration = 0;

  ~Impl() {
    if (size) FT_Done_Size(size);
  }

  // Returns the cached glyph for cp, rendering it on first use. A glyph that fails to load or
  // render is cached as it stands, so it is not retried.
  const Glyph& Get(char32_t cp) {
    Atlas& atlas = TheAtlas();
    // A released atlas voids every page and place stored here, so the map is emptied before the
    // lookup.
    if (atlasGeneration != atlas.Generation()) {
      glyphs.clear();
      atlasGeneration = atlas.Generation();
    }
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    FT_Face f = shared->face;
    FT_Activate_Size(size);
    // A code point the font lacks gets index 0, the font's missing-glyph shape.
    FT_UInt gi = FT_Get_Char_Index(f, cp);
    FT_Int32 flags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(f, gi, flags) == 0) {
      // The advance is taken before rendering, so a glyph with no bitmap or no place, such as a
      // space, still moves the pen.
      g.advance = f->glyph->advance.x;
      if (FT_Render_Glyph(f->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.left = f->glyph->bitmap_left;
        g.top = f->glyph->bitmap_top;
        if (g.w > 0 && g.h > 0 && atlas.Place(g.w, g.h, g.page, g.x, g.y)) {
          // Coverage goes into all four channels, giving premultiplied white that a colour scale
          // tints.
          std::vector<std::uint8_t> rgba(static_cast<std::size_t>(g.w) * g.h * 4);
          for (int yy = 0; yy < g.h; ++yy) {
            // The pitch is the byte count per bitmap row and may exceed the width, so rows are
            // stepped by it.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(yy) * bm.pitch;
            for (int xx = 0; xx < g.w; ++xx) {
              std::uint8_t v;
              if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One-bit bitmaps pack eight pixels a byte, most significant bit first: pixel 10
                // is bit 0x20 of byte 1.
                v = (row[xx >> 3] & (0x80 >> (xx & 7))) ? 255 : 0;
              } else {
                v = row[xx];
              }
              std::uint8_t* p = &rgba[(static_cast<std::size_t>(yy) * g.w + xx) * 4];
              p[0] = p[1] = p[2] = p[3] = v;
            }
          }
          // Only the glyph's own rectangle of the page is uploaded.
          atlas.Page(g.page).SubImage(Rect{g.x, g.y, g.x + g.w, g.y + g.h}).WritePixels(rgba);
        } else {
          g.page = -1;
          // Measured before the renderer exists: keep the glyph out of the
          // cache so it is placed once there is somewhere to place it.
          if (atlas.NoPage()) {
            // The unplaced glyph is returned through one per-thread slot that the next unplaced
            // glyph overwrites, so callers must use it before calling Get again.
            static thread_local Glyph unplaced;
            unplaced = g;
            return unplaced;
          }
        }
      }
    }
    // References into the map stay valid as it grows, so a caller may keep this one across later
    // calls to Get until the atlas is released.
    return glyphs.emplace(cp, g).first->second;
  }
};

// The size is set in 26.6 points at 72 dpi, where a point is a pixel, so pixelSize 16 becomes
// 1024. On failure returns null and sets error; the Impl destructor frees a size already made.
std::shared_ptr<Face> Face::Open(Bytes data, int index, double pixelSize, bool mono, std::string* error) {
  auto shared = OpenShared(data, index, error);
  if (!shared) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->shared = shared;
  impl->pixelSize = pixelSize;
  impl->mono = mono;
  if (FT_New_Size(shared->face, &impl->size) != 0) {
    impl->size = nullptr;
    if (error) *error = "cannot make a face size";
    return nullptr;
  }
  FT_Activate_Size(impl->size);
  if (FT_Set_Char_Size(shared->face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72) != 0) {
    if (error) *error = "cannot set the face size";
    return nullptr;
  }
  const FT_Size_Metrics& m = impl->size->metrics;
  // Ascent and descent round up to whole pixels. The descender is negative, hence the sign flip:
  // -200 gives (200 + 63) >> 6 = 4.
  impl->metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
  impl->metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
  impl->lineHeight26 = m.height;
  // The line height rounds to the nearest pixel: 1100 gives 17.
  impl->metrics.lineHeight = static_cast<int>((m.height + 32) >> 6);
  auto face = std::make_shared<Face>();
  face->impl = std::move(impl);
  return face;
}

Face::Face() = default;
Face::~Face() = default;
FaceMetrics Face::Metrics() const { return impl ? impl->metrics : FaceMetrics{}; }
double Face::PixelSize() const { return impl ? impl->pixelSize : 0; }

namespace {

// Counts the glyphs with an atlas place that DrawGlyphs has queued, across all calls.
std::uint64_t drawnGlyphs = 0;

// Where drawn text can be seen. With a transform that keeps lines level and
// running right and down, the rest of a line whose pen has passed the right
// edge, a line wholly above the top and every line below the bottom cannot
// show, and are not laid out. A glyph reaches at most `reach` pixels of the
// text from its pen (two ems: far more than any glyph of our faces).
struct Visible {
  bool cuts = false;
  double right = 0, top = 0, bottom = 0;
  double reachX = 0, reachY = 0;  // reach in target pixels
  const GeoM* geo = nullptr;

  Visible() = default;
  Visible(const GeoM& m, const Rect& clip, double reach) : geo(&m) {
    // Cutting is sound only for a positive scale plus a translation; any rotation, shear, flip or
    // non-finite offset turns every test off, so the whole text is laid out.
    cuts = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && std::isfinite(m.tx) && std::isfinite(m.ty);
    right = clip.x1;
    top = clip.y0;
    bottom = clip.y1;
    reachX = reach * m.a;
    reachY = reach * m.d;
  }
  // The pen is mapped through the transform with a margin of reach: at scale 1, tx 0, right 640
  // and reach 32, a pen at 672 or beyond has passed the edge.
  bool PastRight(FT_Pos x) const { return cuts && geo->a * static_cast<double>(x >> 6) + geo->tx - reachX >= right; }
  bool Above(FT_Pos y) const { return cuts && geo->d * static_cast<double>(y >> 6) + geo->ty + reachY <= top; }
  bool Below(FT_Pos y) const { return cuts && geo->d * static_cast<double>(y >> 6) + geo->ty - reachY >= bottom; }
};

// Walks the text, calling fn(glyph, penX, penY) with the pen in whole pixels;
// what `visible` shows cannot be seen is passed over.
template <typename Fn>
void Layout(Face& face, std::string_view text, Fn fn, const Visible& visible = {}) {
  if (!face.impl) return;
  FT_Pos x = 0, y = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Tested only at a line start: lines only go down, so once a line begins below the bottom
    // every later one does too.
    if (x == 0 && visible.Below(y)) return;
    // The skip lands on the line break, which is then decoded as usual and resets the pen to the
    // next line.
    if ((x == 0 && visible.Above(y)) || visible.PastRight(x)) {
      i = text.find('\n', i);  // a byte of a line break is never inside another character
      if (i == std::string_view::npos) return;
    }
    char32_t cp = NextCodePoint(text, i);
    if (cp == U'\n') {
      x = 0;
      y += face.impl->lineHeight26;
      continue;
    }
    const Glyph& g = face.impl->Get(cp);
    // Pen positions are truncated to whole pixels, while the fractional part of each advance still
    // builds up in x.
    fn(g, static_cast<int>(x >> 6), static_cast<int>(y >> 6));
    x += g.advance;
  }
}

void DrawGlyphs(Image& dst, std::string_view text, Face& face, const GeoM& geo, const ColorScale& cs) {
  Atlas& atlas = TheAtlas();
  // Vertices gathered per atlas page, flushed in chunks the 16-bit indices allow.
  std::map<int, std::vector<Vertex>> byPage;
  const FaceMetrics m = face.Metrics();
  // Two ems, taking the larger of the pixel size and the face's line or full height: pixel size 16
  // with line height 23 gives 46.
  const double reach = 2 * std::max(face.PixelSize(), static_cast<double>(std::max(m.lineHeight, m.ascent + m.descent)));
  const Visible visible(geo, dst.Bounds(), reach);
  Layout(face, text, [&](const Glyph& g, int px, int py) {
    // Glyphs without an atlas place add no quad, but Layout still advances the pen past them.
    if (g.page < 0) return;
    ++drawnGlyphs;
    auto& v = byPage[g.page];
    // The bitmap sits g.left right of the pen and g.top above the baseline, as y grows downward.
    float x0 = static_cast<float>(px + g.left), y0 = static_cast<float>(py - g.top);
    float x1 = x0 + g.w, y1 = y0 + g.h;
    // The corners run top-left, top-right, bottom-left, bottom-right, matching the index pattern
    // b, b+1, b+2 and b+1, b+3, b+2 below.
    const float sx[4] = {x0, x1, x0, x1}, sy[4] = {y0, y0, y1, y1};
    const float tx[4] = {float(g.x), float(g.x + g.w), float(g.x), float(g.x + g.w)};
    const float ty[4] = {float(g.y), float(g.y), float(g.y + g.h), float(g.y + g.h)};
    for (int k = 0; k < 4; ++k) {
      double ox, oy;
      // Only the corners are transformed, so each glyph stays one quad under any transform.
      geo.Apply(sx[k], sy[k], ox, oy);
      v.push_back(Vertex{static_cast<float>(ox), static_cast<float>(oy), tx[k], ty[k], cs.r, cs.g, cs.b, cs.a});
    }
  }, visible);
  for (auto& [page, verts] : byPage) {
    // With 16-bit indices a call takes at most 16383 quads, or 65532 vertices, so every index
    // stays below 65536.
    const std::size_t quadsPerCall = 65532 / 4;
    for (std::size_t q0 = 0; q0 * 4 < verts.size(); q0 += quadsPerCall) {
      // The last chunk takes what remains: 20000 quads go as 16383 and then 3617.
      std::size_t quads = std::min(quadsPerCall, verts.size() / 4 - q0);
      std::vector<std::uint16_t> idx;
      idx.reserve(quads * 6);
      for (std::size_t q = 0; q < quads; ++q) {
        // Indices restart at 0 in each chunk because the vertex span passed below starts at the
        // chunk's first quad.
        auto b = static_cast<std::uint16_t>(q * 4);
        idx.insert(idx.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                               static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 3),
                               static_cast<std::uint16_t>(b + 2)});
      }
      dst.DrawTriangles(std::span<const Vertex>(verts.data() + q0 * 4, quads * 4), idx, atlas.Page(page),
                        DrawTrianglesOptions{});
    }
  }
}
}  // namespace

// Unions each glyph's bitmap box at its pen; Layout runs with no visible area here, so nothing is
// cut. Text with no pixels gives the all-zero, empty bounds.
TextBounds BoundString(Face& face, std::string_view text) {
  TextBounds b;
  bool any = false;
  Layout(face, text, [&](const Glyph& g, int px, int py) {
    if (g.w <= 0 || g.h <= 0) return;
    int x0 = px + g.left, y0 = py - g.top, x1 = x0 + g.w, y1 = y0 + g.h;
    if (!any) {
      b = TextBounds{x0, y0, x1, y1};
      any = true;
    } else {
      b.minX = std::min(b.minX, x0);
      b.minY = std::min(b.minY, y0);
      b.maxX = std::max(b.maxX, x1);
      b.maxY = std::max(b.maxY, y1);
    }
  });
  return b;
}

// Advances are summed in 26.6 and truncated once: three advances of 6.5 pixels give 19, not 18.
int TextAdvance(Face& face, std::string_view text) {
  if (!face.impl) return 0;
  FT_Pos x = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    if (cp == U'\n') break;
    x += face.impl->Get(cp).advance;
  }
  return static_cast<int>(x >> 6);
}

void DrawText(Image& dst, std::string_view text, Face& face, int x, int y, Color c) {
  GeoM geo;
  geo.Translate(x, y);
  DrawGlyphs(dst, text, face, geo, ColorScale::FromColor(c));
}

void DrawTextWithOptions(Image& dst, std::string_view text, Face& face, const DrawImageOptions& op) {
  DrawGlyphs(dst, text, face, op.geoM, op.colorScale);
}

void DebugPrint(Image& dst, std::string_view text) {
  // Opened on the first call; if the font is missing or unreadable, every call draws nothing.
  static std::shared_ptr<Face> face = []() -> std::shared_ptr<Face> {
    auto data = OpenEmbedded("fonts/NotoSerifCJK-SemiBold.ttc");
    if (!data) return nullptr;
    return Face::Open(*data, 0, 16, false);
  }();
  if (!face) return;
  // The baseline sits at the ascent plus one, so the first line's tallest glyphs start one pixel
  // below the top.
  DrawText(dst, text, *face, 2, face->Metrics().ascent + 1, Color{255, 255, 255, 255});
}

void ReleaseGlyphAtlas() { TheAtlas().Release(); }

std::uint64_t DrawnGlyphCount() { return drawnGlyphs; }

}  // namespace platform
