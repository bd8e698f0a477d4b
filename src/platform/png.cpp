/*
 * Turns PNG bytes into BGRA pixel buffers, and premultiplied RGBA pixels back into PNG bytes.
 * DecodePNG checks the signature and then tries FastDecode, which walks the chunks itself and
 * inflates with libdeflate. Any file FastDecode does not handle makes it return nothing, and the
 * libpng path runs instead. That path reads through a Reader holding the input cursor and the last
 * error text: ReadHeader runs first, then the pixels are allocated, then ReadRows runs, and
 * premultiplication comes afterwards. EncodePNG undoes premultiplication and writes through
 * libpng's simplified API.
 */
#include "platform/png.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// libpng reports errors by longjmp, so the two steps that may fail keep only
// plain data in their frames; the pixel buffer is made between them.
struct Reader {
  // data, size and pos form the input cursor that ReadBytes advances. pos never exceeds size.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0, pos = 0;
  // Filled by OnError, or by DecodePNG for an oversized picture. If it stays empty, DecodePNG
  // reports the generic "invalid PNG".
  char message[200] = "";
  png_structp png = nullptr;
  png_infop info = nullptr;
};

// libpng's read callback, serving bytes from memory. Asking for more than remains raises
// png_error, which reaches OnError and longjmps out. Because pos never exceeds size, the
// subtraction cannot wrap.
void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "the file ends early");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

// Copies the text, cut to fit the 200-byte buffer, and jumps back to whichever setjmp is active,
// in ReadHeader or ReadRows. libpng's error handler must not return to it.
void OnError(png_structp png, png_const_charp msg) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", msg);
  longjmp(png_jmpbuf(png), 1);
}

// Warnings are dropped; only errors stop a decode.
void OnWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transforms to 8-bit BGRA. False on error.
bool ReadHeader(Reader& r, png_uint_32& w, png_uint_32& h) {
  // setjmp returns nonzero when OnError jumps back here. The caller then sees false, with the
  // reason in r.message.
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, ReadBytes);
  png_read_info(r.png, r.info);
  w = png_get_image_width(r.png, r.info);
  h = png_get_image_height(r.png, r.info);
  const int type = png_get_color_type(r.png, r.info);
  png_set_expand(r.png);  // palette, low-bit grey and tRNS to 8-bit channels with alpha
  // Narrows 16-bit channels to 8 bits.
  png_set_strip_16(r.png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
  // tRNS is turned into an alpha channel by png_set_expand, so an opaque filler is added only when
  // the file has neither an alpha channel nor tRNS.
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
  }
  // Swaps red and blue, so the four channels come out as BGRA.
  png_set_bgr(r.png);
  // Makes png_read_image run all passes of an interlaced file into the final rows.
  png_set_interlace_handling(r.png);
  // Applies the transforms to info, so that the row size read next reflects them.
  png_read_update_info(r.png, r.info);
  // Each row must now be exactly w*4 bytes (400 for w=100), the stride DecodePNG uses when it lays
  // out its row pointers.
  if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(w) * 4) png_error(r.png, "unexpected pixel layout");
  return true;
}

bool ReadRows(Reader& r, png_bytep* rows) {
  // rows must hold h pointers, each to w*4 bytes, as ReadHeader has checked.
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_image(r.png, rows);
  // Reads the chunks after the image data, so a damaged tail still fails the decode.
  png_read_end(r.png, nullptr);
  return true;
}


// The built-in pictures are 8-bit RGB or RGBA, not interlaced: those are read
// here with libdeflate, about three times faster than through libpng. Anything
// else (and any damaged file) goes the libpng way, which also gives the error.
std::uint32_t Be32(const std::uint8_t* p) {
  // Big-endian read, as PNG stores all integers: the bytes 00 00 01 00 give 256.
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Holds the libdeflate decompressor for the thread's lifetime. d is null if allocation failed,
// which FastDecode checks before use.
struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() {
    if (d) libdeflate_free_decompressor(d);
  }
};

