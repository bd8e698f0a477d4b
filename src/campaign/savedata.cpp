#include "campaign/savedata.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/chaptermap.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "rules/art.h"
#include "rules/party.h"
#include "rules/unitparam.h"
#include "shell/logger.h"

namespace vs {

rs::Time LocalNow() {
  const std::int64_t now = platform::GetClock().NowUnixNanos();
  const platform::CalendarTime c = platform::ToLocalTime(now);
  return rs::Time::FromUnix(c.unixSeconds, c.nanosecond, c.utcOffsetSeconds);
}

SaveData MakeSaveData(std::shared_ptr<GameState> state, bool cleared) {
  SaveData d;
  d.Date = LocalNow();
  d.State = std::move(state);
  d.Cleared = cleared;
  d.MajorVersion = MajorVersion;
  d.MinorVersion = MinorVersion;
  return d;
}

namespace {

// Table numbers of classes and skills are in the thousands at most; a saved
// copy beyond this is no real one, and would overflow the stat formulas.
constexpr int64 MaxTableNumber = 1'000'000;
// Real units have 1 (the unit table) or the enemy table's monster values.
constexpr double MaxHpOffsetCoeff = 100;
// The game gives ids below a few hundred (table units, monster templates,
// then the first free ids); names of a few dozen bytes. Far beyond either,
// a roster is no campaign's, and would overflow or stall the screens.
constexpr UnitId MaxUnitId = 100'000;
constexpr std::size_t MaxNameBytes = 256;
// Every other text is a table's copy: the longest any table has held is 126
// bytes. Far beyond that a text is no table's, and the status screen would
// lay it out every frame.
constexpr std::size_t MaxTextBytes = 1024;

template <class E>
bool InRange(E v, int64 count) {
  return static_cast<int64>(v) >= 0 && static_cast<int64>(v) < count;
}

bool IsAmount(int64 v) { return v >= 0 && v <= MaxAmount; }
bool IsTableNumber(int64 v) { return v >= -MaxTableNumber && v <= MaxTableNumber; }

std::optional<std::string> TextFault(const char* what, const std::string& text, std::size_t most = MaxTextBytes) {
  if (text.size() > most) return Sprintf("%s of %d bytes", what, text.size());
  return std::nullopt;
}

// Checked before any message quotes the orb's name.
std::optional<std::string> OrbTextFault(const Orb& o) {
  const Skill& k = o.Skill;
  const std::pair<const char*, const std::string*> texts[] = {
      {"an orb name", &o.Name},
      {"a skill explanation", &k.Explanation},
      {"a detailed skill explanation", &k.DetailedExplanation},
      {"a skill timing explanation", &k.TimingExplanation},
      {"a skill effect name", &k.EffectName},
      {"a skill effect unit", &k.EffectUnit},
  };
  for (const auto& [what, text] : texts) {
    if (auto f = TextFault(what, *text)) return f;
  }
  return std::nullopt;
}

// The catalogue orb of the display name, or null.
const Orb* CatalogueOrb(const std::string& name) {
  for (const Orb& c : ClassOrb) {
    if (c.String() == name) return &c;
  }
  for (const Orb& c : SkillOrb) {
    if (c.String() == name) return &c;
  }
  return nullptr;
}

std::optional<std::string> OrbFault(const Orb& o) {
  if (auto f = OrbTextFault(o)) return f;
  if (!InRange(o.Skill.Typ, SkillCount)) return Sprintf("skill %d", static_cast<int64>(o.Skill.Typ));
  const Skill& k = o.Skill;
  if (k.Level < 0 || k.Level > MaxSkillLevel) return Sprintf("skill level %d", k.Level);
  for (int64 v : {k.PossibilityMin, k.PossibilityMax, k.EffectMin, k.EffectMax, k.DoubledCountMin,
                  k.DoubledCountMax}) {
    if (!IsTableNumber(v)) return Sprintf("skill %s: value %d", String(k.Typ), v);
  }
  // The status screen looks every orb up in the catalogue by its display
  // name, and offers the weapons the orb unlocks.
  const std::string name = o.String();
  const Orb* c = CatalogueOrb(name);
  if (!c) return "orb " + name + " is in no catalogue";
  if (o.Arm != c->Arm) return "orb " + name + ": weapons not its own";
  return std::nullopt;
}

std::optional<std::string> EffectFault(const std::vector<Effect>& list) {
  for (const Effect& e : list) {
    if (!InRange(e.Typ, AbnormityTypeCount)) return Sprintf("state %d", static_cast<int64>(e.Typ));
  }
  return std::nullopt;
}

std::optional<std::string> ClassFault(const Class& c) {
  if (!InRange(c.Typ, ClassCount)) return Sprintf("class %d", static_cast<int64>(c.Typ));
  if (auto f = OrbTextFault(c.Orb)) return f;
  // A missing class record reads as a zero one, whose orb is no class's.
  if (c.Orb.String() != ClassOrb[static_cast<std::size_t>(c.Typ)].String()) {
    return Sprintf("class %s with the orb %s", String(c.Typ), c.Orb.String());
  }
  if (auto f = OrbFault(c.Orb)) return f;
  for (int64 v : {c.HitPointMin, c.HitPointMid, c.HitPointMax, c.PhysicalAttackPointMin, c.PhysicalAttackPointMax,
                  c.PhysicalDefensePointMin, c.PhysicalDefensePointMax, c.MagicalAttackPointMin,
                  c.MagicalAttackPointMax, c.MagicalDefensePointMin, c.MagicalDefensePointMax, c.ShotValue}) {
    if (v < 0 || v > MaxTableNumber) return Sprintf("class %s: stat %d", String(c.Typ), v);
  }
  return std::nullopt;
}

std::optional<std::string> UnitFault(const Unit& u) {
  if (u.Id < 0 || u.Id > MaxUnitId) return Sprintf("id %d", u.Id);
  if (auto f = TextFault("a name", u.Name, MaxNameBytes)) return f;
  if (u.Level < 0 || u.Level > MaxLevel) return Sprintf("level %d", u.Level);
  if (!std::isfinite(u.HpOffsetCoeff) || u.HpOffsetCoeff <= 0 || u.HpOffsetCoeff > MaxHpOffsetCoeff) {
    return Sprintf("hit-point coefficient %f", u.HpOffsetCoeff);
  }
  if (auto f = ClassFault(u.Class)) return f;
  // Levels are bought later: every level must leave the unit alive.
  Unit probe;
  probe.Class = u.Class;
  probe.HpOffsetCoeff = u.HpOffsetCoeff;
  for (probe.Level = 0; probe.Level <= MaxLevel; ++probe.Level) {
    const int64 hp = probe.GetMaxHitPoint();
    if (hp < 1) return Sprintf("maximum hit points %d at level %d", hp, probe.Level);
  }
  if (u.UniqueOrb) {
    if (auto f = OrbFault(*u.UniqueOrb)) return f;
  }
  if (static_cast<int64>(u.Orb.size()) > MaxSkillOrbCount) return Sprintf("%d orbs", u.Orb.size());
  for (const Orb& o : u.Orb) {
    if (auto f = OrbFault(o)) return f;
  }
  // The load refreshes every art from its table row, one log line a field.
  if (u.Art.size() > ArtList.size()) return Sprintf("%d arts", u.Art.size());
  std::set<int64> artIds;
  bool usableArt = false;
  for (const Art& a : u.Art) {
    if (auto f = TextFault("an art name", a.Name)) return f;
    if (auto f = TextFault("an art explanation", a.Explanation)) return f;
    if (!FindArtById(a.Id)) return Sprintf("art %s: id %d is in no table", a.Name, a.Id);
    if (!artIds.insert(a.Id).second) return Sprintf("art %s twice", a.Name);
    if (!InRange(a.Arm, ArmCount)) return Sprintf("art %s: weapon %d", a.Name, static_cast<int64>(a.Arm));
    if (a.Target != OneEnemy && a.Target != AllEnemies) return Sprintf("art %s: target", a.Name);
    if (a.Level < 0 || a.Level > MaxArtLevel) return Sprintf("art %s: level %d", a.Name, a.Level);
    if (auto f = EffectFault(a.Effect)) return f;
    if (auto f = EffectFault(a.SelfEffect)) return f;
    usableArt = usableArt || u.CanUse(a.Arm);
  }
  // Every unit the game makes has an art of its class's weapons, and never
  // loses one; the battle's command menu needs it.
  if (!usableArt) return std::string("no art for a weapon it can use");
  for (int64 r : u.ArmLevel) {
    if (r < 0 || r > MaxArmLevel) return Sprintf("weapon rank %d", r);
  }
  for (int64 e : u.ArmExp) {
    if (!IsAmount(e)) return Sprintf("weapon experience %d", e);
  }
  if (!IsAmount(u.Exp)) return Sprintf("battle points %d", u.Exp);
  if (!InRange(u.EquipArm, ArmCount)) return Sprintf("equipped weapon %d", static_cast<int64>(u.EquipArm));
  return std::nullopt;
}

// The spots the formation may stand on: those of the chapter a load builds.
std::optional<int64> DeploymentSpotCount(const SaveData& d) {
  const int64 c = NextChapterWithContent(d.State->CurrentChapterIndex + (d.Cleared ? 1 : 0));
  if (!HasChapterMap(c)) return std::nullopt;  // the campaign is over: nobody deploys
  return static_cast<int64>(GetChapterMap(c).spots.size());
}

std::optional<std::string> FormationFault(const SaveData& d) {
  GameState& s = *d.State;
  if (static_cast<int64>(s.LastOrganizedParty.size()) > MaxPartyCount) {
    return Sprintf("%d parties in the formation", s.LastOrganizedParty.size());
  }
  const std::optional<int64> spots = DeploymentSpotCount(d);
  std::set<UnitId> placed;
  for (const SavedParty& p : s.LastOrganizedParty) {
    if (p.Member.empty()) return "formation " + p.String() + ": no members";
    if (static_cast<int64>(p.Member.size()) > MaxCharacterCountInParty) return "formation " + p.String();
    // A wiped party is stored off the map; the deployment puts it on spot 0.
    if (p.Place != Heaven && (p.Place < 0 || (spots && p.Place >= *spots))) {
      return Sprintf("formation %s: no spot %d", p.String(), p.Place);
    }
    for (UnitId id : p.Member) {
      if (!s.FindUnit(id)) return Sprintf("formation %s: no unit %d", p.String(), id);
      if (!placed.insert(id).second) return Sprintf("formation %s: unit %d twice", p.String(), id);
    }
  }
  return std::nullopt;
}

bool IsTableUnitId(UnitId id) {
  return std::any_of(UnitList.begin(), UnitList.end(), [id](const Unit& u) { return u.Id == id; });
}

// Earlier builds let a monster recruited again stand twice under one id, and
// a formation then named that id twice. The later twin gets an id of its
// own; every formation entry keeps meaning the first, which stays in the
// first party that names it (a party left without members goes).
void MendEarlierBuilds(GameState& s) {
  if (static_cast<int64>(s.UnitList.size()) > RosterCapacity) return;  // refused all the same
  std::set<UnitId> ids;
  for (Unit& u : s.UnitList) {
    if (!ids.insert(u.Id).second && !IsTableUnitId(u.Id)) {
      const UnitId fresh = s.NewUnitId();
      Info("%s の ID %d は先のユニットと重なるので ID %d に\n", u.Name, u.Id, fresh);
      u.Id = fresh;
      ids.insert(fresh);
    }
  }
  std::set<UnitId> placed;
  std::vector<SavedParty> formation;
  for (SavedParty& p : s.LastOrganizedParty) {
    if (p.Member.empty()) {
      formation.push_back(std::move(p));  // refused all the same
      continue;
    }
    std::vector<UnitId> kept;
    for (UnitId id : p.Member) {
      if (placed.insert(id).second) kept.push_back(id);
    }
    if (kept.size() != p.Member.size()) Info("formation %s: a unit named twice stays in its first place\n", p.String());
    if (kept.empty()) continue;
    p.Member = std::move(kept);
    formation.push_back(std::move(p));
  }
  s.LastOrganizedParty = std::move(formation);
}

// What the load screen makes of an open slot file: the record read, mended
// where an earlier build wrote what a load can repair, and checked.
MaybeError ReadSaveFile(std::FILE* f, const std::string& fileName, SaveData& d) {
  if (MaybeError err = rs::DecodeFile(f, d)) return GameError{fileName + ": " + err->text};
  if (d.State) MendEarlierBuilds(*d.State);
  if (auto fault = SaveDataFault(d)) return GameError{Sprintf("%s: not a playable save: %s", fileName, *fault)};
  return std::nullopt;
}

}  // namespace

MaybeError Save(const SaveData& d, const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  if (auto err = rs::Encode(d, bytes)) return err;
  // The written file must read back from the disk as the load screen reads
  // it before it takes the slot: a save that would read as "NO DATA" never
  // replaces an older one.
  return rs::ReplaceFile(fileName, bytes, [&fileName](std::FILE* written) {
    SaveData check;
    return ReadSaveFile(written, fileName, check);
  });
}

std::optional<std::string> SaveDataFault(const SaveData& d) {
  if (!d.State) return std::string("no campaign state");
  GameState& s = *d.State;
  if (s.CurrentChapterIndex < 1 || s.CurrentChapterIndex > ChapterInfoCount) {
    return Sprintf("chapter %d", s.CurrentChapterIndex);
  }
  if (s.UnitList.empty()) return std::string("an empty roster");
  if (static_cast<int64>(s.UnitList.size()) > RosterCapacity) return Sprintf("%d units", s.UnitList.size());
  std::set<UnitId> ids;
  for (const Unit& u : s.UnitList) {
    if (auto f = UnitFault(u)) {
      if (u.Name.size() > MaxNameBytes) return Sprintf("unit %d: %s", u.Id, *f);
      return Sprintf("unit %d %s: %s", u.Id, u.Name, *f);
    }
    // Formations and the organisation screen know units by id alone.
    if (!ids.insert(u.Id).second) return Sprintf("two units with id %d", u.Id);
  }
  // A name given to a recruited monster becomes its unit's.
  for (const std::string& name : s.UnusedMonsterName) {
    if (auto f = TextFault("a monster name", name, MaxNameBytes)) return f;
  }
  if (!IsAmount(s.Gold)) return Sprintf("gold %d", s.Gold);
  for (int64 n : s.UnusedOrbList) {
    if (!IsAmount(n)) return Sprintf("%d spare orbs", n);
  }
  return FormationFault(d);
}

MaybeError SaveSlotSet::ReloadSlot(int i) {
  const std::string name = GetSaveFileName(i);
  std::string why;
  std::FILE* f = platform::OpenRegularFile(name, &why);  // a FIFO in a slot's place must not hang the screen
  if (!f) return GameError{why};
  auto d = std::make_shared<SaveData>();
  MaybeError err = ReadSaveFile(f, name, *d);
  std::fclose(f);
  if (err) {
    slot[static_cast<std::size_t>(i)] = nullptr;
    return err;
  }
  slot[static_cast<std::size_t>(i)] = std::move(d);
  return std::nullopt;
}

MaybeError SaveSlotSet::DeleteSlot(int i) {
  auto& s = slot[static_cast<std::size_t>(i)];
  if (!s) return std::nullopt;
  const std::string name = GetSaveFileName(i);
  if (std::remove(name.c_str()) != 0) return GameError{Sprintf("remove %s: %s", name, std::strerror(errno))};
  s = nullptr;
  return std::nullopt;
}

void SaveSlotSet::ReloadAllSlot() {
  for (int i = 0; i < SaveSlotCount; ++i) {
    if (auto err = ReloadSlot(i)) Info(err->text);
  }
}

int SaveSlotSet::LatestSlot() const {
  int best = 0;
  const SaveData* pick = nullptr;
  for (int i = 0; i < SaveSlotCount; ++i) {
    const SaveData* d = slot[static_cast<std::size_t>(i)].get();
    if (!d) continue;
    if (!pick || d->Date.seconds > pick->Date.seconds ||
        (d->Date.seconds == pick->Date.seconds && d->Date.nanoseconds > pick->Date.nanoseconds)) {
      pick = d;
      best = i;
    }
  }
  return best;
}

void LoadSaveData(const SaveData& d) {
  if (!d.State) Unreachable("a load without a campaign state");
  g.scene = nullptr;
  g.currentGameState = d.State;
  GameState& s = *d.State;
  // Fresh storage: the map's parties will point into it.
  s.UnitList = UnitRoster(std::make_move_iterator(s.UnitList.begin()), std::make_move_iterator(s.UnitList.end()));
  if (d.Cleared) s.CurrentChapterIndex += 1;
  s.UpdateSavedInfo();
  s.ResetChapter();
}

std::string FormatSaveDate(const rs::Time& t) {
  const rs::Time::Civil c = t.Wall();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld/%02d/%02d %02d:%02d:%02d", static_cast<long long>(c.year), c.month, c.day,
                c.hour, c.minute, c.second);
  return buf;
}

}  // namespace vs
