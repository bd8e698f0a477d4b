/*
 * Tests that DecodePNG turns every PNG pixel layout into 8-bit BGRA with width and height kept,
 * and premultiplies colour by alpha unless asked for straight alpha. Write builds each test file
 * with libpng in memory, so every case controls bit depth, colour type, palette, transparency,
 * interlacing and row filter. Px reads one decoded pixel back for comparison. The damaged-file
 * test checks that bad input returns no image and fills the error text.
 */
#include "platform/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <vector>

namespace platform {
namespace {

// Writes a PNG of any layout libpng knows, rows given as raw bytes.
std::vector<std::uint8_t> Write(int w, int h, int depth, int colorType, bool interlace,
                                const std::vector<std::vector<std::uint8_t>>& rows,
                                const std::vector<png_color>& palette = {}, const std::vector<png_byte>& trns = {},
                                int filter = -1) {
  // libpng appends encoded bytes here through the write callback below, via the io pointer set in
  // png_set_write_fn.
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp back to this point, so any failure frees the structs and
  // returns an empty vector; callers treat empty as a failed write.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, depth, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  // A negative filter keeps libpng's own filter choice; only an explicit filter also shrinks the
  // compression buffer.
  if (filter >= 0) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_set_compression_buffer_size(png, 256);  // many small data chunks
  }
  png_write_info(png, info);
  std::vector<png_bytep> ptrs;
  // rows must hold exactly h rows of the packed byte width for the layout, because png_write_image
  // reads one pointer per image row.
  for (const auto& r : rows) ptrs.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, ptrs.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The premultiplied B, G, R, A of pixel x of row y.
std::array<int, 4> Px(const DecodedImage& d, int x, int y) {
  // Pixels are packed 4 bytes each in B, G, R, A order, row after row; widening y to size_t before
  // the multiply keeps large images from overflowing int.
  const std::uint8_t* p = &d.pixels[(static_cast<std::size_t>(y) * d.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(DecodePNG, EveryLayoutBecomesPremultipliedBGRA) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::array<int, 4> first, second;  // pixels 0 and 1 of row 0
  };
  std::vector<Case> cases;
  // Premultiplied, the half-alpha pixel 200,100,50,128 gives 25,50,100 by the rounding traced in
  // the filter test: e.g. t = 200*128+128 = 25728, (25728+100)>>8 = 100.
  cases.push_back({"RGBA", Write(2, 1, 8, PNG_COLOR_TYPE_RGBA, false, {{255, 0, 0, 255, 200, 100, 50, 128}}),
                   {0, 0, 255, 255}, {25, 50, 100, 128}});
  cases.push_back({"RGB", Write(2, 1, 8, PNG_COLOR_TYPE_RGB, false, {{10, 20, 30, 40, 50, 60}}), {30, 20, 10, 255},
                   {60, 50, 40, 255}});
  cases.push_back({"grey", Write(2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {{0, 200}}), {0, 0, 0, 255}, {200, 200, 200, 255}});
  cases.push_back({"grey and alpha", Write(2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {{255, 0, 100, 255}}),
                   {0, 0, 0, 0}, {100, 100, 100, 255}});
  // 16-bit channels come out as 8 bits: 0xFFFF gives 255 and 0x8000 gives 128.
  cases.push_back({"16-bit RGB", Write(2, 1, 16, PNG_COLOR_TYPE_RGB, false, {{255, 255, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0}}),
                   {0, 0, 255, 255}, {0, 0, 128, 255}});
  // The tRNS entry covers palette index 0 only, so index 0 is fully transparent and index 1 stays
  // opaque.
  cases.push_back({"palette with transparency",
                   Write(2, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {{0, 1}}, {{0, 0, 255}, {255, 255, 0}}, {0}),
                   {0, 0, 0, 0}, {0, 255, 255, 255}});
  // The byte 0x0F packs two 4-bit samples, 0 and 15; 15 scales to 255.
  cases.push_back({"4-bit grey", Write(2, 1, 4, PNG_COLOR_TYPE_GRAY, false, {{0x0F}}), {0, 0, 0, 255},
                   {255, 255, 255, 255}});
  cases.push_back({"interlaced", Write(2, 1, 8, PNG_COLOR_TYPE_RGB, true, {{1, 2, 3, 4, 5, 6}}), {3, 2, 1, 255},
                   {6, 5, 4, 255}});
  for (const auto& c : cases) {
    ASSERT_FALSE(c.file.empty()) << c.what;
    std::string err;
    auto d = DecodePNG(Bytes(c.file), true, &err);
    ASSERT_TRUE(d) << c.what << ": " << err;
    EXPECT_EQ(d->width, 2) << c.what;
    EXPECT_EQ(d->height, 1) << c.what;
    EXPECT_TRUE(d->premultiplied);
    EXPECT_EQ(Px(*d, 0, 0), c.first) << c.what;
    EXPECT_EQ(Px(*d, 1, 0), c.second) << c.what;
  }
}

TEST(DecodePNG, EveryRowFilterAndSplitDataDecodeExactly) {
  // Noisy pixels so each filter really predicts; alpha across its whole range.
  const int w = 37, h = 9;
  std::uint32_t seed = 12345;
  // A fixed-seed linear congruential generator keeps the noise identical on every run; the cast
  // keeps bits 16 to 23 of the new state.
  auto next = [&] { return static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16); };
  for (int channels : {3, 4}) {
    std::vector<std::vector<std::uint8_t>> rows(h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * channels));
    for (auto& r : rows)
      for (auto& b : r) b = next();
    // PNG_ALL_FILTERS lets libpng pick a filter per row, so mixed filters within one image are
    // covered too.
    for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH, PNG_ALL_FILTERS}) {
      auto file = Write(w, h, 8, channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, false, rows, {}, {}, filter);
      auto d = DecodePNG(Bytes(file), true);
      ASSERT_TRUE(d) << channels << " channels, filter " << filter;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* s = &rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * channels];
          unsigned a = channels == 4 ? s[3] : 255;
          // Reference premultiply: opaque values pass through; otherwise c*a/255 rounded, e.g.
          // c=100, a=128: t=12928, (12928+50)>>8 = 50.
          auto pm = [&](unsigned c) {
            if (a == 255) return static_cast<int>(c);
            unsigned t = c * a + 128;
            return static_cast<int>((t + (t >> 8)) >> 8);
          };
          ASSERT_EQ(Px(*d, x, y), (std::array<int, 4>{pm(s[2]), pm(s[1]), pm(s[0]), static_cast<int>(a)}))
              << channels << " channels, filter " << filter << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(DecodePNG, StraightAlphaOnRequest) {
  auto file = Write(1, 1, 8, PNG_COLOR_TYPE_RGBA, false, {{200, 100, 50, 128}});
  auto d = DecodePNG(Bytes(file), false);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->premultiplied);
  EXPECT_EQ(Px(*d, 0, 0), (std::array<int, 4>{50, 100, 200, 128}));
}

TEST(DecodePNG, DamagedFilesFailWithAReason) {
  auto good = Write(4, 4, 8, PNG_COLOR_TYPE_RGB, false, std::vector<std::vector<std::uint8_t>>(4, std::vector<std::uint8_t>(12, 7)));
  // Cutting the file in half leaves the data and the end chunk incomplete.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<std::uint8_t> corrupt = good;
  corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {{"truncated", Bytes(truncated)}, {"junk", Bytes(junk)}, {"empty", Bytes()},
               {"signature only", Bytes(good.data(), 8)}};
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(DecodePNG(c.bytes, true, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  std::string err;
  auto d = DecodePNG(Bytes(corrupt), true, &err);
  // A flipped byte may or may not be caught by the decoder, so the test accepts failure or an
  // image of the right width.
  EXPECT_TRUE(!d || d->width == 4) << "a damaged stream either fails or keeps its size";
}

}  // namespace
}  // namespace platform
