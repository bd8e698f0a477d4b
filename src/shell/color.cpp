/*
 * Makes a 1x1 fill picture for each colour on first request and caches it, keyed by the colour's
 * four bytes packed into one 32-bit number.
 */
#include "shell/color.h"

#include <cstdint>
#include <unordered_map>

namespace vs {

namespace {
std::uint32_t Key(Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

std::unordered_map<std::uint32_t, platform::Image>& DotImageMap() {
  // Never destroyed: its textures may outlive the renderer at exit.
  static auto* m = new std::unordered_map<std::uint32_t, platform::Image>;
  return *m;
}
}  // namespace

const platform::Image& DotImage(Color c) {
  auto& m = DotImageMap();
  auto it = m.find(Key(c));
  if (it != m.end()) return it->second;
  platform::Image img = platform::Image::Create(1, 1);
  // A failed create is not cached, so a later call tries again once a renderer exists; until then
  // callers get one shared empty picture.
  if (img.IsEmpty()) {
    static const platform::Image none;
    return none;
  }
  img.Fill(c);
  return m.emplace(Key(c), std::move(img)).first->second;
}

std::size_t DotImageCount() { return DotImageMap().size(); }

}  // namespace vs
