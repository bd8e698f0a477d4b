/*
 * Plays effects and music on the output held by g.audioPlayer. Sounds come from the built-in files
 * or a test's source and are decoded at AudioSampleRate. Each effect's volume is scaled by the
 * effect setting, and the music's by the music setting. Delayed effects wait on threads listed in
 * one shared task record, which CloseAudio marks closed, wakes and joins before it closes the
 * output. NowPlaying tracks the last track started, so a request by name can leave that track
 * running.
 */
#include "shell/audio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/embed.h"
#include "shell/config.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace vs {

std::string NowPlaying;

namespace {

// Delayed effects wait on threads of their own. The output is closed only
// after every one of them has returned, so none can touch it afterwards. The
// record is never freed: a thread may still look at it while the process ends.
struct DelayedTasks {
  std::mutex mu;
  std::condition_variable cv;
  bool closed = false;
  struct Task {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::list<Task> tasks;
};

DelayedTasks& Tasks() {
  static DelayedTasks* t = new DelayedTasks;
  return *t;
}

std::shared_ptr<platform::AudioContext> CurrentOutput() {
  // Returns a shared handle, so a delayed effect that copies it keeps the output object alive even
  // if g.audioPlayer is later replaced.
  return g.audioPlayer ? g.audioPlayer->audioContext : nullptr;
}

// Settings may change on the frame loop's thread while a delayed effect reads them.
std::int64_t ReadVolume(std::int64_t& v) { return std::atomic_ref<std::int64_t>(v).load(std::memory_order_relaxed); }

// Delayed effects open sounds on their own threads.
std::atomic<SoundSource> soundSource{nullptr};

std::unique_ptr<platform::AudioStream> OpenSound(const SoundInfo& s) {
  std::string path = SoundPath(s);
  SoundSource source = soundSource.load();
  // A test source replaces the built-in files entirely; when it returns nothing, the sound is
  // logged as missing.
  auto bytes = source ? source(path) : platform::OpenEmbedded(path);
  if (!bytes) {
    Error("%s\n", "open " + path + ": file does not exist");
    return nullptr;
  }
  auto dec = platform::DecodeVorbis(*bytes, AudioSampleRate);
  if (!dec.stream) {
    Error("%s\n", path + ": " + dec.error);
    return nullptr;
  }
  return std::move(dec.stream);
}

void PlayOn(const std::shared_ptr<platform::AudioContext>& ctx, const SoundInfo& src) {
  // Nothing plays without an output or once it is closed; a missing or undecodable file has
  // already been logged by OpenSound and also plays nothing.
  if (!ctx || ctx->IsClosed()) return;
  auto stream = OpenSound(src);
  if (!stream) return;
  auto p = ctx->NewPlayer(std::move(stream), std::string(src.FileName));
  if (!p) return;  // the output closed meanwhile
  // Both volumes are percentages and are multiplied: an effect at 70 with the setting at 50 plays
  // at 0.7 × 0.5 = 0.35.
  p->SetVolume(static_cast<double>(src.Volume) / 100.0 * (static_cast<double>(ReadVolume(conf.VolSe)) / 100.0));
  p->Play();
}

template <std::size_t N>
const SoundInfo* FindByName(const std::array<SoundInfo, N>& list, std::string_view name) {
  for (const auto& s : list) {
    if (s.FileName == name) return &s;
  }
  return nullptr;
}

}  // namespace

std::string SoundPath(const SoundInfo& s) { return "data/audio/" + std::string(s.FileName) + ".ogg"; }

void SetSoundSourceForTesting(SoundSource source) { soundSource.store(source); }

std::shared_ptr<AudioPlayer> NewAudioPlayer(std::shared_ptr<platform::AudioContext> context) {
  auto ap = std::make_shared<AudioPlayer>();
  ap->audioContext = std::move(context);
  // A new output takes delayed effects again.
  std::lock_guard<std::mutex> lock(Tasks().mu);
  Tasks().closed = false;
  return ap;
}

std::shared_ptr<AudioPlayer> OpenAudioPlayer() {
  std::string note;
  auto ctx = platform::AudioContext::Open(AudioSampleRate, &note);
  if (!note.empty()) Warn("%s", "音声出力装置が使えないため、音を出さずに続けます（" + note + "）");
  return NewAudioPlayer(std::move(ctx));
}

void CloseAudio() {
  DelayedTasks& t = Tasks();
  std::list<DelayedTasks::Task> pending;
  {
    std::lock_guard<std::mutex> lock(t.mu);
    t.closed = true;
    // The list is taken under the lock and joined outside it, because each waiting thread needs
    // the same mutex to wake and return; joining while holding the lock would never finish.
    pending.swap(t.tasks);
  }
  t.cv.notify_all();
  for (auto& task : pending) task.thread.join();
  if (g.audioPlayer) {
    if (g.audioPlayer->bgmPlayer) g.audioPlayer->bgmPlayer->Close();
    if (g.audioPlayer->audioContext) g.audioPlayer->audioContext->Close();
  }
}

void PlaySE(const SoundInfo& src) { PlayOn(CurrentOutput(), src); }

void SetSeVolume(std::int64_t volume) {
  std::atomic_ref<std::int64_t>(conf.VolSe).store(volume, std::memory_order_relaxed);
}

void PlaySEbyName(std::string_view seName) {
  if (const SoundInfo* s = FindByName(SeList, seName)) {
    PlaySE(*s);
  } else {
    Error("%sというSEは存在しない\n", std::string(seName));
  }
}

void PlaySEdelay(const SoundInfo& src, int delay) {
  auto ctx = CurrentOutput();
  // Without an output the effect is dropped at once, and no thread is started.
  if (!ctx) return;
  const std::int64_t deadline =
      platform::GetClock().MonotonicNanos() + static_cast<std::int64_t>(std::max(delay, 0)) * 1000000;
  DelayedTasks& t = Tasks();
  std::lock_guard<std::mutex> lock(t.mu);
  if (t.closed) return;
  // Tasks that have played are joined here, so threads never pile up.
  for (auto it = t.tasks.begin(); it != t.tasks.end();) {
    if (*it->done) {
      it->thread.join();
      it = t.tasks.erase(it);
    } else {
      ++it;
    }
  }
  // done is shared with the thread, which sets it on both of its exit paths, so a later call can
  // join that thread without waiting long.
  auto done = std::make_shared<std::atomic<bool>>(false);
  t.tasks.push_back({std::thread([ctx, src, deadline, done] {
                       DelayedTasks& tk = Tasks();
                       {
                         std::unique_lock<std::mutex> lk(tk.mu);
                         // Closed and the clock are checked again after every wake, which covers
                         // spurious wakeups and a notify that arrives while this thread is not
                         // waiting.
                         while (!tk.closed) {
                           std::int64_t now = platform::GetClock().MonotonicNanos();
                           if (now >= deadline) break;
                           // Short waits, so a test clock that jumps ahead is noticed soon.
                           auto wait = std::chrono::nanoseconds(std::min<std::int64_t>(deadline - now, 5000000));
                           tk.cv.wait_for(lk, wait);
                         }
                         if (tk.closed) {
                           *done = true;
                           return;
                         }
                       }
                       // Plays outside the lock so decoding does not hold up other calls; PlayOn
                       // itself gives up if the output closed in between.
                       PlayOn(ctx, src);
                       *done = true;
                     }),
                     done});
}

void ChangeBgm(const SoundInfo& next) {
  auto& ap = g.audioPlayer;
  if (!ap || !ap->audioContext) {
    if (ap && ap->bgmPlayer) ap->bgmPlayer->Close();
    // No output at all: the game still follows which track it wants.
    NowPlaying = std::string(next.FileName);
    return;
  }
  // The old track plays on while the next one is opened and its first pass
  // decoded; the output then swaps them in one step, so no pass falls between.
  std::shared_ptr<platform::Player> p;
  if (auto stream = OpenSound(next)) {
    auto loop = std::make_unique<platform::InfiniteLoop>(std::move(stream), next.LoopStart, next.LoopLength);
    p = ap->audioContext->NewPlayer(std::move(loop), std::string(next.FileName), /*readAhead=*/true);
    if (!p) {
      Error("%s\n", "cannot make the music player for " + std::string(next.FileName) + ": the audio output is closed");
    }
  }
  if (!p) {
    // Silence follows the old track.
    if (ap->bgmPlayer) {
      ap->bgmPlayer->Close();
      NowPlaying.clear();
    }
    return;
  }
  // A track at 50 with VolBgm at 80 plays at 0.5 × 0.8 = 0.4.
  p->SetVolume(static_cast<double>(next.Volume) / 100.0 * (static_cast<double>(conf.VolBgm) / 100.0));
  ap->audioContext->Switch(ap->bgmPlayer.get(), *p);
  ap->bgmPlayer = p;
  NowPlaying = std::string(next.FileName);
}

void ChangeBgmbyName(std::string_view bgmName) {
  // Names are compared with NowPlaying, so asking for the track already playing leaves it running
  // where it is instead of restarting it.
  if (bgmName == NowPlaying) {
    Info("%sを継続して再生します\n", std::string(bgmName));
    return;
  }
  if (const SoundInfo* s = FindByName(BgmList, bgmName)) {
    ChangeBgm(*s);
  } else {
    Error("%sというBGMは存在しない\n", std::string(bgmName));
  }
}

void ChangeBgmVolume(std::int64_t cur, std::int64_t next) {
  auto& ap = g.audioPlayer;
  // A cur of 0 is skipped to avoid dividing by zero. Otherwise the volume is rescaled by next/cur,
  // keeping the track's own percentage: 0.4 with the setting moved from 80 to 40 becomes 0.2.
  if (!ap || !ap->bgmPlayer || cur == 0) return;
  ap->bgmPlayer->SetVolume(ap->bgmPlayer->Volume() * static_cast<double>(next) / static_cast<double>(cur));
}

void StopBgm() {
  auto& ap = g.audioPlayer;
  if (ap && ap->bgmPlayer) ap->bgmPlayer->Close();
  NowPlaying.clear();
}

void PauseBgm() {
  auto& ap = g.audioPlayer;
  if (ap && ap->bgmPlayer) ap->bgmPlayer->Pause();
}

SoundInfo SearchSeByArtName(std::string_view a) {
  struct Row {
    const SoundInfo* se;
    std::array<std::string_view, 4> names;
  };
  static const Row rows[] = {
      {&SeAttackSword, {"レイジングスラッシュ", "スネークバイト", "スナイプエッジ", "ワールウィンド"}},
      {&SeAttackAxe, {"グランドヒット", "ダウンスマッシュ", "トルネードスマッシュ", "ヘヴィブレイク"}},
      {&SeAttackSpear, {"薙ぎ払い", "エイミングチャージ", "ブリッツランサー", "アサルトチャージ"}},
      {&SeAttackBow, {"パワーショット", "ポイゾナスアロー", "乱れ撃ち", "シャインアロー"}},
      {&SeAttackIncantation, {"メテオストライク", "エナジーサテライト", "ブラストキャノン", ""}},
      {&SeAttackIncantation2, {"サンダーフォール", "", "", ""}},
      {&SeAttackAlchemy, {"シャドウバインド", "ファントムペイン", "ブラッドレイン", "ソウルフリーズ"}},
      {&SeAttackMucus, {"毒液", "神経衰弱", "油地獄", "アシッドストーム"}},
      {&SeAttackTentacle, {"螺旋打ち", "サミング", "影法師", "竜巻落とし"}},
      {&SeAttackOccult, {"ダークマター", "イビルウィスパー", "大地の怒り", "サイコニードル"}},
      {&SeAttackWhip, {"愛の鞭", "戒律の鞭", "ソーンバインド", "ソニックブーム"}},
      {&SeAttackFire, {"ファイアボール", "フラッシュファイア", "愛の業火", "ドラグーンフレア"}},
      {&SeAttackTusk, {"噛みつき", "ショックバイト", "レッグカット", "ラビッドタスク"}},
      {&SeAttackHalberd, {"スウィフトヒット", "ペネトレイション", "パワースウィング", "ヴァンダライズ"}},
  };
  // Returns early, otherwise an empty name would match the empty strings that pad the rows with
  // fewer than four arts.
  if (a.empty()) return {};
  for (const auto& r : rows) {
    for (auto n : r.names) {
      if (n == a) return *r.se;
    }
  }
  return {};
}

}  // namespace vs
