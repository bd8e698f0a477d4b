/*
 * Tests how campaign records are saved to slot files, read back, checked and shown, using the real
 * rule tables in a scratch working directory. Most tests follow the same path: build a campaign,
 * stamp it with Record, Save it, read it with SaveSlotSet::ReloadSlot, and compare the two Encoded
 * byte strings, so any saved field that fails to come back shows up without listing fields. The
 * SaveFiles fixture swaps in a chapter builder that only notes the chapter it built and returns a
 * map whose driver makes it the current scene, and it restores the global scene, state and builder
 * afterwards. File-system failures are injected through rs::SetFileCallsForTesting, which TearDown
 * clears as well. The LoadedChapter tests drive real chapters, so a loaded save must hold up
 * through events, deployment and the result screen's settlement.
 */
#include "campaign/savedata.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>

#include "../rules/tables.h"
#include "realcampaign.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "campaign/chaptermap.h"
#include "campaign/enemyparty.h"
#include "campaign/missionresult.h"
#include "harness/harness.h"
#include "rules/enemyunit.h"
#include "screens/saveloadscene.h"
#include "shell/config.h"

namespace vs {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::ReadAll;
using test::WriteAll;

// The returned bytes are the value compared with EXPECT_EQ throughout, so two records are equal
// here exactly when they encode to the same bytes, including fields no test names.
Bytes Encoded(const SaveData& d) {
  Bytes out;
  EXPECT_FALSE(rs::Encode(d, out));
  return out;
}

// A chapter builder that notes what it built; the restart makes the map current.
struct NotingDriver : GlobalMapSceneDriver {
  // Drawing and the other driver hooks do nothing, so a built map never draws or runs a battle
  // while a load is traced.
  void Draw(GlobalMapScene&, platform::Image&) override {}
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  // shared_from_this needs the map to be owned by a shared_ptr already, which the fixture's
  // builder ensures with make_shared; LoadReplacesTheCampaign checks that this makes the restarted
  // chapter g.scene.
  void Reset(GlobalMapScene& m) override { g.scene = m.shared_from_this(); }
  void ReturnToMap(GlobalMapScene&, bool) override {}
  void FinishedBattle(GlobalMapScene&, bool) override {}
};

// The real rule tables in a scratch working directory; chapters are only noted.
class SaveFiles : public test::RealTables {
 protected:
  // The globals are saved before the builder is replaced, so TearDown puts back exactly what the
  // previous test left.
  void SetUp() override {
    test::RealTables::SetUp();
    savedScene = g.scene;
    savedState = g.currentGameState;
    savedBuilder = chapterBuilder;
    // The lambda captures this to append to built; the map keeps a raw pointer to the state, so
    // the state must outlive the map it is handed.
    chapterBuilder = [this](int64 chapter, GameState& state) {
      built.push_back(chapter);
      auto m = std::make_shared<GlobalMapScene>();
      m->chapter = chapter;
      m->gameState = &state;
      m->driver = std::make_shared<NotingDriver>();
      return m;
    };
  }
  // Injected file calls are cleared first, so a test that failed between setting and clearing them
  // cannot leave later saves writing through a failing disk.
  void TearDown() override {
    rs::SetFileCallsForTesting(nullptr);
    chapterBuilder = savedBuilder;
    g.scene = savedScene;
    g.currentGameState = savedState;
    test::RealTables::TearDown();
  }

  // A campaign in chapter 5: three grown table units, one with two orbs, and
  // a recruited monster without a unique orb.
  static std::shared_ptr<GameState> Campaign() {
    // Every call returns a new state with equal contents, so two Records of it encode to the same
    // bytes and tests can edit one copy freely.
    auto s = std::make_shared<GameState>();
    s->CurrentChapterIndex = 5;
    // JoinUnit copies the first three table units, giving ids 0, 1 and 2 that the formation below
    // refers to.
    for (std::size_t i = 0; i < 3; ++i) s->JoinUnit(UnitList.at(i));
    Unit& hero = s->UnitList[0];
    hero.Level = 7;
    hero.Exp = 345;
    hero.ArmExp[Sword] = 650;
    hero.ArmLevel[Sword] = 3;
    // Skill orbs are numbered after the class orbs, so these two indexes reappear as UnusedOrbList
    // slots when the growth reset hands them back.
    hero.SetOrb(GetNthOrb(ClassOrbCount + 3));
    hero.SetOrb(GetNthOrb(ClassOrbCount + 11));
    // A non-default skill level on one orb lets the round trip show that orb skill levels are
    // stored and not rebuilt from the table.
    hero.Orb[0].Skill.Level = 4;
    if (!hero.Art.empty()) hero.Art[0].Level = 2;
    hero.EquipArm = Sword;
    hero.hitPoint = 3;  // battle state: never saved
    // The monster is a copy of table unit 1 with id 23, stored as roster entry 3; the validation
    // cases edit it as the recruit and copy it to make twins.
    Unit monster = UnitList.at(1);
    monster.Id = 23;
    monster.Name = "ウィステリア";
    monster.UniqueOrb.reset();
    monster.HpOffsetCoeff = 1.25;
    s->JoinUnit(monster);
    s->Gold = 12345;
    // Spare orb counts at the first, a middle and the last index cover both ends of the array.
    s->UnusedOrbList[0] = 1;
    s->UnusedOrbList[ClassOrbCount + 7] = 3;
    s->UnusedOrbList[OrbCount - 1] = 2;
    // The first party holds unit 0 and the monster on spot 4, the second units 2 and 1 on spot 0;
    // the formation cases below push, clear and move these entries.
    s->LastOrganizedParty = {SavedParty{{0, 23}, 4}, SavedParty{{2, 1}, 0}};
    s->UnusedMonsterName = {"アイリス", "ピオニー", "タンザナイト"};
    return s;
  }
  // A fixed Date, with an offset of nine hours east of UTC, lets separate saves of the same state
  // encode byte for byte alike.
  static SaveData Record(std::shared_ptr<GameState> s, bool cleared) {
    SaveData d = MakeSaveData(std::move(s), cleared);
    d.Date = rs::Time::FromUnix(1797000000, 123456789, 9 * 3600);
    return d;
  }

  // Slot files are created in the scratch directory: the tests look for names such as
  // "savedata04.gob" relative to the working directory.
  test::ScratchDir dir;
  // Chapter numbers passed to the builder, in the order they were built; a test clears it before
  // it loads.
  std::vector<int64> built;
  std::shared_ptr<Scene> savedScene;
  std::shared_ptr<GameState> savedState;
  ChapterBuilder savedBuilder;
};

// A full campaign written to slot 3 and read through a fresh SaveSlotSet must come back field for
// field, while the battle state and the map are left behind.
TEST_F(SaveFiles, CampaignRoundTripsThroughASlotFile) {
  SaveData d = Record(Campaign(), true);
  // Save and ReloadSlot return an optional error, so ASSERT_FALSE here means the call succeeded.
  ASSERT_FALSE(Save(d, GetSaveFileName(3)));

  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(3));
  ASSERT_NE(set.slot[3], nullptr);
  const SaveData& r = *set.slot[3];
  // Written again, the record read gives the same bytes: every saved field came back.
  EXPECT_EQ(Encoded(r), Encoded(d));

  EXPECT_EQ(r.Date, d.Date);
  EXPECT_TRUE(r.Cleared);
  // The version numbers are stamped by the saving code, not by Campaign, so they are checked
  // against the constant values this build writes.
  EXPECT_EQ(r.MajorVersion, 0);
  EXPECT_EQ(r.MinorVersion, 2);
  const GameState& s = *r.State;
  const GameState& want = *d.State;
  EXPECT_EQ(s.CurrentChapterIndex, 5);
  EXPECT_EQ(s.Gold, 12345);
  EXPECT_EQ(s.UnusedOrbList, want.UnusedOrbList);
  ASSERT_EQ(s.LastOrganizedParty.size(), 2u);
  EXPECT_EQ(s.LastOrganizedParty[0].Member, (std::vector<UnitId>{0, 23}));
  EXPECT_EQ(s.LastOrganizedParty[0].Place, 4);
  EXPECT_EQ(s.LastOrganizedParty[1].Member, (std::vector<UnitId>{2, 1}));
  EXPECT_EQ(s.UnusedMonsterName, want.UnusedMonsterName);

