/*
 * Tests loading and saving the global settings record `conf` through ConfigInit, LoadConfig and
 * SaveConfig, with the settings at ./config and the temporary file at ./config.tmp. Most tests set
 * `conf`, save it, then fill `conf` with Garbage so that a load which leaves a field alone shows
 * up, call ConfigInit, and compare with ExpectConf. Records encoded from other structs under the
 * name "GlobalConfig" stand for files with extra, missing or out-of-range fields. Replacement file
 * calls make write, sync, close or rename fail one at a time. The fixture zeroes `conf` before
 * each test and afterwards restores the defaults and clears the replacement calls.
 */
#include "shell/config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include "harness/harness.h"

namespace vs {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::ReadAll;
using test::WriteAll;
bool Exists(const char* path) { return std::filesystem::exists(path); }

// Reads the global `conf`, not a returned copy, so it is meaningful only after ConfigInit. Only
// these five fields are compared.
void ExpectConf(const GlobalConfig& want) {
  EXPECT_EQ(conf.VolBgm, want.VolBgm);
  EXPECT_EQ(conf.VolSe, want.VolSe);
  EXPECT_EQ(conf.Pad.KeyMap, want.Pad.KeyMap);
  EXPECT_EQ(conf.Pad.PadMap, want.Pad.PadMap);
  EXPECT_EQ(conf.Transparency, want.Transparency);
}

// Put into `conf` before each load, so any field the load does not set fails the comparison.
GlobalConfig Garbage() {
  GlobalConfig c;
  c.VolBgm = 7;
  c.VolSe = 8;
  c.Pad.KeyMap.fill(9);
  c.Pad.PadMap.fill(10);
  c.Transparency = 55;
  return c;
}

// Starts from the defaults and changes every compared field. VolSe 0 checks that a zero survives a
// round trip. Both maps hold ten distinct codes inside the accepted ranges, so the load keeps them
// as they are.
GlobalConfig Custom() {
  GlobalConfig c = GlobalConfig::Defaults();
  c.VolBgm = 35;
  c.VolSe = 0;
  c.Pad.KeyMap = {103, 56, 104, 0, 26, 43, 31, 30, 28, 29};
  c.Pad.PadMap = {16, 0, 9, 8, 6, 7, 12, 15, 13, 14};
  c.Transparency = 50;
  return c;
}

class ConfigFile : public ::testing::Test {
 protected:
  // Zero-initialised rather than defaulted, so the defaults a test sees must come from ConfigInit
  // or be set by the test.
  void SetUp() override { conf = GlobalConfig{}; }
  // Runs even when a test fails midway, so the failing file calls and odd `conf` values never
  // reach a later test.
  void TearDown() override {
    rs::SetFileCallsForTesting(nullptr);
    conf = GlobalConfig::Defaults();
  }
  test::ScratchDir dir_;
};

// No file exists, so every Garbage value must be replaced by its default, and reading alone must
// not create the file.
TEST_F(ConfigFile, FirstStartUsesTheDefaultsAndWritesNothing) {
  conf = Garbage();
  ConfigInit();
  ExpectConf(GlobalConfig::Defaults());
  EXPECT_FALSE(Exists("./config"));
}

TEST_F(ConfigFile, WrittenFileHoldsTheDefaultsAsSpecified) {
  // Resets the encoder's type ids first, so the fixed bytes checked below do not depend on what
  // earlier tests encoded.
  rs::ResetTypeIdsForTesting();
  conf = GlobalConfig::Defaults();
  ASSERT_FALSE(SaveConfig());
  Bytes file = ReadAll("./config");
  Bytes want;
  ASSERT_FALSE(rs::Encode(GlobalConfig::Defaults(), want));
  EXPECT_EQ(file, want);
  // Guards the `file.end() - 40` below against a file shorter than the fixed tail.
  ASSERT_GE(file.size(), 40u);
  const Bytes value = {0x27, 0xFF, 0x82, 0x01, 0xFF, 0xC8, 0x01, 0xFF, 0xC8, 0x01, 0x01, 0x0A, 0x32, 0x2E,
                       0x04, 0xFF, 0xC8, 0x00, 0x24, 0x3E, 0x3C, 0x38, 0x3A, 0x01, 0x0A, 0x00, 0x02, 0x04,
                       0x06, 0x08, 0x0A, 0x18, 0x1E, 0x1A, 0x1C, 0x00, 0x01, 0xFF, 0xA0, 0x00};
  // A fixed byte sequence, so a change to the encoding shows even when SaveConfig and Encode
  // change together.
  EXPECT_EQ(Bytes(file.end() - 40, file.end()), value);
  EXPECT_EQ(file[0], 0x49);  // the definition of GlobalConfig comes first
  // A successful save leaves no temporary file behind.
  EXPECT_FALSE(Exists("./config.tmp"));
}

TEST_F(ConfigFile, SavedSettingsReadBack) {
  conf = Custom();
  ASSERT_FALSE(SaveConfig());
  conf = Garbage();
  ConfigInit();
  ExpectConf(Custom());  // VolSe 0 was left out of the file and reads back as 0

  // Saving again replaces the file whole.
  conf = GlobalConfig::Defaults();
  ASSERT_FALSE(SaveConfig());
  conf = Garbage();
  ConfigInit();
  ExpectConf(GlobalConfig::Defaults());
}

// A zero must load as zero, not be taken as missing and replaced by the default. VolSe, left
// alone, reads back as its default of 100.
TEST_F(ConfigFile, MusicVolumeZeroReadsBackZero) {
  conf = GlobalConfig::Defaults();
  conf.VolBgm = 0;
  ASSERT_FALSE(SaveConfig());
  conf = Garbage();
  ConfigInit();
  EXPECT_EQ(conf.VolBgm, 0);
  EXPECT_EQ(conf.VolSe, 100);
}

// Cuts a valid file to every length from 0 to size - 1. Each cut must give all defaults, never a
// mix of the fields read before the cut and defaults for the rest.
TEST_F(ConfigFile, DamagedFilesGiveEveryDefault) {
  conf = Custom();
  ASSERT_FALSE(SaveConfig());
  Bytes good = ReadAll("./config");
  // Every cut, including one inside the value after some fields were read.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // The cast gives the iterator a signed offset.
    WriteAll("./config", Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    conf = Garbage();
    ConfigInit();
    ExpectConf(GlobalConfig::Defaults());
    // Stops at the first failing cut so the output names that length once, not hundreds of times.
    if (HasFailure()) {
      ADD_FAILURE() << "cut at " << n;
      break;
    }
  }
  // Not a file at all.
  std::filesystem::remove("./config");
  // A directory at ./config: ConfigInit cannot read it and falls back to the defaults.
  std::filesystem::create_directory("./config");
  conf = Garbage();
  ConfigInit();
  ExpectConf(GlobalConfig::Defaults());
  // LoadConfig itself reports the failure, unlike ConfigInit, which hides it.
  EXPECT_TRUE(LoadConfig().has_value());
}

// Opening a FIFO for reading would block until a writer appears. ConfigInit therefore runs on
// another thread, and a 5-second limit turns a hang into a failure.
TEST_F(ConfigFile, AFifoReadsAsMissingWithoutWaiting) {
  ASSERT_EQ(mkfifo("./config", 0666), 0);
  conf = Garbage();
  auto done = std::async(std::launch::async, [] { ConfigInit(); });
  if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "start-up waited for a writer of the settings FIFO";
    // Opening the write end without blocking releases a reader stuck in open, so the test can end.
    int w = open("./config", O_WRONLY | O_NONBLOCK);  // lets it go on
    if (w >= 0) close(w);
  }
  // Waits for the thread and passes on any exception it threw.
  done.get();
  ExpectConf(GlobalConfig::Defaults());
  // Leaving the settings screen then replaces the FIFO with a real file.
  ASSERT_FALSE(SaveConfig());
  // The save replaced the FIFO instead of writing into it.
  EXPECT_TRUE(std::filesystem::is_regular_file("./config"));
  conf = Garbage();
  ConfigInit();
  ExpectConf(GlobalConfig::Defaults());
}

