#include "shell/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "harness/harness.h"
#include "platform/clock.h"
#include "shell/config.h"

namespace vs {
namespace {

// A clock the test moves while delayed effects watch it from their threads.
class SteppedClock final : public platform::Clock {
 public:
  SteppedClock() { platform::SetClock(this); }
  ~SteppedClock() override { platform::SetClock(nullptr); }
  std::int64_t NowUnixNanos() override { return 1700000000LL * 1000000000LL + mono_; }
  std::int64_t MonotonicNanos() override { return mono_; }
  void SleepMillis(std::int64_t ms) override { mono_ += ms * 1000000; }
  void AdvanceMillis(std::int64_t ms) { mono_ += ms * 1000000; }

 private:
  std::atomic<std::int64_t> mono_{0};
};

// Every test gets an offline output (mixed only when the test renders) and
// the default settings.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = GlobalConfig::Defaults();
    ctx = platform::AudioContext::CreateOffline(AudioSampleRate);
    g.audioPlayer = NewAudioPlayer(ctx);
    NowPlaying.clear();
  }
  void TearDown() override {
    CloseAudio();
    g.audioPlayer.reset();
    NowPlaying.clear();
  }
  std::vector<platform::PlayerSnapshot> Players() { return ctx->Players(); }
  // Waits (in real time) until the output holds n sounds.
  bool WaitForPlayers(std::size_t n) {
    for (int i = 0; i < 400; ++i) {
      if (ctx->Players().size() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::shared_ptr<platform::AudioContext> ctx;
};

TEST_F(AudioTest, TablesHoldEverySoundWithItsVolume) {
  EXPECT_EQ(SeList.size(), 39u);
  EXPECT_EQ(BgmList.size(), 17u);
  EXPECT_EQ(BgmTitle, (SoundInfo{"SilentAvalon", 50, 875922, 7883346}));
  EXPECT_EQ(SeList[1].FileName, "Cansel1");
  EXPECT_EQ(SeList[7], (SoundInfo{"Warning", 45}));
  std::set<std::string_view> distinct;
  for (const auto& s : SeList) distinct.insert(s.FileName);
  EXPECT_EQ(distinct.size(), 38u);
  EXPECT_EQ(SoundPath(SeEnter), "data/audio/Button2.ogg");
}

TEST_F(AudioTest, EffectVolumeIsTableVolumeTimesTheSettingAtPlayTime) {
  struct Case {
    const char* name;
    std::int64_t volSe;
    double want;
  };
  const Case cases[] = {{"Button2", 50, 0.8 * 0.5}, {"Strike1", 100, 0.2}, {"Meteor", 0, 0.0}, {"Cursor2", 30, 0.7 * 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conf.VolSe = c.volSe;
    PlaySEbyName(c.name);
    auto p = Players();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back().label, c.name);
    EXPECT_NEAR(p.back().volume, c.want, 1e-6);
  }
}

TEST_F(AudioTest, UnknownNamesLogAndChangeNothing) {
  test::LogCapture log;
  PlaySEbyName("NoSuchSound");
  ChangeBgmbyName("NoSuchTrack");
  EXPECT_NE(log.Text().find("NoSuchSoundというSEは存在しない"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("NoSuchTrackというBGMは存在しない"), std::string::npos) << log.Text();
  EXPECT_TRUE(Players().empty());
  EXPECT_EQ(NowPlaying, "");
}

TEST_F(AudioTest, ArtSoundsFollowTheWeaponWithThunderAsTheException) {
  struct Case {
    const char* art;
    SoundInfo want;
  };
  const Case cases[] = {{"サンダーフォール", SoundInfo{"Thunder1", 30}}, {"メテオストライク", SoundInfo{"Flame1", 60}},
                        {"ヴァンダライズ", SoundInfo{"Strike1", 30}},   {"ヘヴィブレイク", SoundInfo{"Strike1", 20}},
                        {"乱れ撃ち", SoundInfo{"Slash3", 50}},          {"ラビッドタスク", SoundInfo{"Tusk", 100}},
                        {"存在しない技", SoundInfo{}},                  {"", SoundInfo{}}};
  for (const auto& c : cases) EXPECT_EQ(SearchSeByArtName(c.art), c.want) << c.art;
}

TEST_F(AudioTest, ChangeBgmbyNameKeepsTheRunningTrackAndRestartsAfterStop) {
  conf.VolBgm = 100;
  ChangeBgmbyName("WildRoad");
  EXPECT_EQ(NowPlaying, "WildRoad");
  std::vector<float> buf(4410 * 2);
  ctx->Render(buf.data(), 4410);
  auto first = g.audioPlayer->bgmPlayer;
  EXPECT_NEAR(first->Volume(), 0.5, 1e-6);
  {
    test::LogCapture log;
    ChangeBgmbyName("WildRoad");
    EXPECT_NE(log.Text().find("WildRoadを継続して再生します"), std::string::npos);
  }
  EXPECT_EQ(g.audioPlayer->bgmPlayer, first);
  EXPECT_EQ(first->Played(), 4410);

  // A paused track stays paused when asked for again.
  PauseBgm();
  EXPECT_EQ(NowPlaying, "WildRoad");
  ChangeBgmbyName("WildRoad");
  EXPECT_FALSE(g.audioPlayer->bgmPlayer->IsPlaying());

  StopBgm();
  EXPECT_EQ(NowPlaying, "");
  ChangeBgmbyName("WildRoad");
  EXPECT_NE(g.audioPlayer->bgmPlayer, first);
  EXPECT_EQ(g.audioPlayer->bgmPlayer->Played(), 0);
  EXPECT_TRUE(g.audioPlayer->bgmPlayer->IsPlaying());
  // Only one track is ever held by the output.
  ctx->Render(buf.data(), 100);
  EXPECT_EQ(Players().size(), 1u);
}

TEST_F(AudioTest, MusicVolumeFollowsTheSetting) {
  conf.VolBgm = 100;
  ChangeBgm(BgmList[0]);
  ChangeBgmVolume(100, 90);
  EXPECT_NEAR(g.audioPlayer->bgmPlayer->Volume(), 0.45, 1e-6);
  ChangeBgmVolume(0, 50);  // from silence the settings screen restarts the track instead
  EXPECT_NEAR(g.audioPlayer->bgmPlayer->Volume(), 0.45, 1e-6);
  conf.VolBgm = 40;
  ChangeBgm(BgmList[2]);  // MainTheme03 at 30
  EXPECT_NEAR(g.audioPlayer->bgmPlayer->Volume(), 0.3 * 0.4, 1e-6);
}

TEST_F(AudioTest, WithoutAnOutputTheGameStillKnowsItsTrack) {
  g.audioPlayer.reset();
  ChangeBgmbyName("Memoria");
  EXPECT_EQ(NowPlaying, "Memoria");
  PlaySE(SeEnter);
  PlaySEdelay(SeEnter, 10);
  PauseBgm();
  StopBgm();
  EXPECT_EQ(NowPlaying, "");
}

TEST_F(AudioTest, DelayedEffectsFireInOrderOfTheirTimeAndReadTheVolumeWhenTheyWake) {
  SteppedClock clock;
  conf.VolSe = 100;
  PlaySEdelay(SeAttackSword, 300);  // Slash1
  PlaySEdelay(SeEnter, 100);        // Button2
  PlaySEdelay(SeMiss, 200);         // Punch1
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(Players().empty()) << "nothing is due yet";

  clock.AdvanceMillis(150);
  ASSERT_TRUE(WaitForPlayers(1));
  SetSeVolume(50);  // as the settings screen does, while the two later effects wait
  clock.AdvanceMillis(100);
  ASSERT_TRUE(WaitForPlayers(2));
  clock.AdvanceMillis(100);
  ASSERT_TRUE(WaitForPlayers(3));
  auto p = Players();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].label, "Button2");
  EXPECT_NEAR(p[0].volume, 0.8, 1e-6);
  EXPECT_EQ(p[1].label, "Punch1");
  EXPECT_NEAR(p[1].volume, 0.35 * 0.5, 1e-6);
  EXPECT_EQ(p[2].label, "Slash1");
}

TEST_F(AudioTest, ClosingTheOutputCancelsPendingDelayedEffects) {
  SteppedClock clock;
  PlaySEdelay(SeEnter, 1000);
  PlaySEdelay(SeCancel, 5000);
  CloseAudio();  // returns once every delayed task has ended
  EXPECT_TRUE(ctx->IsClosed());
  clock.AdvanceMillis(6000);
  PlaySEdelay(SeEnter, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(Players().empty());
}

// ---- the generated files ----

struct Decoded {
  std::vector<float> pcm;  // interleaved stereo
  std::int64_t frames = 0;
};

Decoded DecodeAll(const std::string& path) {
  Decoded d;
  auto bytes = platform::OpenEmbedded(path);
  if (!bytes) return d;
  auto dec = platform::DecodeVorbis(*bytes, AudioSampleRate);
  if (!dec.stream) return d;
  d.pcm.resize(static_cast<std::size_t>(std::max<std::int64_t>(dec.stream->Length(), 0)) * 2 + 8192);
  std::int64_t n;
  while ((n = dec.stream->Read(d.pcm.data() + d.frames * 2, 4096)) > 0) {
    d.frames += n;
    if (static_cast<std::size_t>(d.frames + 4096) * 2 > d.pcm.size()) d.pcm.resize(d.pcm.size() * 2);
  }
  d.pcm.resize(static_cast<std::size_t>(d.frames) * 2);
  return d;
}

TEST(GeneratedSounds, EveryFileIsThereAndNoOtherOnes) {
  std::set<std::string> want;
  for (const auto& s : SeList) want.insert(SoundPath(s));
  for (const auto& s : BgmList) want.insert(SoundPath(s));
  EXPECT_EQ(want.size(), 55u);
  std::set<std::string> have;
  for (auto p : platform::EmbeddedPaths()) {
    if (p.starts_with("data/audio/")) have.insert(std::string(p));
  }
  EXPECT_EQ(have.size(), 62u);
  for (const auto& w : want) EXPECT_TRUE(have.count(w)) << w;
}

TEST(GeneratedSounds, EffectsAreShortUnclippedAndEndQuietly) {
  for (auto p : platform::EmbeddedPaths()) {
    if (!p.starts_with("data/audio/")) continue;
    std::string path(p);
    bool music = std::any_of(BgmList.begin(), BgmList.end(), [&](const SoundInfo& s) { return SoundPath(s) == path; });
    if (music) continue;
    SCOPED_TRACE(path);
    Decoded d = DecodeAll(path);
    ASSERT_GT(d.frames, 441);
    EXPECT_LT(d.frames, 6 * AudioSampleRate);
    float peak = 0;
    for (float v : d.pcm) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.2f);
    // The last millisecond is near silence: no click when the sound stops.
    float tail = 0;
    for (std::int64_t i = d.frames - 44; i < d.frames; ++i) tail = std::max(tail, std::fabs(d.pcm[static_cast<std::size_t>(i * 2)]));
    EXPECT_LT(tail, 0.02f);
  }
}

// ---- changing tracks ----

constexpr int kPass = 1024;  // frames the mixer mixes in one pass

// The first frames of a file as the mixer reads it.
std::vector<float> DecodeHead(const SoundInfo& s, std::int64_t frames) {
  std::vector<float> pcm(static_cast<std::size_t>(frames) * 2, 0.f);
  auto bytes = platform::OpenEmbedded(SoundPath(s));
  if (!bytes) return pcm;
  auto dec = platform::DecodeVorbis(*bytes, AudioSampleRate);
  if (!dec.stream) return pcm;
  std::int64_t got = 0, n;
  while (got < frames && (n = dec.stream->Read(pcm.data() + got * 2, frames - got)) > 0) got += n;
  return pcm;
}

// Mixes one pass by hand the moment a given file is opened, as the device's
// thread may do at any time while ChangeBgm runs.
struct OpenWatch {
  std::shared_ptr<platform::AudioContext> ctx;
  std::string path;
  bool missing = false;      // the file is then not found
  std::vector<float> mixed;  // what that pass played
};
OpenWatch* openWatch = nullptr;

std::optional<platform::Bytes> WatchedSource(std::string_view path) {
  if (openWatch && path == openWatch->path) {
    openWatch->mixed.assign(kPass * 2, -1.f);
    openWatch->ctx->Render(openWatch->mixed.data(), kPass);
    if (openWatch->missing) return std::nullopt;
  }
  return platform::OpenEmbedded(path);
}

// Around a change of track the output plays the old track up to its cut and
// the new one from its first frame, with nothing between: a pass mixed while
// the next file is being opened still plays the old track, which then fades
// out under the first frames of the next; the volumes are the tables' times
// the setting, frame for frame.
TEST_F(AudioTest, ChangingTracksLeavesNoSilentPassBetweenThem) {
  enum class Old { Playing, Paused, Stopped };
  struct Case {
    const char* what;
    SoundInfo from, to;
    Old old;
    bool missing;  // the new file cannot be opened
  };
  const Case cases[] = {
      {"a battle starts", BgmList[5], BgmList[10], Old::Playing, false},
      {"a skipped story ends", BgmList[14], BgmList[15], Old::Playing, false},
      {"the title again", BgmList[11], BgmTitle, Old::Playing, false},
      {"a paused track stays silent until the next starts", BgmList[3], BgmList[8], Old::Paused, false},
      {"after a stop", BgmList[3], BgmList[8], Old::Stopped, false},
      {"the next file is missing: the old track stops", BgmList[5], BgmList[10], Old::Playing, true},
  };
  // Passes; the tracks open on up to 0.6 s of silence, so the change falls
  // well inside the old one's music.
  constexpr int kBefore = 40, kAfter = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.audioPlayer = NewAudioPlayer(ctx = platform::AudioContext::CreateOffline(AudioSampleRate));
    NowPlaying.clear();
    conf.VolBgm = 80;
    auto vol = [&](const SoundInfo& s) { return static_cast<float>(s.Volume / 100.0 * (80 / 100.0)); };

    std::vector<float> out(static_cast<std::size_t>(kBefore + 1 + kAfter) * kPass * 2, -1.f);
    ChangeBgmbyName(c.from.FileName);
    ctx->Render(out.data(), kBefore * kPass);
    if (c.old == Old::Paused) PauseBgm();
    if (c.old == Old::Stopped) StopBgm();
    OpenWatch w{ctx, SoundPath(c.to), c.missing, {}};
    openWatch = &w;
    SetSoundSourceForTesting(WatchedSource);
    test::LogCapture log;
    ChangeBgmbyName(c.to.FileName);
    SetSoundSourceForTesting(nullptr);
    openWatch = nullptr;
    ASSERT_EQ(w.mixed.size(), static_cast<std::size_t>(kPass * 2)) << "the next file was never opened";
    std::copy(w.mixed.begin(), w.mixed.end(), out.begin() + kBefore * kPass * 2);
    ctx->Render(out.data() + (kBefore + 1) * kPass * 2, kAfter * kPass);

    // What the player should hear, pass by pass.
    std::vector<float> want(out.size(), 0.f);
    const auto from = DecodeHead(c.from, (kBefore + 2) * kPass), to = DecodeHead(c.to, kAfter * kPass);
    const int fromPasses = c.old == Old::Playing ? kBefore + 1 : kBefore;
    for (std::size_t i = 0; i < static_cast<std::size_t>(fromPasses) * kPass * 2; ++i) want[i] = 0.f + from[i] * vol(c.from);
    if (!c.missing) {
      const std::size_t cut = (kBefore + 1) * kPass * 2;
      if (c.old == Old::Playing) {
        // The old track's fade, under the first frames of the next.
        for (std::size_t i = 0; i < platform::kCutFadeFrames * 2; ++i)
          want[cut + i] = 0.f + from[cut + i] * vol(c.from) * platform::CutFadeGain(static_cast<int>(i / 2));
      }
      for (std::size_t i = 0; i < to.size(); ++i) want[cut + i] += to[i] * vol(c.to);
    }
    if (c.old == Old::Playing) {
      ASSERT_TRUE(std::any_of(want.begin() + kBefore * kPass * 2, want.begin() + (kBefore + 1) * kPass * 2,
                              [](float x) { return x != 0.f; }))
          << "the old track is silent where it is cut";
    }
    for (int pass = 0; pass < kBefore + 1 + kAfter; ++pass) {
      auto silent = [&](const std::vector<float>& v) {
        return std::all_of(v.begin() + pass * kPass * 2, v.begin() + (pass + 1) * kPass * 2, [](float x) { return x == 0.f; });
      };
      EXPECT_EQ(silent(out), silent(want)) << "pass " << pass << " of " << kBefore + 1 + kAfter
                                           << (silent(out) ? " is silent though a track plays there"
                                                           : " plays where the music is silent");
    }
    auto diff = std::mismatch(out.begin(), out.end(), want.begin());
    EXPECT_TRUE(diff.first == out.end()) << "first differing frame " << (diff.first - out.begin()) / 2 << " of "
                                     << out.size() / 2 << ": " << *diff.first << " instead of " << *diff.second;

    auto held = Players();
    if (c.missing) {
      EXPECT_NE(log.Text().find(SoundPath(c.to)), std::string::npos) << log.Text();
      EXPECT_EQ(NowPlaying, "");
      EXPECT_TRUE(held.empty());
    } else {
      EXPECT_EQ(NowPlaying, c.to.FileName);
      ASSERT_EQ(held.size(), 1u) << "the old track is still held";
      EXPECT_EQ(held[0].label, c.to.FileName);
      EXPECT_EQ(held[0].played, kAfter * kPass);
    }
    CloseAudio();
  }
}

// The largest step between neighbouring frames of either channel in [from, to).
float LargestStep(const Decoded& d, std::int64_t from, std::int64_t to) {
  float step = 0;
  for (std::int64_t f = std::max<std::int64_t>(from, 1); f < to; ++f)
    for (int ch = 0; ch < 2; ++ch)
      step = std::max(step, std::fabs(d.pcm[static_cast<std::size_t>(f * 2 + ch)] - d.pcm[static_cast<std::size_t>((f - 1) * 2 + ch)]));
  return step;
}

// Chapter 1's battle starts at a loud point of WildRoad: where a cut would
// drop straight to Conflict's silent first frame, the old track fades out
// under Conflict's start, inside the pass that starts it, frame for frame as
// the decoded files and the fade say; the new track starts at once all the same.
TEST_F(AudioTest, AChangeAtALoudPointFadesTheOldTrackOutInsteadOfCuttingIt) {
  static_assert(platform::kCutFadeFrames < kPass, "the fade ends inside the pass that starts the next track");
  const SoundInfo from = BgmList[3], to = BgmList[8];
  ASSERT_EQ(from.FileName, "WildRoad");
  ASSERT_EQ(to.FileName, "Conflict");
  const Decoded d = DecodeAll(SoundPath(from));
  const std::int64_t end = from.LoopStart + from.LoopLength;
  ASSERT_GE(d.frames, end);
  const float own = LargestStep(d, 1, end);
  // The loudest pass boundary of its first time through.
  std::int64_t cut = 0;
  float loud = 0;
  for (std::int64_t b = kPass; b + kPass < end; b += kPass)
    for (int ch = 0; ch < 2; ++ch)
      if (std::fabs(d.pcm[static_cast<std::size_t>((b - 1) * 2 + ch)]) > loud) {
        loud = std::fabs(d.pcm[static_cast<std::size_t>((b - 1) * 2 + ch)]);
        cut = b;
      }
  ASSERT_GT(loud, 2 * own) << "a cut there would step down by more than twice the track's own largest step";

  conf.VolBgm = 100;
  const float vFrom = static_cast<float>(from.Volume / 100.0), vTo = static_cast<float>(to.Volume / 100.0);
  constexpr int kAfter = 3;
  std::vector<float> out(static_cast<std::size_t>(cut + kAfter * kPass) * 2, -1.f);
  ChangeBgmbyName(from.FileName);
  for (std::int64_t f = 0; f < cut; f += kPass) ctx->Render(out.data() + f * 2, kPass);
  ChangeBgmbyName(to.FileName);
  ASSERT_EQ(NowPlaying, to.FileName);
  for (int p = 0; p < kAfter; ++p) ctx->Render(out.data() + (cut + p * kPass) * 2, kPass);

  const auto head = DecodeHead(to, kAfter * kPass);
  std::vector<float> want(out.size());
  for (std::size_t i = 0; i < static_cast<std::size_t>(cut) * 2; ++i) want[i] = 0.f + d.pcm[i] * vFrom;
  for (std::size_t i = 0; i < head.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(cut) * 2 + i;
    const int f = static_cast<int>(i / 2);
    want[at] = f < platform::kCutFadeFrames ? 0.f + d.pcm[at] * vFrom * platform::CutFadeGain(f) : 0.f;
    want[at] += head[i] * vTo;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], want[i]) << "frame " << static_cast<std::int64_t>(i / 2) - cut << " from the cut, channel " << i % 2;
  }
  // What is heard steps down no faster than WildRoad itself ever does.
  float step = 0;
  for (std::int64_t f = cut; f <= cut + platform::kCutFadeFrames; ++f)
    for (int ch = 0; ch < 2; ++ch)
      step = std::max(step, std::fabs(out[static_cast<std::size_t>(f * 2 + ch)] - out[static_cast<std::size_t>((f - 1) * 2 + ch)]));
  EXPECT_LE(step, own * vFrom);
  std::printf("WildRoad to Conflict at frame %lld: a cut steps %.0f LSB, the fade %.0f LSB; WildRoad's own largest step %.0f LSB\n",
              static_cast<long long>(cut), loud * vFrom * 32767, step * 32767, own * vFrom * 32767);
}

