/*
 * Renderer lifecycle hooks. After creation, a sanitizer build pins the already loaded Mesa DRI
 * driver libraries so they stay mapped. Before destruction, the glyph atlas is released.
 */
#include <link.h>
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/video_internal.h"

namespace platform::internal {

void AfterRendererCreated() {
#ifdef VS_SANITIZE
  // Keep Mesa's drivers loaded so LeakSanitizer can attribute what they leak.
  std::vector<std::string> names;
  // Names are gathered during the walk and reopened only after it ends.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
          static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  // RTLD_NOLOAD loads nothing new, and RTLD_NODELETE keeps each library mapped after later
  // unloads.
  for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Runs before the renderer goes, so the atlas is released while its renderer still exists.
void BeforeRendererDestroyed() { ReleaseGlyphAtlas(); }

}  // namespace platform::internal