// Settings files as another writer might have left them: the record under
// the same name with fields added or missing.
struct ExtendedConfig {
  std::int64_t VolBgm = 0;
  std::string Language;
  std::int64_t VolSe = 0;
  AbstractGamePad Pad;
  std::int64_t Transparency = 0;
  std::vector<std::int64_t> Recent;
};
// Lists Recent first and adds Language and Recent, so the field order and count both differ from
// GlobalConfig's.
inline const rs::RecordType& DescribeRecord(rs::Tag<ExtendedConfig>) {
  static const auto t = rs::Record<ExtendedConfig>(
      "GlobalConfig", rs::Field("Recent", &ExtendedConfig::Recent), rs::Field("VolBgm", &ExtendedConfig::VolBgm),
      rs::Field("Language", &ExtendedConfig::Language), rs::Field("VolSe", &ExtendedConfig::VolSe),
      rs::Field("Pad", &ExtendedConfig::Pad), rs::Field("Transparency", &ExtendedConfig::Transparency));
  return t;
}
// Lacks VolSe and Transparency.
struct ShortConfig {
  std::int64_t VolBgm = 0;
  AbstractGamePad Pad;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<ShortConfig>) {
  static const auto t = rs::Record<ShortConfig>("GlobalConfig", rs::Field("VolBgm", &ShortConfig::VolBgm),
                                                rs::Field("Pad", &ShortConfig::Pad));
  return t;
}

