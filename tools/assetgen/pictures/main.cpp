// Paints every registered picture into <out>/img/, in parallel.
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "pictures/picture.h"

namespace assetgen {

namespace {
// Returns a function-local static, so a Registrar built during static initialization in any
// translation unit finds the vector already constructed, whatever order those initializers run in.
std::vector<void (*)()>& Registrars() {
  static std::vector<void (*)()> r;
  return r;
}
// Holds the pictures that Add collects; it is only filled when main runs the registrar functions,
// after the command line has been read.
std::vector<Picture>& Pictures() {
  static std::vector<Picture> p;
  return p;
}
// Written by main's argument loop before any registrar runs, so painters reading GetInputs see the
// final settings.
Inputs inputs;
std::mutex failMu;
// Painters call Fail from several worker threads at once, so every push goes through failMu; main
// reads this only after all threads are joined.
std::vector<std::string> failures;
}  // namespace

// Records the fault and returns, so painting goes on; main prints the sorted list afterwards and
// exits with 1.
void Fail(const std::string& picture, const std::string& why) {
  std::lock_guard<std::mutex> lock(failMu);
  failures.push_back(picture + ": " + why);
}

// Only queues the function; it runs later, inside main, after inputs are set.
Registrar::Registrar(void (*fn)()) { Registrars().push_back(fn); }

void Add(Picture p) { Pictures().push_back(std::move(p)); }
void Add(std::string name, int width, int height, std::function<void(cairo_t*, int, int)> paint) {
  Add(Picture{std::move(name), width, height, std::move(paint)});
}

const Inputs& GetInputs() { return inputs; }

namespace {
// Writes the surface without row filters: the game decodes unfiltered rows
// about twice as fast, and flat art compresses as well either way. Opaque
// pictures are written without their alpha channel.
bool WritePng(cairo_surface_t* s, const std::string& path) {
  // The picture is opaque only if every pixel's alpha byte is 0xFF. The scan stops at the first
  // pixel that is not.
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  bool opaque = true;
  for (int y = 0; y < h && opaque; ++y) {
    // Rows are reached through the stride, which cairo may pad past width*4 bytes. Each pixel is
    // read as one native uint32 with alpha in the top byte.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  const int channels = opaque ? 3 : 4;
  std::vector<unsigned char> rows(static_cast<std::size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    unsigned char* o = &rows[static_cast<std::size_t>(y) * w * channels];
    for (int x = 0; x < w; ++x, o += channels) {
      std::uint32_t px = row[x];
      unsigned a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      // Cairo keeps colour premultiplied by alpha, while PNG stores straight colour, so each
      // channel is divided by alpha with rounding. Example: a=128, r=64 gives (16320+64)/128 =
      // 128. When a is 0 or 255 the stored value is kept as it is.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      // The clamp keeps a rounded channel that comes out over 255 within one byte.
      o[0] = static_cast<unsigned char>(std::min(r, 255u));
      o[1] = static_cast<unsigned char>(std::min(g, 255u));
      o[2] = static_cast<unsigned char>(std::min(b, 255u));
      if (channels == 4) o[3] = static_cast<unsigned char>(a);
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Libpng reports errors by longjmp back to this setjmp, so a creation failure and any later
  // write error both end up here, where the file is closed and false is returned.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rows[static_cast<std::size_t>(y) * w * channels]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The result of fclose is checked, because a buffered write can first fail when the file is
  // closed.
  return std::fclose(f) == 0;
}
}  // namespace

}  // namespace assetgen

int main(int argc, char** argv) {
  using namespace assetgen;
  std::string out, only;
  // Options are read as key/value pairs. Unknown keys are ignored, and a final key with no value
  // is dropped.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--out") out = v;
    else if (k == "--only") only = v;  // paint only names containing this text (for quick looks)
    else if (k == "--text-font") inputs.textFont = v;
    else if (k == "--figure-font") inputs.figureFont = v;
    else if (k == "--source") inputs.source = v;
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: pictures --out DIR [--text-font F] [--figure-font F] [--source DIR] [--only TEXT]\n");
    return 2;
  }
  // Registrars run only now, after the options are parsed, so they can read GetInputs().
  for (auto fn : Registrars()) fn();
  auto& pics = Pictures();
  if (!only.empty()) {
    std::erase_if(pics, [&](const Picture& p) { return p.name.find(only) == std::string::npos; });
  }
  // Sorting by name puts equal names next to each other, so a single pass over neighbours finds
  // any name registered twice.
  std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
  for (std::size_t i = 1; i < pics.size(); ++i) {
    if (pics[i].name == pics[i - 1].name) {
      std::fprintf(stderr, "pictures: %s is registered twice\n", pics[i].name.c_str());
      return 1;
    }
  }
  std::filesystem::create_directories(std::filesystem::path(out) / "img");

  // A shared counter hands out work: each worker takes the next unclaimed index, so every picture
  // is painted once by whichever thread is free.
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
      // The surface is flushed before WritePng reads its pixel memory directly.
      cairo_surface_flush(s);
      std::string path = out + "/img/" + p.name + ".png";
      if (!WritePng(s, path)) {
        std::lock_guard<std::mutex> lock(errMu);
        std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
        failed = true;
      }
      cairo_surface_destroy(s);
    }
  };
  // hardware_concurrency may return 0, so at least one worker is started.
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  // Failures arrive in whatever order the threads finish, so they are sorted to give the same
  // output on every run.
  std::sort(failures.begin(), failures.end());
  for (const std::string& f : failures) std::fprintf(stderr, "pictures: %s\n", f.c_str());
  std::printf("pictures: %zu files\n", pics.size());
  // The exit status is 1 if any file could not be written or any painter called Fail.
  return failed || !failures.empty() ? 1 : 0;
}
