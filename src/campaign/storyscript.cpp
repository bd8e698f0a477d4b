/*
 * Reads the built-in story script and turns one of its sections into instructions. FindSection
 * cuts out the lines under a header. loadAdventureInstructionFromLines turns four spaces into a
 * TAB and passes each line to LineToAdventureInstruction. That function turns the two characters
 * backslash-n into a newline, splits the line at TABs and dispatches on the first field to a
 * parser for that keyword. Each parser checks the field count and the position word. The script
 * text is held at file scope: it is set by ScenarioInitFrom, or opened lazily by Scenario. Picture
 * names are resolved through GetImage while parsing, which falls back to a generated placeholder.
 */
#include "campaign/storyscript.h"

#include "data/img.h"
#include "platform/embed.h"
#include "platform/font.h"
#include "platform/strconv.h"
#include "shell/color.h"
#include "shell/font.h"
#include "shell/logger.h"

namespace vs {

namespace {

// Copies the text between hits, then the replacement for each hit. Scanning resumes after the hit,
// so replaced text is never scanned again. For example, a backslash-n pair becomes one newline.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// Splits at every TAB: empty fields count, and a line always has one field.
std::vector<std::string> SplitTabs(const std::string& s) {
  std::vector<std::string> f;
  std::size_t pos = 0;
  while (true) {
    std::size_t tab = s.find('\t', pos);
    if (tab == std::string::npos) {
      f.push_back(s.substr(pos));
      return f;
    }
    // Example: "A", TAB, TAB, "B" gives "A", "", "B".
    f.push_back(s.substr(pos, tab - pos));
    pos = tab + 1;
  }
}

// Only these exact, case-sensitive words match. On false, pos is left untouched.
bool ReadPosition(std::string_view word, AdventuerPosition& pos) {
  if (word == "L") {
    pos = AdventureLeft;
  } else if (word == "R") {
    pos = AdventureRight;
  } else if (word == "LR") {
    pos = AdventureLeftRight;
  } else if (word == "C") {
    pos = AdventureCenter;
  } else {
    return false;
  }
  return true;
}

using Parse = std::pair<std::shared_ptr<AdventureInstruction>, MaybeError>;

// The instruction is null exactly when the error is set.
Parse Fail(std::string text) { return {nullptr, GameError{std::move(text)}}; }
Parse Ok(std::shared_ptr<AdventureInstruction> ins) { return {std::move(ins), std::nullopt}; }

Parse InvalidPosition(const std::string& word, const std::string& line) {
  return Fail(Sprintf("invalid position %s in %s", word, line));
}

// C takes one picture (3 fields). L and R take a picture plus an optional caption (3 or 4 fields).
// LR takes a left picture, left caption, right picture and optional right caption (5 or 6 fields).
// For example, IN, L, Dean0, Dean sets the left picture and the caption Dean. A missing caption is
// empty, and DrawTelop skips an empty caption.
Parse ParseIn(const std::vector<std::string>& f, const std::string& line) {
  const std::size_t n = f.size();
  // SplitTabs always yields at least one field, so f[0] exists. f[1] is read only after this
  // check.
  if (n == 1) return Fail(Sprintf("'%s'の引数は少なくとも1個！", f[0]));
  AdventuerPosition pos;
  if (!ReadPosition(f[1], pos)) return InvalidPosition(f[1], line);
  auto ins = std::make_shared<AdventureInstructionIn>();
  // The switch covers all four positions, so ins is filled before it is returned.
  switch (pos) {
    case AdventureCenter:
      if (n != 3) return Fail(Sprintf("'%s %s'の引数は2個！", f[0], f[1]));
      ins->center = GetImage(f[2]);
      break;
    case AdventureLeft:
    case AdventureRight: {
      if (n != 3 && n != 4) return Fail(Sprintf("'%s %s'の引数は2〜3個！", f[0], f[1]));
      std::string caption = n == 4 ? f[3] : "";
      if (pos == AdventureLeft) {
        ins->left = GetImage(f[2]);
        ins->leftTelop = std::move(caption);
      } else {
        ins->right = GetImage(f[2]);
        ins->rightTelop = std::move(caption);
      }
      break;
    }
    case AdventureLeftRight:
      if (n != 5 && n != 6) return Fail(Sprintf("'%s %s'の引数は3〜4個！", f[0], f[1]));
      ins->left = GetImage(f[2]);
      ins->leftTelop = f[3];
      ins->right = GetImage(f[4]);
      ins->rightTelop = n == 6 ? f[5] : "";
      break;
  }
  return Ok(ins);
}

Parse ParseOut(const std::vector<std::string>& f, const std::string& line) {
  if (f.size() != 2) return Fail(Sprintf("'%s'の引数は1個！", f[0]));
  auto ins = std::make_shared<AdventureInstructionOut>();
  if (!ReadPosition(f[1], ins->pos)) return InvalidPosition(f[1], line);
  return Ok(ins);
}

// SAY needs a position and a text. Extra fields are ignored, and LR is rejected.
Parse ParseSay(const std::vector<std::string>& f, const std::string& line) {
  if (f.size() < 3) return Fail("SAYの引数は２個");
  auto ins = std::make_shared<AdventureInstructionSay>();
  if (!ReadPosition(f[1], ins->pos) || ins->pos == AdventureLeftRight) return InvalidPosition(f[1], line);
  ins->s = f[2];
  return Ok(ins);
}

// Single-slot positions ignore extra fields. LR needs exactly two pictures.
Parse ParseSwap(const std::vector<std::string>& f, const std::string& line) {
  if (f.size() < 3) return Fail(Sprintf("'%s'の引数は最低2個！", f[0]));
  AdventuerPosition pos;
  if (!ReadPosition(f[1], pos)) return InvalidPosition(f[1], line);
  auto ins = std::make_shared<AdventureInstructionSwap>();
  switch (pos) {
    case AdventureCenter:
      ins->center = GetImage(f[2]);
      break;
    case AdventureLeft:
      ins->left = GetImage(f[2]);
      break;
    case AdventureRight:
      ins->right = GetImage(f[2]);
      break;
    case AdventureLeftRight:
      if (f.size() != 4) return Fail(Sprintf("'%s %s'の引数がおかしい", f[0], f[1]));
      ins->left = GetImage(f[2]);
      ins->right = GetImage(f[3]);
      break;
  }
  return Ok(ins);
}

// A non-number is logged and gives a wait of 0; the line still loads. Extra fields are ignored.
Parse ParseWait(const std::vector<std::string>& f) {
  if (f.size() == 1) return Fail("WAITに引数がない");
  auto ins = std::make_shared<AdventureInstructionWait>();
  auto parsed = platform::ParseInt(f[1]);
  if (parsed.ok()) {
    ins->t = parsed.value;
  } else {
    Error(parsed.error + "\n");
    ins->t = 0;
  }
  return Ok(ins);
}

}  // namespace

// Walks the lines and trims one trailing CR from each. Lines after the header that equals id are
// collected until the next line starting with '#'. '#' lines before the header are ignored. A
// repeated copy of the header inside the section is dropped, and collection goes on. Blank lines
// are kept as empty strings, and a last line with no newline is still read. For example, the
// script #a CR LF x LF #b with id #a gives {"x"}.
std::optional<std::vector<std::string>> FindSection(std::string_view script, std::string_view id) {
  std::vector<std::string> lines;
  bool open = false;
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t end = script.find('\n', pos);
    std::size_t next = end == std::string_view::npos ? script.size() : end + 1;
    std::string_view line = script.substr(pos, (end == std::string_view::npos ? script.size() : end) - pos);
    pos = next;
    // The length is checked before the CR is trimmed. A line this long stops the whole scan;
    // whatever was collected so far is kept.
    if (line.size() >= MaxScenarioLine) break;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == id) {
      open = true;
    } else if (line.starts_with('#')) {
      if (open) break;
    } else if (open) {
      lines.emplace_back(line);
    }
  }
  // Never seeing the header gives none, while a header followed by no lines gives an empty list.
  // An empty script gives none.
  if (!open) return std::nullopt;
  return lines;
}

