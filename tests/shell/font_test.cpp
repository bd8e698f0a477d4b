#include "shell/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "harness/harness.h"
#include "platform/image.h"

namespace vs {
namespace {

TEST(Fonts, OneFacePerSizeMadeOnFirstUse) {
  std::size_t before = GennoMinchoFontCount();
  platform::Face& a = GetGennoMinchoFont(25);
  platform::Face& b = GetGennoMinchoFont(25);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(GennoMinchoFontCount(), before + 1);
  platform::Face& c = GetGennoMinchoFont(26);
  EXPECT_NE(&a, &c);
  EXPECT_EQ(&GetRetlogoFont(25), &GetRetlogoFont(25));
  EXPECT_NE(static_cast<void*>(&GetRetlogoFont(25)), static_cast<void*>(&a));
}

TEST(Fonts, SizesArePixelsAtSeventyTwoDpi) {
  for (int size : {16, 24, 48}) {
    platform::Face& f = GetGennoMinchoFont(size);
    EXPECT_EQ(f.PixelSize(), size);
    auto m = f.Metrics();
    // An em of `size` pixels: ascent plus descent near the size, a line a little more.
    EXPECT_GE(m.ascent + m.descent, size);
    EXPECT_LE(m.ascent + m.descent, size * 3 / 2 + 1);
    EXPECT_GE(m.lineHeight, size);
    // A full-width character is about one em wide.
    auto box = TextBox(f, "国");
    EXPECT_GE(box.W(), size * 3 / 4);
    EXPECT_LE(box.W(), size);
  }
  // The Japanese face of the collection draws kana.
  EXPECT_GT(TextBox(GetGennoMinchoFont(20), "ヴェノスピア").W(), 80);
}

// Run on its own (as ctest does) the measuring below happens before any
// renderer exists; the glyphs must still draw once there is one.
TEST(Fonts, TextMeasuredBeforeTheWindowStillDraws) {
  platform::Face& f = GetGennoMinchoFont(31);
  const auto box = TextBox(f, "測る前");
  EXPECT_GT(box.W(), 0);
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  platform::Image img = platform::Image::Create(160, 50);
  platform::DrawText(img, "測る前", f, 4, 38, platform::Color{255, 255, 255, 255});
  auto px = img.ReadPixels();
  int ink = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) ink += px[i] > 128;
  EXPECT_GT(ink, 100);
}

TEST(Fonts, FiguresAreSharpDots) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  platform::Image img = platform::Image::Create(200, 40);
  platform::DrawText(img, "0123456789", GetRetlogoFont(20), 2, 30, platform::Color{255, 255, 255, 255});
  auto px = img.ReadPixels();
  int ink = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) {
    EXPECT_TRUE(px[i] == 0 || px[i] == 255) << "a smeared dot of alpha " << int(px[i]);
    ink += px[i] == 255;
  }
  EXPECT_GT(ink, 100);
  // The text face is smooth: some edge pixels are partly covered.
  platform::Image serif = platform::Image::Create(200, 40);
  platform::DrawText(serif, "設定", GetGennoMinchoFont(20), 2, 30, platform::Color{255, 255, 255, 255});
  auto sp = serif.ReadPixels();
  int partial = 0;
  for (std::size_t i = 3; i < sp.size(); i += 4) partial += sp[i] > 0 && sp[i] < 255;
  EXPECT_GT(partial, 10);
}

TEST(Fonts, EmptyTextHasAnEmptyBox) {
  auto box = TextBox(GetGennoMinchoFont(20), "");
  EXPECT_TRUE(box.Empty());
  EXPECT_EQ(CenteredTextX(GetGennoMinchoFont(20), "", 100, 40), 120);
}