class TrackCut : public ::testing::TestWithParam<SoundInfo> {};

// Wherever a change catches a track, at any frame its loop can stand at, its
// fade steps down no faster than the track itself ever moves (to within half
// a step of the 16-bit output, which no one can hear). The next track's own
// first frames play over it unchanged.
TEST_P(TrackCut, FadesOutNoFasterThanTheTrackItselfMoves) {
  const SoundInfo s = GetParam();
  Decoded d = DecodeAll(SoundPath(s));
  const std::int64_t start = s.LoopStart, end = s.LoopStart + s.LoopLength;
  ASSERT_GE(d.frames, end);
  // The frame heard at position p of the endless loop.
  auto at = [&](std::int64_t p, int ch) {
    if (p >= end) p = start + (p - end);
    return d.pcm[static_cast<std::size_t>(p * 2 + ch)];
  };
  const double lsb = s.Volume / 100.0 * 32767;  // at the setting's full volume
  double own = LargestStep(d, 1, end);
  for (int ch = 0; ch < 2; ++ch) own = std::max<double>(own, std::fabs(at(end, ch) - at(end - 1, ch)));
  own *= lsb;

  constexpr int kN = platform::kCutFadeFrames;
  // gain[i + 1] is the fade's gain on its i-th frame: full before it, silence after.
  std::vector<double> gain(kN + 2);
  gain[0] = 1;
  for (int i = 0; i < kN; ++i) gain[static_cast<std::size_t>(i + 1)] = platform::CutFadeGain(i);
  gain[kN + 1] = 0;
  double fall = 0;  // the most the gain drops from one frame to the next
  for (std::size_t i = 1; i < gain.size(); ++i) fall = std::max(fall, gain[i - 1] - gain[i]);

  // A cut at position k (k - 1 was the last frame heard at full gain) makes
  // the step into position p = k + i of |x(p) g_i - x(p - 1) g_(i - 1)|. It is
  // never more than |x(p) - x(p - 1)| + |x(p - 1)| * fall, so only the few
  // positions where that bound passes the largest step found so far need
  // every i tried.
  const double limit = own + 0.5;
  double worst = 0, hard = 0;
  for (std::int64_t p = 1; p <= end + kN; ++p) {
    for (int ch = 0; ch < 2; ++ch) {
      const double a = at(p, ch), b = at(p - 1, ch);
      if (p <= end) hard = std::max(hard, std::fabs(b) * lsb);  // a cut at p that drops to silence
      if ((std::fabs(a - b) + std::fabs(b) * fall) * lsb <= worst) continue;
      for (std::int64_t i = std::max<std::int64_t>(0, p - end); i <= std::min<std::int64_t>(kN, p - 1); ++i) {
        const double g = gain[static_cast<std::size_t>(i + 1)], before = gain[static_cast<std::size_t>(i)];
        const double step = std::fabs(a * g - b * before) * lsb;
        if (step > worst) worst = step;
        if (step > limit) {
          ADD_FAILURE() << "a cut at frame " << p - i << " steps " << step << " LSB at its frame " << i
                        << "; the track's own largest step is " << own << " LSB";
          return;
        }
      }
    }
  }
  std::printf("%s: own largest step %.0f LSB; at a cut %.0f LSB (%.2fx) before the fade, %.1f LSB (%.4fx) with it\n",
              std::string(s.FileName).c_str(), own, hard, hard / own, worst, worst / own);
}

