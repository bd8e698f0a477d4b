#include "pictures/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "pictures/picture.h"

namespace assetgen {

namespace {

// One set of faces per painting thread: FreeType faces are not thread-safe.
struct ThreadFonts {
  FT_Library lib = nullptr;
  cairo_font_face_t* faces[2] = {nullptr, nullptr};
  cairo_surface_t* scratch = nullptr;
  cairo_t* measure = nullptr;

  ~ThreadFonts() {
    if (measure) cairo_destroy(measure);
    if (scratch) cairo_surface_destroy(scratch);
    // The faces stay with Cairo's caches until the process ends; FreeType goes
    // with them (the font face's user data closes its FT_Face).
  }

  cairo_font_face_t* Get(Font f) {
    int i = f == Font::Text ? 0 : 1;
    if (faces[i]) return faces[i];
    if (!lib && FT_Init_FreeType(&lib) != 0) {
      std::fprintf(stderr, "pictures: FreeType does not start\n");
      std::exit(1);
    }
    const std::string& path = i == 0 ? GetInputs().textFont : GetInputs().figureFont;
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
      std::fprintf(stderr, "pictures: cannot open the font %s\n", path.c_str());
      std::exit(1);
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    static const cairo_user_data_key_t key{};
    cairo_font_face_set_user_data(cf, &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    faces[i] = cf;
    return cf;
  }

  cairo_t* Measure() {
    if (!measure) {
      scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
      measure = cairo_create(scratch);
    }
    return measure;
  }
};

ThreadFonts& Fonts() {
  thread_local ThreadFonts t;
  return t;
}

// DotGothic draws each glyph from square dots, 16 to the em. A one-bit fill
// sets a pixel whose centre the outline covers, so it keeps a one-dot stroke
// only where a dot spans a whole pixel on the device; smaller (a figure drawn
// at 20 px inside a piece shown at 0.62) the fill drops every stem that falls
// between two pixel centres, and a "1" keeps nothing but its flag. There the
// figures are drawn smooth instead.
bool Crisp(cairo_t* cr, Font font, double size) {
  if (font != Font::Figure) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
  return size * scale / 16 >= 1 - 1e-9;
}

void SelectFont(cairo_t* cr, Font font, double size) {
  cairo_set_font_face(cr, Fonts().Get(font));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  if (Crisp(cr, font, size)) {
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
  } else {
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  }
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

struct Glyphs {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  ~Glyphs() {
    if (glyphs) cairo_glyph_free(glyphs);
  }
};

// Lays out one line at (x, y) with tracking added after every glyph.
void Layout(cairo_t* cr, const std::string& s, double x, double y, double tracking, Glyphs& g) {
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  if (cairo_scaled_font_text_to_glyphs(sf, x, y, s.data(), static_cast<int>(s.size()), &g.glyphs, &g.count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    g.glyphs = nullptr;
    g.count = 0;
    return;
  }
  for (int i = 0; i < g.count; ++i) g.glyphs[i].x += tracking * i;
}

void FillGlyphs(cairo_t* cr, Font font, double size, const Glyphs& g, Color c, double dx, double dy) {
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  cairo_glyph_path(cr, g.glyphs, g.count);
  if (Crisp(cr, font, size)) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetColor(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

TextBox MeasureText(const std::string& s, const TextStyle& st) {
  cairo_t* cr = Fonts().Measure();
  SelectFont(cr, st.font, st.size);
  Glyphs g;
  Layout(cr, s, 0, 0, st.tracking, g);
  TextBox b;
  if (g.count == 0) return b;
  cairo_text_extents_t e;
  cairo_glyph_extents(cr, g.glyphs, g.count, &e);
  b.x = e.x_bearing;
  b.y = e.y_bearing;
  b.w = e.width;
  b.h = e.height;
  cairo_text_extents_t plain;
  cairo_text_extents(cr, s.c_str(), &plain);
  b.advance = plain.x_advance + st.tracking * g.count;
  return b;
}

void DrawText(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& st) {
  if (s.empty()) return;
  cairo_save(cr);
  SelectFont(cr, st.font, st.size);
  Glyphs g;
  Layout(cr, s, x, y, st.tracking, g);
  if (g.count > 0) {
    if (st.shadowDx != 0 || st.shadowDy != 0) {
      if (st.outline > 0) {
        cairo_save(cr);
        cairo_translate(cr, st.shadowDx, st.shadowDy);
        cairo_new_path(cr);
        cairo_glyph_path(cr, g.glyphs, g.count);
        SetColor(cr, st.shadowColor);
        cairo_set_line_width(cr, st.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
      } else {
        FillGlyphs(cr, st.font, st.size, g, st.shadowColor, st.shadowDx, st.shadowDy);
      }
    }
    if (st.outline > 0) {
      cairo_new_path(cr);
      cairo_glyph_path(cr, g.glyphs, g.count);
      SetColor(cr, st.outlineColor);
      cairo_set_line_width(cr, st.outline * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      if (st.font == Font::Figure) cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_stroke(cr);
    }
    FillGlyphs(cr, st.font, st.size, g, st.color, 0, 0);
  }
  cairo_restore(cr);
}

void DrawTextAligned(cairo_t* cr, const std::string& s, double x, double baseline, const TextStyle& st, Align a) {
  if (a == Align::Left) {
    DrawText(cr, s, x, baseline, st);
    return;
  }
  TextBox b = MeasureText(s, st);
  double w = b.advance - st.tracking;  // no trailing tracking
  DrawText(cr, s, a == Align::Center ? x - w / 2 : x - w, baseline, st);
}

void DrawTextCentered(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st) {
  TextBox b = MeasureText(s, st);
  double x = cx - b.w / 2 - b.x;
  double y = cy - b.h / 2 - b.y;
  if (st.font == Font::Figure) {
    x = std::round(x);
    y = std::round(y);
  }
  DrawText(cr, s, x, y, st);
}

void TextPath(cairo_t* cr, const std::string& s, double x, double baseline, Font font, double size, double tracking) {
  // The path is not part of the saved state, so it outlives the restore.
  cairo_save(cr);
  SelectFont(cr, font, size);
  Glyphs g;
  Layout(cr, s, x, baseline, tracking, g);
  if (g.count > 0) cairo_glyph_path(cr, g.glyphs, g.count);
  cairo_restore(cr);
}

Wrapped WrapText(const std::string& marked, const TextStyle& st, double maxWidth) {
  return WrapPhrases(marked, [&](const std::string& line) { return MeasureText(line, st).advance; }, maxWidth);
}

double DrawParagraph(cairo_t* cr, const std::vector<std::string>& lines, double x, double baseline,
                     double lineHeight, const TextStyle& st) {
  for (const auto& l : lines) {
    DrawText(cr, l, x, baseline, st);
    baseline += lineHeight;
  }
  return baseline;
}

}  // namespace assetgen
