/*
 * Picks the picture a unit shows in battle. Each getter searches a data map first under the unit's
 * name, then under its class text, and loads the file that entry names; an entry whose file fails
 * to load falls through to the next key. When nothing loads, Placeholder draws a 240x200 black
 * card whose text names the pose, the unit and its class, and caches it in dummyAttackImage by
 * that text, so a distinct text is drawn only once.
 */
#include "battle/sprite.h"

#include <string_view>

#include "data/img.h"
#include "rules/unit.h"
#include "shell/color.h"
#include "shell/font.h"
#include "shell/logger.h"

namespace vs {

// Only Placeholder adds to this map, one entry per new card text.
std::map<std::string, platform::Image, std::less<>> dummyAttackImage;

namespace {

// The picture a name stands for, or an empty one when it has no file (a
// failed name is not cached, so it is tried again next time).
platform::Image TryPicture(std::string_view name) {
  if (name.empty()) return {};
  auto [img, err] = data::TryLoadImage(name);
  // A load error yields an empty picture, which Lookup treats as "try the next key".
  if (err) return {};
  return img;
}

platform::Image Placeholder(const std::string& text) {
  if (auto it = dummyAttackImage.find(text); it != dummyAttackImage.end()) return it->second;
  // The card's size matches the unit box SquareWidth x SquareHeight, so it sits where real artwork
  // would.
  platform::Image img = platform::Image::Create(240, 200);
  img.Fill(Black);
  platform::DrawText(img, text, GetGennoMinchoFont(30), 0, 50, White);
  dummyAttackImage.emplace(text, img);
  return img;
}

// The picture of the unit's name in the map, else of its class text.
template <typename Map, typename Pick>
platform::Image Lookup(const Unit& u, const Map& m, Pick pick) {
  // The name comes first, so a picture made for one character beats its class's.
  for (const std::string& key : {u.Name, u.Class.String()}) {
    if (auto it = m.find(key); it != m.end()) {
      if (platform::Image img = TryPicture(pick(it->second)); !img.IsEmpty()) return img;
    }
  }
  return {};
}

platform::Image PoseOrPlaceholder(const Unit& u, const std::map<std::string, data::ImgInfo, std::less<>>& m,
                                  std::string_view format) {
  platform::Image img = Lookup(u, m, [](const data::ImgInfo& name) -> std::string_view { return name; });
  if (!img.IsEmpty()) return img;
  return Placeholder(Sprintf(format, u.Name, u.Class.String()));
}

}  // namespace

platform::Image GetStandImage(const Unit& u) {
  // A unit at 0 hit points always gets the empty picture, with no lookup and no card.
  if (u.hitPoint == 0) return data::LoadImage(data::BattleCharacterEmpty);
  return PoseOrPlaceholder(u, data::BattleCharacterStand, "Stand\n%s\n%s");
}

platform::Image GetDefendImage(const Unit& u) {
  return PoseOrPlaceholder(u, data::BattleCharacterDefend, "Defend\n%s\n%s");
}

platform::Image GetAttackImage(const Unit& u, int64 arm, int64 frame) {
  // An arm or frame outside the table's bounds never indexes it and goes straight to a card.
  const bool inRange = arm >= 0 && arm < data::ArmKinds && frame >= 0 && frame < data::AttackFrames;
  if (inRange) {
    platform::Image img = Lookup(u, data::BattleCharacterAttack, [&](const data::AttackImageNames& names) {
      return std::string_view(names[static_cast<std::size_t>(arm)][static_cast<std::size_t>(frame)]);
    });
    if (!img.IsEmpty()) return img;
  }
  // The frame is in the text, so frames 0, 1 and 2 get three separate cached cards.
  return Placeholder(Sprintf("Attack\n%s\n%s\n%d", u.Name, u.Class.String(), frame));
}

}  // namespace vs
