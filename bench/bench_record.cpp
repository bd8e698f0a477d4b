// Encoding and decoding of the settings record and of a save-sized value:
// 200 units, each with nested records, lists and arrays, about 100 KB.
// Prints microseconds per file and MB/s; the aim is a save decoded in under
// 1 ms on one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "benchutil.h"
#include "shell/config.h"
#include "shell/recordstream.h"

namespace bench {

using vs::rs::Field;
using vs::rs::Record;
using vs::rs::RecordType;
using vs::rs::Tag;

// Holds three integers that DescribeRecord(Tag<Effect>) maps to the fields Kind, Power and Chance.
struct Effect {
  std::int64_t Kind = 0, Power = 0, Chance = 0;
};
struct Art {
  std::string Name;
  std::int64_t Level = 0, Cost = 0;
  double Multiplier = 0;
  std::vector<Effect> Effects;
};
struct Skill {
  std::string Name;
  std::int64_t Level = 0;
};
struct Orb {
  std::string Name;
  // The type is written with its namespace because a member named Skill would otherwise change
  // what the plain name Skill means inside this struct.
  bench::Skill Skill;
  std::vector<std::int64_t> Weapons;
};
struct Class {
  std::string Name;
  std::array<std::int64_t, 13> Min{}, Max{};
};
struct Unit {
  std::int64_t Id = 0;
  std::string Name;
  std::int64_t Level = 0, BattlePoints = 0, JoinChapter = 0;
  bench::Class Class;
  // MakeSave fills this only for even-numbered units, so a save holds both null and filled
  // pointers, and the record stream must round-trip each.
  std::shared_ptr<Orb> UniqueOrb;
  std::vector<Orb> Orbs;
  std::vector<Art> Arts;
  std::array<std::int64_t, 13> Base{}, Grown{};
  std::array<std::int64_t, 6> WeaponExp{};
  bool Alive = false;
};
struct SavedParty {
  std::vector<std::int64_t> UnitIDs;
  std::int64_t Spot = 0;
};
struct State {
  std::int64_t Chapter = 0, Gold = 0;
  std::vector<Unit> Units;
  std::vector<SavedParty> Parties;
  // Fixed at 59 entries; MakeSave sets entry i to i % 4.
  std::array<std::int64_t, 59> Orbs{};
};
struct Save {
  vs::rs::Time Date;
  bench::State State;
  bool AtEnd = false;
};

// Each overload is chosen by its Tag type, and its table is built on first call and then reused,
// so the timing loops never pay for building it.
inline const RecordType& DescribeRecord(Tag<Effect>) {
  static const auto t = Record<Effect>("Effect", Field("Kind", &Effect::Kind), Field("Power", &Effect::Power),
                                       Field("Chance", &Effect::Chance));
  return t;
}
inline const RecordType& DescribeRecord(Tag<Art>) {
  static const auto t = Record<Art>("Art", Field("Name", &Art::Name), Field("Level", &Art::Level),
                                    Field("Cost", &Art::Cost), Field("Multiplier", &Art::Multiplier),
                                    Field("Effects", &Art::Effects));
  return t;
}
inline const RecordType& DescribeRecord(Tag<Skill>) {
  static const auto t = Record<Skill>("Skill", Field("Name", &Skill::Name), Field("Level", &Skill::Level));
  return t;
}
inline const RecordType& DescribeRecord(Tag<Orb>) {
  static const auto t =
      Record<Orb>("Orb", Field("Name", &Orb::Name), Field("Skill", &Orb::Skill), Field("Weapons", &Orb::Weapons));
  return t;
}
inline const RecordType& DescribeRecord(Tag<Class>) {
  static const auto t =
      Record<Class>("Class", Field("Name", &Class::Name), Field("Min", &Class::Min), Field("Max", &Class::Max));
  return t;
}
inline const RecordType& DescribeRecord(Tag<Unit>) {
  static const auto t = Record<Unit>(
      "Unit", Field("Id", &Unit::Id), Field("Name", &Unit::Name), Field("Level", &Unit::Level),
      Field("BattlePoints", &Unit::BattlePoints), Field("JoinChapter", &Unit::JoinChapter),
      Field("Class", &Unit::Class), Field("UniqueOrb", &Unit::UniqueOrb), Field("Orbs", &Unit::Orbs),
      Field("Arts", &Unit::Arts), Field("Base", &Unit::Base), Field("Grown", &Unit::Grown),
      Field("WeaponExp", &Unit::WeaponExp), Field("Alive", &Unit::Alive));
  return t;
}
inline const RecordType& DescribeRecord(Tag<SavedParty>) {
  static const auto t =
      Record<SavedParty>("SavedParty", Field("UnitIDs", &SavedParty::UnitIDs), Field("Spot", &SavedParty::Spot));
  return t;
}
inline const RecordType& DescribeRecord(Tag<State>) {
  // The record name passed here is a string of its own and need not match the struct's name.
  static const auto t = Record<State>("GameState", Field("Chapter", &State::Chapter), Field("Gold", &State::Gold),
                                      Field("Units", &State::Units), Field("Parties", &State::Parties),
                                      Field("Orbs", &State::Orbs));
  return t;
}
inline const RecordType& DescribeRecord(Tag<Save>) {
  static const auto t = Record<Save>("SaveData", Field("Date", &Save::Date), Field("State", &Save::State),
                                     Field("AtEnd", &Save::AtEnd));
  return t;
}

// Weapons gets two entries from the level, so level 3 gives {3, 4}.
Orb MakeOrb(const std::string& name, const std::string& skill, std::int64_t level) {
  Orb o;
  o.Name = name;
  o.Skill.Name = skill;
  o.Skill.Level = level;
  o.Weapons = {level, level + 1};
  return o;
}

// Builds the same value on every run, so byte counts and timings compare across runs; the Japanese
// names add multibyte text.
Save MakeSave() {
  Save s;
  s.Date = vs::rs::Time::FromUnix(1700000000, 123456789, 9 * 3600);
  s.State.Chapter = 12;
  s.State.Gold = 98765;
  for (int u = 0; u < 200; ++u) {
    Unit unit;
    unit.Id = u;
    unit.Name = "ユニット" + std::to_string(u);
    // For unit 7, for example: Level 8, BattlePoints 1259, JoinChapter 7, class name クラス7.
    unit.Level = 1 + u % 20;
    unit.BattlePoints = 1000 + u * 37;
    unit.JoinChapter = u % 18;
    unit.Class.Name = "クラス" + std::to_string(u % 12);
    for (int i = 0; i < 13; ++i) {
      unit.Class.Min[i] = 10 + i + u % 7;
      unit.Class.Max[i] = 200 + 13 * i + u;
      unit.Base[i] = 50 + i * 3 + u % 11;
      // Every third index (0, 3, 6, 9, 12) stays 0; for unit 7 at index 4 the value is 4 + 2 = 6.
      unit.Grown[i] = i % 3 == 0 ? 0 : i + u % 5;
    }
    for (int i = 0; i < 6; ++i) unit.WeaponExp[i] = (u * 31 + i * 7) % 300;
    if (u % 2 == 0) unit.UniqueOrb = std::make_shared<Orb>(MakeOrb("固有のオーブ", "勇気", 3));
    for (int o = 0; o < 3; ++o) unit.Orbs.push_back(MakeOrb("オーブ" + std::to_string(o), "スキル", o));
    for (int a = 0; a < 5; ++a) {
      Art art;
      art.Name = "技" + std::to_string(a);
      art.Level = a % 6;
      art.Cost = 5 + a;
      art.Multiplier = 1.25 + a * 0.1;
      // Each art gets two effects: {1, 30 + 5a, 100} and {2, 30 + 5a, 75}.
      for (int e = 0; e < 2; ++e) art.Effects.push_back(Effect{e + 1, 30 + a * 5, 100 - e * 25});
      unit.Arts.push_back(std::move(art));
    }
    // Units whose index divides by 3 are dead, which is 67 of the 200.
    unit.Alive = u % 3 != 0;
    s.State.Units.push_back(std::move(unit));
  }
  // Four parties of five consecutive IDs; party 2 holds units 10 to 14 at spot 2.
  for (int p = 0; p < 4; ++p) s.State.Parties.push_back(SavedParty{{p * 5, p * 5 + 1, p * 5 + 2, p * 5 + 3, p * 5 + 4}, p});
  for (int i = 0; i < 59; ++i) s.State.Orbs[i] = i % 4;
  return s;
}

// Best microseconds per call.
template <class F>
double Measure(F&& f) {
  // Converts the best per-call time in nanoseconds from BestNanosPerCall to microseconds.
  return bench::BestNanosPerCall(f) / 1000.0;
}

void Report(const char* what, std::size_t bytes, double us) {
  // Bytes per microsecond equals MB/s; 100,000 bytes in 500 us prints 200.0.
  std::printf("%-22s %8zu bytes %10.2f us/file %9.1f MB/s\n", what, bytes, us, bytes / us);
}

}  // namespace bench

