#pragma once
// The story script: one built-in text file of sections, one cut-scene each,
// one instruction a line (fields separated by TAB). The chapter builder loads
// a chapter's sections while it builds the chapter, so every picture the
// script names is resolved then, not while the scene plays.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/storyinstruction.h"
#include "platform/image.h"
#include "shell/main.h"

namespace vs {

inline constexpr std::string_view ScenarioPath = "data/scenario.txt";

// Every section of the script, in file order; the chapter builder plays them all.
inline constexpr std::array<std::string_view, 21> ScenarioSections = {
    "#chapter01_prologue",  "#chapter01_epilogue", "#chapter02_prologue",  "#chapter02_epilogue",
    "#chapter02_epilogue2", "#chapter03_prologue", "#chapter03_epilogue",  "#chapter03_epilogue2",
    "#chapter04_prologue",  "#chapter04_epilogue", "#chapter05_prologue",  "#chapter05_epilogue",
    "#chapter06_prologue",  "#chapter06_epilogue", "#chapter06_epilogue2", "#chapter07_prologue",
    "#chapter07_movestart", "#chapter07_epilogue", "#chapter07_epilogue2", "#chapter08_prologue",
    "#chapter08_epilogue"};

// Lines longer than this end the reading of the script.
constexpr std::size_t MaxScenarioLine = 64 * 1024;

// Start-up: finds the built-in script (an error when it is missing, shown on
// the start-up error screen). ScenarioInitFrom looks under another path.
MaybeError ScenarioInit();
MaybeError ScenarioInitFrom(std::string_view path);

// The lines of the section whose header line equals id ("#" included), without
// the header. A missing id gives no lines. A missing script stops the program
// (start-up has found it before any chapter is built).
std::vector<std::string> loadText(std::string_view id);
// The same over a script's text (CR LF or LF line ends).
std::vector<std::string> loadTextFrom(std::string_view script, std::string_view id);
// The same, telling a missing section (none) from an empty one.
std::optional<std::vector<std::string>> FindSection(std::string_view script, std::string_view id);

// Parses one line. The instruction is empty exactly when the error is set.
std::pair<std::shared_ptr<AdventureInstruction>, MaybeError> LineToAdventureInstruction(std::string line);

// Loads and parses one section of the built-in script. A faulty line is logged
// with Error and left out; the rest still loads. A section the script lacks
// gives no instructions and a Warn line naming it.
AdventureInstructionList loadAdventureInstruction(std::string_view id);
// The same over given lines (four spaces stand for a TAB; empty lines are skipped).
AdventureInstructionList loadAdventureInstructionFromLines(const std::vector<std::string>& lines);

// The picture of a script name; a name the registry lacks gets a black 400x100
// picture with the name written on it, made once and cached under the name.
platform::Image GetImage(std::string_view name);

}  // namespace vs