  // Four units: the three table units plus the recruited monster.
  ASSERT_EQ(s.UnitList.size(), 4u);
  for (std::size_t i = 0; i < s.UnitList.size(); ++i) {
    const Unit& a = s.UnitList[i];
    const Unit& b = want.UnitList[i];
    SCOPED_TRACE(b.Name);
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Level, b.Level);
    EXPECT_EQ(a.HpOffsetCoeff, b.HpOffsetCoeff);
    EXPECT_EQ(a.Class.Typ, b.Class.Typ);
    EXPECT_EQ(a.Class.HitPointMid, b.Class.HitPointMid);
    EXPECT_EQ(a.Class.Orb.String(), b.Class.Orb.String());
    EXPECT_EQ(a.UniqueOrb.has_value(), b.UniqueOrb.has_value());
    ASSERT_EQ(a.Orb.size(), b.Orb.size());
    for (std::size_t k = 0; k < a.Orb.size(); ++k) {
      EXPECT_EQ(a.Orb[k].String(), b.Orb[k].String());
      EXPECT_EQ(a.Orb[k].Skill.Level, b.Orb[k].Skill.Level);
      EXPECT_EQ(a.Orb[k].Arm, b.Orb[k].Arm);
    }
    ASSERT_EQ(a.Art.size(), b.Art.size());
    for (std::size_t k = 0; k < a.Art.size(); ++k) {
      EXPECT_EQ(a.Art[k].Id, b.Art[k].Id);
      EXPECT_EQ(a.Art[k].Level, b.Art[k].Level);
      EXPECT_EQ(a.Art[k].Effect.size(), b.Art[k].Effect.size());
    }
    EXPECT_EQ(a.ArmLevel, b.ArmLevel);
    EXPECT_EQ(a.ArmExp, b.ArmExp);
    EXPECT_EQ(a.Exp, b.Exp);
    EXPECT_EQ(a.Chapter, b.Chapter);
    EXPECT_EQ(a.EquipArm, b.EquipArm);
    EXPECT_EQ(a.hitPoint, 0) << "battle state is not saved";
  }
  // The hero's two orbs and the monster's missing unique orb are the two asymmetries of Campaign
  // that a careless round trip would lose.
  EXPECT_EQ(s.UnitList[0].Orb.size(), 2u);
  EXPECT_FALSE(s.UnitList[3].UniqueOrb.has_value());
  EXPECT_EQ(s.currentChapter, nullptr) << "the map is never saved";
}

// Field names and their order are part of the file format: fields are written as steps from one
// field number to the next, so renaming or reordering a field changes what older files mean.
TEST_F(SaveFiles, SchemaNamesAndTypeOrderOfAFirstSave) {
  using rs::TypeOf;
  struct Fields {
    const rs::TypeInfo& t;
    std::vector<std::string> names;
  };
  const Fields records[] = {
      {TypeOf<SaveData>(), {"Date", "State", "Cleared", "MajorVersion", "MinorVersion"}},
      {TypeOf<GameState>(),
       {"CurrentChapterIndex", "UnitList", "Gold", "UnusedOrbList", "LastOrganizedParty", "UnusedMonsterName"}},
      {TypeOf<Unit>(),
       {"Id", "Name", "Level", "HpOffsetCoeff", "Class", "UniqueOrb", "Orb", "Art", "ArmLevel", "ArmExp", "Exp",
        "Chapter", "EquipArm"}},
      {TypeOf<Class>(),
       {"Typ", "Orb", "HitPointMin", "HitPointMid", "HitPointMax", "PhysicalAttackPointMin", "PhysicalAttackPointMax",
        "PhysicalDefensePointMin", "PhysicalDefensePointMax", "MagicalAttackPointMin", "MagicalAttackPointMax",
        "MagicalDefensePointMin", "MagicalDefensePointMax", "ShotValue"}},
      {TypeOf<Orb>(), {"Name", "Arm", "Skill"}},
      {TypeOf<Skill>(),
       {"Typ", "Level", "PossibilityMin", "PossibilityMax", "EffectMin", "EffectMax", "DoubledCountMin",
        "DoubledCountMax", "Explanation", "DetailedExplanation", "TimingExplanation", "EffectName", "EffectUnit"}},
      {TypeOf<Art>(),
       {"Id", "Name", "Arm", "Target", "CountBase", "PowerMin", "PowerMax", "IsPhysical", "CanRetarget", "Recoil",
        "Rage", "GuardKill", "Accuracy", "Effect", "SelfEffect", "AcquiredLevel", "Level", "Explanation",
        "HitShakeFactorX", "HitShakeFactorY"}},
      {TypeOf<Effect>(), {"PossibilityMin", "PossibilityMax", "AbnormalityMin", "AbnormalityMax", "Typ"}},
      {TypeOf<SavedParty>(), {"Member", "Place"}},
  };
  // Names are compared in declaration order, so a field moved within a struct fails here even if
  // the set of names is unchanged.
  for (const Fields& r : records) {
    std::vector<std::string> names;
    for (const auto& f : r.t.fields) names.push_back(f.name);
    EXPECT_EQ(names, r.names) << r.t.name;
  }

  // A process whose first write is a save numbers the types depth first.
  rs::ResetTypeIdsForTesting();
  // Saving to slot 0 is the first write after the reset, so it allocates every type id the table
  // below expects.
  ASSERT_FALSE(Save(Record(Campaign(), false), GetSaveFileName(0)));
  struct Row {
    const rs::TypeInfo& t;
    std::int64_t id;
  };
  // Numbers run consecutively in the order the encoder first meets each type: a struct takes its
  // number before its fields' types, while a vector or array takes its number only after its
  // element's whole tree, so Unit gets 68 but UnitRoster waits until 79, after everything Unit
  // contains.
  const Row rows[] = {
      {TypeOf<SaveData>(), 65},
      {TypeOf<rs::Time>(), 66},
      {TypeOf<GameState>(), 67},
      {TypeOf<Unit>(), 68},
      {TypeOf<Class>(), 69},
      {TypeOf<Orb>(), 70},
      {TypeOf<std::vector<Arm>>(), 71},
      {TypeOf<Skill>(), 72},
      {TypeOf<std::vector<Orb>>(), 73},
      {TypeOf<Art>(), 74},
      {TypeOf<Effect>(), 75},
      {TypeOf<std::vector<Effect>>(), 76},
      {TypeOf<std::vector<Art>>(), 77},
      {TypeOf<std::array<int64, ArmCount>>(), 78},
      {TypeOf<UnitRoster>(), 79},
      {TypeOf<std::array<int64, OrbCount>>(), 80},
      {TypeOf<SavedParty>(), 81},
      {TypeOf<std::vector<UnitId>>(), 82},
      {TypeOf<std::vector<SavedParty>>(), 83},
      {TypeOf<std::vector<std::string>>(), 84},
  };
  // AllocatedTypeId reads the number given in this process, so the check holds only because the
  // ids were reset just before the save.
  for (const Row& r : rows) EXPECT_EQ(rs::AllocatedTypeId(r.t), r.id) << r.t.name;
}

// Zero and false values are not written at all, so the last bytes of the file show which of
// Cleared, MajorVersion and MinorVersion are present.
TEST_F(SaveFiles, ZeroVersionAndFalseClearedAreLeftOut) {
  // The value ends with the campaign state's close, then the fields after it.
  struct Case {
    bool cleared;
    Bytes tail;
  };
  const Case cases[] = {
      // step 3 to MinorVersion, 2, close
      {false, {0x00, 0x03, 0x04, 0x00}},
      // step 1 to Cleared, true, step 2 to MinorVersion, 2, close
      {true, {0x00, 0x01, 0x01, 0x02, 0x04, 0x00}},
  };
  // With Cleared false, both Cleared and MajorVersion are skipped, so the step from State (field
  // 1) to MinorVersion (field 4) is 3; with Cleared true the steps are 1 to Cleared, then 2 past
  // the left-out MajorVersion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    // Each case overwrites slot 1, so the tail read back is always that case's own file.
    ASSERT_FALSE(Save(Record(Campaign(), c.cleared), GetSaveFileName(1)));
    Bytes file = ReadAll(GetSaveFileName(1));
    ASSERT_GT(file.size(), c.tail.size());
    // Only the tail is compared; the bytes before it hold the whole campaign state and are checked
    // by the round-trip test.
    EXPECT_EQ(Bytes(file.end() - static_cast<std::ptrdiff_t>(c.tail.size()), file.end()), c.tail);
    SaveSlotSet set;
    ASSERT_FALSE(set.ReloadSlot(1));
    // Left-out fields decode as zero and false, and MinorVersion comes back as written, so leaving
    // them out loses nothing.
    EXPECT_EQ(set.slot[1]->MajorVersion, 0);
    EXPECT_EQ(set.slot[1]->MinorVersion, 2);
    EXPECT_EQ(set.slot[1]->Cleared, c.cleared);
  }
}