// PNG's Paeth predictor picks, of left a, up b and upper-left c, the one nearest p=a+b-c,
// preferring a and then b on ties. For a=10, b=20, c=15: p=15, pa=5, pb=5, pc=0, so the result is
// 15.
std::uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the per-row filters in place. Each row of raw is one filter-type byte followed by stride
// bytes. prev is null on the first row, where the upper neighbours count as zero. Sums wrap modulo
// 256. A filter type above 4 returns false.
bool Unfilter(std::uint8_t* raw, std::size_t w, std::size_t h, std::size_t bpp) {
  const std::size_t stride = w * bpp;
  std::uint8_t* prev = nullptr;
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t* line = raw + y * (stride + 1);
    const std::uint8_t type = line[0];
    std::uint8_t* cur = line + 1;
    switch (type) {
      case 0:
        break;
      case 1:
        // Sub: the first pixel has no left neighbour, so its bytes stay as stored.
        for (std::size_t i = bpp; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - bpp]);
        break;
      case 2:
        // Up adds zero on the first row, so there is nothing to do there.
        if (prev)
          for (std::size_t i = 0; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < stride; ++i) {
          // The sum is taken as unsigned, so 255+255 does not wrap before it is halved.
          unsigned left = i >= bpp ? cur[i - bpp] : 0, up = prev ? prev[i] : 0;
          cur[i] = static_cast<std::uint8_t>(cur[i] + ((left + up) >> 1));
        }
        break;
      case 4:
        if (!prev) {  // on the first row Paeth is the left neighbour
          for (std::size_t i = bpp; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - bpp]);
          break;
        }
        // With left and upper-left both zero, Paeth picks the upper byte for the first pixel.
        for (std::size_t i = 0; i < bpp; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i]);
        for (std::size_t i = bpp; i < stride; ++i)
          cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(cur[i - bpp], prev[i], prev[i - bpp]));
        break;
      default:
        return false;
    }
    // The next row's filters need this row already decoded, which it now is.
    prev = cur;
  }
  return true;
}

// Walks the chunks after the 8-byte signature. Each chunk is a length, a type, a body and a CRC,
// which is 12 bytes beyond the body. Returns nothing for any file outside 8-bit non-interlaced RGB
// or RGBA, and for any inconsistency.
std::optional<DecodedImage> FastDecode(Bytes data, bool premultiply) {
  const std::uint8_t* p = data.data();
  const std::size_t n = data.size();
  std::size_t pos = 8;
  std::uint32_t w = 0, h = 0;
  int channels = 0;
  std::vector<std::uint8_t> joined;
  const std::uint8_t* idat = nullptr;
  std::size_t idatSize = 0;
  int idatCount = 0;
  bool sawEnd = false;
  while (pos + 12 <= n) {
    const std::uint32_t len = Be32(p + pos);
    // The loop condition guarantees pos+12 <= n, so n-pos-12 cannot wrap.
    if (len > n - pos - 12) return std::nullopt;
    const std::uint8_t* type = p + pos + 4;
    const std::uint8_t* body = p + pos + 8;
    // The CRC covers the type and the body (len+4 bytes) and is stored right after the body.
    if (libdeflate_crc32(0, type, len + 4) != Be32(body + len)) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      // IHDR must be the first chunk and exactly 13 bytes long.
      if (pos != 8 || len != 13) return std::nullopt;
      w = Be32(body);
      h = Be32(body + 4);
      // Requires bit depth 8, compression 0, filter method 0 and no interlace. Colour type 2 is
      // RGB with 3 channels, and 6 is RGBA with 4.
      if (body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return std::nullopt;
      if (body[9] == 2) channels = 3;
      else if (body[9] == 6) channels = 4;
      else return std::nullopt;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // A lone IDAT is inflated straight from the file bytes. When a second one arrives, the first
      // is copied into joined and every later one is appended after it.
      if (idatCount == 1) joined.assign(idat, idat + idatSize);
      if (idatCount >= 1) joined.insert(joined.end(), body, body + len);
      idat = body;
      idatSize = len;
      ++idatCount;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      sawEnd = true;
      break;
    } else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0) {
      return std::nullopt;
    } else if (!(type[0] & 0x20)) {
      return std::nullopt;  // an unknown critical chunk
    }
    pos += 12 + len;
  }
  // Needs IEND, an IHDR with a supported type, at least one IDAT, and both sides from 1 to 16384.
  if (!sawEnd || channels == 0 || idatCount == 0 || w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
  if (idatCount > 1) {
    idat = joined.data();
    idatSize = joined.size();
  }
  const std::size_t bpp = static_cast<std::size_t>(channels);
  // Each row is one filter byte plus w*bpp bytes. For w=100 RGBA that is 401 bytes, so h=50 needs
  // 20050.
  const std::size_t rawSize = static_cast<std::size_t>(h) * (static_cast<std::size_t>(w) * bpp + 1);
  // Kept per thread: fresh multi-megabyte buffers cost more in page faults than the inflate itself.
  thread_local std::vector<std::uint8_t> raw;
  // The buffer only grows, and only its first rawSize bytes are used.
  if (raw.size() < rawSize) raw.resize(rawSize);
  thread_local Decompressor dec;
  if (!dec.d) return std::nullopt;
  std::size_t got = 0;
  // The inflated size must match exactly: a stream that ends short or needs more room is rejected.
  if (libdeflate_zlib_decompress(dec.d, idat, idatSize, raw.data(), rawSize, &got) != LIBDEFLATE_SUCCESS ||
      got != rawSize) {
    return std::nullopt;
  }
  if (!Unfilter(raw.data(), w, h, bpp)) return std::nullopt;
  DecodedImage out;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.premultiplied = premultiply;
  out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  std::uint8_t* o = out.pixels.data();
  for (std::size_t y = 0; y < h; ++y) {
    // The +1 skips the row's filter byte.
    const std::uint8_t* s = raw.data() + y * (static_cast<std::size_t>(w) * bpp + 1) + 1;
    if (bpp == 3) {
      for (std::size_t x = 0; x < w; ++x, s += 3, o += 4) {
        // RGB becomes BGRA with full alpha, the same layout the libpng path gives.
        o[0] = s[2];
        o[1] = s[1];
        o[2] = s[0];
        o[3] = 255;
      }
    } else {
      for (std::size_t x = 0; x < w; ++x, s += 4, o += 4) {
        const unsigned a = s[3];
        if (!premultiply || a == 255) {
          o[0] = s[2];
          o[1] = s[1];
          o[2] = s[0];
        } else {
          // Rounds c*a/255 without a division. For c=200, a=100: t=20128, t>>8=78, and
          // (20128+78)>>8 = 78.
          unsigned t = s[2] * a + 128;
          o[0] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
          t = s[1] * a + 128;
          o[1] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
          t = s[0] * a + 128;
          o[2] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
        }
        o[3] = static_cast<std::uint8_t>(a);
      }
    }
  }
  return out;
}

}  // namespace