std::vector<std::string> loadTextFrom(std::string_view script, std::string_view id) {
  return FindSection(script, id).value_or(std::vector<std::string>{});
}

namespace {

std::optional<std::string_view> scenario;

std::optional<std::string_view> OpenScenario(std::string_view path) {
  auto file = platform::OpenEmbedded(path);
  if (!file) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(file->data()), file->size());
}

// The script start-up found; opened here when start-up was skipped (tools, tests).
std::string_view Scenario() {
  // Opened lazily at the default path. If it is still not found, the program stops here.
  if (!scenario) scenario = OpenScenario(ScenarioPath);
  if (!scenario) StopProgram(Sprintf("open %s: file does not exist", std::string(ScenarioPath)));
  return *scenario;
}

}  // namespace

MaybeError ScenarioInitFrom(std::string_view path) {
  // Replaces any script found earlier. On failure the script stays unset, so a later Scenario()
  // tries the default path again.
  scenario = OpenScenario(path);
  if (!scenario) {
    return GameError{"エラー：シナリオファイルの読み込みに失敗しました\nopen " + std::string(path) +
                     ": file does not exist"};
  }
  return std::nullopt;
}

MaybeError ScenarioInit() { return ScenarioInitFrom(ScenarioPath); }

std::vector<std::string> loadText(std::string_view id) { return loadTextFrom(Scenario(), id); }