// An ASSERT in a void helper returns only from the helper. A failed encode therefore leaves
// ./config unwritten while the calling test goes on.
template <class T>
void WriteRecord(const T& v) {
  Bytes b;
  ASSERT_FALSE(rs::Encode(v, b));
  WriteAll("./config", b);
}

// The unknown fields are skipped whatever their position. The known fields take the file's values
// even though they appear in a different order.
TEST_F(ConfigFile, ExtraFieldsAreIgnored) {
  ExtendedConfig e;
  e.VolBgm = 40;
  e.Language = "日本語";
  e.VolSe = 60;
  e.Pad = Custom().Pad;
  e.Transparency = 90;
  e.Recent = {1, 2, 3};
  WriteRecord(e);
  ConfigInit();
  GlobalConfig want = Custom();
  want.VolBgm = 40;
  want.VolSe = 60;
  want.Transparency = 90;
  ExpectConf(want);
}

// The missing VolSe becomes 0, which is accepted. The missing Transparency would also be 0, which
// is below the accepted range, so it takes the value 80 instead.
TEST_F(ConfigFile, MissingFieldsKeepZeroUnlessThatIsOutOfRange) {
  ShortConfig s;
  s.VolBgm = 20;
  s.Pad = Custom().Pad;
  WriteRecord(s);
  ConfigInit();
  GlobalConfig want = Custom();
  want.VolBgm = 20;
  want.VolSe = 0;          // no volume: 0, which is in range
  want.Transparency = 80;  // no opacity: 0 would make windows invisible
  ExpectConf(want);
}

// A settings file without any bindings, as a damaged or foreign file may be.
struct NoPadConfig {
  std::int64_t VolBgm = 0;
  std::int64_t VolSe = 0;
  std::int64_t Transparency = 0;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<NoPadConfig>) {
  static const auto t = rs::Record<NoPadConfig>("GlobalConfig", rs::Field("VolBgm", &NoPadConfig::VolBgm),
                                                rs::Field("VolSe", &NoPadConfig::VolSe),
                                                rs::Field("Transparency", &NoPadConfig::Transparency));
  return t;
}

