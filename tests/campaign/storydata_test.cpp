#include <gtest/gtest.h>

#include "campaign/storyscript.h"
#include "data/img.h"
#include "harness/harness.h"
#include "platform/embed.h"
#include "platform/font.h"
#include "shell/audio.h"
#include "shell/font.h"

// The shipped story script: every section the chapters play is there, every
// line parses, names only pictures and sounds that exist, and fits its box.
namespace vs {
namespace {

template <typename T>
T* As(const std::shared_ptr<AdventureInstruction>& p) {
  return dynamic_cast<T*>(p.get());
}

std::string_view ShippedScript() {
  auto f = platform::OpenEmbedded(ScenarioPath);
  if (!f) return {};
  return {reinterpret_cast<const char*>(f->data()), f->size()};
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t pos = 0;
  while (true) {
    auto tab = line.find('\t', pos);
    f.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
    if (tab == std::string::npos) return f;
    pos = tab + 1;
  }
}

// The registry's own search, without loading: a list entry equal to the name
// or to the name behind "Background_" or "Character_".
bool RegistryNames(const std::string& k) {
  for (const auto& list : data::ImgList) {
    for (auto e : list) {
      if (e == k || e == "Background_" + k || e == "Character_" + k) return true;
    }
  }
  return false;
}

TEST(ShippedScript, HoldsEverySectionInOrderAndNothingElse) {
  auto script = ShippedScript();
  ASSERT_FALSE(script.empty());
  std::vector<std::string> headers;
  std::size_t pos = 0;
  while (pos < script.size()) {
    auto end = script.find('\n', pos);
    ASSERT_NE(end, std::string_view::npos) << "the last line lacks its line end";
    auto line = script.substr(pos, end - pos);
    ASSERT_TRUE(line.ends_with('\r')) << "line ends are CR LF: " << line;
    line.remove_suffix(1);
    EXPECT_FALSE(line.empty()) << "a blank line after " << (headers.empty() ? "" : headers.back());
    if (line.starts_with('#')) headers.emplace_back(line);
    pos = end + 1;
  }
  EXPECT_EQ(headers, std::vector<std::string>(ScenarioSections.begin(), ScenarioSections.end()));
}

TEST(ShippedScript, EverySectionParsesAndNamesOnlyRealPicturesAndSounds) {
  for (auto id : ScenarioSections) {
    auto lines = loadText(id);
    ASSERT_FALSE(lines.empty()) << id;
    // A leftover tick count from an earlier run must never shorten a timed instruction.
    auto first = Fields(lines.front())[0];
    EXPECT_TRUE(first == "SETBG" || first == "PLAYBGM" || first == "STOPBGM") << id;
    for (const auto& raw : lines) {
      std::string line = raw;
      for (std::size_t p; (p = line.find("    ")) != std::string::npos;) line.replace(p, 4, "\t");
      auto f = Fields(line);
      const std::string& key = f[0];
      std::vector<std::string> pictures;
      if (key == "SETBG") pictures = {f.at(1)};
      if (key == "SWAP") pictures.assign(f.begin() + 2, f.end());
      if (key == "IN" && f.size() > 2) {
        pictures = {f[2]};
        if (f[1] == "LR" && f.size() > 4) pictures.push_back(f[4]);
      }
      for (const auto& p : pictures) EXPECT_TRUE(RegistryNames(p)) << id << ": " << raw;
      if (key == "PLAYSE") {
        bool known = false;
        for (const auto& s : SeList) known = known || s.FileName == f.at(1);
        EXPECT_TRUE(known) << id << ": " << raw;
      }
      if (key == "PLAYBGM") {
        bool known = false;
        for (const auto& s : BgmList) known = known || s.FileName == f.at(1);
        EXPECT_TRUE(known) << id << ": " << raw;
      }
      if (key != "IN" && key != "SWAP" && key != "SETBG") {
        auto [ins, err] = LineToAdventureInstruction(line);
        EXPECT_FALSE(err) << id << ": " << raw << ": " << (err ? err->text : "");
      }
    }
  }
  // Chapter 8's prologue keeps the background it always had, with its scene after it.
  auto ch8 = loadText("#chapter08_prologue");
  ASSERT_GT(ch8.size(), 1u);
  EXPECT_EQ(ch8[0], "SETBG\tRoad");
}

// Every speech stays inside its balloon or box: at most three lines in a
// balloon and four in the narration box, none wider than the box leaves room
// for (the page marker included).
TEST(ShippedScript, EverySpeechFitsItsBox) {
  // Glyphs measured before the renderer exists would be cached without their pictures.
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  auto& face = GetGennoMinchoFont(story::SpeechSize);
  for (auto id : ScenarioSections) {
    for (const auto& raw : loadText(id)) {
      auto [ins, err] = raw.starts_with("SAY") ? LineToAdventureInstruction(raw)
                                               : std::pair<std::shared_ptr<AdventureInstruction>, MaybeError>{};
      auto* say = As<AdventureInstructionSay>(ins);
      if (!say) continue;
      const int maxWidth = say->pos == AdventureCenter ? 840 : 620;
      std::size_t lines = 1, start = 0;
      std::string text = say->s + "▼";
      while (true) {
        auto nl = text.find('\n', start);
        auto part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        EXPECT_LE(platform::TextAdvance(face, part), maxWidth) << id << ": " << part;
        if (nl == std::string::npos) break;
        ++lines;
        start = nl + 1;
      }
      EXPECT_LE(lines, say->pos == AdventureCenter ? 4u : 3u) << id << ": " << raw;
    }
  }
}

}  // namespace
}  // namespace vs
