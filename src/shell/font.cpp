/*
 * Keeps one cache of faces for each built-in font, keyed by pixel size, and builds each face from
 * the embedded file the first time that size is asked for. The placement helpers all measure the
 * text's bounding box and subtract its left or top edge, so the drawn box, not the origin, lands
 * where asked.
 */
#include "shell/font.h"

#include <map>
#include <memory>

#include "platform/embed.h"
#include "shell/logger.h"

namespace vs {

namespace {

struct FontFile {
  const char* path;
  int index;
  bool mono;
};
constexpr FontFile TextFont{"fonts/NotoSerifCJK-SemiBold.ttc", 0, false};
constexpr FontFile FigureFont{"fonts/DotGothic16-Regular.ttf", 0, true};

using FaceMap = std::map<int, std::shared_ptr<platform::Face>>;

// Returns the cached face for this size, or else opens it. On any failure it logs the reason and
// caches an empty face, so that size is not tried again and callers still get a reference.
platform::Face& Get(FaceMap& cache, const FontFile& file, int size) {
  auto it = cache.find(size);
  if (it != cache.end()) return *it->second;
  std::shared_ptr<platform::Face> face;
  std::string why;
  if (auto bytes = platform::OpenEmbedded(file.path)) {
    face = platform::Face::Open(*bytes, file.index, size, file.mono, &why);
  } else {
    why = std::string("open ") + file.path + ": file does not exist";
  }
  if (!face) {
    Error(why);
    face = std::make_shared<platform::Face>();
  }
  return *cache.emplace(size, std::move(face)).first->second;
}

// Never destroyed: faces may be drawn with during exit.
FaceMap& gennoMinchoFontMap() {
  static auto* m = new FaceMap;
  return *m;
}
FaceMap& retlogoFontMap() {
  static auto* m = new FaceMap;
  return *m;
}

}  // namespace

platform::Face& GetGennoMinchoFont(int size) { return Get(gennoMinchoFontMap(), TextFont, size); }
platform::Face& GetRetlogoFont(int size) { return Get(retlogoFontMap(), FigureFont, size); }
std::size_t GennoMinchoFontCount() { return gennoMinchoFontMap().size(); }
std::size_t RetlogoFontCount() { return retlogoFontMap().size(); }

platform::TextBounds TextBox(platform::Face& face, std::string_view text) { return platform::BoundString(face, text); }

int CenteredTextX(platform::Face& face, std::string_view text, int x0, int w) {
  auto b = TextBox(face, text);
  // For example, a span of width 100 from x0 10 and a box 40 wide whose minX is 2 give 10 + 30 - 2
  // = 38.
  return x0 + (w - b.W()) / 2 - b.minX;
}

int CenteredOnX(platform::Face& face, std::string_view text, int x) {
  auto b = TextBox(face, text);
  return x - b.W() / 2 - b.minX;
}

int RightAlignedTextX(platform::Face& face, std::string_view text, int right) { return right - TextBox(face, text).W(); }

int CenteredOnY(platform::Face& face, std::string_view text, int y) {
  auto b = TextBox(face, text);
  return y - b.H() / 2 - b.minY;
}

}  // namespace vs
