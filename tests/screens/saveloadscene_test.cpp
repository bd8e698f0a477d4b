#include "screens/saveloadscene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../rules/tables.h"
#include "campaign/chapterbuilder.h"
#include "campaign/chapterinfo.h"
#include "harness/harness.h"
#include "platform/audio.h"
#include "map/maphooks.h"
#include "platform/input.h"
#include "screens/startup.h"
#include "shell/audio.h"
#include "shell/color.h"
#include "shell/config.h"

namespace vs {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::ReadAll;

// A scene that only counts its updates.
class Parent : public Scene {
 public:
  void Draw(platform::Image&) override {}
  MaybeError Update() override {
    ++updates;
    return std::nullopt;
  }
  int updates = 0;
};

// Notes what the map is asked to do; a restart makes the map current.
struct NotingDriver : GlobalMapSceneDriver {
  void Draw(GlobalMapScene&, platform::Image&) override {}
  MaybeError Update(GlobalMapScene&) override { return std::nullopt; }
  void Reset(GlobalMapScene& m) override { g.scene = m.shared_from_this(); }
  void ReturnToMap(GlobalMapScene& m, bool slide) override {
    returns += 1;
    slid = slide;
    g.scene = m.shared_from_this();
  }
  void FinishedBattle(GlobalMapScene&, bool) override {}
  int returns = 0;
  bool slid = false;
};

// The real tables and chapter titles, a scratch working directory, an
// offline sound output whose players show the effects started, and a
// campaign in chapter 5 whose chapters are only noted when built.
class SaveScreen : public test::RealTables {
 protected:
  void SetUp() override {
    test::RealTables::SetUp();
    ASSERT_FALSE(ChapterInfoInit().has_value());
    conf = GlobalConfig::Defaults();
    ctx = platform::AudioContext::CreateOffline(AudioSampleRate);
    g.audioPlayer = NewAudioPlayer(ctx);
    savedScene = g.scene;
    savedState = g.currentGameState;
    savedBuilder = chapterBuilder;
    chapterBuilder = [this](int64 chapter, GameState& state) {
      built.push_back(chapter);
      auto m = std::make_shared<GlobalMapScene>();
      m->chapter = chapter;
      m->gameState = &state;
      m->driver = driver;
      return m;
    };
    g.currentGameState = Campaign(5);
    parent = std::make_shared<Parent>();
  }
  void TearDown() override {
    run.reset();
    rs::SetFileCallsForTesting(nullptr);
    CloseAudio();
    g.audioPlayer.reset();
    chapterBuilder = savedBuilder;
    g.scene = savedScene;
    g.currentGameState = savedState;
    conf = GlobalConfig::Defaults();
    test::RealTables::TearDown();
  }

  static std::shared_ptr<GameState> Campaign(int64 chapter) {
    auto s = std::make_shared<GameState>();
    s->CurrentChapterIndex = chapter;
    for (std::size_t i = 0; i < 3; ++i) s->JoinUnit(UnitList.at(i));
    s->Gold = 4321;
    s->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
    return s;
  }
  // A save file in slot i, written beforehand.
  static void Prepare(int i, int64 chapter, bool cleared, std::int64_t unix) {
    SaveData d = MakeSaveData(Campaign(chapter), cleared);
    d.Date = rs::Time::FromUnix(unix, 0, 9 * 3600);
    ASSERT_FALSE(Save(d, GetSaveFileName(i)));
  }
  void Open(bool isSave, bool chapterEnd, std::shared_ptr<Scene> last) {
    scene = std::make_shared<SaveLoadScene>(isSave, chapterEnd, std::move(last));
    run.reset();  // a runner going away clears the current scene
    run = std::make_unique<test::SceneRunner>(scene);
    run->Run(1);  // the first update reads the slots
  }
  // Presses the buttons for one frame and releases them on the next.
  void Tap(std::vector<AbstractGamepadButton> buttons) {
    int f = run->Frame();
    run->Run(2, {{f + 1, buttons}, {f + 2, {}}});
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> v;
    for (const auto& p : ctx->Players()) v.push_back(p.label);
    return v;
  }
  std::string LastSound() const {
    auto v = Sounds();
    return v.empty() ? "" : v.back();
  }
  static std::string Title(int64 chapter) { return GetChapterInfo(chapter).title; }

