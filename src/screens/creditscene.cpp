/*
 * Lays the credits out as lines down the screen and draws each one centred on x 640; the cancel
 * button leaves, either to the scene it came from or, after the campaign, to a fresh title.
 */
#include "screens/creditscene.h"

#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "screens/titlescene.h"

namespace vs {

const std::array<CreditEntry, 3> creditEntries = {{
    {{"ゲームデザイン／ステージ設計／キャラクターデザイン", "グラフィック／シナリオ／プログラム"}, "柊 玲司"},
    {{"プログラム／ステージ設計"}, "真壁 透"},
    {{"プログラム／グラフィック"}, "東雲 ことり"},
}};

namespace {
constexpr int TitleSize = 45, RoleSize = 20, NameSize = 24;
constexpr int FirstRoleY = 200, RoleStep = 20, NameDrop = 16, EntryStep = 96;
}  // namespace

std::vector<CreditLine> CreditLayout() {
  std::vector<CreditLine> lines;
  lines.push_back({"クレジット", TitleSize, 100});
  int y = FirstRoleY;
  for (const auto& e : creditEntries) {
    for (auto role : e.roles) {
      lines.push_back({role, RoleSize, y});
      y += RoleStep;
    }
    // The name sits 16 below the slot after the last role, and the next entry starts 96 below that
    // slot: the first entry's roles are at 200 and 220, its name at 256, and the next entry begins
    // at 336.
    lines.push_back({e.name, NameSize, y + NameDrop});
    y += EntryStep;
  }
  return lines;
}

MaybeError CreditScene::Update() {
  if (conf.Pad.IsJustKeyPressed(B)) {
    PlaySE(SeCancel);
    if (campaignEnd) {
      ReturnToTitle();
    } else {
      g.scene = from;
    }
  }
  return std::nullopt;
}

void CreditScene::Draw(platform::Image& screen) {
  for (const auto& line : CreditLayout()) {
    auto& face = GetGennoMinchoFont(line.size);
    platform::DrawText(screen, line.text, face, 640 - TextBox(face, line.text).W() / 2, line.y, White);
  }
}

std::shared_ptr<Scene> NewCreditScene(std::shared_ptr<Scene> from) {
  return std::make_shared<CreditScene>(std::move(from));
}

std::shared_ptr<Scene> NewEndCreditScene() {
  auto s = std::make_shared<CreditScene>(nullptr);
  // Without this flag, Update would set the scene to the null from.
  s->campaignEnd = true;
  return s;
}

}  // namespace vs
