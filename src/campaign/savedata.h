#pragma once
// Save slots: one SaveData record per file "savedata%02d.gob" in the working
// directory, written and read in the record stream encoding, and the load
// that turns a record back into the campaign in play.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "campaign/gamestate.h"
#include "shell/main.h"
#include "shell/recordstream.h"

namespace vs {

// One slot's record. The versions are written but never checked on reading.
struct SaveData {
  rs::Time Date;  // local time of saving
  std::shared_ptr<GameState> State;
  bool Cleared = false;  // saved at a chapter's end: the load starts the next one
  int64 MajorVersion = 0;
  int64 MinorVersion = 0;
};

inline const rs::RecordType& DescribeRecord(rs::Tag<SaveData>) {
  static const rs::RecordType t = rs::Record<SaveData>(
      "SaveData", rs::Field("Date", &SaveData::Date), rs::Field("State", &SaveData::State),
      rs::Field("Cleared", &SaveData::Cleared), rs::Field("MajorVersion", &SaveData::MajorVersion),
      rs::Field("MinorVersion", &SaveData::MinorVersion));
  return t;
}

// The local time now, with the machine's zone offset.
rs::Time LocalNow();
// A record of the state as of now, with the game's version pair.
SaveData MakeSaveData(std::shared_ptr<GameState> state, bool cleared);

// Writes the record to a temporary file beside the file, which replaces the
// old one only once it is on the disk and reads back from there as a slot is
// read (the same reader, the same mending and check): a save that would not
// load, or a failed write, leaves the previous one whole.
MaybeError Save(const SaveData& d, const std::string& fileName);

// Why a record read from a file cannot be played, or nothing when it can: no
// campaign state, a chapter outside 1 to 20, or a roster or formation the
// rules would stop on or overflow with. The roster: 1 to 200 units with ids of
// their own (0 to 100,000) and names of at most 256 bytes (so too the monster
// names not yet given), every other text (orb, skill and art names and
// explanations) of at most 1,024 bytes; each unit's class,
// orbs, skills, arts (all in their tables, orbs with their own weapons, no
// art twice, one at least for a weapon the unit can use), levels and ranks on
// their tables, class numbers and hit-point coefficient small enough for the
// stat formulas, hit points at every level. Gold, battle points, weapon
// experience and spare orbs from 0 to MaxAmount. The formation: at most four
// parties of one to five roster units, none twice, each on a spot of the
// chapter the load deploys on or off the map (a wiped party). A slot's record
// is first mended where earlier builds wrote what a load can repair (a
// recruit twice under one id and a formation naming it twice).
std::optional<std::string> SaveDataFault(const SaveData& d);

// The ten slots as the save screen shows them; an empty slot holds null.
struct SaveSlotSet {
  std::array<std::shared_ptr<SaveData>, SaveSlotCount> slot;

  // Reads slot i's file afresh. A file that does not open leaves the slot as
  // it was; one that opens but holds no playable record empties it. The
  // open or read error is returned.
  MaybeError ReloadSlot(int i);
  // Removes a filled slot's file and empties it; on failure the slot keeps
  // its record and the error is returned. An empty slot does nothing.
  MaybeError DeleteSlot(int i);
  // Every slot in order; each failure is an Info line.
  void ReloadAllSlot();
  // The slot with the latest date; ties keep the lower slot, none gives 0.
  int LatestSlot() const;
};

// Makes the saved campaign the one in play: the roster moves into fresh
// storage, a chapter-end save moves on to the next chapter, the saved arts
// are refreshed from the art table and the chapter is built and restarted
// (its first screen becomes current).
void LoadSaveData(const SaveData& d);

// "2026/12/16 03:04:05" in the zone stored with the time.
std::string FormatSaveDate(const rs::Time& t);

}  // namespace vs
