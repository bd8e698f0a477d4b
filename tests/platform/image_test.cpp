#include "platform/image.h"
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "harness/harness.h"
#include "platform/embed.h"
#include "platform/font.h"
#include "platform/path.h"
#include "platform/png.h"

namespace platform {
namespace {

using vs::test::EnsureVideo;

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EnsureVideo()) GTEST_SKIP() << "no renderer";
  }
  static Image Solid(int w, int h, Color c) {
    Image i = Image::Create(w, h);
    i.Fill(c);
    return i;
  }
};

TEST_F(Drawing, NewPictureIsTransparentAndFillReadsBack) {
  Image img = Image::Create(8, 4);
  EXPECT_EQ(img.Width(), 8);
  EXPECT_EQ(img.At(3, 2), Color{});
  img.Fill(Color{10, 20, 30, 40});
  EXPECT_EQ(img.At(7, 3), (Color{10, 20, 30, 40}));
}

TEST_F(Drawing, BlendModesMatchTheirFormulas) {
  const Color dst{100, 50, 0, 200}, src{60, 30, 90, 120};
  struct Case {
    Blend blend;
    Color want;
  } cases[] = {
      // source-over: s + d (1 - sa)
      {Blend::SourceOver, Color{static_cast<std::uint8_t>(60 + 100 * 135 / 255.0 + 0.5),
                                static_cast<std::uint8_t>(30 + 50 * 135 / 255.0 + 0.5), 90,
                                static_cast<std::uint8_t>(120 + 200 * 135 / 255.0 + 0.5)}},
      // copy: s
      {Blend::Copy, src},
      // source-in: s * da
      {Blend::SourceIn, Color{static_cast<std::uint8_t>(60 * 200 / 255.0 + 0.5),
                              static_cast<std::uint8_t>(30 * 200 / 255.0 + 0.5),
                              static_cast<std::uint8_t>(90 * 200 / 255.0 + 0.5),
                              static_cast<std::uint8_t>(120 * 200 / 255.0 + 0.5)}},
  };
  for (const auto& c : cases) {
    Image d = Solid(4, 4, dst);
    Image s = Solid(4, 4, src);
    DrawImageOptions op;
    op.blend = c.blend;
    d.DrawImage(s, op);
    Color got = d.At(1, 1);
    EXPECT_NEAR(got.r, c.want.r, 1) << static_cast<int>(c.blend);
    EXPECT_NEAR(got.g, c.want.g, 1) << static_cast<int>(c.blend);
    EXPECT_NEAR(got.b, c.want.b, 1) << static_cast<int>(c.blend);
    EXPECT_NEAR(got.a, c.want.a, 1) << static_cast<int>(c.blend);
  }
}

TEST_F(Drawing, ColourScaleMultipliesAllFourChannels) {
  Image d = Image::Create(2, 2);
  Image s = Solid(2, 2, Color{200, 100, 50, 255});
  DrawImageOptions op;
  op.colorScale.ScaleAlpha(0.5f);
  op.blend = Blend::Copy;
  d.DrawImage(s, op);
  Color got = d.At(0, 0);
  EXPECT_NEAR(got.r, 100, 1);
  EXPECT_NEAR(got.g, 50, 1);
  EXPECT_NEAR(got.b, 25, 1);
  EXPECT_NEAR(got.a, 128, 1);
}

TEST_F(Drawing, TransformScalesAndMovesInCallOrder) {
  Image d = Image::Create(20, 20);
  Image s = Solid(2, 2, Color{255, 255, 255, 255});
  DrawImageOptions op;
  op.geoM.Scale(3, 2);
  op.geoM.Translate(5, 7);  // translate after scaling: a 6x4 block at (5, 7)
  d.DrawImage(s, op);
  EXPECT_EQ(d.At(5, 7).a, 255);
  EXPECT_EQ(d.At(10, 10).a, 255);
  EXPECT_EQ(d.At(11, 10).a, 0);
  EXPECT_EQ(d.At(10, 11).a, 0);
  EXPECT_EQ(d.At(4, 7).a, 0);
}