std::optional<DecodedImage> DecodePNG(Bytes data, bool premultiply, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<DecodedImage> {
    if (error) *error = why;
    return std::nullopt;
  };
  // FastDecode starts reading at byte 8, which relies on the signature being checked here first.
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return fail("not a PNG file");
  // A fast-path failure is silent; the libpng path gives the error text.
  if (auto fast = FastDecode(data, premultiply)) return fast;
  Reader r;
  r.data = data.data();
  r.size = data.size();
  // &r becomes libpng's error pointer, which is how OnError finds r.message.
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
  if (!r.png) return fail("out of memory");
  r.info = png_create_info_struct(r.png);
  if (!r.info) {
    // The read struct already exists and must be freed before returning.
    png_destroy_read_struct(&r.png, nullptr, nullptr);
    return fail("out of memory");
  }
  png_uint_32 w = 0, h = 0;
  std::optional<DecodedImage> result;
  if (ReadHeader(r, w, h)) {
    // The same limits as the fast path; a zero side gets the same message.
    if (w > 16384 || h > 16384 || w == 0 || h == 0) {
      std::snprintf(r.message, sizeof r.message, "picture too large");
    } else {
      DecodedImage out;
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
      out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
      // Each pointer is one w*4-byte row of out.pixels, the stride ReadHeader checked.
      std::vector<png_bytep> rows(h);
      for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * w * 4;
      if (ReadRows(r, rows.data())) result = std::move(out);
    }
  }
  // Frees libpng's state on every path once both structs exist.
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  if (!result) return fail(r.message[0] ? r.message : "invalid PNG");
  result->premultiplied = premultiply;
  // libpng yields straight alpha, so the pixels are premultiplied here with the same rounding
  // FastDecode uses.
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

// PNG stores straight alpha, so premultiplied colour is divided back out. Fully clear and fully
// opaque pixels are left untouched. libpng is then called twice, once for the size and once to
// write. Returns an empty vector on failure.
std::vector<std::uint8_t> EncodePNG(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> straight = rgba;
  for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
    unsigned a = straight[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) {
      // Rounds c*255/a. For c=64, a=128: (16320+64)/128 = 128. When colour exceeds alpha (c=200,
      // a=100 gives 510), the result is clamped to 255.
      unsigned v = (straight[i + k] * 255u + a / 2) / a;
      straight[i + k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
  png_image img;
  // libpng's simplified API expects a zeroed png_image with only version and the image fields set.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer, libpng only stores the needed byte count in size.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, straight.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, straight.data(), 0, nullptr)) return {};
  // size now holds the number of bytes actually written.
  out.resize(size);
  return out;
}

}  // namespace platform
