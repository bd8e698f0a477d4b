/*
 * Builds the pages of the roster-full narration and the instruction in which the player picks a
 * beaten monster to join. RosterFullPages joins the reason and the names into one text, and if
 * that is too long it packs the names into lines that fit the narration box and groups those lines
 * into pages. The choice instruction moves a wrapping cursor over its unit copies. On the decide
 * button it tries to add the highlighted copy through the map scene's game state, then rewrites
 * its outcome narration to say whether the join happened.
 */
#include "campaign/storychoice.h"

#include <utility>

#include "battle/statusplate.h"
#include "campaign/gamestate.h"
#include "data/img.h"
#include "map/model/globalmapscene.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"
#include "shell/font.h"
#include "shell/graphicutil.h"
#include "shell/logger.h"
#include "shell/textfit.h"

namespace vs {

namespace {
constexpr int ListX = 340, ListY = 140, RowPitch = 100;
// The script's narration keeps its lines to this many characters.
constexpr std::size_t NarrationLineChars = 25;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte character
// counts once; this measures the text against NarrationLineChars.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

std::shared_ptr<AdventureInstructionSay> NarrationLine(std::string_view text) {
  auto say = std::make_shared<AdventureInstructionSay>();
  say->s = std::string(text);
  say->pos = AdventureCenter;
  return say;
}

std::vector<std::string> RosterFullPages(const std::vector<std::string>& names) {
  const std::string reason = "控えが満員のため、";
  // After the reason, the pieces a line is made of: each name with the mark
  // after it, the last with the closing words, which never stand alone.
  std::vector<std::string> words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    words.push_back(names[i] + (i + 1 < names.size() ? "、" : "を仲間にできません。"));
  }
  std::string whole = reason;
  for (const std::string& w : words) whole += w;
  // Every line leaves room for the page marker the speech adds to its end.
  auto fits = [](const std::string& line) {
    // The marker blinks between two glyphs, so a line must fit with either one at the end.
    for (const char* marker : {"▼", "▽"}) {
      const FittedText t{line + marker, story::SpeechSize, story::NarrationTextX, story::NarrationTextY};
      if (t.Bounds().x1 > story::NarrationTextRight) return false;
    }
    return true;
  };
  // Without names the text is the reason alone. A short text that is within NarrationLineChars
  // code points and fits the width stays one page of one line.
  if (words.empty() || (CodePoints(whole) <= NarrationLineChars && fits(whole))) return {whole};

  // From here on the reason always stands alone on the first line, and the names start on the
  // next.
  std::vector<std::string> lines{reason};
  std::string line;
  for (const std::string& w : words) {
    // Lines are filled greedily: a name that would overflow closes the current line. A name that
    // is too long on its own still goes onto an empty line and is never split.
    if (!line.empty() && !fits(line + w)) lines.push_back(std::exchange(line, std::string()));
    line += w;
  }
  // The loop leaves the last name's line open, and words is not empty here, so this line is never
  // empty.
  lines.push_back(line);

  std::vector<std::string> pages;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each page takes story::NarrationLines lines joined by newlines; with 3 per page, five lines
    // give pages of 3 and 2.
    if (i % story::NarrationLines == 0) {
      pages.emplace_back();
    } else {
      pages.back() += "\n";
    }
    pages.back() += lines[i];
  }
  return pages;
}

AdventureInstructionList RosterFullNotice(const platform::Image& background, const std::vector<std::string>& names) {
  auto bg = std::make_shared<AdventureInstructionSetBg>();
  bg->bg = background;
  AdventureInstructionList list{bg};
  // Each page waits for the decide button, as any narration does.
  for (const std::string& page : RosterFullPages(names)) list.push_back(NarrationLine(page));
  return list;
}

AdventureInstructionChoice::AdventureInstructionChoice(std::vector<Unit> choice, std::string_view joinedLine)
    : choice(std::move(choice)), outcome(NarrationLine(joinedLine)), joinedLine(joinedLine) {}