  test::ScratchDir dir;
  std::shared_ptr<platform::AudioContext> ctx;
  std::shared_ptr<NotingDriver> driver = std::make_shared<NotingDriver>();
  std::vector<int64> built;
  std::shared_ptr<Parent> parent;
  std::shared_ptr<SaveLoadScene> scene;
  std::unique_ptr<test::SceneRunner> run;
  std::shared_ptr<Scene> savedScene;
  std::shared_ptr<GameState> savedState;
  ChapterBuilder savedBuilder;
};

TEST_F(SaveScreen, WithoutSavesEveryRowIsEmptyAndLoadOrDeleteIsRefused) {
  Open(false, false, parent);
  EXPECT_EQ(scene->choice, 0);
  for (int i = 0; i < SaveSlotCount; ++i) {
    EXPECT_EQ(scene->TitleText(i), "NO DATA");
    EXPECT_EQ(scene->DateText(i), "");
  }
  for (AbstractGamepadButton b : {A, X}) {
    Tap({b});
    EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
    EXPECT_EQ(LastSound(), SeUnable.FileName);
  }
  // The rows wrap both ways.
  Tap({Up});
  EXPECT_EQ(scene->choice, 9);
  Tap({Down});
  EXPECT_EQ(scene->choice, 0);
  EXPECT_EQ(LastSound(), SeChangeChoice.FileName);
}

TEST_F(SaveScreen, CursorStartsOnTheLatestSaveAndRowsShowChapterAndDate) {
  Prepare(3, 4, false, 1797000000);
  Prepare(7, 2, false, 1797000000);
  Prepare(5, 5, true, 1796000000);
  Open(false, false, parent);
  EXPECT_EQ(scene->choice, 3) << "equal dates keep the lower slot";
  EXPECT_EQ(scene->TitleText(3), "第4章　" + Title(4));
  EXPECT_EQ(scene->TitleText(5), "第5章　" + Title(5) + "　クリア");
  EXPECT_EQ(scene->DateText(3), "2026/12/11 23:40:00");
  EXPECT_EQ(scene->TitleText(0), "NO DATA");
}

TEST_F(SaveScreen, SavingWritesTheSlotAndShowsItReadAfresh) {
  // Slot 2 holds a chapter-end save; the pre-sortie menu overwrites it.
  Prepare(2, 3, true, 1700000000);
  Open(true, false, parent);
  ASSERT_EQ(scene->choice, 2) << "the only save is the latest";
  Tap({A});
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueOK);
  EXPECT_EQ(LastSound(), SeDialogue.FileName);
  EXPECT_EQ(scene->DialogueText(), "スロット2に上書きセーブします。よろしいですか？");
  Tap({A});
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
  EXPECT_EQ(LastSound(), SeLevelUP.FileName);
  EXPECT_FALSE(run->lastError);
  EXPECT_EQ(scene->TitleText(2), "第5章　" + Title(5)) << "no クリア: the slot was read again";
  EXPECT_EQ(scene->dataSet.slot[2]->State->Gold, 4321);

  // An empty slot asks without "上書き".
  Tap({Down});
  Tap({A});
  EXPECT_EQ(scene->DialogueText(), "スロット3にセーブします。よろしいですか？");
}

