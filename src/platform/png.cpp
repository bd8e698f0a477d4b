#include "platform/png.h"

#include <png.h>

#include <cstring>

namespace platform {

std::optional<DecodedImage> DecodePNG(Bytes data, bool premultiply, std::string* error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data.data(), data.size())) {
    if (error) *error = img.message;
    png_image_free(&img);
    return std::nullopt;
  }
  img.format = PNG_FORMAT_BGRA;
  DecodedImage out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.pixels.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
    if (error) *error = img.message;
    png_image_free(&img);
    return std::nullopt;
  }
  out.premultiplied = premultiply;
  if (premultiply) {
    std::uint8_t* p = out.pixels.data();
    const std::size_t n = out.pixels.size();
    for (std::size_t i = 0; i < n; i += 4) {
      unsigned a = p[i + 3];
      if (a == 255) continue;
      for (int k = 0; k < 3; ++k) {
        unsigned t = p[i + k] * a + 128;
        p[i + k] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
      }
    }
  }
  return out;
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