TEST_F(Drawing, SubImagesKeepTheirParentsCoordinates) {
  Image parent = Image::Create(10, 10);
  Image view = parent.SubImage(Rect{2, 2, 6, 6});
  EXPECT_EQ(view.Bounds(), (Rect{2, 2, 6, 6}));
  EXPECT_EQ(view.Width(), 4);
  view.Fill(Color{0, 0, 255, 255});
  EXPECT_EQ(parent.At(1, 1).a, 0);
  EXPECT_EQ(parent.At(2, 2), (Color{0, 0, 255, 255}));
  EXPECT_EQ(parent.At(6, 6).a, 0);
  // Drawing onto the view is clipped to it.
  Image white = Solid(10, 10, Color{255, 255, 255, 255});
  Image target = Image::Create(10, 10);
  Image clip = target.SubImage(Rect{3, 3, 5, 5});
  clip.DrawImage(white, DrawImageOptions{});
  EXPECT_EQ(target.At(3, 3).a, 255);
  EXPECT_EQ(target.At(5, 5).a, 0);
  EXPECT_EQ(target.At(2, 3).a, 0);
  // Drawing a view puts its own top-left corner at the origin.
  Image src = Image::Create(10, 10);
  src.SubImage(Rect{8, 8, 10, 10}).Fill(Color{255, 0, 0, 255});
  Image out = Image::Create(4, 4);
  out.DrawImage(src.SubImage(Rect{8, 8, 10, 10}), DrawImageOptions{});
  EXPECT_EQ(out.At(0, 0), (Color{255, 0, 0, 255}));
  EXPECT_EQ(out.At(2, 2).a, 0);
  // An out-of-range view is empty, never a crash.
  EXPECT_EQ(parent.SubImage(Rect{20, 20, 30, 30}).Width(), 0);
}

TEST_F(Drawing, TrianglesFromAOnePixelWhiteSource) {
  Image white = Image::Create(3, 3);
  white.Fill(Color{255, 255, 255, 255});
  Image src = white.SubImage(Rect{1, 1, 2, 2});
  Image d = Image::Create(10, 10);
  Vertex v[4] = {{0, 0, 1, 1, 0, 1, 0, 1}, {10, 0, 2, 1, 0, 1, 0, 1}, {0, 10, 1, 2, 0, 1, 0, 1},
                 {10, 10, 2, 2, 0, 1, 0, 1}};
  std::uint16_t idx[6] = {0, 1, 2, 1, 3, 2};
  d.DrawTriangles(v, idx, src, DrawTrianglesOptions{});
  EXPECT_EQ(d.At(5, 5), (Color{0, 255, 0, 255}));
  // A bad index draws nothing.
  std::uint16_t bad[3] = {0, 1, 9};
  Image e = Image::Create(10, 10);
  e.DrawTriangles(v, bad, src, DrawTrianglesOptions{});
  EXPECT_EQ(e.At(1, 1).a, 0);
}

TEST_F(Drawing, EmptyPictureIsSafe) {
  Image none;
  EXPECT_EQ(none.Width(), 0);
  EXPECT_TRUE(none.ReadPixels().empty());
  none.Fill(Color{1, 2, 3, 4});
  Image d = Image::Create(2, 2);
  d.DrawImage(none, DrawImageOptions{});
  none.DrawImage(d, DrawImageOptions{});
  EXPECT_EQ(d.At(0, 0).a, 0);
  EXPECT_TRUE(Image::Create(0, 5).IsEmpty());
  EXPECT_TRUE(Image::Create(-1, -1).IsEmpty());
}

TEST_F(Drawing, PngRoundTripPremultiplies) {
  Image img = Image::Create(2, 1);
  std::vector<std::uint8_t> rgba = {100, 50, 0, 128, 255, 255, 255, 255};
  img.WritePixels(rgba);
  auto bytes = EncodePNG(2, 1, img.ReadPixels());
  ASSERT_FALSE(bytes.empty());
  auto dec = DecodePNG(Bytes(bytes.data(), bytes.size()));
  ASSERT_TRUE(dec);
  EXPECT_EQ(dec->width, 2);
  // BGRA, premultiplied again: close to what went in.
  EXPECT_NEAR(dec->pixels[2], 100, 1);
  EXPECT_NEAR(dec->pixels[1], 50, 1);
  EXPECT_EQ(dec->pixels[3], 128);
  std::string err;
  const std::uint8_t junk[] = {1, 2, 3};
  EXPECT_FALSE(DecodePNG(Bytes(junk, 3), true, &err));
  EXPECT_FALSE(err.empty());
}