std::pair<std::shared_ptr<AdventureInstruction>, MaybeError> LineToAdventureInstruction(std::string line) {
  // Escapes are turned into newlines before the split, so a caption or SAY text can hold line
  // breaks.
  line = ReplaceAll(std::move(line), "\\n", "\n");
  const auto f = SplitTabs(line);
  const std::string& key = f[0];
  const std::size_t n = f.size();
  if (key == "IN") return ParseIn(f, line);
  if (key == "OUT") return ParseOut(f, line);
  if (key == "SAY") return ParseSay(f, line);
  if (key == "SWAP") return ParseSwap(f, line);
  if (key == "WAIT") return ParseWait(f);
  // These keywords take an exact field count, so an extra field fails the line.
  if (key == "SETBG") {
    if (n != 2) return Fail(Sprintf("'%s'の引数は1個！", key));
    auto ins = std::make_shared<AdventureInstructionSetBg>();
    ins->bg = GetImage(f[1]);
    return Ok(ins);
  }
  if (key == "PLAYSE") {
    if (n != 2) return Fail("PLAYSEに引数がない");
    auto ins = std::make_shared<AdventureInstructionSe>();
    ins->se = f[1];
    return Ok(ins);
  }
  if (key == "PLAYBGM") {
    if (n != 2) return Fail(Sprintf("'%s'の引数は1個！", key));
    auto ins = std::make_shared<AdventureInstructionBgm>();
    ins->bgm = f[1];
    return Ok(ins);
  }
  if (key == "STOPBGM") {
    if (n != 1) return Fail(Sprintf("STOPBGMに無効な引数がある：%s", line));
    return Ok(std::make_shared<AdventureInstructionStopBgm>());
  }
  if (key == "BLACKOUT") {
    if (n != 1) return Fail(Sprintf("BLACKOUTに無効な引数がある：%s", line));
    return Ok(std::make_shared<AdventureInstructionBlackOut>());
  }
  // Any other first field fails the line, including an empty one from a line that starts with TAB.
  return Fail(Sprintf("unsupported instruction: %s", line));
}

// Four spaces become a TAB, so eight spaces give two TABs and an empty field between them. The
// empty check runs before this conversion. A line of four spaces is therefore not skipped: it
// becomes one TAB with an empty keyword and is logged as unsupported.
AdventureInstructionList loadAdventureInstructionFromLines(const std::vector<std::string>& lines) {
  AdventureInstructionList list;
  for (const auto& raw : lines) {
    // Authors may leave a blank line between passages; it is no instruction.
    if (raw.empty()) continue;
    auto [ins, err] = LineToAdventureInstruction(ReplaceAll(raw, "    ", "\t"));
    if (err) {
      Error(err->text);
      continue;
    }
    list.push_back(std::move(ins));
  }
  return list;
}

AdventureInstructionList loadAdventureInstruction(std::string_view id) {
  // Scenario() stops the program if no script can be opened.
  auto lines = FindSection(Scenario(), id);
  if (!lines) {
    // The scene would play nothing: worth a line when the chapter is built.
    Warn("シナリオにセクション %s がない\n", std::string(id));
    return {};
  }
  return loadAdventureInstructionFromLines(*lines);
}

// A registry hit returns that picture. Otherwise, a 400×100 black picture gets the name written in
// white, size 20 at y 50. It is stored under the name, so the next LoadAdventureImage for that
// name finds it in the cache instead of logging the name as missing again.
platform::Image GetImage(std::string_view name) {
  if (auto [img, found] = data::LoadAdventureImage(name); found) return img;
  auto img = platform::Image::Create(400, 100);
  img.Fill(Black);
  platform::DrawText(img, name, GetGennoMinchoFont(20), 0, 50, White);
  data::StoreImage(name, img);
  return img;
}

}  // namespace vs
