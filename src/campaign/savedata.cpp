#include "campaign/savedata.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "campaign/chapterinfo.h"
#include "platform/clock.h"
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

MaybeError Save(const SaveData& d, const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  if (auto err = rs::Encode(d, bytes)) return err;
  return rs::ReplaceFile(fileName, bytes);
}

namespace {

template <class E>
bool InRange(E v, int64 count) {
  return static_cast<int64>(v) >= 0 && static_cast<int64>(v) < count;
}

std::optional<std::string> OrbFault(const Orb& o) {
  for (Arm a : o.Arm) {
    if (!InRange(a, ArmCount)) return Sprintf("weapon %d", static_cast<int64>(a));
  }
  if (!InRange(o.Skill.Typ, SkillCount)) return Sprintf("skill %d", static_cast<int64>(o.Skill.Typ));
  if (o.Skill.Level < 0 || o.Skill.Level > MaxSkillLevel) return Sprintf("skill level %d", o.Skill.Level);
  // The status screen looks every orb up in the catalogue by its display name.
  const std::string name = o.String();
  for (const Orb& c : ClassOrb) {
    if (c.String() == name) return std::nullopt;
  }
  for (const Orb& c : SkillOrb) {
    if (c.String() == name) return std::nullopt;
  }
  return "orb " + name + " is in no catalogue";
}

std::optional<std::string> EffectFault(const std::vector<Effect>& list) {
  for (const Effect& e : list) {
    if (!InRange(e.Typ, AbnormityTypeCount)) return Sprintf("state %d", static_cast<int64>(e.Typ));
  }
  return std::nullopt;
}

std::optional<std::string> UnitFault(const Unit& u) {
  if (u.Level < 0 || u.Level > MaxLevel) return Sprintf("level %d", u.Level);
  if (!std::isfinite(u.HpOffsetCoeff)) return std::string("hit-point coefficient");
  if (!InRange(u.Class.Typ, ClassCount)) return Sprintf("class %d", static_cast<int64>(u.Class.Typ));
  if (auto f = OrbFault(u.Class.Orb)) return f;
  if (u.UniqueOrb) {
    if (auto f = OrbFault(*u.UniqueOrb)) return f;
  }
  if (static_cast<int64>(u.Orb.size()) > MaxSkillOrbCount) return Sprintf("%d orbs", u.Orb.size());
  for (const Orb& o : u.Orb) {
    if (auto f = OrbFault(o)) return f;
  }
  for (const Art& a : u.Art) {
    if (!InRange(a.Arm, ArmCount)) return Sprintf("art %s: weapon %d", a.Name, static_cast<int64>(a.Arm));
    if (a.Target != OneEnemy && a.Target != AllEnemies) return Sprintf("art %s: target", a.Name);
    if (a.Level < 0 || a.Level > MaxArtLevel) return Sprintf("art %s: level %d", a.Name, a.Level);
    if (auto f = EffectFault(a.Effect)) return f;
    if (auto f = EffectFault(a.SelfEffect)) return f;
  }
  for (int64 r : u.ArmLevel) {
    if (r < 0 || r > MaxArmLevel) return Sprintf("weapon rank %d", r);
  }
  if (!InRange(u.EquipArm, ArmCount)) return Sprintf("equipped weapon %d", static_cast<int64>(u.EquipArm));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SaveDataFault(const SaveData& d) {
  if (!d.State) return std::string("no campaign state");
  GameState& s = *d.State;
  if (s.CurrentChapterIndex < 1 || s.CurrentChapterIndex > ChapterInfoCount) {
    return Sprintf("chapter %d", s.CurrentChapterIndex);
  }
  for (const Unit& u : s.UnitList) {
    if (auto f = UnitFault(u)) return Sprintf("unit %d %s: %s", u.Id, u.Name, *f);
  }
  for (const SavedParty& p : s.LastOrganizedParty) {
    if (static_cast<int64>(p.Member.size()) > MaxCharacterCountInParty) return "formation " + p.String();
    for (UnitId id : p.Member) {
      if (!s.FindUnit(id)) return Sprintf("formation %s: no unit %d", p.String(), id);
    }
  }
  return std::nullopt;
}

MaybeError SaveSlotSet::ReloadSlot(int i) {
  const std::string name = GetSaveFileName(i);
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return GameError{Sprintf("open %s: %s", name, std::strerror(errno))};
  auto d = std::make_shared<SaveData>();
  MaybeError err = rs::DecodeFile(f, *d);
  std::fclose(f);
  if (!err) {
    if (auto fault = SaveDataFault(*d)) err = GameError{Sprintf("%s: not a playable save: %s", name, *fault)};
  }
  if (err) {
    slot[static_cast<std::size_t>(i)] = nullptr;
    if (err->text.rfind(name, 0) != 0) err->text = name + ": " + err->text;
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