TEST_F(Drawing, TextBoundsAndBaseline) {
  auto data = OpenEmbedded("fonts/NotoSerifCJK-SemiBold.ttc");
  ASSERT_TRUE(data) << "the text font is built in";
  auto face = Face::Open(*data, 0, 24, false);
  ASSERT_TRUE(face);
  TextBounds b = BoundString(*face, "ディーン");
  EXPECT_GT(b.W(), 60);
  EXPECT_LT(b.minY, 0);  // glyphs rise above the baseline
  EXPECT_GE(b.maxY, 0);
  TextBounds two = BoundString(*face, "剣\n剣");
  EXPECT_GE(two.H(), face->Metrics().lineHeight);
  EXPECT_TRUE(BoundString(*face, " ").Empty());
  EXPECT_GT(TextAdvance(*face, " "), 0);
  Image img = Image::Create(200, 60);
  DrawText(img, "剣", *face, 10, 40, Color{255, 255, 255, 255});
  auto px = img.ReadPixels();
  bool inside = false, outside = false;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      if (vs::test::PixelAt(px, 200, x, y).a == 0) continue;
      bool in = x >= 10 + b.minX - 30 && x < 10 + 40 && y >= 40 - 30 && y <= 42;
      (in ? inside : outside) = true;
    }
  EXPECT_TRUE(inside);
  EXPECT_FALSE(outside);
  // Bad UTF-8 never stops the drawing.
  DrawText(img, std::string("\xff\xfe剣\xe3", 6), *face, 0, 30, Color{255, 255, 255, 255});
}

TEST_F(Drawing, MonoFaceDrawsOnlyFullDots) {
  auto data = OpenEmbedded("fonts/DotGothic16-Regular.ttf");
  ASSERT_TRUE(data);
  auto face = Face::Open(*data, 0, 32, true);
  ASSERT_TRUE(face);
  Image img = Image::Create(100, 50);
  DrawText(img, "0123", *face, 2, 36, Color{255, 255, 255, 255});
  auto px = img.ReadPixels();
  int lit = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) {
    EXPECT_TRUE(px[i] == 0 || px[i] == 255);
    if (px[i]) ++lit;
  }
  EXPECT_GT(lit, 50);
}

