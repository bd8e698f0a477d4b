#include "platform/image.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/embed.h"
#include "platform/font.h"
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
