#pragma once
// The player's settings: volumes, the pad bindings and the opacity of window
// pictures, kept in "./config" in the record stream encoding.
#include <array>
#include <cstdint>

#include "shell/input.h"
#include "shell/main.h"
#include "shell/recordstream.h"

namespace vs {

struct GlobalConfig {
  std::int64_t VolBgm = 0;
  std::int64_t VolSe = 0;
  AbstractGamePad Pad;
  std::int64_t Transparency = 0;

  static GlobalConfig Defaults();
};

// The key and pad-button arrays are two types in the file, although both are
// ten integers here.
inline const rs::RecordType& DescribeRecord(rs::Tag<AbstractGamePad>) {
  using Codes = std::array<std::int64_t, 10>;
  static const rs::RecordType t = rs::Record<AbstractGamePad>(
      "AbstractGamePad", rs::Field("KeyMap", &AbstractGamePad::KeyMap, rs::DistinctType<Codes>("[10]Key")),
      rs::Field("PadMap", &AbstractGamePad::PadMap, rs::DistinctType<Codes>("[10]GamepadButton")));
  return t;
}

inline const rs::RecordType& DescribeRecord(rs::Tag<GlobalConfig>) {
  static const rs::RecordType t = rs::Record<GlobalConfig>(
      "GlobalConfig", rs::Field("VolBgm", &GlobalConfig::VolBgm), rs::Field("VolSe", &GlobalConfig::VolSe),
      rs::Field("Pad", &GlobalConfig::Pad), rs::Field("Transparency", &GlobalConfig::Transparency));
  return t;
}

// The settings in force; zero until start-up fills them.
extern GlobalConfig conf;

// The settings file, relative to the working directory.
inline constexpr const char* ConfigFileName = "./config";

// Start-up: the settings from the file, or the defaults when it cannot be read.
void ConfigInit();
// Reads the file into conf. A value out of its range takes that field's
// default, and a binding table with every button on one code (a file without
// bindings gives all zeros) takes the default table; on error conf is left as
// it was. Only a regular file is read: anything else counts as missing.
MaybeError LoadConfig();
// Writes conf to the file; the old file stays whole when the write fails.
MaybeError SaveConfig();

}  // namespace vs