TEST_F(SaveScreen, DialogOptionsToggleAndCancelWritesNothing) {
  Open(true, false, parent);
  Tap({A});
  for (AbstractGamepadButton d : {Up, Down, Left, Right}) {
    SCOPED_TRACE(d);
    const SaveLoadDialogueState before = scene->dialogueState;
    Tap({d});
    EXPECT_NE(scene->dialogueState, before);
    EXPECT_EQ(LastSound(), SeChangeChoice.FileName);
  }
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueOK);
  Tap({Right});
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueCancel);
  Tap({A});
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
  EXPECT_EQ(LastSound(), SeCancel.FileName);
  Tap({A}), Tap({B});
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
  EXPECT_EQ(LastSound(), SeCancel.FileName);
  EXPECT_FALSE(std::filesystem::exists(GetSaveFileName(0)));
  EXPECT_EQ(g.scene, scene);
}

// Colour tests of the dialog's picture.
bool Near(platform::Color a, platform::Color b) {
  return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
}
bool Some(const platform::Image& img, int x0, int y0, int x1, int y1, platform::Color c) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (Near(img.At(x, y), c)) return true;
    }
  }
  return false;
}

// A failed save or delete says so in the dialog, in one line without
// options, with the unable sound; A or B closes it.
// VS_SAVE_SHOTS=<dir> keeps the two pictures for a look.
TEST_F(SaveScreen, AFailedSaveOrDeleteSaysSoAndTheGameGoesOn) {
  Prepare(1, 2, false, 1700000000);
  Prepare(4, 3, false, 1600000000);
  const Bytes before = ReadAll(GetSaveFileName(1));
  // Slot 0: a folder stands where the file should be. Slot 1: the disk is full.
  std::filesystem::create_directory(GetSaveFileName(0));
  static const rs::FileCalls diskFull = [] {
    rs::FileCalls c = rs::RealFileCalls();
    c.write = [](int, const void*, std::size_t) -> long {
      errno = ENOSPC;
      return -1;
    };
    return c;
  }();
  const bool video = test::EnsureVideo();
  const char* shots = std::getenv("VS_SAVE_SHOTS");
  // The message in indigo where the question stands, and no options.
  auto showsOnlyTheMessage = [&](const char* shot) {
    if (!video) return;
    platform::Image img = run->Draw();
    if (shots) test::WritePNG(std::string(shots) + "/" + shot, img);
    EXPECT_TRUE(Some(img, 220, 290, 460, 312, Indigo));
    EXPECT_FALSE(Some(img, 480, 420, 520, 445, Black)) << "no OK";
    EXPECT_FALSE(Some(img, 800, 420, 900, 445, Indigo)) << "no キャンセル";
  };
  struct Case {
    const char* what;
    int slot;
    bool save;
    std::string message;
    const char* shot;
  };
  const Case cases[] = {
      {"save over a folder", 0, true, "セーブに失敗しました", "save_failed.png"},
      {"save to a full disk", 1, true, "セーブに失敗しました", nullptr},
      {"delete of a file gone meanwhile", 4, false, "削除に失敗しました", "delete_failed.png"},
  };
  Open(true, false, parent);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->choice = c.slot;
    if (!c.save) std::filesystem::remove(GetSaveFileName(c.slot));
    rs::SetFileCallsForTesting(c.slot == 1 ? &diskFull : nullptr);
    test::LogCapture log;
    Tap({c.save ? A : X}), Tap({A});
    rs::SetFileCallsForTesting(nullptr);
    EXPECT_FALSE(run->lastError) << "the frame loop goes on";
    EXPECT_EQ(g.scene, scene);
    EXPECT_EQ(scene->dialogueState, SaveLoadDialogueMessage);
    EXPECT_EQ(scene->DialogueText(), c.message);
    EXPECT_EQ(LastSound(), SeUnable.FileName);
    EXPECT_NE(log.Text().find("[Warn  ]"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find(GetSaveFileName(c.slot)), std::string::npos) << log.Text();
    if (c.shot) showsOnlyTheMessage(c.shot);
    // Directions do nothing; A or B closes the message.
    Tap({Left});
    EXPECT_EQ(scene->dialogueState, SaveLoadDialogueMessage);
    Tap({c.save ? A : B});
    EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
    EXPECT_EQ(LastSound(), SeCancel.FileName);
  }
  EXPECT_EQ(ReadAll(GetSaveFileName(1)), before) << "the old save is whole";
  EXPECT_EQ(scene->TitleText(1), "第2章　" + Title(2));
  EXPECT_EQ(scene->TitleText(0), "NO DATA");
  EXPECT_EQ(scene->TitleText(4), "第3章　" + Title(3)) << "the row keeps its data";
  // The screen goes on as before: a save into a free slot works.
  scene->choice = 2;
  Tap({A}), Tap({A});
  EXPECT_EQ(LastSound(), SeLevelUP.FileName);
  EXPECT_EQ(scene->TitleText(2), "第5章　" + Title(5));
}

