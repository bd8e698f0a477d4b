// Paints every registered picture into <out>/img/, in parallel.
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "pictures/picture.h"

namespace assetgen {

namespace {
std::vector<void (*)()>& Registrars() {
  static std::vector<void (*)()> r;
  return r;
}
std::vector<Picture>& Pictures() {
  static std::vector<Picture> p;
  return p;
}
Inputs inputs;
}  // namespace

Registrar::Registrar(void (*fn)()) { Registrars().push_back(fn); }

void Add(Picture p) { Pictures().push_back(std::move(p)); }
void Add(std::string name, int width, int height, std::function<void(cairo_t*, int, int)> paint) {
  Add(Picture{std::move(name), width, height, std::move(paint)});
}

const Inputs& GetInputs() { return inputs; }

}  // namespace assetgen

int main(int argc, char** argv) {
  using namespace assetgen;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--out") out = v;
    else if (k == "--text-font") inputs.textFont = v;
    else if (k == "--figure-font") inputs.figureFont = v;
    else if (k == "--source") inputs.source = v;
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: pictures --out DIR [--text-font F] [--figure-font F] [--source DIR]\n");
    return 2;
  }
  for (auto fn : Registrars()) fn();
  auto& pics = Pictures();
  std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < pics.size(); ++i) {
    if (pics[i].name == pics[i - 1].name) {
      std::fprintf(stderr, "pictures: %s is registered twice\n", pics[i].name.c_str());
      return 1;
    }
  }
  std::filesystem::create_directories(std::filesystem::path(out) / "img");

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errMu;
  auto worker = [&] {
    for (std::size_t i = next++; i < pics.size(); i = next++) {
      const Picture& p = pics[i];
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
      cairo_t* cr = cairo_create(s);
      p.paint(cr, p.width, p.height);
      cairo_destroy(cr);
      cairo_surface_flush(s);
      std::string path = out + "/img/" + p.name + ".png";
      if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::lock_guard<std::mutex> lock(errMu);
        std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
        failed = true;
      }
      cairo_surface_destroy(s);
    }
  };
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  std::printf("pictures: %zu files\n", pics.size());
  return failed ? 1 : 0;
}