// Each row damages a saved record, writes it, loads it, and expects the saved record with `expect`
// applied. For example, "music volume 10000" saves VolBgm 10000 and expects every field as saved
// except VolBgm, which returns to the default. Rows whose `expect` does nothing show values that
// are kept, such as 100 and opacity 50 at the ends of their ranges.
TEST_F(ConfigFile, OutOfRangeValuesTakeTheirFieldsDefault) {
  const GlobalConfig d = GlobalConfig::Defaults();
  struct Row {
    const char* what;
    std::function<void(GlobalConfig&)> damage;
    std::function<void(GlobalConfig&)> expect;  // applied to the saved record
    bool withoutPad = false;                    // the file lacks the bindings
  };
  const Row rows[] = {
      {"music volume 10000", [](GlobalConfig& c) { c.VolBgm = 10000; }, [&](GlobalConfig& c) { c.VolBgm = d.VolBgm; }},
      {"music volume -1", [](GlobalConfig& c) { c.VolBgm = -1; }, [&](GlobalConfig& c) { c.VolBgm = d.VolBgm; }},
      {"music volume 100", [](GlobalConfig& c) { c.VolBgm = 100; }, [](GlobalConfig&) {}},
      {"effect volume 101", [](GlobalConfig& c) { c.VolSe = 101; }, [&](GlobalConfig& c) { c.VolSe = d.VolSe; }},
      {"effect volume minimum", [](GlobalConfig& c) { c.VolSe = std::numeric_limits<std::int64_t>::min(); },
       [&](GlobalConfig& c) { c.VolSe = d.VolSe; }},
      {"key code 105", [](GlobalConfig& c) { c.Pad.KeyMap[0] = 105; }, [&](GlobalConfig& c) { c.Pad.KeyMap[0] = d.Pad.KeyMap[0]; }},
      {"key code -1", [](GlobalConfig& c) { c.Pad.KeyMap[9] = -1; }, [&](GlobalConfig& c) { c.Pad.KeyMap[9] = d.Pad.KeyMap[9]; }},
      {"key code 104",
       [](GlobalConfig& c) {
         c.Pad.KeyMap[4] = 104;  // swapped, as the settings screen rebinds
         c.Pad.KeyMap[2] = 26;
       },
       [](GlobalConfig&) {}},
      {"pad button 17", [](GlobalConfig& c) { c.Pad.PadMap[3] = 17; }, [&](GlobalConfig& c) { c.Pad.PadMap[3] = d.Pad.PadMap[3]; }},
      {"pad button -5", [](GlobalConfig& c) { c.Pad.PadMap[2] = -5; }, [&](GlobalConfig& c) { c.Pad.PadMap[2] = d.Pad.PadMap[2]; }},
      {"pad button 16",
       [](GlobalConfig& c) {
         // Custom's pad map starts {16, 0, ...}. Swapping gives {0, 16, ...}, which is still
         // distinct and in range, so it is kept.
         c.Pad.PadMap[1] = 16;
         c.Pad.PadMap[0] = 0;
       },
       [](GlobalConfig&) {}},
      {"opacity 0", [](GlobalConfig& c) { c.Transparency = 0; }, [&](GlobalConfig& c) { c.Transparency = d.Transparency; }},
      {"opacity 49", [](GlobalConfig& c) { c.Transparency = 49; }, [&](GlobalConfig& c) { c.Transparency = d.Transparency; }},
      {"opacity 101", [](GlobalConfig& c) { c.Transparency = 101; }, [&](GlobalConfig& c) { c.Transparency = d.Transparency; }},
      {"opacity 50", [](GlobalConfig& c) { c.Transparency = 50; }, [](GlobalConfig&) {}},
      {"no bindings at all", [](GlobalConfig&) {}, [&](GlobalConfig& c) { c.Pad = d.Pad; }, true},
      {"every key on code 0, every pad button 0",
       [](GlobalConfig& c) {
         // Every code repeats in both maps, so both maps fall back to the defaults.
         c.Pad.KeyMap.fill(0);
         c.Pad.PadMap.fill(0);
       },
       [&](GlobalConfig& c) { c.Pad = d.Pad; }},
      {"every key on one code", [](GlobalConfig& c) { c.Pad.KeyMap.fill(26); },
       [&](GlobalConfig& c) { c.Pad.KeyMap = d.Pad.KeyMap; }},
      {"every pad button on one code", [](GlobalConfig& c) { c.Pad.PadMap.fill(12); },
       [&](GlobalConfig& c) { c.Pad.PadMap = d.Pad.PadMap; }},
      {"every key out of range", [](GlobalConfig& c) { c.Pad.KeyMap.fill(500); },
       [&](GlobalConfig& c) { c.Pad.KeyMap = d.Pad.KeyMap; }},
      // Any code twice: that map's bindings are the defaults, the other's stay.
      {"confirm and cancel on one key", [](GlobalConfig& c) { c.Pad.KeyMap[B] = c.Pad.KeyMap[A]; },
       [&](GlobalConfig& c) { c.Pad.KeyMap = d.Pad.KeyMap; }},
      {"nine buttons on Z",
       [](GlobalConfig& c) {
         // Nine keys share Z; only Left differs. The duplicates alone reset the whole key map.
         c.Pad.KeyMap.fill(key::Z);
         c.Pad.KeyMap[Left] = key::ArrowLeft;
       },
       [&](GlobalConfig& c) { c.Pad.KeyMap = d.Pad.KeyMap; }},
      {"Up and Down both on the down arrow",
       [](GlobalConfig& c) {
         // A single repeated code is enough to reset the key map, even though the pad map keeps
         // its values.
         c.Pad.KeyMap[Up] = key::ArrowDown;
         c.Pad.KeyMap[Down] = key::ArrowDown;
       },
       [&](GlobalConfig& c) { c.Pad.KeyMap = d.Pad.KeyMap; }},
      {"two pad buttons on one", [](GlobalConfig& c) { c.Pad.PadMap[X] = c.Pad.PadMap[Y]; },
       [&](GlobalConfig& c) { c.Pad.PadMap = d.Pad.PadMap; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GlobalConfig saved = Custom();
    // An in-range opacity other than Custom's 50, which the opacity rows then change.
    saved.Transparency = 70;
    r.damage(saved);
    conf = saved;
    if (r.withoutPad) {
      // Aggregate order follows NoPadConfig's fields: VolBgm, VolSe, Transparency.
      WriteRecord(NoPadConfig{saved.VolBgm, saved.VolSe, saved.Transparency});
    } else {
      // The damaged `conf` goes through the normal save path.
      ASSERT_FALSE(SaveConfig());
    }
    conf = Garbage();
    ConfigInit();
    GlobalConfig want = saved;
    r.expect(want);
    ExpectConf(want);
  }
}

// ---- failed writes ----

int failing = 0;  // which call fails: 1 write, 2 sync, 3 close, 4 rename
// With failing set to 1, fails as a full disk would. Otherwise writes at most 7 bytes per call, so
// a save succeeds only if it loops over short writes.
long WriteCall(int fd, const void* p, std::size_t n) {
  if (failing == 1) {
    errno = ENOSPC;
    return -1;
  }
  return rs::RealFileCalls().write(fd, p, n > 7 ? 7 : n);  // short writes are carried on
}
int SyncCall(int fd) {
  if (failing == 2) {
    errno = EIO;
    return -1;
  }
  return rs::RealFileCalls().fsync(fd);
}
// Closes for real before reporting the failure, so the descriptor is released even when the save
// sees an error.
int CloseCall(int fd) {
  int rc = rs::RealFileCalls().close(fd);
  if (failing == 3) {
    errno = EIO;
    return -1;  // closed, but the data may not have reached the disk
  }
  return rc;
}
// EXDEV is the error a rename across file systems returns.
int RenameCall(const char* a, const char* b) {
  if (failing == 4) {
    errno = EXDEV;
    return -1;
  }
  return rs::RealFileCalls().rename(a, b);
}

TEST_F(ConfigFile, FailedWriteKeepsTheOldFileAndReturnsTheError) {
  // Static, so the table outlives this statement and stays valid until TearDown clears it.
  static const rs::FileCalls calls{&WriteCall, &SyncCall, &CloseCall, &RenameCall};
  rs::SetFileCallsForTesting(&calls);
  conf = Custom();
  failing = 0;
  // This first save goes through the 7-byte writes. Its file is what every failed save below must
  // leave untouched.
  ASSERT_FALSE(SaveConfig());  // through short writes
  const Bytes old = ReadAll("./config");

  const char* names[] = {"write", "sync", "close", "rename"};
  for (int which = 1; which <= 4; ++which) {
    SCOPED_TRACE(names[which - 1]);
    failing = which;
    conf = GlobalConfig::Defaults();
    MaybeError err = SaveConfig();
    ASSERT_TRUE(err.has_value());
    // rfind with position 0 tests for a prefix: the error text must start with the failing call's
    // name.
    EXPECT_EQ(err->text.rfind(names[which - 1], 0), 0u) << err->text;
    EXPECT_EQ(ReadAll("./config"), old);
    EXPECT_FALSE(Exists("./config.tmp"));
    conf = Garbage();
    ConfigInit();
    ExpectConf(Custom());
  }
  failing = 0;

  // A first save that fails leaves no file behind.
  std::filesystem::remove("./config");
  // With close failing on a first save, neither the settings file nor the temporary file may
  // remain.
  failing = 3;
  EXPECT_TRUE(SaveConfig().has_value());
  EXPECT_FALSE(Exists("./config"));
  EXPECT_FALSE(Exists("./config.tmp"));
  failing = 0;
}

TEST_F(ConfigFile, PermissionsOfTheFile) {
  // With umask 022, a new file made with mode 0666 ends up 0644.
  mode_t old = umask(022);
  conf = GlobalConfig::Defaults();
  ASSERT_FALSE(SaveConfig());
  struct stat st;
  ASSERT_EQ(stat("./config", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // 0666 less the umask
  ASSERT_EQ(chmod("./config", 0600), 0);
  // This save replaces an existing file, so its 0600 mode must carry over to the new file.
  ASSERT_FALSE(SaveConfig());
  ASSERT_EQ(stat("./config", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // an existing file keeps its own
  umask(old);
}

// What stands at the temporary file's name is never written through nor
// waited on: it goes, and the settings are written at once.
TEST_F(ConfigFile, WhatStandsInTheTemporaryFilesPlaceGoes) {
  struct Case {
    const char* what;
    std::function<void()> place;
  };
  const Case cases[] = {
      {"a FIFO", [] { ASSERT_EQ(mkfifo("./config.tmp", 0666), 0); }},
      {"a link to another file", [] { ASSERT_EQ(symlink("other", "./config.tmp"), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conf = Custom();
    ASSERT_FALSE(SaveConfig());
    // "other" must still hold 1, 2, 3 afterwards, which shows the link at ./config.tmp was not
    // written through.
    WriteAll("other", Bytes{1, 2, 3});
    c.place();
    conf = GlobalConfig::Defaults();
    auto save = std::async(std::launch::async, [] { return SaveConfig(); });
    if (save.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the write waited for a reader of the FIFO";
      // Opening the read end without blocking releases a writer stuck in open. The descriptor
      // stays open until the save ends.
      int r = open("./config.tmp", O_RDONLY | O_NONBLOCK);  // lets it go on
      save.wait();
      if (r >= 0) close(r);
    }
    MaybeError err = save.get();
    EXPECT_FALSE(err) << err->text;
    EXPECT_EQ(ReadAll("other"), (Bytes{1, 2, 3}));
    struct stat st;
    // lstat does not follow links, so the link itself must be gone, not just its target.
    EXPECT_NE(lstat("./config.tmp", &st), 0);
    ASSERT_EQ(lstat("./config", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    conf = Garbage();
    ConfigInit();
    ExpectConf(GlobalConfig::Defaults());
    // Clears anything left at ./config.tmp so the next case can place its own.
    std::filesystem::remove("./config.tmp");
  }
}

TEST_F(ConfigFile, WriteErrorWhenTheFileCannotBeOpened) {
  // A directory where the file belongs: the save must fail, name the path in its error, and leave
  // the directory in place.
  std::filesystem::create_directory("./config");
  conf = GlobalConfig::Defaults();
  MaybeError err = SaveConfig();
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->text.find("./config"), std::string::npos) << err->text;
  EXPECT_TRUE(std::filesystem::is_directory("./config"));
}

}  // namespace
}  // namespace vs