int main() {
  using namespace bench;
  int failures = 0;

  vs::GlobalConfig conf = vs::GlobalConfig::Defaults();
  std::vector<std::uint8_t> confBytes;
  // A truthy result means failure. This first encode checks that encoding works and fills
  // confBytes before the decode is timed.
  if (vs::rs::Encode(conf, confBytes)) return 1;
  Report("settings encode", confBytes.size(), Measure([&] { (void)vs::rs::Encode(conf, confBytes); }));
  Report("settings decode", confBytes.size(), Measure([&] {
           vs::GlobalConfig c;
           // A failed decode is counted rather than stopping the timing; the count decides the
           // exit status at the end.
           if (vs::rs::Decode(confBytes, c)) ++failures;
         }));

  // Built once, outside the timing, so only encoding and decoding are measured.
  const Save save = MakeSave();
  std::vector<std::uint8_t> saveBytes;
  if (vs::rs::Encode(save, saveBytes)) return 1;
  Report("save encode", saveBytes.size(), Measure([&] { (void)vs::rs::Encode(save, saveBytes); }));
  double decodeUs = Measure([&] {
    Save s;
    if (vs::rs::Decode(saveBytes, s)) ++failures;
  });
  Report("save decode", saveBytes.size(), decodeUs);

  // mkstemp rewrites the XXXXXX part in place, so the template has to be a writable array and not
  // a string literal.
  char path[] = "/tmp/bench_record-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) {
    // Opened for both writing and reading, so the bytes written once can be decoded again and
    // again.
    std::FILE* f = fdopen(fd, "w+b");
    std::fwrite(saveBytes.data(), 1, saveBytes.size(), f);
    Report("save decode from file", saveBytes.size(), Measure([&] {
             // Each timed call starts from the beginning of the file; without the rewind, every
             // decode after the first would start at the end of the data.
             std::rewind(f);
             Save s;
             if (vs::rs::DecodeFile(f, s)) ++failures;
           }));
    std::fclose(f);
    std::remove(path);
  }

  // The target is judged on the in-memory decode alone, not on the decode from a file.
  std::printf("save decode target: under 1000 us per file: %s\n", decodeUs < 1000 ? "met" : "MISSED");
  // Any decode failure makes the run fail, even when the target was met.
  if (failures != 0) {
    std::printf("decode failures: %d\n", failures);
    return 1;
  }
  return 0;
}