// LatestSlot picks the slot with the latest moment, not the latest wall-clock text; on an exact
// tie the lower slot number wins, and with no saves it returns 0.
TEST_F(SaveFiles, CursorStartsOnTheLatestSaveAndTiesKeepTheLowerSlot) {
  const auto at = [](std::int64_t unix, std::int64_t nanos, std::int32_t offset) {
    return rs::Time::FromUnix(unix, nanos, offset);
  };
  const rs::Time t = at(1797000000, 0, 9 * 3600);
  struct Case {
    const char* what;
    std::map<int, rs::Time> dates;
    int cursor;
  };
  // "Same moment in two zones" has the same Unix time under offsets 0 and nine hours, so it is a
  // tie and slot 2 beats slot 8; one nanosecond is enough to break a tie.
  const std::vector<Case> cases = {
      {"no saves", {}, 0},
      {"one save", {{6, t}}, 6},
      {"same date in 3 and 7", {{7, t}, {3, t}}, 3},
      {"same moment in two zones", {{2, at(1797000000, 0, 0)}, {8, t}}, 2},
      {"one nanosecond later", {{3, t}, {7, at(1797000000, 1, 9 * 3600)}}, 7},
      {"earlier slot is later", {{1, at(1797000001, 0, 0)}, {4, t}, {9, t}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSlotSet set;
    for (const auto& [i, date] : c.dates) {
      // Slots are filled in memory with no files behind them, so only the Date comparison decides
      // the cursor.
      set.slot[static_cast<std::size_t>(i)] = std::make_shared<SaveData>(Record(Campaign(), false));
      set.slot[static_cast<std::size_t>(i)]->Date = date;
    }
    EXPECT_EQ(set.LatestSlot(), c.cursor);
  }
}

// Deleting a slot removes its file and empties the slot; deleting an empty slot succeeds without
// doing anything; a removal that fails reports the file name and keeps the record.
TEST_F(SaveFiles, DeleteRemovesTheSlotFile) {
  ASSERT_FALSE(Save(Record(Campaign(), false), GetSaveFileName(4)));
  ASSERT_TRUE(std::filesystem::exists("savedata04.gob"));
  SaveSlotSet set;
  set.ReloadAllSlot();
  ASSERT_NE(set.slot[4], nullptr);
  // Only slot 4 has a file, so ReloadAllSlot must leave every other slot null rather than filling
  // it with a default record.
  for (int i = 0; i < SaveSlotCount; ++i) {
    if (i != 4) {
      EXPECT_EQ(set.slot[static_cast<std::size_t>(i)], nullptr) << i;
    }
  }

  EXPECT_FALSE(set.DeleteSlot(4));
  EXPECT_FALSE(std::filesystem::exists("savedata04.gob"));
  EXPECT_EQ(set.slot[4], nullptr);
  EXPECT_FALSE(set.DeleteSlot(4)) << "an empty slot does nothing";
  // ReloadSlot reports an error for a missing file, and the slot stays empty.
  EXPECT_TRUE(set.ReloadSlot(4)) << "no file to open";
  EXPECT_EQ(set.slot[4], nullptr);

  // A removal that fails keeps the record and says why.
  ASSERT_FALSE(Save(Record(Campaign(), false), GetSaveFileName(5)));
  ASSERT_FALSE(set.ReloadSlot(5));
  // The file is removed behind the set's back, so the set still holds the record while its removal
  // must fail.
  std::filesystem::remove("savedata05.gob");
  auto err = set.DeleteSlot(5);
  ASSERT_TRUE(err);
  EXPECT_NE(err->text.find("savedata05.gob"), std::string::npos) << err->text;
  EXPECT_NE(set.slot[5], nullptr);
  // The error is ignored on purpose; what matters is that a reload which cannot open the file
  // leaves the cached record in place.
  set.ReloadSlot(5);
  EXPECT_NE(set.slot[5], nullptr) << "a file that does not open leaves the slot as it was";
}

// A FIFO at slot 3 would block a plain blocking open until a writer appeared, and a directory at
// slot 6 cannot be read as a file; both must read as empty while slot 7 still loads.
TEST_F(SaveFiles, SlotsThatAreNoFilesReadAsEmptyWithoutWaiting) {
  ASSERT_EQ(mkfifo(GetSaveFileName(3).c_str(), 0666), 0);
  std::filesystem::create_directory(GetSaveFileName(6));
  ASSERT_FALSE(Save(Record(Campaign(), false), GetSaveFileName(7)));
  SaveSlotSet set;
  // The reload runs on another thread, so a hang shows up as a five-second timeout instead of a
  // stalled test run.
  auto reload = std::async(std::launch::async, [&set] { set.ReloadAllSlot(); });
  if (reload.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the load screen waited for a writer of a FIFO slot";
    int w = open(GetSaveFileName(3).c_str(), O_WRONLY | O_NONBLOCK);  // lets it go on
    if (w >= 0) close(w);
  }
  // get rethrows any exception from the reload and waits for it to finish before the slots are
  // inspected.
  reload.get();
  EXPECT_EQ(set.slot[3], nullptr);
  EXPECT_EQ(set.slot[6], nullptr);
  EXPECT_NE(set.slot[7], nullptr);
}

// Each injected failure during a save must return an error that names the slot file, leave the
// earlier file byte for byte, and leave no temporary file behind.
TEST_F(SaveFiles, AFailedSaveLeavesTheOldFileWhole) {
  ASSERT_FALSE(Save(Record(Campaign(), false), GetSaveFileName(2)));
  const Bytes before = ReadAll(GetSaveFileName(2));

  // Static so the FileCalls outlive the loop that installs them; the lambdas capture nothing, so
  // they can stand where plain function calls are expected.
  static const rs::FileCalls failingWrite = [] {
    rs::FileCalls c = rs::RealFileCalls();
    c.write = [](int, const void*, std::size_t) -> long {
      errno = ENOSPC;
      return -1;
    };
    return c;
  }();
  static const rs::FileCalls failingRename = [] {
    rs::FileCalls c = rs::RealFileCalls();
    // A failing rename comes after the temporary file has been fully written, so passing this case
    // needs the save to remove that file itself.
    c.rename = [](const char*, const char*) {
      errno = EIO;
      return -1;
    };
    return c;
  }();
  // A disk that keeps half of what it is given and says it kept it all: the
  // bytes in memory read back, the file does not.
  static const rs::FileCalls halfKept = [] {
    rs::FileCalls c = rs::RealFileCalls();
    // The reported count matches the request, so a save that checked only write's return value
    // would report success; the case expects an error.
    c.write = [](int fd, const void* p, std::size_t n) -> long {
      if (rs::RealFileCalls().write(fd, p, n / 2) < 0) return -1;
      return static_cast<long>(n);
    };
    return c;
  }();
  // The old file must stay whole in every case.
  for (const rs::FileCalls* calls : {&failingWrite, &failingRename, &halfKept}) {
    rs::SetFileCallsForTesting(calls);
    auto err = Save(Record(Campaign(), true), GetSaveFileName(2));
    // The real calls are restored before any assertion can end the loop early; TearDown restores
    // them as well.
    rs::SetFileCallsForTesting(nullptr);
    ASSERT_TRUE(err);
    EXPECT_NE(err->text.find("savedata02.gob"), std::string::npos) << err->text;
    EXPECT_EQ(ReadAll(GetSaveFileName(2)), before);
    EXPECT_FALSE(std::filesystem::exists("savedata02.gob.tmp"));
  }
  // The earlier save was made with Cleared false and every failed save with Cleared true, so
  // reading false proves the old record is the one on disk.
  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(2));
  EXPECT_FALSE(set.slot[2]->Cleared) << "the old save is the one that reads";
}

// Whatever stands at the temporary name, or a link at the slot's own name, a
// save never writes through it and never waits on it: the other slot stays
// byte for byte, and the save either leaves the slot a plain file that reads
// or fails with the old one whole.
TEST_F(SaveFiles, ASaveNeverFollowsALinkNorWritesIntoWhatIsNoFile) {
  // tmp is the temporary name a save writes before replacing the slot; other is a second slot
  // whose bytes must never change.
  const std::string slot = GetSaveFileName(1), tmp = slot + ".tmp", other = GetSaveFileName(2);
  // lstat does not follow links, so a symbolic link to a regular file does not count as a plain
  // file here.
  const auto isPlainFile = [](const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  // Only ENOENT counts as empty, so a dangling link, which lstat still reports, counts as
  // something at that name.
  const auto nothingAt = [](const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
  };
  struct Case {
    const char* what;
    std::function<void()> place;
    bool saves;
  };
  // Only a real folder at the temporary name is expected to stop the save; every other obstacle
  // must be got around or replaced.
  const std::vector<Case> cases = {
      {"a link to the other slot at the temporary name", [&] { ASSERT_EQ(symlink(other.c_str(), tmp.c_str()), 0); },
       true},
      {"a file left by a crash", [&] { WriteAll(tmp, Bytes(70000, 0xAB)); }, true},
      {"a FIFO at the temporary name", [&] { ASSERT_EQ(mkfifo(tmp.c_str(), 0666), 0); }, true},
      {"a dangling link at the temporary name", [&] { ASSERT_EQ(symlink("elsewhere.gob", tmp.c_str()), 0); }, true},
      {"a link to a folder at the temporary name",
       [&] {
         std::filesystem::create_directory("folder");
         ASSERT_EQ(symlink("folder", tmp.c_str()), 0);
       },
       true},
      {"a folder at the temporary name", [&] { std::filesystem::create_directory(tmp); }, false},
      {"a link to the other slot at the slot's own name",
       [&] {
         // The slot file is replaced by a link to the other slot, so a save that wrote through the
         // slot's own name would overwrite the other slot.
         std::filesystem::remove(slot);
         ASSERT_EQ(symlink(other.c_str(), slot.c_str()), 0);
       },
       true},
  };
  // Each case starts from fresh files: the slot holds Gold 111 without Cleared, the other slot
  // holds a cleared save.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto older = Campaign();
    older->Gold = 111;
    ASSERT_FALSE(Save(Record(older, false), slot));
    ASSERT_FALSE(Save(Record(Campaign(), true), other));
    const Bytes slotBefore = ReadAll(slot), otherBefore = ReadAll(other);
    c.place();
    // Taken after place(), because the last case turns the slot into a link, and a failed save
    // must leave whatever was there.
    const bool slotWasFile = isPlainFile(slot);

    auto newer = Campaign();
    newer->Gold = 222;
    // Run on another thread so a save stuck opening a FIFO for writing is seen as a timeout rather
    // than a hang.
    std::future<MaybeError> saving = std::async(std::launch::async, [&] { return Save(Record(newer, false), slot); });
    if (saving.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the save waited for a reader of a FIFO";
      int r = open(tmp.c_str(), O_RDONLY | O_NONBLOCK);  // lets it go on
      saving.wait();
      if (r >= 0) close(r);
    }
    const MaybeError err = saving.get();

    EXPECT_TRUE(isPlainFile(other));
    EXPECT_EQ(ReadAll(other), otherBefore) << "the other slot was written through a link";
    // A save that followed the dangling link would have created the file it points to.
    EXPECT_TRUE(nothingAt("elsewhere.gob")) << "a dangling link was followed";
    EXPECT_TRUE(!std::filesystem::exists("folder") || std::filesystem::is_empty("folder")) << "written into a folder";
    SaveSlotSet set;
    // A successful save leaves the slot a plain file holding Gold 222 and removes the temporary
    // name.
    if (c.saves) {
      EXPECT_FALSE(err) << err->text;
      EXPECT_TRUE(isPlainFile(slot)) << "the slot is left a link";
      EXPECT_TRUE(nothingAt(tmp));
      ASSERT_FALSE(set.ReloadSlot(1));
      EXPECT_EQ(set.slot[1]->State->Gold, 222);
    } else {
      ASSERT_TRUE(err);
      EXPECT_NE(err->text.find(tmp), std::string::npos) << err->text;
      EXPECT_EQ(isPlainFile(slot), slotWasFile);
      EXPECT_EQ(ReadAll(slot), slotBefore) << "the old save is whole";
      ASSERT_FALSE(set.ReloadSlot(1));
      EXPECT_EQ(set.slot[1]->State->Gold, 111);
    }
    ASSERT_FALSE(set.ReloadSlot(2));
    EXPECT_TRUE(set.slot[2]->Cleared);
    // The error_code overload keeps cleanup from throwing when a path is already gone, and
    // remove_all also removes the folder case.
    for (const std::string& path : {slot, tmp, other, std::string("elsewhere.gob"), std::string("folder")}) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  }
}

// Where a file comes from decides how it reads: what no build of the game
// ever wrote (a damaged file, or values only a hand could put there) reads as
// an empty slot, for its own reason, and the load screen shows "NO DATA" for
// it; what an earlier build wrote loads, mended where a load can mend it, and
// what this one writes loads as it is.
enum class Origin { Damaged, NeverWritten, EarlierBuild, ThisBuild };

// Every case is written over a good save in slot 6 and read both by ReloadSlot and by the load
// screen; damaged and never-written files must empty the slot with a reason, while files from an
// earlier build or this build must load and show the chapter title.
TEST_F(SaveFiles, EveryFileReadsByWhereItComesFrom) {
  const Bytes good = Encoded(Record(Campaign(), false));
  Bytes settings;
  // The settings record encodes without error but is a different type, so as a save it reads as
  // damaged.
  ASSERT_FALSE(rs::Encode(GlobalConfig::Defaults(), settings));
  // A save of a campaign changed by a hostile hand.
  const auto edited = [](const std::function<void(GameState&)>& edit) {
    auto s = Campaign();
    edit(*s);
    return Encoded(Record(s, false));
  };
  // The same bytes with every "Class" spelt "Klass": the units' class records
  // no longer read.
  Bytes renamed = good;
  const std::string word = "Class";
  // The loop never advances the iterator itself: once the first letter is changed, the search from
  // the same position no longer matches there and moves on to the next occurrence; the length
  // never changes, so no offset shifts.
  for (auto it = renamed.begin(); (it = std::search(it, renamed.end(), word.begin(), word.end())) != renamed.end();) {
    *it = 'K';
  }
  // Spots are numbered from 0, so a Place equal to the spot count lies just past the last spot of
  // the chapter's map.
  const int64 spotsOfChapterFive = static_cast<int64>(GetChapterMap(5).spots.size());
  // huge stands far above any table value, and nearMax lies five below the int64 maximum, so any
  // sum that adds to it overflows.
  constexpr int64 huge = 1'000'000'000'000'000'000;
  constexpr int64 nearMax = std::numeric_limits<int64>::max() - 5;
  using enum Origin;
  struct Case {
    const char* what;
    Bytes file;
    Origin origin;
    const char* why;  // part of the reason given; empty for files that do not decode or that load
  };
  // One art more than the table holds, so even a unit with every art cannot reach this count
  // without repeating one.
  const std::size_t tooManyArts = ArtList.size() + 1;
  const std::string megabyte(1 << 20, 'a');
  // Every art of the table on the hero, and the skill orbs holding each
  // skill text's longest spread over the first two units.
  const Bytes longestTexts = edited([](GameState& s) {
    Unit& hero = s.UnitList[0];
    hero.Art.assign(ArtList.begin(), ArtList.end());
    using Text = std::string Skill::*;
    std::vector<Orb> orbs;
    for (Text text : {&Skill::Explanation, &Skill::DetailedExplanation, &Skill::TimingExplanation,
                      &Skill::EffectName, &Skill::EffectUnit}) {
      // max_element returns the first of equally long texts, and duplicate orbs are skipped by
      // name, so the list holds at most five distinct orbs.
      const Orb& longest = *std::max_element(SkillOrb.begin(), SkillOrb.end(), [text](const Orb& a, const Orb& b) {
        return (a.Skill.*text).size() < (b.Skill.*text).size();
      });
      if (std::none_of(orbs.begin(), orbs.end(), [&](const Orb& o) { return o.String() == longest.String(); })) {
        orbs.push_back(longest);
      }
    }
    // No more than MaxSkillOrbCount go to the hero, because the "four orbs" case is refused;
    // whatever is left goes to unit 1.
    const auto three = static_cast<std::ptrdiff_t>(std::min<std::size_t>(orbs.size(), MaxSkillOrbCount));
    hero.Orb.assign(orbs.begin(), orbs.begin() + three);
    s.UnitList[1].Orb.assign(orbs.begin() + three, orbs.end());
  });
  const std::vector<Case> cases = {
      {"empty file", {}, Damaged, ""},
      {"cut in half", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), Damaged, ""},
      {"cut before the last byte", Bytes(good.begin(), good.end() - 1), Damaged, ""},
      {"garbage", Bytes{0x13, 0x37, 0xFF, 0x00, 0x42, 0x99, 0x01, 0x02, 0xFE, 0xFE, 0xFE}, Damaged, ""},
      {"the settings file", settings, Damaged, ""},
      {"no campaign state", Encoded(SaveData{}), NeverWritten, "no campaign state"},
      {"chapter -1", edited([](GameState& s) { s.CurrentChapterIndex = -1; }), NeverWritten, "chapter -1"},
      {"chapter 21", edited([](GameState& s) { s.CurrentChapterIndex = 21; }), NeverWritten, "chapter 21"},
      {"unknown class", edited([](GameState& s) { s.UnitList[1].Class.Typ = static_cast<ClassType>(99); }), NeverWritten,
       "class 99"},
      {"unknown skill", edited([](GameState& s) { s.UnitList[0].Orb[0].Skill.Typ = static_cast<SkillType>(-4); }), NeverWritten,
       "skill -4"},
      {"orb outside the catalogue", edited([](GameState& s) { s.UnitList[0].Orb[1].Name = "偽物のオーブ"; }), NeverWritten,
       "no catalogue"},
      {"four orbs", edited([](GameState& s) { s.UnitList[0].Orb.resize(4, s.UnitList[0].Orb[0]); }), NeverWritten, "4 orbs"},
      {"art of an unknown weapon", edited([](GameState& s) { s.UnitList[2].Art.at(0).Arm = static_cast<Arm>(40); }), NeverWritten,
       "weapon 40"},
      {"unknown state", edited([](GameState& s) {
         // AbnormityTypeCount lies one past the last state type, so the effect names no state.
         Effect e;
         e.Typ = AbnormityTypeCount;
         s.UnitList[2].Art.at(0).Effect.push_back(e);
       }), NeverWritten,
       "state"},
      {"art missing from the table", edited([](GameState& s) { s.UnitList[0].Art.at(0).Id = 9999; }), NeverWritten,
       "id 9999 is in no table"},
      {"level 21", edited([](GameState& s) { s.UnitList[0].Level = 21; }), NeverWritten, "level 21"},
      {"negative weapon rank", edited([](GameState& s) { s.UnitList[0].ArmLevel[Spear] = -1; }), NeverWritten, "weapon rank -1"},
      // The formation.
      {"formation of a unit the roster lacks",
       edited([](GameState& s) { s.LastOrganizedParty[1].Member.push_back(77); }), NeverWritten, "no unit 77"},
      {"five parties", edited([](GameState& s) {
         // Three more table units make six, one party each, and the resize cuts the list to five
         // parties, so only the party count is at fault.
         for (std::size_t i = 3; i < 6; ++i) s.JoinUnit(UnitList.at(i));
         s.LastOrganizedParty.clear();
         for (const Unit& u : s.UnitList) s.LastOrganizedParty.push_back(SavedParty{{u.Id}, 0});
         s.LastOrganizedParty.resize(5);
       }), NeverWritten,
       "5 parties"},
      {"a party without members", edited([](GameState& s) { s.LastOrganizedParty[1].Member.clear(); }), NeverWritten, "no members"},
      // A monster recruited again stood twice under one id in earlier builds,
      // and a formation with both twins named the id twice.
      {"a unit in two parties", edited([](GameState& s) { s.LastOrganizedParty[1].Member.push_back(0); }),
       EarlierBuild, ""},
      {"a unit twice in one party", edited([](GameState& s) { s.LastOrganizedParty[0].Member = {23, 0, 23}; }),
       EarlierBuild, ""},
      {"a spot beyond the map", edited([&](GameState& s) { s.LastOrganizedParty[0].Place = spotsOfChapterFive; }), NeverWritten,
       "no spot"},
      {"a wiped party, off the map", edited([](GameState& s) { s.LastOrganizedParty[1].Place = Heaven; }),
       EarlierBuild, ""},
      {"a spot below the map", edited([](GameState& s) { s.LastOrganizedParty[1].Place = -2; }), NeverWritten,
       "no spot -2"},
      // The roster.
      {"an empty roster", edited([](GameState& s) {
         // The formation is cleared too, so only the empty roster is at fault, not a formation
         // naming missing units.
         s.UnitList.clear();
         s.LastOrganizedParty.clear();
       }), NeverWritten,
       "an empty roster"},
      {"201 units", edited([](GameState& s) {
         // The copies get ids of 100 plus the roster size, all distinct, so only the count of 201
         // is at fault.
         while (s.UnitList.size() < 201) {
           s.UnitList.push_back(s.UnitList[0]);
           s.UnitList.back().Id = 100 + static_cast<int64>(s.UnitList.size());
         }
       }), NeverWritten,
       "201 units"},
      {"10000 empty unit records", edited([](GameState& s) { s.UnitList.resize(10000); }), NeverWritten, "10000 units"},
      {"two units with one id", edited([](GameState& s) { s.UnitList.push_back(s.UnitList[2]); }), NeverWritten,
       "two units with id 2"},
      {"two recruits with one id", edited([](GameState& s) { s.UnitList.push_back(s.UnitList[3]); }), EarlierBuild,
       ""},
      {"both twins in the formation", edited([](GameState& s) {
         // The twin shares id 23 and the second party names 23 as well, the shape an earlier build
         // could write, so it must load mended.
         s.UnitList.push_back(s.UnitList[3]);
         s.LastOrganizedParty[1].Member.push_back(23);
       }),
       EarlierBuild, ""},
      {"the largest id there is", edited([](GameState& s) {
         // The formation is rewritten to drop 23, so only the id itself is at fault.
         s.UnitList[3].Id = std::numeric_limits<int64>::max();
         s.LastOrganizedParty[0].Member = {0};
       }),
       NeverWritten, "id 9223372036854775807"},
      {"a negative id", edited([](GameState& s) {
         s.UnitList[3].Id = -3;
         s.LastOrganizedParty[0].Member = {0, -3};
       }),
       NeverWritten, "id -3"},
      {"a name of a megabyte", edited([](GameState& s) { s.UnitList[1].Name = std::string(1 << 20, 'a'); }),
       NeverWritten, "a name of 1048576 bytes"},
      // Texts far longer than any the tables ever held: the status screen
      // would lay each of them out every frame.
      {"an art explanation of a megabyte", edited([&](GameState& s) { s.UnitList[2].Art.at(0).Explanation = megabyte; }),
       NeverWritten, "an art explanation of 1048576 bytes"},
      {"an art explanation just past the limit",
       edited([](GameState& s) { s.UnitList[0].Art.at(0).Explanation = std::string(1025, 'a'); }), NeverWritten,
       "an art explanation of 1025 bytes"},
      {"an art name of a megabyte", edited([&](GameState& s) { s.UnitList[1].Art.at(0).Name = megabyte; }),
       NeverWritten, "an art name of 1048576 bytes"},
      {"a skill explanation of a megabyte", edited([&](GameState& s) { s.UnitList[0].Orb[0].Skill.Explanation = megabyte; }),
       NeverWritten, "a skill explanation of 1048576 bytes"},
      {"a detailed skill explanation of a megabyte",
       edited([&](GameState& s) { s.UnitList[0].UniqueOrb->Skill.DetailedExplanation = megabyte; }), NeverWritten,
       "a detailed skill explanation of 1048576 bytes"},
      {"a skill timing explanation of a megabyte",
       edited([&](GameState& s) { s.UnitList[1].Class.Orb.Skill.TimingExplanation = megabyte; }), NeverWritten,
       "a skill timing explanation of 1048576 bytes"},
      {"a skill effect name of a megabyte", edited([&](GameState& s) { s.UnitList[0].Orb[1].Skill.EffectName = megabyte; }),
       NeverWritten, "a skill effect name of 1048576 bytes"},
      {"a skill effect unit of a megabyte", edited([&](GameState& s) { s.UnitList[3].Class.Orb.Skill.EffectUnit = megabyte; }),
       NeverWritten, "a skill effect unit of 1048576 bytes"},
      {"an orb name of a megabyte", edited([&](GameState& s) { s.UnitList[0].Orb[1].Name = megabyte; }), NeverWritten,
       "an orb name of 1048576 bytes"},
      {"a monster name of a megabyte", edited([&](GameState& s) { s.UnusedMonsterName[1] = megabyte; }), NeverWritten,
       "a monster name of 1048576 bytes"},
      {"a monster name too long for a unit", edited([](GameState& s) { s.UnusedMonsterName[2] = std::string(257, 'a'); }),
       NeverWritten, "a monster name of 257 bytes"},
      {"the longest texts of the tables", longestTexts, ThisBuild, ""},
      {"200000 nameless arts", edited([](GameState& s) {
         // Clearing the name keeps the record small, so the count alone is refused, not the size
         // of the texts.
         Art nameless = s.UnitList[2].Art.at(0);
         nameless.Name.clear();
         s.UnitList[2].Art.assign(200000, nameless);
       }),
       NeverWritten, "200000 arts"},
      {"more arts than the table holds", edited([&](GameState& s) {
         // Copies of the first art push the count past the table's size; the expected reason text
         // only has to mention arts.
         s.UnitList[0].Art.resize(static_cast<std::size_t>(tooManyArts), s.UnitList[0].Art.at(0));
       }),
       NeverWritten, "arts"},
      {"an art twice", edited([](GameState& s) { s.UnitList[1].Art.push_back(s.UnitList[1].Art.at(0)); }),
       NeverWritten, "twice"},
      {"no art for a weapon it can use", edited([](GameState& s) {
         // The first weapon the unit cannot use is chosen; every art is moved to it, so none is
         // left for the weapons it can use.
         Unit& u = s.UnitList[0];
         Arm foreign = ArmCount;
         for (int64 a = 0; a < ArmCount && foreign == ArmCount; ++a) {
           if (!u.CanUse(static_cast<Arm>(a))) foreign = static_cast<Arm>(a);
         }
         for (Art& a : u.Art) a.Arm = foreign;
       }),
       NeverWritten, "no art for a weapon it can use"},
      {"a unit without its class record", edited([](GameState& s) { s.UnitList[1].Class = Class{}; }), NeverWritten,
       "with the orb"},
      {"the class record renamed", renamed, Damaged, "with the orb"},
      {"another class's orb", edited([](GameState& s) { s.UnitList[0].Class.Orb = ClassOrb[Mage]; }), NeverWritten,
       "with the orb"},
      {"a class orb without its weapons", edited([](GameState& s) { s.UnitList[0].Class.Orb.Arm.clear(); }), NeverWritten,
       "weapons not its own"},
      {"a unique orb with a weapon", edited([](GameState& s) { s.UnitList[0].UniqueOrb->Arm = {Sword}; }), NeverWritten,
       "weapons not its own"},
      {"an equipped orb with a weapon", edited([](GameState& s) { s.UnitList[0].Orb[0].Arm = {Axe}; }), NeverWritten,
       "weapons not its own"},
      {"huge class attack", edited([&](GameState& s) { s.UnitList[0].Class.PhysicalAttackPointMax = huge; }), NeverWritten,
       "stat"},
      {"huge class hit points", edited([&](GameState& s) { s.UnitList[2].Class.HitPointMax = huge; }), NeverWritten, "stat"},
      {"negative class defence", edited([](GameState& s) { s.UnitList[2].Class.MagicalDefensePointMin = -1; }), NeverWritten,
       "stat -1"},
      {"hit points below 1 at level 1", edited([](GameState& s) {
         // These three values give the level-1 maximum hit points named in the expected reason.
         Class& c = s.UnitList[1].Class;
         c.HitPointMin = 10;
         c.HitPointMid = 0;
         c.HitPointMax = 1000;
       }), NeverWritten,
       "maximum hit points -36 at level 1"},
      {"huge skill effect", edited([&](GameState& s) { s.UnitList[0].Orb[0].Skill.EffectMax = huge; }), NeverWritten, "value"},
      {"hit-point coefficient 1e18", edited([](GameState& s) { s.UnitList[3].HpOffsetCoeff = 1e18; }), NeverWritten,
       "hit-point coefficient"},
      {"negative hit-point coefficient", edited([](GameState& s) { s.UnitList[3].HpOffsetCoeff = -1.25; }), NeverWritten,
       "hit-point coefficient"},
      {"hit-point coefficient not a number",
       edited([](GameState& s) { s.UnitList[3].HpOffsetCoeff = std::nan(""); }), NeverWritten, "hit-point coefficient"},
      {"infinite hit-point coefficient",
       edited([](GameState& s) { s.UnitList[3].HpOffsetCoeff = std::numeric_limits<double>::infinity(); }), NeverWritten,
       "hit-point coefficient"},
      {"a coefficient that leaves no hit points", edited([](GameState& s) { s.UnitList[3].HpOffsetCoeff = 1e-9; }), NeverWritten,
       "maximum hit points 0"},
      // Amounts.
      {"negative gold", edited([](GameState& s) { s.Gold = -1; }), NeverWritten, "gold -1"},
      {"gold beyond the cap", edited([](GameState& s) { s.Gold = MaxAmount + 1; }), NeverWritten, "gold"},
      {"negative battle points", edited([](GameState& s) { s.UnitList[1].Exp = -5; }), NeverWritten, "battle points -5"},
      {"battle points near the integer maximum", edited([&](GameState& s) { s.UnitList[1].Exp = nearMax; }), NeverWritten,
       "battle points"},
      {"negative weapon experience", edited([](GameState& s) { s.UnitList[0].ArmExp[Bow] = -300; }), NeverWritten,
       "weapon experience -300"},
      {"weapon experience near the integer maximum",
       edited([&](GameState& s) { s.UnitList[0].ArmExp[Sword] = nearMax; }), NeverWritten, "weapon experience"},
      {"negative spare orbs", edited([](GameState& s) { s.UnusedOrbList[ClassOrbCount + 7] = -3; }), NeverWritten,
       "-3 spare orbs"},
      {"spare orbs beyond the cap", edited([](GameState& s) { s.UnusedOrbList[0] = MaxAmount + 1; }), NeverWritten, "spare orbs"},
  };
  // Several cases dereference the hero's unique orb, so it must exist.
  ASSERT_TRUE(Campaign()->UnitList[0].UniqueOrb.has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSlotSet set;
    // The slot is first filled with a good save and loaded, so finding it null afterwards shows
    // that reading the bad file emptied it.
    ASSERT_FALSE(Save(Record(Campaign(), false), GetSaveFileName(6)));
    ASSERT_FALSE(set.ReloadSlot(6));
    // The case's raw bytes replace the file that was just loaded.
    WriteAll(GetSaveFileName(6), c.file);
    auto err = set.ReloadSlot(6);
    // The log capture starts before the load screen is built, so the reason the screen logs for
    // slot 6 is recorded.
    test::LogCapture log;
    SaveLoadScene screen(false, false, nullptr);
    EXPECT_FALSE(screen.Update());  // the load screen's first update reads every slot
    // rfind at position 0 checks only that the title starts with the expected chapter prefix.
    if (c.origin == EarlierBuild || c.origin == ThisBuild) {
      EXPECT_FALSE(err) << err->text;
      EXPECT_NE(set.slot[6], nullptr);
      EXPECT_EQ(screen.TitleText(6).rfind("第5章", 0), 0u) << screen.TitleText(6);
      continue;
    }
    ASSERT_TRUE(err);
    EXPECT_EQ(set.slot[6], nullptr) << "a file that opens but does not read empties the slot";
    // An empty reason means any error text is accepted.
    if (*c.why) {
      EXPECT_NE(err->text.find(c.why), std::string::npos) << err->text;
    }
    // It shows "NO DATA", and the log says why.
    EXPECT_EQ(screen.dataSet.slot[6], nullptr);
    EXPECT_EQ(screen.TitleText(6), "NO DATA");
    EXPECT_EQ(screen.DateText(6), "");
    EXPECT_NE(log.Text().find("savedata06.gob"), std::string::npos) << log.Text();
  }
  // A coefficient of 0 is left out of the file and reads as 1; in a record it
  // is refused all the same.
  auto zero = Campaign();
  zero->UnitList[3].HpOffsetCoeff = 0;
  const auto fault = SaveDataFault(Record(zero, false));
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("hit-point coefficient"), std::string::npos) << *fault;
}

