// One screen put together from the built-in pictures with the shared helpers:
// a background, two portraits and a balloon, a status plate with text in both
// faces and digits, a framed window, the key guide's filled box and the
// high-speed icon. It checks that the pieces land where they are put and
// writes the screen to showcase.png in the working directory (the build tree)
// for a look.
#include <gtest/gtest.h>

#include "data/img.h"
#include "harness/harness.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/util.h"

namespace vs {
namespace {

void Draw(platform::Image& screen, std::string_view name, double x, double y, float opacity = 1) {
  platform::DrawImageOptions op;
  op.geoM.Translate(x, y);
  op.colorScale.ScaleAlpha(opacity);
  screen.DrawImage(data::LoadImage(name), op);
}

void Shadowed(platform::Image& screen, std::string_view text, platform::Face& face, int x, int y) {
  platform::DrawText(screen, text, face, x + 2, y + 2, Black);
  platform::DrawText(screen, text, face, x, y, White);
}

TEST(Showcase, AScreenFromTheBuiltInPictures) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  for (auto n : {"Background_Village", "Character_Dean0", "Character_Sidney1", "StatusBox_Dean"}) {
    if (!platform::OpenEmbedded(data::ImgPath(n))) GTEST_SKIP() << n << " is not painted yet";
  }
  InitEmptyImage();
  auto savedConf = conf;
  conf.Transparency = 90;
  platform::Image screen = platform::Image::Create(ScreenWidth, ScreenHeight);
  screen.Fill(Black);

  // A story beat: the village, two speakers and a balloon.
  Draw(screen, "Background_Village", 0, 0);
  Draw(screen, "Character_Dean0", 144, 120);
  Draw(screen, "Character_Sidney1", 656, 120);
  Draw(screen, data::LeftBalloon, 280, 0, WindowOpacity());
  Shadowed(screen, "ここが俺たちの村だ。\nずいぶん静かになっちまったな……", GetGennoMinchoFont(24), 340, 80);
  Shadowed(screen, "ディーン", GetGennoMinchoFont(28), 144, 540);

  // A status plate as the map's lists show it.
  const int px = 20, py = 652;
  Draw(screen, "StatusBox_Dean", px, py);
  Draw(screen, data::ClassIcon[0], px, py + 8);
  platform::DrawText(screen, "ディーン", GetGennoMinchoFont(16), px + 32, py + 20, White);
  platform::DrawText(screen, "LV", GetGennoMinchoFont(16), px + 32, py + 44, White);
  DrawNumberbyDigit(screen, 12, GetRetlogoFont(18), px + 77, 10, py + 44, White);
  platform::DrawText(screen, "HP", GetGennoMinchoFont(16), px + 82, py + 44, White);
  platform::DrawText(screen, "/", GetGennoMinchoFont(16), px + 167, py + 41, White);
  DrawNumberbyDigit(screen, 87, GetRetlogoFont(20), px + 165, 10, py + 44, White);
  DrawNumberbyDigit(screen, 120, GetRetlogoFont(20), px + 222, 10, py + 44, White);
  Draw(screen, data::AbnormityIcon[0], px + 191, py);

  // A framed window with a centred title, and the selection frame.
  FillRectangleWithFrame(screen, 360, 300, 560, 120, Color{20, 26, 48, 220}, 4, Gold);
  platform::Face& title = GetGennoMinchoFont(30);
  platform::DrawText(screen, "獲得リワード", title, CenteredTextX(title, "獲得リワード", 360, 560), 345, White);
  DrawRectangle(screen, 380, 365, 300, 40, 2, Vermilion);
  Draw(screen, data::Gold, 392, 375);
  DrawNumberbyDigit(screen, 1500, GetRetlogoFont(30), 660, 18, 397, Gold);
  screen.DrawImage(platform::Image(), {});  // no picture draws nothing

  // The key guide's box, then the high-speed icon.
  platform::Path guide;
  const int n = 2;
  guide.MoveTo(960, 621);
  guide.LineTo(955, 626);
  guide.LineTo(955, 621 + 20 * n);
  guide.LineTo(960, 626 + 20 * n);
  guide.LineTo(1260, 626 + 20 * n);
  guide.LineTo(1265, 621 + 20 * n);
  guide.LineTo(1265, 626);
  guide.LineTo(1260, 621);
  guide.Close();
  FillPath(screen, guide, Color{0, 0, 0, 128});
  platform::DrawText(screen, "サブキー：", GetGennoMinchoFont(18), 960, 640, White);
  platform::DrawText(screen, "全体メニュー", GetGennoMinchoFont(18), 1090, 640, White);
  platform::DrawText(screen, "スキップキー：", GetGennoMinchoFont(18), 960, 660, White);
  platform::DrawText(screen, "加速モードOFF", GetGennoMinchoFont(18), 1090, 660, White);
  HighSpeedMode = true;
  DrawHighSpeedIcon(screen);
  HighSpeedMode = false;
  conf = savedConf;

  auto px0 = screen.ReadPixels();
  auto at = [&](int x, int y) { return test::PixelAt(px0, ScreenWidth, x, y); };
  // The background covers the screen; the plate's own colours show under its text.
  EXPECT_EQ(at(5, 300).a, 255);
  EXPECT_NE(at(5, 300), Black);
  EXPECT_NE(at(px + 250, py + 30), at(px + 250, py - 10));
  // The window's frame and fill.
  EXPECT_EQ(at(359, 360), Gold);
  EXPECT_EQ(at(640, 300), Gold);
  // The selection frame is vermilion over the window.
  EXPECT_EQ(at(500, 364), Vermilion);
  EXPECT_TRUE(test::WritePNG("showcase.png", screen));
}

}  // namespace
}  // namespace vs