INSTANTIATE_TEST_SUITE_P(Music, TrackCut, ::testing::ValuesIn(BgmList),
                         [](const ::testing::TestParamInfo<SoundInfo>& i) { return std::string(i.param.FileName); });

class TrackSeam : public ::testing::TestWithParam<SoundInfo> {};

// What plays after the jump back must be what the file itself goes on with
// past its loop end: the loop part was built as it sounds once it has come round.
TEST_P(TrackSeam, LoopsWithoutAJumpAndAtSensibleLevels) {
  const SoundInfo s = GetParam();
  Decoded d = DecodeAll(SoundPath(s));
  const std::int64_t start = s.LoopStart, end = s.LoopStart + s.LoopLength;
  ASSERT_GE(d.frames, end) << "the track is shorter than its loop end";
  auto at = [&](std::int64_t f, int ch) { return d.pcm[static_cast<std::size_t>(f * 2 + ch)]; };

  // Vorbis codes the two spans separately (and fills the highest bands with
  // noise), so they agree only to coding noise; but aligned they must agree
  // far better than the same music a few milliseconds off.
  ASSERT_GE(d.frames, end + 2048 + 64) << "the file ends right at its loop end";
  auto mismatch = [&](std::int64_t shift) {
    double diff = 0, sig = 0;
    for (std::int64_t k = 0; k < 2048; ++k) {
      for (int ch = 0; ch < 2; ++ch) {
        double a = at(end + k + shift, ch), b = at(start + k, ch);
        diff += (a - b) * (a - b);
        sig += b * b;
      }
    }
    return diff / std::max(sig, 1e-9);
  };
  double aligned = mismatch(0);
  EXPECT_LT(aligned, 0.06) << "the sound after the seam differs from its continuation";
  EXPECT_LT(aligned, 0.25 * std::min(mismatch(64), mismatch(-64)));
  // The step across the seam is no larger than the music's own steps within
  // 512 frames (11.6 ms) before the loop end and after the loop start. The
  // coder codes the two sides in different blocks, each with its own error;
  // where those differ the player's jump clicks, however smooth the samples
  // handed to the coder were.
  for (int ch = 0; ch < 2; ++ch) {
    double ordinary = 0;
    for (std::int64_t k = 1; k < 512; ++k) {
      ordinary = std::max<double>(ordinary, std::fabs(at(end - k, ch) - at(end - k - 1, ch)));
      ordinary = std::max<double>(ordinary, std::fabs(at(start + k, ch) - at(start + k - 1, ch)));
    }
    EXPECT_LE(std::fabs(at(start, ch) - at(end - 1, ch)), ordinary)
        << "channel " << ch << ": the jump back clicks";
  }

  float peak = 0;
  double acc = 0;
  for (float v : d.pcm) {
    peak = std::max(peak, std::fabs(v));
    acc += static_cast<double>(v) * v;
  }
  const double rms = std::sqrt(acc / static_cast<double>(d.pcm.size()));
  double rmsDb = 20 * std::log10(rms);
  EXPECT_LT(peak, 0.99f);
  EXPECT_GT(rmsDb, -26.0);
  EXPECT_LT(rmsDb, -12.0);
  // The music plays on at its own level through the seam: no fade to hide it.
  auto level = [&](std::int64_t from) {
    double a = 0;
    for (std::int64_t f = from; f < from + 2205; ++f)
      for (int ch = 0; ch < 2; ++ch) a += static_cast<double>(at(f, ch)) * at(f, ch);
    return std::sqrt(a / 4410);
  };
  EXPECT_GT(level(end - 2205), rms / 5) << "the loop fades out before its end";
  EXPECT_GT(level(start), rms / 5) << "the loop fades in after its start";
}