// The limits themselves are a campaign's to reach, and a growth reset there
// (battle points and orbs handed back) stays within them.
TEST_F(SaveFiles, AmountsAtTheirCapsAndARecruitedTwinStillLoad) {
  auto s = Campaign();
  s->Gold = MaxAmount;
  s->UnitList[0].Exp = MaxAmount;
  s->UnitList[0].ArmExp[Sword] = MaxAmount;
  s->UnusedOrbList[OrbCount - 1] = MaxAmount;
  Unit& hero = s->UnitList[0];
  ASSERT_EQ(hero.Orb.size(), 2u);
  // With the hero's two orbs at one below the cap, ResetGrowth's return of each orb brings it
  // exactly to MaxAmount; the hero's battle points, already at the cap, must stay there.
  for (const Orb& o : hero.Orb) s->UnusedOrbList[static_cast<std::size_t>(GetOrbIndex(o))] = MaxAmount - 1;
  ResetGrowth(hero, s->UnusedOrbList);
  EXPECT_EQ(hero.Exp, MaxAmount);
  EXPECT_EQ(s->UnusedOrbList[ClassOrbCount + 3], MaxAmount);
  EXPECT_EQ(s->UnusedOrbList[ClassOrbCount + 11], MaxAmount);
  // A coefficient of 100 is accepted by the check.
  s->UnitList[3].HpOffsetCoeff = 100;
  const Unit twin = s->UnitList[3];
  // JoinUnit returns the joined unit, so a null pointer would mean the recruit was refused.
  ASSERT_NE(s->JoinUnit(twin), nullptr);
  const UnitId twinId = s->UnitList.back().Id;
  EXPECT_NE(twinId, 23) << "the twin joined under an id of its own";
  // All five units, the twin included, stand in one party on spot 0.
  s->LastOrganizedParty = {SavedParty{{0, 1, 2, 23, twinId}, 0}};
  EXPECT_EQ(SaveDataFault(Record(s, true)), std::nullopt);
  ASSERT_FALSE(Save(Record(s, true), GetSaveFileName(0)));
  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(0));
  EXPECT_EQ(set.slot[0]->State->UnitList.back().Id, twinId);
}