// A campaign whose save would read as "NO DATA" is never written: the older
// save in the slot stays byte for byte, and the player is told, before the
// sortie and at a chapter's end alike.
TEST_F(SaveScreen, ASaveThatWouldNotLoadNeverReplacesAnOlderOne) {
  auto map = std::make_shared<GlobalMapScene>();
  map->driver = driver;
  for (bool chapterEnd : {false, true}) {
    SCOPED_TRACE(chapterEnd);
    Prepare(3, 2, false, 1700000000);
    const Bytes before = ReadAll(GetSaveFileName(3));
    g.currentGameState->LastOrganizedParty = {SavedParty{{0, 1, 2}, 999}};
    Open(true, chapterEnd, chapterEnd ? std::shared_ptr<Scene>(map) : parent);
    scene->choice = 3;
    test::LogCapture log;
    Tap({A});
    const std::size_t soundsBefore = Sounds().size();
    Tap({A});
    EXPECT_EQ(scene->dialogueState, SaveLoadDialogueMessage);
    EXPECT_EQ(scene->DialogueText(), "セーブに失敗しました");
    EXPECT_EQ(Sounds().size(), soundsBefore + 1);
    EXPECT_EQ(LastSound(), SeUnable.FileName) << "no success sound";
    EXPECT_NE(log.Text().find("[Warn  ] savedata03.gob: not a playable save: formation {[0 1 2] 999}: no spot 999"),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(ReadAll(GetSaveFileName(3)), before);
    EXPECT_FALSE(std::filesystem::exists("savedata03.gob.tmp"));
    EXPECT_EQ(scene->TitleText(3), "第2章　" + Title(2)) << "the older save still reads";

    // Mended, the same save goes through and reads back.
    Tap({A});
    g.currentGameState->LastOrganizedParty = {SavedParty{{0, 1, 2}, Heaven}};
    Tap({A}), Tap({A});
    EXPECT_EQ(LastSound(), SeLevelUP.FileName);
    EXPECT_EQ(scene->TitleText(3), "第5章　" + Title(5) + (chapterEnd ? "　クリア" : ""));
    g.currentGameState->LastOrganizedParty = {SavedParty{{0, 1, 2}, 0}};
  }
}

// The success sound says the slot reads back: nothing plays before the new
// file has taken the slot, and a slot that then fails to read (here the disk
// loses the file after its rename) plays no SeLevelUP but says the save
// failed, before the sortie and at a chapter's end alike.
TEST_F(SaveScreen, TheSuccessSoundFollowsTheSlotReadingBack) {
  static const platform::AudioContext* audio = nullptr;
  static bool lostAfterRename = false;
  static std::size_t soundsAtRename = 0;
  audio = ctx.get();
  static const rs::FileCalls calls = [] {
    rs::FileCalls c = rs::RealFileCalls();
    c.rename = [](const char* from, const char* to) {
      soundsAtRename = audio->Players().size();
      const int rc = rs::RealFileCalls().rename(from, to);
      if (rc == 0 && lostAfterRename && truncate(to, 5) != 0) return -1;
      return rc;
    };
    return c;
  }();
  auto map = std::make_shared<GlobalMapScene>();
  map->driver = driver;
  for (bool chapterEnd : {false, true}) {
    for (bool lost : {false, true}) {
      SCOPED_TRACE(testing::Message() << "chapter end " << chapterEnd << ", lost " << lost);
      Prepare(3, 2, false, 1700000000);
      Open(true, chapterEnd, chapterEnd ? std::shared_ptr<Scene>(map) : parent);
      scene->choice = 3;
      Tap({A});
      ASSERT_EQ(scene->dialogueState, SaveLoadDialogueOK);
      const std::size_t before = Sounds().size();
      lostAfterRename = lost;
      soundsAtRename = 0;
      rs::SetFileCallsForTesting(&calls);
      test::LogCapture log;
      Tap({A});
      rs::SetFileCallsForTesting(nullptr);
      EXPECT_EQ(soundsAtRename, before) << "a sound before the file took the slot";
      const std::vector<std::string> after = Sounds();
      ASSERT_EQ(after.size(), before + 1);
      if (lost) {
        EXPECT_EQ(after.back(), SeUnable.FileName) << "no success sound";
        EXPECT_EQ(scene->DialogueText(), "セーブに失敗しました");
        EXPECT_EQ(scene->TitleText(3), "NO DATA");
        EXPECT_NE(log.Text().find("[Warn  ] savedata03.gob"), std::string::npos) << log.Text();
        Tap({A});
      } else {
        EXPECT_EQ(after.back(), SeLevelUP.FileName);
        EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
        EXPECT_EQ(scene->TitleText(3), "第5章　" + Title(5) + (chapterEnd ? "　クリア" : ""));
      }
    }
  }
}

TEST_F(SaveScreen, LoadFadesOutThenStartsTheSavedChapter) {
  struct Case {
    const char* what;
    bool skip;
    bool cleared;
    int64 chapter;
  };
  const Case cases[] = {
      {"full fade, chapter-end save starts the next chapter", false, true, 6},
      {"a press skips the fade", true, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    built.clear();
    g.currentGameState = Campaign(1);
    auto before = g.currentGameState;
    Prepare(2, 5, c.cleared, 1700000000);
    Open(false, false, parent);
    ASSERT_EQ(scene->choice, 2);
    Tap({A});
    EXPECT_EQ(scene->DialogueText(), "スロット2をロードします。よろしいですか？");
    Tap({A});
    EXPECT_TRUE(scene->fadeOut);
    EXPECT_EQ(LastSound(), SeEnterBig.FileName);
    EXPECT_EQ(g.currentGameState, before);
    if (c.skip) {
      Tap({B});
    } else {
      run->Run(FadeOutTime - 2);  // one fade frame went with the release
      EXPECT_EQ(g.currentGameState, before) << "still fading";
      EXPECT_EQ(scene->t2, FadeOutTime - 1);
      run->Run(1);
    }
    ASSERT_NE(g.currentGameState, before);
    EXPECT_EQ(g.currentGameState->CurrentChapterIndex, c.chapter);
    EXPECT_EQ(built, (std::vector<int64>{c.chapter}));
    EXPECT_EQ(g.scene, g.currentGameState->currentChapter);
    run.reset();
  }
}

TEST_F(SaveScreen, DeleteRemovesTheSlotFile) {
  Prepare(4, 3, false, 1700000000);
  Open(false, false, parent);
  ASSERT_EQ(scene->choice, 4);
  Tap({X});
  EXPECT_EQ(scene->dialogueState, SaveDeleteDialogueOK);
  EXPECT_EQ(scene->DialogueText(), "スロット4を削除します。よろしいですか？");
  Tap({Left});
  EXPECT_EQ(scene->dialogueState, SaveDeleteDialogueCancel);
  Tap({B});
  EXPECT_TRUE(std::filesystem::exists("savedata04.gob"));
  Tap({X}), Tap({A});
  EXPECT_EQ(LastSound(), SeDelete.FileName);
  EXPECT_FALSE(std::filesystem::exists("savedata04.gob"));
  EXPECT_EQ(scene->TitleText(4), "NO DATA");
  EXPECT_EQ(scene->dialogueState, SaveLoadDialogueNone);
}

TEST_F(SaveScreen, LeavingReturnsToTheOpener) {
  // The pre-sortie menu gets its screen back at once.
  Open(true, false, parent);
  Tap({B});
  EXPECT_EQ(g.scene, parent);
  EXPECT_EQ(LastSound(), SeCancel.FileName);

  // The chapter's end goes back to the map through the slide and marks it cleared.
  for (bool chapterEnd : {true, false}) {
    SCOPED_TRACE(chapterEnd);
    auto map = std::make_shared<GlobalMapScene>();
    map->driver = driver;
    driver->returns = 0;
    Open(true, chapterEnd, map);
    Tap({B});
    EXPECT_EQ(driver->returns, 1);
    EXPECT_TRUE(driver->slid);
    EXPECT_EQ(map->isCleared, chapterEnd);
  }
}

TEST_F(SaveScreen, AChapterEndsOnTheSaveScreenOverItsMap) {
  const ChapterSceneHooks savedHooks = chapterSceneHooks;
  const MapHooks savedMapHooks = mapHooks;
  GameStartupHooks();
  ASSERT_TRUE(chapterSceneHooks.makeChapterEndSave);
  auto map = std::make_shared<GlobalMapScene>();
  auto save = std::dynamic_pointer_cast<SaveLoadScene>(chapterSceneHooks.makeChapterEndSave(*map));
  chapterSceneHooks = savedHooks;
  mapHooks = savedMapHooks;
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->isSave);
  EXPECT_TRUE(save->chapterEnd);
  EXPECT_EQ(save->lastScene, map);
}

TEST_F(SaveScreen, DrawsRowsCursorAndDialogAtTheirPlaces) {
  if (!test::EnsureVideo()) GTEST_SKIP() << "no renderer";
  Prepare(1, 3, false, 1797000000);
  Prepare(6, 5, true, 1796000000);
  Open(true, false, parent);
  ASSERT_EQ(scene->choice, 1);
  platform::Image rows = run->Draw();
  Tap({A});
  platform::Image dialog = run->Draw();
  scene->dialogueState = SaveLoadDialogueNone;
  scene->isSave = false;
  Tap({Down}), Tap({Down});
  platform::Image load = run->Draw();
  if (const char* out = std::getenv("VS_SAVE_SHOTS")) {
    test::WritePNG(std::string(out) + "/save_rows.png", rows);
    test::WritePNG(std::string(out) + "/save_dialog.png", dialog);
    test::WritePNG(std::string(out) + "/load_rows.png", load);
  }
  const auto some = Some;
  // The cursor ends at x 195 beside row 1 (middle y 243), tinted orange.
  const platform::Color tint{255, 127, 51, 255};
  EXPECT_TRUE(some(rows, 182, 237, 195, 250, tint));
  EXPECT_FALSE(some(rows, 182, 189, 195, 202, tint)) << "row 0 is not chosen";
  // Row 1's title in vermilion right of x 200 above its baseline 252; row 0's in gray.
  EXPECT_TRUE(some(rows, 200, 230, 420, 252, Vermilion));
  EXPECT_TRUE(some(rows, 200, 182, 420, 204, Gray));
  EXPECT_TRUE(some(rows, 680, 230, 900, 252, Vermilion)) << "the date at x 680";
  // The dialog: indigo question, black OK with the black cursor left of it.
  EXPECT_TRUE(some(dialog, 220, 290, 700, 312, Indigo));
  EXPECT_TRUE(some(dialog, 480, 420, 520, 445, Black));
  EXPECT_TRUE(some(dialog, 800, 420, 900, 445, Indigo));
  EXPECT_TRUE(some(dialog, 460, 426, 473, 439, Black));
  // The load screen: row 3 is chosen now.
  EXPECT_TRUE(some(load, 182, 333, 195, 346, tint));
  EXPECT_TRUE(some(load, 200, 182, 420, 204, Gray));
}

}  // namespace
}  // namespace vs