TEST_F(Drawing, DecodedPicturesDrawTheSameWithoutTheirBorderOrBlending) {
  // Decoded pictures are drawn without their transparent border, and opaque
  // ones with blending off, where that changes no pixel: the same pixels held
  // in a picture the layer knows nothing about must draw exactly alike.
  const int w = 24, h = 16;
  auto picture = [&](bool withBorder) {
    DecodedImage d;
    d.width = w;
    d.height = h;
    d.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (withBorder && (x < 5 || x >= 19 || y < 3 || y >= 12)) continue;
        std::uint8_t* p = &d.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        const std::uint8_t a = withBorder && (x + y) % 3 == 0 ? 128 : 255;
        p[0] = static_cast<std::uint8_t>(std::min<int>(a, x * 10));
        p[1] = static_cast<std::uint8_t>(std::min<int>(a, y * 15));
        p[2] = static_cast<std::uint8_t>(std::min<int>(a, 90));
        p[3] = a;
      }
    }
    return d;
  };
  // The same pixels, uploaded in two halves: nothing is known of them then.
  auto plain = [&](const DecodedImage& d) {
    Image img = Image::Create(w, h);
    std::vector<std::uint8_t> rgba(d.pixels);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    const std::size_t half = rgba.size() / 2;
    img.SubImage(Rect{0, 0, w, h / 2}).WritePixels(std::span(rgba).first(half));
    img.SubImage(Rect{0, h / 2, w, h}).WritePixels(std::span(rgba).subspan(half));
    return img;
  };
  struct Case {
    const char* what;
    std::function<void(DrawImageOptions&)> set;
  };
  const Case cases[] = {
      {"as it is", [](DrawImageOptions&) {}},
      {"moved by whole pixels", [](DrawImageOptions& o) { o.geoM.Translate(7, -2); }},
      {"moved by part of a pixel", [](DrawImageOptions& o) { o.geoM.Translate(2.5, 1.25); }},
      {"scaled", [](DrawImageOptions& o) { o.geoM.Scale(1.5, 1.5); }},
      {"scaled, linear", [](DrawImageOptions& o) {
         o.geoM.Scale(1.7, 0.8);
         o.filter = Filter::Linear;
       }},
      {"rotated", [](DrawImageOptions& o) {
         o.geoM.Rotate(0.3);
         o.geoM.Translate(10, 0);
       }},
      {"zoomed about a point off the grid, faded", [](DrawImageOptions& o) {
         o.geoM.Translate(-12.5, -8);
         o.geoM.Scale(1.37, 1.37);
         o.geoM.Translate(12.5, 8.25);
         o.colorScale.ScaleAlpha(0.6f);
       }},
      {"doubled, linear", [](DrawImageOptions& o) {
         o.geoM.Scale(2, 2);
         o.filter = Filter::Linear;
       }},
      {"moved by half a pixel, linear", [](DrawImageOptions& o) {
         o.geoM.Translate(0.5, -0.5);
         o.filter = Filter::Linear;
       }},
      {"shrunk and turned, linear", [](DrawImageOptions& o) {
         o.geoM.Scale(0.55, 0.7);
         o.geoM.Rotate(-0.4);
         o.geoM.Translate(4, 12);
         o.filter = Filter::Linear;
       }},
      {"mirrored", [](DrawImageOptions& o) {
         o.geoM.Scale(-1.25, 1);
         o.geoM.Translate(30, 0);
       }},
      {"faded", [](DrawImageOptions& o) { o.colorScale.ScaleAlpha(0.5f); }},
      {"darkened", [](DrawImageOptions& o) { o.colorScale.Scale(0.5f, 0.5f, 0.5f, 1); }},
      {"copied", [](DrawImageOptions& o) {
         o.blend = Blend::Copy;
         o.geoM.Translate(3, 3);
       }},
      {"source-in", [](DrawImageOptions& o) { o.blend = Blend::SourceIn; }},
  };
  for (bool border : {true, false}) {
    const DecodedImage d = picture(border);
    const Image decoded = Image::FromDecoded(d);
    const Image reference = plain(d);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (border ? ", with a border" : ", opaque"));
      DrawImageOptions op;
      op.geoM.Translate(-4, -1);
      c.set(op);
      op.geoM.Translate(6, 6);
      Image a = Solid(48, 40, Color{30, 60, 90, 200});
      Image b = Solid(48, 40, Color{30, 60, 90, 200});
      a.DrawImage(decoded, op);
      b.DrawImage(reference, op);
      EXPECT_EQ(a.ReadPixels(), b.ReadPixels());
    }
  }
}