// An earlier build's save with a monster recruited twice under one id, both
// twins in the formation: the later twin gets the first free id, and every
// formation entry keeps meaning the first, in the first party that names it.
TEST_F(SaveFiles, ASaveOfAnEarlierBuildLoadsMended) {
  // The twin is pushed straight into UnitList under id 23, bypassing JoinUnit, so the roster has
  // the duplicate an earlier build could write.
  auto s = Campaign();
  Unit twin = s->UnitList[3];
  twin.Name = "ピオニー";
  s->UnitList.push_back(twin);
  // Unit 23 appears in all three parties, twice counting the second party's entry, and the third
  // party stands at Heaven with 23 as its only member.
  s->LastOrganizedParty = {SavedParty{{0, 23}, 4}, SavedParty{{2, 23, 1}, 0}, SavedParty{{23}, Heaven}};
  WriteAll(GetSaveFileName(2), Encoded(Record(s, false)));
  test::LogCapture log;
  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(2));
  const GameState& r = *set.slot[2]->State;
  // Both copies stay in the roster: the first keeps id 23 and the later one, named by its pool
  // name, is renumbered.
  ASSERT_EQ(r.UnitList.size(), 5u);
  EXPECT_EQ(r.UnitList[3].Id, 23);
  EXPECT_EQ(r.UnitList[4].Name, "ピオニー");
  GameState probe;
  // NewUnitId over the four units before the twin gives the first free id, the one the twin must
  // receive.
  for (std::size_t i = 0; i < 4; ++i) probe.UnitList.push_back(r.UnitList[i]);
  EXPECT_EQ(r.UnitList[4].Id, probe.NewUnitId());
  std::vector<std::string> formation;
  for (const SavedParty& p : r.LastOrganizedParty) formation.push_back(p.String());
  // Entry 23 stays only in the first party that names it; the second party loses it and keeps 2
  // and 1, and the third party, left without members, is dropped.
  EXPECT_EQ(formation, (std::vector<std::string>{"{[0 23] 4}", "{[2 1] 0}"}));
  // The mend is logged, and the log entry names the renumbered twin.
  EXPECT_NE(log.Text().find("ピオニー"), std::string::npos) << log.Text();

  // Saved again, it reads back as it was mended.
  ASSERT_FALSE(Save(*set.slot[2], GetSaveFileName(3)));
  ASSERT_FALSE(set.ReloadSlot(3));
  EXPECT_EQ(Encoded(*set.slot[3]), Encoded(*set.slot[2]));
}