INSTANTIATE_TEST_SUITE_P(Music, TrackSeam, ::testing::ValuesIn(BgmList),
                         [](const ::testing::TestParamInfo<SoundInfo>& i) { return std::string(i.param.FileName); });

void WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(AudioSampleRate);
  u32(AudioSampleRate * 4);
  u16(4);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
}

// The title music through the real mixer, from its start to a minute past its
// first loop point; written out as a WAV for a listen (VS_AUDIO_WAV names a
// file to keep it).
TEST_F(AudioTest, TitleMusicPlaysAMinutePastItsLoopPointWithoutAClick) {
  conf.VolBgm = 100;
  ChangeBgm(BgmTitle);
  const std::int64_t end = BgmTitle.LoopStart + BgmTitle.LoopLength;
  const std::int64_t keepFrom = end - 30 * AudioSampleRate, total = end + 60 * AudioSampleRate;
  std::vector<std::int16_t> kept;
  std::vector<std::int16_t> chunk(4096 * 2);
  for (std::int64_t n = 0; n < total; n += 4096) {
    int m = static_cast<int>(std::min<std::int64_t>(4096, total - n));
    ctx->Render(chunk.data(), m);
    for (int i = 0; i < m; ++i)
      if (n + i >= keepFrom) {
        kept.push_back(chunk[static_cast<std::size_t>(2 * i)]);
        kept.push_back(chunk[static_cast<std::size_t>(2 * i + 1)]);
      }
  }
  ASSERT_EQ(static_cast<std::int64_t>(kept.size()), (total - keepFrom) * 2);
  const std::int64_t seam = end - keepFrom;  // the first frame after the jump
  int localMax = 0;
  for (std::int64_t k = seam - 2000; k < seam + 2000; ++k) {
    if (k == seam) continue;
    for (int ch = 0; ch < 2; ++ch)
      localMax = std::max(localMax, std::abs(kept[static_cast<std::size_t>(k * 2 + ch)] - kept[static_cast<std::size_t>((k - 1) * 2 + ch)]));
  }
  for (int ch = 0; ch < 2; ++ch) {
    int jump = std::abs(kept[static_cast<std::size_t>(seam * 2 + ch)] - kept[static_cast<std::size_t>((seam - 1) * 2 + ch)]);
    EXPECT_LE(jump, localMax + 200);
  }
  int peak = 0;
  for (auto v : kept) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767);
  test::ScratchDir dir;
  WriteWav("title.wav", kept);
  if (const char* keep = std::getenv("VS_AUDIO_WAV")) WriteWav(keep, kept);
}

}  // namespace
}  // namespace vs
