#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// libpng reports errors by longjmp, so the two steps that may fail keep only
// plain data in their frames; the pixel buffer is made between them.
struct Reader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0, pos = 0;
  char message[200] = "";
  png_structp png = nullptr;
  png_infop info = nullptr;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "the file ends early");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

void OnError(png_structp png, png_const_charp msg) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", msg);
  longjmp(png_jmpbuf(png), 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transforms to 8-bit BGRA. False on error.
bool ReadHeader(Reader& r, png_uint_32& w, png_uint_32& h) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, ReadBytes);
  png_read_info(r.png, r.info);
  w = png_get_image_width(r.png, r.info);
  h = png_get_image_height(r.png, r.info);
  const int type = png_get_color_type(r.png, r.info);
  png_set_expand(r.png);  // palette, low-bit grey and tRNS to 8-bit channels with alpha
  png_set_strip_16(r.png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_bgr(r.png);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(w) * 4) png_error(r.png, "unexpected pixel layout");
  return true;
}

bool ReadRows(Reader& r, png_bytep* rows) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  png_read_end(r.png, nullptr);
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodePNG(Bytes data, bool premultiply, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<DecodedImage> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return fail("not a PNG file");
  Reader r;
  r.data = data.data();
  r.size = data.size();
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
  if (!r.png) return fail("out of memory");
  r.info = png_create_info_struct(r.png);
  if (!r.info) {
    png_destroy_read_struct(&r.png, nullptr, nullptr);
    return fail("out of memory");
  }
  png_uint_32 w = 0, h = 0;
  std::optional<DecodedImage> result;
  if (ReadHeader(r, w, h)) {
    if (w > 16384 || h > 16384 || w == 0 || h == 0) {
      std::snprintf(r.message, sizeof r.message, "picture too large");
    } else {
      DecodedImage out;
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
      out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
      std::vector<png_bytep> rows(h);
      for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * w * 4;
      if (ReadRows(r, rows.data())) result = std::move(out);
    }
  }
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  if (!result) return fail(r.message[0] ? r.message : "invalid PNG");
  result->premultiplied = premultiply;
  if (premultiply) {
    std::uint8_t* p = result->pixels.data();
    const std::size_t n = result->pixels.size();
    for (std::size_t i = 0; i < n; i += 4) {
      unsigned a = p[i + 3];
      if (a == 255) continue;
      for (int k = 0; k < 3; ++k) {
        unsigned t = p[i + k] * a + 128;
        p[i + k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
      }
    }
  }
  return result;
}

std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> straight = rgba;
  for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
    unsigned a = straight[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) {
      unsigned v = (straight[i + k] * 255u + a / 2) / a;
      straight[i + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, straight.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, straight.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace platform