// LoadSaveData installs the record's state as the current campaign and restarts its chapter
// through the builder; a cleared save resumes at the chapter after the one it was made in, so 5
// becomes 6.
TEST_F(SaveFiles, LoadReplacesTheCampaignAndAChapterEndSaveGoesOn) {
  struct Case {
    bool cleared;
    int64 chapter;
  };
  for (const Case c : {Case{false, 5}, Case{true, 6}}) {
    SCOPED_TRACE(c.cleared);
    built.clear();
    auto s = Campaign();
    // A stored art out of date with its table row.
    Art& stale = s->UnitList[0].Art.at(0);
    const Art& row = ArtList.at(static_cast<std::size_t>(stale.Id));
    stale.PowerMax = row.PowerMax + 40;
    // The address of the first unit is kept to show, after the load, that the roster was moved
    // into new storage.
    const Unit* before = &s->UnitList[0];
    SaveData d = Record(s, c.cleared);

    LoadSaveData(d);
    ASSERT_EQ(g.currentGameState, s);
    EXPECT_EQ(s->CurrentChapterIndex, c.chapter);
    EXPECT_EQ(built, (std::vector<int64>{c.chapter}));
    ASSERT_NE(s->currentChapter, nullptr);
    EXPECT_EQ(g.scene, s->currentChapter) << "the restarted chapter is current";
    EXPECT_NE(&s->UnitList[0], before) << "the roster moved into fresh storage";
    ASSERT_EQ(s->UnitList.size(), 4u);
    EXPECT_EQ(s->UnitList[3].Name, "ウィステリア");
    EXPECT_EQ(s->UnitList[0].Art.at(0).PowerMax, row.PowerMax) << "saved arts are refreshed";
    EXPECT_EQ(s->UnitList[0].Art.at(0).Level, 2) << "art levels stay the unit's own";
    // The restart resets each unit to full hit points, computed from the loaded record.
    EXPECT_EQ(s->UnitList[0].hitPoint, s->UnitList[0].GetMaxHitPoint()) << "the restart resets the roster";
  }
}