// Drawing a text costs the glyphs that can land on the target, not the text's
// length: a line of a megabyte draws the few dozen glyphs on the screen, a text
// of many lines only the lines in view, a view only what lies in it. What is
// drawn is the whole text's picture, and measuring stays exact.
TEST(Fonts, DrawingATextDrawsOnlyTheGlyphsThatCanBeSeen) {
  // First: glyphs measured before there is a renderer are rendered afresh each time.
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  platform::Face& f = GetGennoMinchoFont(16);
  std::string line;
  for (int i = 0; i < (1 << 20) / 3; ++i) line += "あ";
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "あいう\n";
  const int em = platform::TextAdvance(f, "あ");
  const int lineHeight = f.Metrics().lineHeight;
  ASSERT_GT(em, 0);
  EXPECT_GT(TextBox(f, line).W(), 5'000'000) << "measured whole";
  EXPECT_EQ(TextBox(f, lines).H() / lineHeight, 100000 - 1);

  const platform::Color white{255, 255, 255, 255};
  platform::Image screen = platform::Image::Create(1280, 720);
  const int linesInView = 720 / lineHeight;
  struct Case {
    const char* what;
    std::function<void()> draw;
    int fewest, most;
  };
  const Case cases[] = {
      {"a line of a megabyte where an explanation goes", [&] { platform::DrawText(screen, line, f, 675, 450, white); },
       (1280 - 675) / em, (1280 - 675) / em + 4},
      {"the same line onto a view 200 pixels wide",
       [&] {
         platform::Image view = screen.SubImage(platform::Rect{0, 0, 200, 720});
         platform::DrawText(view, line, f, 10, 100, white);
       },
       (200 - 10) / em, (200 - 10) / em + 4},
      {"the line twice as large",
       [&] {
         platform::DrawImageOptions op;
         op.geoM.Scale(2, 2);
         op.geoM.Translate(0, 300);
         platform::DrawTextWithOptions(screen, line, f, op);
       },
       1280 / (2 * em), 1280 / (2 * em) + 4},
      {"a hundred thousand lines", [&] { platform::DrawText(screen, lines, f, 20, 20, white); },
       3 * (linesInView - 1), 3 * (linesInView + 5)},
      {"the lines from far above the screen",
       [&] { platform::DrawText(screen, lines, f, 20, -50000 * lineHeight, white); },
       3 * (linesInView - 1), 3 * (linesInView + 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = platform::DrawnGlyphCount();
    c.draw();
    const auto drawn = static_cast<int>(platform::DrawnGlyphCount() - before);
    EXPECT_GE(drawn, c.fewest);
    EXPECT_LE(drawn, c.most);
  }

  // The picture is the same as that of the text cut to what fits.
  struct Same {
    const char* what;
    const std::string& text;
    std::string fits;
  };
  std::string firstLines;
  for (int i = 0; i < 8; ++i) firstLines += "あいう\n";
  const Same same[] = {
      {"a line", line, line.substr(0, 3 * (320 / em + 3))},
      {"lines", lines, firstLines},
  };
  for (const Same& c : same) {
    SCOPED_TRACE(c.what);
    platform::Image whole = platform::Image::Create(320, 100), cut = platform::Image::Create(320, 100);
    platform::DrawText(whole, c.text, f, 4, 20, white);
    platform::DrawText(cut, c.fits, f, 4, 20, white);
    const auto px = whole.ReadPixels();
    EXPECT_EQ(px, cut.ReadPixels());
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](std::uint8_t v) { return v > 128; }), 1000);
  }
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// What a face that could not be read leaves behind: nothing measured, nothing drawn.
TEST(Fonts, UnreadableFontGivesAFaceThatDrawsNothing) {
  const std::uint8_t junk[] = {0, 1, 0, 0, 9, 9, 9, 9};
  std::string why;
  EXPECT_EQ(platform::Face::Open(platform::Bytes(junk), 0, 20, false, &why), nullptr);
  EXPECT_FALSE(why.empty());
  platform::Face none;
  EXPECT_TRUE(TextBox(none, "設定").Empty());
  EXPECT_EQ(platform::TextAdvance(none, "設定"), 0);
  EXPECT_EQ(none.Metrics().lineHeight, 0);
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  platform::Image img = platform::Image::Create(40, 40);
  platform::DrawText(img, "設定", none, 2, 30, platform::Color{255, 255, 255, 255});
  EXPECT_EQ(img.At(10, 20), platform::Color{});
}

}  // namespace
}  // namespace vs
