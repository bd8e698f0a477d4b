#include "shell/config.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/file.h"

namespace vs {

GlobalConfig conf;

GlobalConfig GlobalConfig::Defaults() {
  GlobalConfig c;
  c.VolBgm = 100;
  c.VolSe = 100;
  c.Pad = AbstractGamePad::Defaults();
  c.Transparency = 80;
  return c;
}

namespace {

void KeepInRange(std::int64_t& v, std::int64_t lo, std::int64_t hi, std::int64_t fallback) {
  if (v < lo || v > hi) v = fallback;
}

// A damaged file must not give a key code past the key table, a volume of
// thousands of percent or invisible windows; the game itself only writes
// values in range.
void KeepSettingsInRange(GlobalConfig& c) {
  const GlobalConfig d = GlobalConfig::Defaults();
  KeepInRange(c.VolBgm, 0, 100, d.VolBgm);
  KeepInRange(c.VolSe, 0, 100, d.VolSe);
  for (std::size_t i = 0; i < c.Pad.KeyMap.size(); ++i) {
    KeepInRange(c.Pad.KeyMap[i], 0, key::Count - 1, d.Pad.KeyMap[i]);
    KeepInRange(c.Pad.PadMap[i], 0, GamepadButtonCount - 1, d.Pad.PadMap[i]);
  }
  KeepInRange(c.Transparency, 50, 100, d.Transparency);
  // Two buttons on one code (every one of them, all zero, when the file has
  // no bindings at all) can leave the game unplayable with no way back to
  // this screen; the settings screen swaps bindings, so it never writes that.
  auto shared = [](std::array<std::int64_t, 10> m) {
    std::sort(m.begin(), m.end());
    return std::adjacent_find(m.begin(), m.end()) != m.end();
  };
  if (shared(c.Pad.KeyMap)) c.Pad.KeyMap = d.Pad.KeyMap;
  if (shared(c.Pad.PadMap)) c.Pad.PadMap = d.Pad.PadMap;
}

}  // namespace

MaybeError LoadConfig() {
  std::string why;
  std::FILE* f = platform::OpenRegularFile(ConfigFileName, &why);
  if (f == nullptr) return GameError{why};
  GlobalConfig read;  // fresh: fields the file lacks stay zero
  MaybeError err = rs::DecodeFile(f, read);
  std::fclose(f);
  if (err) return err;
  KeepSettingsInRange(read);
  conf = read;
  return std::nullopt;
}

MaybeError SaveConfig() {
  std::vector<std::uint8_t> bytes;
  if (auto err = rs::Encode(conf, bytes)) return err;
  return rs::ReplaceFile(ConfigFileName, bytes);
}

void ConfigInit() {
  if (LoadConfig()) conf = GlobalConfig::Defaults();
}

}  // namespace vs