TEST_F(Drawing, AFillThatALaterDrawHidesWholeIsNotSubmitted) {
  const Color red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  Image opaque = Solid(8, 8, blue), faint = Solid(8, 8, Color{0, 0, 100, 100});
  (void)opaque.At(0, 0);
  struct Case {
    const char* what;
    const Image* src;
    double x;
    std::uint64_t submitted;
    Color at00;
  };
  const Case cases[] = {
      {"opaque, covering it", &opaque, 0, 1, blue},
      {"opaque, not covering it", &opaque, 1, 2, red},
      {"not opaque", &faint, 0, 2, Color{155, 0, 100, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image d = Image::Create(8, 8);
    (void)d.At(0, 0);
    const std::uint64_t before = GetDrawStats().submittedDraws;
    d.Fill(red);
    DrawImageOptions op;
    op.geoM.Translate(c.x, 0);
    d.DrawImage(*c.src, op);
    const Color got = d.At(0, 0);
    EXPECT_EQ(GetDrawStats().submittedDraws - before, c.submitted);
    EXPECT_NEAR(got.r, c.at00.r, 1);
    EXPECT_EQ(got.b, c.at00.b);
    EXPECT_EQ(d.At(7, 7), c.src == &opaque ? blue : got);
  }
}

// A frame identical to the one on screen is dropped whole; any change to what
// it draws, the pictures it reads or the window brings the drawing back.
class FrameSkip : public Drawing {
 public:
  Image picture, scratch;
  double x = 5;

 protected:
  void SetUp() override {
    Drawing::SetUp();
    if (IsSkipped()) return;
    SetWindowSize(320, 180);
    picture = Image::Create(16, 16);
    picture.WritePixels(std::vector<std::uint8_t>(16 * 16 * 4, 200));
    scratch = Image::Create(64, 64);
    // The first frame also takes whatever earlier tests drew and never showed.
    Frame();
    Frame();
  }
  void TearDown() override { SetWindowSize(1280, 720); }

  // What a scene's frame does: a scratch picture overwritten and drawn into,
  // then drawn onto the window.
  void Frame() {
    Image win = Image::Window();
    win.Fill(Color{0, 0, 0, 255});
    scratch.Fill(Color{0, 0, 0, 255});
    DrawImageOptions op;
    op.geoM.Translate(x, 3);
    scratch.DrawImage(picture, op);
    win.DrawImage(scratch, DrawImageOptions{});
    Present();
  }
  // Draws submitted for one frame.
  std::uint64_t Submitted() {
    const std::uint64_t before = GetDrawStats().submittedDraws;
    Frame();
    return GetDrawStats().submittedDraws - before;
  }
};

TEST_F(FrameSkip, AnIdenticalFrameSubmitsNothing) {
  const DrawStats before = GetDrawStats();
  EXPECT_EQ(Submitted(), 0u);
  EXPECT_EQ(Submitted(), 0u);
  const DrawStats after = GetDrawStats();
  EXPECT_EQ(after.skippedFrames - before.skippedFrames, 2u);
  EXPECT_EQ(after.presentedFrames, before.presentedFrames);
  // The pictures still hold what the frame draws.
  EXPECT_EQ(scratch.At(0, 0), (Color{0, 0, 0, 255}));
  EXPECT_EQ(scratch.At(5, 3), (Color{200, 200, 200, 255}));
}

TEST_F(FrameSkip, AnyChangeSubmitsTheFrameAgain) {
  struct Case {
    const char* what;
    std::function<void(FrameSkip&)> change;
    // Draws submitted by the frames after the change, until one is dropped again.
    std::vector<std::uint64_t> submitted;
  };
  const Case cases[] = {
      {"one picture's pixels",
       [](FrameSkip& f) { f.picture.SubImage(Rect{2, 2, 3, 3}).WritePixels(std::vector<std::uint8_t>(4, 9)); },
       {4, 0}},
      {"one draw argument", [](FrameSkip& f) { f.x += 1; }, {4, 0}},
      {"a new picture in place of the old", [](FrameSkip& f) { f.scratch = Image::Create(64, 64); }, {4, 0}},
      {"the window's size", [](FrameSkip&) { SetWindowSize(384, 216); }, {4, 0}},
      {"a redraw asked for (the window was exposed)", [](FrameSkip&) { RequestRedraw(); }, {4, 0}},
      // The draw goes with the next frame, which therefore cannot stand for
      // the one after it: that one is drawn too.
      {"a draw into a picture the frame reads",
       [](FrameSkip& f) { f.picture.SubImage(Rect{0, 0, 1, 1}).Fill(Color{1, 2, 3, 4}); }, {5, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Submitted(), 0u);
    c.change(*this);
    for (std::uint64_t n : c.submitted) EXPECT_EQ(Submitted(), n);
  }
  // Drawn one pixel further right, with the changed pixels.
  EXPECT_EQ(scratch.At(7, 3), (Color{200, 200, 200, 255}));
  EXPECT_EQ(scratch.At(8, 5), (Color{9, 9, 9, 255}));
}

TEST_F(FrameSkip, AFrameThatBuildsOnItsLastPixelsIsAlwaysDrawn) {
  // Drawn into without being overwritten first: drawing it again changes it.
  Image trail = Image::Create(8, 8);
  Image dot = Solid(1, 1, Color{0, 0, 0, 64});
  DrawImageOptions op;
  Present();
  auto frame = [&] {
    const std::uint64_t before = GetDrawStats().submittedDraws;
    trail.DrawImage(dot, op);
    Image::Window().DrawImage(trail, op);
    Present();
    return GetDrawStats().submittedDraws - before;
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), 2u) << i;
  EXPECT_GT(trail.At(0, 0).a, 64 * 2);
}

TEST_F(FrameSkip, AReadBackSeesEverythingDrawnSoFar) {
  ASSERT_EQ(Submitted(), 0u);
  scratch.Fill(Color{7, 8, 9, 255});
  EXPECT_EQ(scratch.At(1, 1), (Color{7, 8, 9, 255}));
  // The frame read from is drawn whole, and so is the next (the one read
  // from was drawn in two parts); then frames are dropped again.
  EXPECT_EQ(Submitted(), 4u);
  EXPECT_EQ(Submitted(), 4u);
  EXPECT_EQ(Submitted(), 0u);
}

// Presenting costs the GL driver round trips to the display: an unchanged
// screen stays undrawn however long it lasts, until the window system says
// the picture was lost.
TEST_F(FrameSkip, AnUnchangedScreenIsNotDrawnAgainWithTime) {
  ASSERT_EQ(Submitted(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  EXPECT_EQ(Submitted(), 0u);
  RequestRedraw();
  EXPECT_EQ(Submitted(), 4u);
  EXPECT_EQ(Submitted(), 0u);
}

// A frame whose screen picture is overwritten, drawn into and copied 1:1 onto
// the whole window may be drawn straight onto the window. The window then
// shows what the copy shows, and the picture itself still holds, whenever
// anything looks at it, what the frame drew there.
class DirectFrame : public Drawing {
 public:
  using DrawFn = std::function<void(Image&)>;
  Image screen, sprite, white, dot, block;
  std::shared_ptr<Face> face;

  void SetUp() override {
    Drawing::SetUp();
    if (IsSkipped()) return;
    SetWindowSize(1280, 720);
    screen = Image::Create(1280, 720);
    sprite = Noisy(40, 30);
    // The white source of path fills, as the game makes it: a 1x1 view of a white picture.
    white = Solid(3, 3, Color{255, 255, 255, 255}).SubImage(Rect{1, 1, 2, 2});
    dot = Solid(1, 1, Color{48, 48, 48, 160});
    block = Solid(30, 20, Color{90, 60, 30, 255});
    auto data = OpenEmbedded("fonts/NotoSerifCJK-SemiBold.ttc");
    if (data) face = Face::Open(*data, 0, 30, false);
    Present();
  }
  void TearDown() override {
    if (!IsSkipped()) Present();
  }

  // Premultiplied noise inside a transparent border.
  static Image Noisy(int w, int h, unsigned seed = 7) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    unsigned x = seed;
    for (int y = 2; y < h - 2; ++y) {
      for (int i = 2; i < w - 2; ++i) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + i) * 4];
        x = x * 1103515245u + 12345u;
        const std::uint8_t a = static_cast<std::uint8_t>(x >> 24 | 1);
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((x >> (8 * k)) % (a + 1u));
        p[3] = a;
      }
    }
    Image img = Image::Create(w, h);
    img.WritePixels(px);
    return img;
  }

  // The shell's frame: the window cleared, the screen picture overwritten and
  // drawn into, then copied onto the window.
  void Frame(const DrawFn& draw, const DrawImageOptions& copy = {}) {
    Image win = Image::Window();
    win.Fill(Color{0, 0, 0, 255});
    screen.Fill(Color{0, 0, 0, 255});
    draw(screen);
    win.DrawImage(screen, copy);
  }
  static std::vector<std::uint8_t> WindowPixels() { return Image::Window().ReadPixels(); }
  static std::uint64_t Direct() { return GetDrawStats().directFrames; }
  // What the screen picture must hold: the same draws into a picture of its own.
  static std::vector<std::uint8_t> Reference(const DrawFn& draw) {
    Image r = Image::Create(1280, 720);
    r.Fill(Color{0, 0, 0, 255});
    draw(r);
    return r.ReadPixels();
  }

  // Every kind of draw that rasterises alike in the window and in a picture.
  DrawFn Scene(double spriteX = 13) {
    return [this, spriteX](Image& s) {
      s.SubImage(Rect{100, 100, 300, 200}).Fill(Color{10, 20, 30, 255});
      DrawImageOptions op;
      op.geoM.Translate(spriteX, 17);
      s.DrawImage(sprite, op);
      op = {};
      op.geoM.Translate(500, 300);
      op.colorScale.ScaleAlpha(0.5f);
      s.DrawImage(sprite, op);
      op = {};
      op.geoM.Scale(-1, 1);
      op.geoM.Translate(640, 40);
      s.DrawImage(sprite, op);
      op = {};
      op.geoM.Scale(2, 3);
      op.geoM.Translate(60, 400);
      s.DrawImage(sprite, op);
      op = {};
      op.geoM.Scale(300, 40);
      op.geoM.Translate(400, 600);
      s.DrawImage(dot, op);
      op = {};
      op.blend = Blend::Copy;
      op.geoM.Translate(700, 420);
      s.DrawImage(block, op);
      if (face) DrawText(s, "剣と魔法 Venospear", *face, 820, 200, Color{255, 131, 49, 255});
      Path p;
      p.MoveTo(900, 500);
      p.LineTo(1100, 520);
      p.LineTo(1000, 690);
      p.Close();
      FillPath(s, p, Color{36, 58, 104, 255}, white);
    };
  }
};