// Each date is shown in the offset stored with it: the same Unix time appears fourteen hours apart
// under offsets of nine hours east and five hours west.
TEST(SaveDate, ShownInItsOwnZone) {
  struct Case {
    std::int64_t unix;
    std::int32_t offset;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "1970/01/01 00:00:00"},
      {1797000000, 9 * 3600, "2026/12/11 23:40:00"},
      {1797000000, -5 * 3600, "2026/12/11 09:40:00"},
  };
  // Nanoseconds are zero in every case, since the text shows whole seconds.
  for (const Case& c : cases) EXPECT_EQ(FormatSaveDate(rs::Time::FromUnix(c.unix, 0, c.offset)), c.text);
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// The real chapters over the real tables.
class LoadedChapter : public test::RealCampaign {
 protected:
  // Slot files of these tests land in the scratch directory, as in SaveFiles.
  test::ScratchDir dir;
};

// A save made at the end of chapter 2 loads into chapter 3, and its formation deploys pointers
// into the loaded roster, not into the state that was saved.
TEST_F(LoadedChapter, DeployedPartiesStandOnTheLoadedRoster) {
  auto s = std::make_shared<GameState>();
  s->CurrentChapterIndex = 2;
  AppearUnit(*s, 2);
  s->Gold = 800;
  s->LastOrganizedParty = {SavedParty{{2, 0, 1}, 0}};
  // Cleared is true, so the load moves on to chapter 3.
  ASSERT_FALSE(Save(MakeSaveData(s, true), GetSaveFileName(8)));
  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(8));

  LoadSaveData(*set.slot[8]);
  GameState& loaded = *g.currentGameState;
  // The loaded state is a new object read from the file, not the state that was saved.
  ASSERT_NE(&loaded, s.get());
  EXPECT_EQ(loaded.CurrentChapterIndex, 3);
  ASSERT_NE(loaded.currentChapter, nullptr);
  GlobalMapScene& m = *loaded.currentChapter;
  EXPECT_EQ(m.chapter, 3);
  EXPECT_EQ(m.gameState, &loaded);
  EXPECT_NE(g.scene, nullptr) << "the chapter's title card is up";
  // Title card, prologue, joins, deployment.
  for (int i = 0; i < 4; ++i) {
    // Events can put other scenes in front, so the map is made current again before each step.
    g.scene = loaded.currentChapter;
    m.DoEvent();
  }
  ASSERT_FALSE(m.mapInfo.party[Player].empty());
  const Party& p = m.mapInfo.party[Player][0];
  ASSERT_EQ(p.member.size(), 3u);
  // The formation listed 2, 0, 1, so the first deployed member must be the loaded unit with id 2
  // and the second roster entry 0.
  EXPECT_EQ(p.member[0], loaded.FindUnit(2));
  EXPECT_EQ(p.member[1], &loaded.UnitList[0]);
  EXPECT_EQ(loaded.Gold, 800);
}

