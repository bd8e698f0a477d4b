#include "screens/statusscene.h"

#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"

namespace vs {
namespace {

// Until the sheet is drawn: the rules run and the unit's name shows.
class PlainStatusScene : public Scene {
 public:
  explicit PlainStatusScene(StatusRules r) : rules(std::move(r)) {}
  void Draw(platform::Image& screen) override {
    screen.Fill(Black);
    if (Unit* u = rules.GetCurrentUnit()) platform::DrawText(screen, u->Name, GetGennoMinchoFont(32), 64, 100, White);
  }
  MaybeError Update() override {
    rules.Update(conf.Pad);
    return std::nullopt;
  }
  StatusRules rules;
};

}  // namespace

std::shared_ptr<Scene> NewStatusScene(StatusRules rules) { return std::make_shared<PlainStatusScene>(std::move(rules)); }

}  // namespace vs