TEST_F(DirectFrame, ShowsWhatTheCopyShowsAndOnlyForDrawsThatRasteriseAlike) {
  struct Case {
    const char* what;
    DrawFn draw;
    bool direct;
  } cases[] = {
      {"sprites, text, fills and paths on whole pixels", Scene(), true},
      {"a picture half a pixel off", [this](Image& s) {
         DrawImageOptions op;
         op.geoM.Translate(10.5, 20);
         s.DrawImage(sprite, op);
       }, false},
      {"a picture turned", [this](Image& s) {
         DrawImageOptions op;
         op.geoM.Rotate(0.3);
         op.geoM.Translate(200, 100);
         s.DrawImage(sprite, op);
       }, false},
      {"a picture shrunk", [this](Image& s) {
         DrawImageOptions op;
         op.geoM.Scale(0.5, 0.5);
         s.DrawImage(sprite, op);
       }, false},
      {"a picture filtered", [this](Image& s) {
         DrawImageOptions op;
         op.geoM.Scale(1.5, 1.5);
         op.filter = Filter::Linear;
         s.DrawImage(sprite, op);
       }, false},
      {"a draw reading the picture's alpha", [this](Image& s) {
         DrawImageOptions op;
         op.blend = Blend::SourceIn;
         s.DrawImage(sprite, op);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto want = Reference(c.draw);
    std::uint64_t before = Direct();
    Frame(c.draw);
    const auto direct = WindowPixels();
    EXPECT_EQ(Direct() - before, c.direct ? 1u : 0u);
    EXPECT_EQ(screen.ReadPixels(), want);
    Present();
    // The same frame through the copy: the picture is also read elsewhere.
    before = Direct();
    Frame(c.draw);
    Image elsewhere = Image::Create(1, 1);
    elsewhere.DrawImage(screen, DrawImageOptions{});
    EXPECT_EQ(WindowPixels(), direct);
    EXPECT_EQ(Direct(), before);
    Present();
  }
}

TEST_F(DirectFrame, ThePictureHoldsTheFrameWheneverAnythingLooksAtIt) {
  const DrawFn scene = Scene();
  const DrawFn red = [](Image& s) { s.SubImage(Rect{0, 0, 10, 10}).Fill(Color{255, 0, 0, 255}); };
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>(DirectFrame&)> look;
    DrawFn want;  // drawn after the frame's own draws
  } cases[] = {
      {"read back", [](DirectFrame& f) { return f.screen.ReadPixels(); }, nullptr},
      {"drawn onto another picture", [](DirectFrame& f) {
         Image other = Image::Create(1280, 720);
         other.DrawImage(f.screen, DrawImageOptions{});
         return other.ReadPixels();
       }, nullptr},
      {"drawn into without being overwritten first", [red](DirectFrame& f) {
         red(f.screen);
         return f.screen.ReadPixels();
       }, red},
      {"a picture it read uploaded anew", [](DirectFrame& f) {
         f.sprite.WritePixels(std::vector<std::uint8_t>(40 * 30 * 4, 255));
         return f.screen.ReadPixels();
       }, nullptr},
      {"a picture it read drawn into", [](DirectFrame& f) {
         f.sprite.Fill(Color{0, 0, 255, 255});
         FlushDrawing();
         return f.screen.ReadPixels();
       }, nullptr},
      {"a picture it read drawn into in the same part as the read", [](DirectFrame& f) {
         f.sprite.Fill(Color{0, 255, 0, 255});
         return f.screen.ReadPixels();
       }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sprite = Noisy(40, 30);
    const auto want = Reference([&](Image& s) {
      scene(s);
      if (c.want) c.want(s);
    });
    const std::uint64_t before = Direct();
    Frame(scene);
    Present();
    ASSERT_EQ(Direct() - before, 1u);
    EXPECT_EQ(c.look(*this), want);
    Present();
  }
}

TEST_F(DirectFrame, IdenticalFramesAreStillDroppedAndRedrawnOnRequest) {
  const DrawFn scene = Scene();
  const auto want = Reference(scene);
  Frame(scene);
  Present();
  Frame(scene);
  Present();
  const DrawStats before = GetDrawStats();
  Frame(scene);
  Present();
  EXPECT_EQ(GetDrawStats().skippedFrames - before.skippedFrames, 1u);
  RequestRedraw();
  Frame(scene);
  Present();
  const DrawStats after = GetDrawStats();
  EXPECT_EQ(after.presentedFrames - before.presentedFrames, 1u);
  EXPECT_EQ(after.directFrames - before.directFrames, 1u);
  // A changed frame after a dropped one is drawn, and straight onto the window.
  Frame(Scene(14));
  Present();
  EXPECT_EQ(GetDrawStats().directFrames - after.directFrames, 1u);
  EXPECT_EQ(screen.ReadPixels(), Reference(Scene(14)));
  EXPECT_NE(want, Reference(Scene(14)));
}

TEST_F(DirectFrame, OtherFramesGoThroughTheCopy) {
  const DrawFn scene = Scene();
  struct Case {
    const char* what;
    std::function<void(DirectFrame&)> frame;
    DrawFn want;
  } cases[] = {
      {"the picture not overwritten first", [](DirectFrame& f) {
         Image win = Image::Window();
         win.Fill(Color{0, 0, 0, 255});
         f.Scene(20)(f.screen);
         win.DrawImage(f.screen, DrawImageOptions{});
       }, nullptr},
      {"the picture drawn into after the copy", [scene](DirectFrame& f) {
         f.Frame(scene);
         DrawImageOptions op;
         op.geoM.Translate(3, 4);
         f.screen.DrawImage(f.sprite, op);
       }, [](Image&) {}},
      {"the copy scaled", [scene](DirectFrame& f) {
         DrawImageOptions op;
         op.geoM.Scale(0.5, 0.5);
         f.Frame(scene, op);
       }, nullptr},
      {"the copy moved", [scene](DirectFrame& f) {
         DrawImageOptions op;
         op.geoM.Translate(1, 0);
         f.Frame(scene, op);
       }, nullptr},
      {"a window of another size", [scene](DirectFrame& f) {
         SetWindowSize(640, 360);
         f.Frame(scene);
       }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A frame drawn straight to the window first: its pixels must not leak into these.
    Frame(Scene(30));
    Present();
    const std::uint64_t before = Direct();
    c.frame(*this);
    (void)WindowPixels();
    EXPECT_EQ(Direct(), before);
    Present();
    SetWindowSize(1280, 720);
    if (c.want) {
      EXPECT_EQ(screen.ReadPixels(), Reference([&](Image& s) {
                  scene(s);
                  DrawImageOptions op;
                  op.geoM.Translate(3, 4);
                  s.DrawImage(sprite, op);
                }));
    }
  }
}

TEST(Embedded, LookupByPath) {
  EXPECT_FALSE(OpenEmbedded("no/such/file"));
  auto paths = EmbeddedPaths();
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
  for (auto p : paths) {
    auto f = OpenEmbedded(p);
    ASSERT_TRUE(f) << p;
  }
}

}  // namespace
}  // namespace platform
