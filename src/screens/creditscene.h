#pragma once
// The credits: who made the game, on black; the cancel button goes back (at
// the end of the campaign, on to a fresh title).
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "shell/main.h"

namespace vs {

// One credited person: the roles, one line each, then the name.
struct CreditEntry {
  std::vector<std::string_view> roles;
  std::string_view name;
};

extern const std::array<CreditEntry, 3> creditEntries;

class CreditScene : public Scene {
 public:
  explicit CreditScene(std::shared_ptr<Scene> from) : from(std::move(from)) {}
  void Draw(platform::Image& screen) override;
  MaybeError Update() override;

  std::shared_ptr<Scene> from;
  // Shown at the end of the campaign: leaving opens the title afresh, as the
  // reset chord does, instead of going back to from.
  bool campaignEnd = false;
};

// Where each line goes: its text, face size and baseline y.
struct CreditLine {
  std::string_view text;
  int size = 0;
  int y = 0;
};
std::vector<CreditLine> CreditLayout();

std::shared_ptr<Scene> NewCreditScene(std::shared_ptr<Scene> from);
// The credits after the last chapter.
std::shared_ptr<Scene> NewEndCreditScene();

}  // namespace vs