std::string MonsterChoiceClassText(const Unit& u) {
  std::string arms;
  for (Arm a : u.GetUsableArm()) {
    // Weapons are separated by a full-width space, so the text stays in one row beside the plate.
    if (!arms.empty()) arms += "　";
    arms += String(a);
  }
  return Sprintf("%s\n武器：%s", u.Class.Orb.String(), arms);
}

std::string MonsterChoiceSkillText(const Unit& u) {
  std::string orbs;
  for (const auto& o : u.Orb) {
    if (!orbs.empty()) orbs += "，";
    orbs += String(o.Skill.Typ);
  }
  // An absent unique orb leaves its place empty, and the equipped orbs' skill types follow after
  // it, separated by full-width commas.
  return Sprintf("スキル：%s　%s", String(u.Class.Orb.Skill.Typ), u.UniqueOrb ? u.UniqueOrb->String() : "") +
         Sprintf("　オーブ：%s", orbs);
}

bool AdventureInstructionChoice::Update(AdventureState& s) {
  if (s.t == 0) {
    // On the first tick every copy's status is reset before it is drawn or picked.
    for (auto& u : choice) u.ResetStatus();
  }
  if (choice.empty()) return true;
  const auto& pad = conf.Pad;
  const int n = static_cast<int>(choice.size());
  if (pad.IsJustKeyPressed(A)) {
    const Unit& u = choice[static_cast<std::size_t>(chosen)];
    // Without a map scene or a game state there is nowhere to join, and the pick is treated as a
    // full roster.
    GameState* state = s.globalMapScene ? s.globalMapScene->gameState : nullptr;
    // Only a join that happened is announced; otherwise the line after the
    // pick says there was no room.
    if (!state || !state->JoinUnit(u)) {
      // outcome is the narration the story runs next, so setting its text here decides what the
      // player reads after the pick.
      outcome->s = RosterFullPages({"魔物"}).front();  // one line
      return true;
    }
    outcome->s = joinedLine;
    Info(u.Name + "が仲間になったよ");
    PlaySE(SeLevelUP);
    return true;
  }
  if (pad.IsJustKeyPressed(Up)) {
    // Adding n before taking the remainder keeps the result non-negative: with three entries, Up
    // from 0 gives (0+3-1)%3 = 2.
    chosen = (chosen + n - 1) % n;
    PlaySE(SeChangeChoice);
  } else if (pad.IsJustKeyPressed(Down)) {
    chosen = (chosen + 1) % n;
    PlaySE(SeChangeChoice);
  }
  return false;
}

void AdventureInstructionChoice::Draw(platform::Image& screen, AdventureState& s) {
  const GlobalMapScene* m = s.globalMapScene;
  if (m && !m->background.IsEmpty()) {
    screen.DrawImage(m->background, {});
  } else {
    screen.Fill(White);
  }
  screen.DrawImage(data::LoadImage(data::MonsterChoice), {});
  platform::DrawText(screen, "仲間にする魔物を選択してください", GetGennoMinchoFont(30), ListX, 110, White);
  auto& small = GetGennoMinchoFont(16);
  for (std::size_t i = 0; i < choice.size(); ++i) {
    // Rows sit 100 pixels apart from y 140, so the third entry starts at y 340.
    const int y0 = ListY + RowPitch * static_cast<int>(i);
    const Unit& u = choice[i];
    DrawStatus(u, screen, ListX, y0, ThirdForce);
    platform::DrawText(screen, MonsterChoiceClassText(u), small, 650, y0 + 21, White);
    platform::DrawText(screen, MonsterChoiceSkillText(u), small, ListX, y0 + 71, White);
    // The highlight frame is drawn only around the chosen row, on top of its plate.
    if (static_cast<int>(i) == chosen) DrawRectangle(screen, ListX - 1, y0, 602, 82, 2, Vermilion);
  }
}

}  // namespace vs
