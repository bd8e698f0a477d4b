#include "shell/config.h"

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

}  // namespace vs

namespace vs {
void ConfigInit() { conf = GlobalConfig::Defaults(); }
}  // namespace vs