// A chapter-2 end save whose full roster lacks units 5 to 8: chapter 3's
// units cannot join, and its detached party stays away, with a warning,
// instead of ending the game.
TEST_F(LoadedChapter, AFullRosterWithoutTheDetachedUnitsPlaysChapterThreeWithoutThem) {
  auto s = std::make_shared<GameState>();
  s->CurrentChapterIndex = 2;
  AppearUnit(*s, 2);
  // Copies of unit 0 with ids from 100 fill the roster up to RosterCapacity.
  for (UnitId id = 100; static_cast<int64>(s->UnitList.size()) < RosterCapacity; ++id) {
    Unit copy = s->UnitList[0];
    copy.Id = id;
    s->UnitList.push_back(copy);
  }
  s->LastOrganizedParty = {SavedParty{{2, 0, 1}, 0}};
  ASSERT_FALSE(Save(MakeSaveData(s, true), GetSaveFileName(8)));
  SaveSlotSet set;
  ASSERT_FALSE(set.ReloadSlot(8));

  test::LogCapture log;
  LoadSaveData(*set.slot[8]);
  GlobalMapScene& m = *g.currentGameState->currentChapter;
  ASSERT_EQ(m.chapter, 3);
  // Title card, prologue, joins, deployment, the detached party.
  for (int i = 0; i < 5; ++i) {
    g.scene = g.currentGameState->currentChapter;
    m.DoEvent();
  }
  // Only the formation's party is deployed; the detached party stays away.
  ASSERT_EQ(m.mapInfo.party[Player].size(), 1u);
  EXPECT_EQ(m.mapInfo.party[Player][0].member.size(), 3u);
  EXPECT_NE(log.Text().find("[Warn  ] 不正な UnitId(5)"), std::string::npos) << log.Text();
  // The missing units are logged as warnings, never as errors.
  EXPECT_EQ(log.Text().find("[Error]"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace vs

namespace vs {
namespace {

// What a play of each chapter saves, before its sortie and at its end (after
// the result screen's settlement), reads back whole: the check lets every
// save the game makes through.
TEST_F(LoadedChapter, SavesMadeAtEveryChapterReadBack) {
  random.Seed(11);
  int chapters = 0;
  for (int64 n = 1; n <= LastChapter; ++n) {
    // Chapters without a map are skipped; the count checked at the end guards against the loop
    // quietly skipping every chapter.
    if (!HasChapterMap(n)) continue;
    SCOPED_TRACE(n);
    ++chapters;
    auto s = std::make_shared<GameState>();
    s->CurrentChapterIndex = n;
    s->Gold = NewGameGold;
    s->UnusedMonsterName.assign(InitialMonsterNames.begin(), InitialMonsterNames.end());
    s->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
    AppearUnit(*s, n);
    // The chapter's parties on a map without pictures or story.
    auto m = std::make_shared<GlobalMapScene>();
    m->chapter = n;
    m->gameState = s.get();
    const ChapterEnemies enemies = GetEnemyParty(n, *s);  // owns the generated monsters
    m->mapInfo.party = enemies.party;
    // The formation {0, 1, 2} is placed on the map, so its units become the deployed player party.
    LoadLastOrganizedParty(*m);
    // In chapter 3 the detached party of units 5 to 8 is added as well, so its members count as
    // placed below.
    if (n == 3) AddDistantParty(*m, {5, 6, 7, 8}, 3);
    // A wild monster recruited twice, as a lost and replayed chapter allows;
    // the generated parties close the third force's list.
    const auto& third = m->mapInfo.party[ThirdForce];
    // The last entries of the third force's list are the generated monster parties, one for each
    // template of the chapter.
    const auto templates = MonsterPartyTemplateList.find(n);
    const std::size_t wild = templates == MonsterPartyTemplateList.end() ? 0 : templates->second.size();
    ASSERT_LE(wild, third.size());
    // Each monster is recruited twice, so the saved roster holds twins that must pass the check.
    for (std::size_t i = third.size() - wild; i < third.size(); ++i) {
      Unit recruit = *third[i].member.at(0);
      recruit.actionPattern = {};
      s->JoinUnit(recruit);
      s->JoinUnit(recruit);
    }
    // Some growth bought on the status screen.
    Unit& hero = s->UnitList[0];
    // The level stays within MaxLevel, so no chapter pushes the hero past the cap that the check
    // enforces.
    hero.Level = std::min<int64>(MaxLevel, n + 3);
    hero.SetOrb(GetNthOrb(ClassOrbCount + static_cast<int64>(n)));
    if (!hero.Art.empty()) hero.Art[0].Level = 1;
    // The organisation: the deployed parties, then the reserve in new parties.
    std::vector<SavedParty> formation;
    std::vector<UnitId> placed;
    // Deployed parties are written first, in their map order, with the ids of their members.
    for (const Party& p : m->mapInfo.party[Player]) {
      formation.push_back(ToSavedParty(p));
      for (const Unit* u : p.member) placed.push_back(u->Id);
    }
    // Units not yet placed fill the last party and then new ones; filling stops once MaxPartyCount
    // parties each hold MaxCharacterCountInParty members, so the formation never exceeds those
    // limits.
    for (const Unit& u : s->UnitList) {
      if (std::find(placed.begin(), placed.end(), u.Id) != placed.end()) continue;
      if (formation.size() == static_cast<std::size_t>(MaxPartyCount) &&
          formation.back().Member.size() == static_cast<std::size_t>(MaxCharacterCountInParty)) {
        break;
      }
      if (formation.back().Member.size() == static_cast<std::size_t>(MaxCharacterCountInParty)) {
        formation.push_back(SavedParty{{}, 0});
      }
      formation.back().Member.push_back(u.Id);
    }
    s->LastOrganizedParty = formation;

    // Before the sortie, then at the chapter's end.
    for (bool cleared : {false, true}) {
      SCOPED_TRACE(cleared);
      if (cleared) {
        // Distinct received battle points per unit give the result screen's settlement something
        // to add before the end save.
        for (Unit& u : s->UnitList) u.recievedExp = 50 + u.Id;
        // One Update of the result screen carries out the settlement that an end-of-chapter save
        // follows.
        MissionResultScene result(m.get());
        EXPECT_FALSE(result.Update());
      }
      SaveData d = MakeSaveData(s, cleared);
      // The check must pass on the record itself as well as when the file is read back.
      EXPECT_EQ(SaveDataFault(d), std::nullopt);
      ASSERT_FALSE(Save(d, GetSaveFileName(1)));
      SaveSlotSet set;
      EXPECT_FALSE(set.ReloadSlot(1));
      ASSERT_NE(set.slot[1], nullptr);
      // Equal bytes show the record read back is the record that was saved.
      EXPECT_EQ(Encoded(*set.slot[1]), Encoded(d));
    }
  }
  // Sixteen of the chapters from 1 to LastChapter have a map.
  EXPECT_EQ(chapters, 16);
}

}  // namespace
}  // namespace vs
