/*
 * Turns built-in Ogg Vorbis bytes into stereo float streams and mixes them into one output.
 * DecodeVorbis reads the bytes through memory callbacks and, when the file's rate differs from the
 * output's, wraps the decoder in an SDL converter. InfiniteLoop repeats one section of a stream,
 * and ReadAhead decodes its first frames up front. AudioContext keeps a list of active
 * PlayerCores, each shared with the Player handle that controls it. The SDL callback or Render
 * mixes that list in kChunk slices under mu_, and Switch lets the previous sound fade out while
 * the next one starts.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

// scratch_, mix_ and the resampler's buffer hold kChunk stereo frames, so MixLocked must never be
// asked for more than kChunk frames; both Render overloads split their work to keep to that.
constexpr int kChunk = 1024;  // frames mixed per pass

// vorbisfile reads the file through these, straight from the built-in bytes.
struct MemoryFile {
  // Only a pointer into the bytes is kept, so the bytes given to Open must stay alive for as long
  // as the stream decodes.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0, pos = 0;
};

// Returns whole items read, and 0 once pos reaches size, which vorbisfile treats as the end of the
// file.
std::size_t MemRead(void* ptr, std::size_t size, std::size_t nmemb, void* src) {
  auto* f = static_cast<MemoryFile*>(src);
  if (size == 0) return 0;
  std::size_t want = size * nmemb;
  std::size_t n = std::min(want, f->size - f->pos);
  if (n) std::memcpy(ptr, f->data + f->pos, n);
  f->pos += n;
  return n / size;
}

// Seeking exactly to size is allowed, so the end can be probed; any target before 0 or past the
// end returns -1 and leaves pos unchanged.
int MemSeek(void* src, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                                 : static_cast<ogg_int64_t>(f->size);
  ogg_int64_t p = base + offset;
  if (p < 0 || p > static_cast<ogg_int64_t>(f->size)) return -1;
  f->pos = static_cast<std::size_t>(p);
  return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<MemoryFile*>(src)->pos); }

std::string VorbisErrorText(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not a Vorbis stream";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "internal decoder fault";
    default: return "cannot decode (" + std::to_string(code) + ")";
  }
}

// The file at its own rate, as stereo.
class VorbisStream final : public AudioStream {
 public:
  // vf_ holds decoder state only after a successful ov_open_callbacks, so ov_clear runs only then.
  ~VorbisStream() override {
    if (open_) ov_clear(&vf_);
  }
  // Returns an empty string on success. open_ is set before the channel check, so a stream that
  // fails that check is still cleared by the destructor.
  std::string Open(Bytes data) {
    file_.data = data.data();
    file_.size = data.size();
    ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
    int rc = ov_open_callbacks(&file_, &vf_, nullptr, 0, cb);
    if (rc != 0) return VorbisErrorText(rc);
    open_ = true;
    vorbis_info* vi = ov_info(&vf_, -1);
    if (!vi || vi->channels < 1) return "no audio channels";
    rate_ = static_cast<int>(vi->rate);
    length_ = ov_pcm_total(&vf_, -1);
    return {};
  }
  int Rate() const { return rate_; }

  // out must hold frames*2 floats, interleaved left and right. A mono section is written to both
  // channels, and channels are looked up per section because a chained file may change them. Holes
  // are skipped; end of data or a decode error ends the loop, so fewer frames than asked means the
  // stream ran out.
  std::int64_t Read(float* out, std::int64_t frames) override {
    std::int64_t done = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int section = 0;
      int want = static_cast<int>(std::min<std::int64_t>(frames - done, 4096));
      long n = ov_read_float(&vf_, &pcm, want, &section);
      if (n == OV_HOLE) continue;
      if (n <= 0) break;
      vorbis_info* vi = ov_info(&vf_, section);
      const float* l = pcm[0];
      const float* r = vi && vi->channels > 1 ? pcm[1] : pcm[0];
      float* o = out + done * 2;
      for (long i = 0; i < n; ++i) {
        o[2 * i] = l[i];
        o[2 * i + 1] = r[i];
      }
      done += n;
    }
    return done;
  }
  // frame counts at the file's own rate.
  bool Seek(std::int64_t frame) override { return ov_pcm_seek(&vf_, frame) == 0; }
  std::int64_t Length() const override { return length_; }

 private:
  MemoryFile file_;
  OggVorbis_File vf_{};
  bool open_ = false;
  int rate_ = 0;
  std::int64_t length_ = -1;
};

// A stream at another rate brought to the output's.
class ResampledStream final : public AudioStream {
 public:
  // from_ reads src_ in its initializer, which works only because src_ is declared before from_.
  ResampledStream(std::unique_ptr<VorbisStream> src, int rate) : src_(std::move(src)), from_(src_->Rate()), to_(rate) {
    Reset();
  }
  ~ResampledStream() override {
    if (cvt_) SDL_FreeAudioStream(cvt_);
  }
  // SDL_NewAudioStream returns null when it cannot build the conversion, which DecodeVorbis
  // reports as an error.
  bool Ok() const { return cvt_ != nullptr; }
  // Converted data is drained first; only when none is left is another kChunk of source frames fed
  // in. At the source's end Flush pushes out the tail the converter held back, and ended_ stops
  // further feeding, so the loop returns what it has.
  std::int64_t Read(float* out, std::int64_t frames) override {
    std::int64_t done = 0;
    while (done < frames) {
      int avail = SDL_AudioStreamAvailable(cvt_) / static_cast<int>(sizeof(float) * 2);
      if (avail > 0) {
        int n = static_cast<int>(std::min<std::int64_t>(avail, frames - done));
        int got = SDL_AudioStreamGet(cvt_, out + done * 2, n * static_cast<int>(sizeof(float) * 2));
        if (got <= 0) break;
        done += got / static_cast<int>(sizeof(float) * 2);
        continue;
      }
      if (ended_) break;
      std::int64_t n = src_->Read(buf_, kChunk);
      if (n == 0) {
        SDL_AudioStreamFlush(cvt_);
        ended_ = true;
        continue;
      }
      SDL_AudioStreamPut(cvt_, buf_, static_cast<int>(n * 2 * sizeof(float)));
    }
    return done;
  }
  // frame is at the output rate and is scaled to the source rate. Example: output 48000 and source
  // 44100, frame 48000 seeks the source to 44100. Reset drops converted audio from the old
  // position.
  bool Seek(std::int64_t frame) override {
    Reset();
    return src_->Seek(frame * from_ / to_);
  }
  // A negative length means unknown and is passed through. Otherwise it is scaled, e.g. 44100
  // frames at 44100 become 48000 at 48000.
  std::int64_t Length() const override {
    std::int64_t n = src_->Length();
    return n < 0 ? n : n * to_ / from_;
  }

 private:
  // Builds a new converter, so Ok and the ended state always describe the latest one.
  void Reset() {
    if (cvt_) SDL_FreeAudioStream(cvt_);
    cvt_ = SDL_NewAudioStream(AUDIO_F32SYS, 2, from_, AUDIO_F32SYS, 2, to_);
    ended_ = false;
  }
  std::unique_ptr<VorbisStream> src_;
  int from_, to_;
  SDL_AudioStream* cvt_ = nullptr;
  bool ended_ = false;
  float buf_[kChunk * 2];
};

// The first frames of a stream decoded up front, then the rest as it plays.
class ReadAhead final : public AudioStream {
 public:
  // Decodes up to frames frames now and shrinks head_ when the source is shorter.
  ReadAhead(std::unique_ptr<AudioStream> src, std::int64_t frames) : src_(std::move(src)) {
    head_.resize(static_cast<std::size_t>(frames) * 2);
    std::int64_t got = 0, n;
    while (got < frames && (n = src_->Read(head_.data() + got * 2, frames - got)) > 0) got += n;
    head_.resize(static_cast<std::size_t>(got) * 2);
  }
  // Serves the buffered head first, then reads on from src_, which already stands right after the
  // head.
  std::int64_t Read(float* out, std::int64_t frames) override {
    std::int64_t done = std::min<std::int64_t>(frames, static_cast<std::int64_t>((head_.size() - pos_) / 2));
    if (done > 0) {
      std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(pos_), done * 2, out);
      pos_ += static_cast<std::size_t>(done) * 2;
    }
    if (done < frames) done += src_->Read(out + done * 2, frames - done);
    return done;
  }
  // After a seek the head no longer matches the position, so it is dropped.
  bool Seek(std::int64_t frame) override {
    head_.clear();
    pos_ = 0;
    return src_->Seek(frame);
  }
  std::int64_t Length() const override { return src_->Length(); }

 private:
  std::unique_ptr<AudioStream> src_;
  std::vector<float> head_;
  std::size_t pos_ = 0;
};

// The device runs 16-bit stereo, 4 bytes a frame: a len of 4096 is 1024 frames.
void Callback(void* user, Uint8* stream, int len) {
  auto* ctx = static_cast<AudioContext*>(user);
  ctx->Render(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

}  // namespace

// On failure error is set and stream stays null. When the rates match, the decoder is used
// directly without a converter.
VorbisResult DecodeVorbis(Bytes data, int rate) {
  VorbisResult r;
  auto v = std::make_unique<VorbisStream>();
  if (std::string err = v->Open(data); !err.empty()) {
    r.error = err;
    return r;
  }
  if (v->Rate() == rate) {
    r.stream = std::move(v);
    return r;
  }
  auto rs = std::make_unique<ResampledStream>(std::move(v), rate);
  if (!rs->Ok()) {
    r.error = std::string("cannot resample: ") + SDL_GetError();
    return r;
  }
  r.stream = std::move(rs);
  return r;
}

// ---- endless loop ----

InfiniteLoop::InfiniteLoop(std::unique_ptr<AudioStream> src, std::int64_t introFrames, std::int64_t loopFrames)
    : src_(std::move(src)), loopStart_(std::max<std::int64_t>(introFrames, 0)) {
  // The loop end is cut to the known length. An empty section falls back to the whole stream, e.g.
  // intro 1000 with loop 0 plays 0..length. With unknown length that fallback is 0..0, and Read
  // returns nothing.
  loopEnd_ = loopStart_ + std::max<std::int64_t>(loopFrames, 0);
  std::int64_t len = src_->Length();
  if (len >= 0 && loopEnd_ > len) loopEnd_ = len;
  if (loopEnd_ <= loopStart_) {
    loopStart_ = 0;
    loopEnd_ = len >= 0 ? len : 0;
  }
}

// Example: section 100..500, pos 480, 50 frames asked. 20 frames are read up to 500, the source
// seeks to 100, and 30 more are read.
std::int64_t InfiniteLoop::Read(float* out, std::int64_t frames) {
  std::int64_t done = 0;
  while (done < frames) {
    // Returning fewer frames than asked, down to 0, is what lets the mixer mark the player
    // finished.
    if (loopEnd_ <= loopStart_) break;  // nothing to repeat
    if (pos_ >= loopEnd_) {
      if (!src_->Seek(loopStart_)) break;
      pos_ = loopStart_;
    }
    std::int64_t n = src_->Read(out + done * 2, std::min(frames - done, loopEnd_ - pos_));
    if (n == 0) {
      // The source ended before the loop end it claimed: loop from here on.
      loopEnd_ = pos_;
      continue;
    }
    pos_ += n;
    done += n;
  }
  return done;
}

bool InfiniteLoop::Seek(std::int64_t frame) {
  if (frame < 0) return false;
  // A frame past the end folds into the section: with 100..500, frame 650 becomes 100 + 550 % 400
  // = 250. Frames inside the intro pass unchanged.
  if (frame >= loopEnd_ && loopEnd_ > loopStart_) frame = loopStart_ + (frame - loopStart_) % (loopEnd_ - loopStart_);
  if (!src_->Seek(frame)) return false;
  pos_ = frame;
  return true;
}

// ---- players and the mixer ----

float CutFadeGain(int i) {
  // Half a cosine: it leaves full gain gently, so the first frames after the
  // cut move no faster than the music itself.
  return static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * (i + 1) / (kCutFadeFrames + 1))));
}

// Shared by a Player and, while listed, by the context's active_ list. The atomics are read by the
// Player getters without the lock; stream and the flags are changed under mu_ whenever the context
// is alive. listed means the core is in active_.
struct PlayerCore {
  std::unique_ptr<AudioStream> stream;
  std::string label;
  std::atomic<float> volume{1.f};
  std::atomic<std::int64_t> played{0};
  std::atomic<bool> playing{false};
  bool closed = false, finished = false, listed = false;
  int fadeLeft = 0;  // frames of its fade still to mix, once cut by a switch
};

Player::~Player() = default;

// Without a live context only the flag changes, and nothing will mix the stream.
void Player::Play() {
  if (auto ctx = ctx_.lock()) {
    ctx->Start(core_);
  } else if (!core_->closed && !core_->finished) {
    core_->playing = true;
  }
}

// The core stays listed with its stream position, so a later Play resumes where it stopped.
void Player::Pause() {
  if (auto ctx = ctx_.lock()) {
    std::lock_guard<std::mutex> lock(ctx->mu_);
    core_->playing = false;
  } else {
    core_->playing = false;
  }
}

// The lock is taken only when the context is alive, so the mixer is never inside stream->Read
// while the stream is freed. fadeLeft 0 lets MixLocked drop the core on its next pass.
void Player::Close() {
  auto ctx = ctx_.lock();
  std::unique_lock<std::mutex> lock;
  if (ctx) lock = std::unique_lock<std::mutex>(ctx->mu_);
  core_->closed = true;
  core_->playing = false;
  core_->fadeLeft = 0;
  core_->stream.reset();
}

bool Player::IsPlaying() const { return core_->playing; }
double Player::Volume() const { return core_->volume; }
void Player::SetVolume(double v) { core_->volume = static_cast<float>(v); }
std::int64_t Player::Played() const { return core_->played; }

// Both factories pass Private{} and build the context inside a shared_ptr, which weak_from_this in
// NewPlayer needs.
AudioContext::AudioContext(Private, int rate) : rate_(rate) {
  scratch_.resize(kChunk * 2);
  mix_.resize(kChunk * 2);
}

// No device is opened, so nothing mixes except calls to Render. silent_ stays false, so started
// players are listed and mixed.
std::shared_ptr<AudioContext> AudioContext::CreateOffline(int rate) {
  return std::make_shared<AudioContext>(Private{}, rate);
}

// Never returns null. On failure of both drivers the context is silent and starting a player only
// sets its flag. note is empty after a clean start on a real driver.
std::shared_ptr<AudioContext> AudioContext::Open(int rate, std::string* note) {
  auto ctx = std::make_shared<AudioContext>(Private{}, rate);
  std::string why;
  auto tryOpen = [&]() -> bool {
    // The subsystem is initialised only when nobody has done so yet.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = std::string("SDL_InitSubSystem(audio): ") + SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // The callback holds a raw pointer to the context; Close, run by the destructor at the latest,
    // closes the device before the context goes away.
    want.userdata = ctx.get();
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
      why = std::string("SDL_OpenAudioDevice: ") + SDL_GetError();
      return false;
    }
    ctx->device_ = dev;
    const char* d = SDL_GetCurrentAudioDriver();
    ctx->driver_ = d ? d : "";
    return true;
  };
  bool ok = tryOpen();
  if (!ok) {
    // SDL does not fall back by itself when the chosen driver has no device.
    std::string first = why;
    // The driver hint is read on initialisation, so the subsystem is shut down first to let the
    // dummy driver take effect.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ok = tryOpen();
    why = first + (ok ? "; using the dummy driver" : "; the dummy driver failed too: " + why);
  } else if (ctx->driver_ == "dummy") {
    why = "the dummy driver was chosen";
  }
  if (!ok) ctx->silent_ = true;
  if (note) *note = why;
  // The device starts paused; unpausing here starts the callbacks.
  if (ctx->device_) SDL_PauseAudioDevice(ctx->device_, 0);
  return ctx;
}

AudioContext::~AudioContext() { Close(); }

// closed_ is set under the lock so that later Start and NewPlayer calls refuse. The device is
// closed outside the lock because a running callback blocks on mu_ in Render, and waiting for it
// while holding mu_ would never end.
void AudioContext::Close() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (closed_) return;
    closed_ = true;
  }
  // Waits for a running callback; it cannot start again afterwards.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  std::lock_guard<std::mutex> lock(mu_);
  // Players keep their cores but lose their streams, so later Play calls do nothing audible.
  for (auto& c : active_) {
    c->playing = false;
    c->stream.reset();
    c->listed = false;
  }
  active_.clear();
}

bool AudioContext::IsClosed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return closed_;
}

std::shared_ptr<Player> AudioContext::NewPlayer(std::unique_ptr<AudioStream> stream, std::string label, bool readAhead) {
  // A null stream gives a null player, as does a closed context.
  if (!stream) return nullptr;
  // No one else sees the stream yet, so it decodes without the mixer's lock.
  if (readAhead) stream = std::make_unique<ReadAhead>(std::move(stream), kChunk);
  std::lock_guard<std::mutex> lock(mu_);
  if (closed_) return nullptr;
  auto p = std::shared_ptr<Player>(new Player());
  p->core_ = std::make_shared<PlayerCore>();
  p->core_->stream = std::move(stream);
  p->core_->label = std::move(label);
  // The Player holds only a weak link, so handles never keep the context alive.
  p->ctx_ = weak_from_this();
  return p;
}

void AudioContext::Start(const std::shared_ptr<PlayerCore>& core) {
  std::lock_guard<std::mutex> lock(mu_);
  StartLocked(core);
}

void AudioContext::Switch(Player* prev, Player& next) {
  // Players of another output are not guarded by this lock.
  if (next.ctx_.lock().get() != this) {
    if (prev) prev->Close();
    next.Play();
    return;
  }
  // A prev from another context is closed under its own terms and then treated as absent.
  if (prev && prev->ctx_.lock().get() != this) {
    prev->Close();
    prev = nullptr;
  }
  // Declared before the lock guard, it is destroyed after the lock is released.
  std::unique_ptr<AudioStream> dropped;  // freed once the mixer may go on
  std::lock_guard<std::mutex> lock(mu_);
  if (prev && !prev->core_->closed) {
    PlayerCore& p = *prev->core_;
    // A sound being heard fades out in the mixer; one that is silent stops here.
    if (p.playing && p.listed && p.played > 0 && p.stream) {
      p.fadeLeft = kCutFadeFrames;
    } else {
      dropped = std::move(p.stream);
    }
    p.closed = true;
    p.playing = false;
  }
  StartLocked(next.core_);
}

// The listed check keeps a repeated Play from adding the same core to active_ twice.
void AudioContext::StartLocked(const std::shared_ptr<PlayerCore>& core) {
  if (core->closed || core->finished || closed_) return;
  core->playing = true;
  // A silent output never mixes, so it keeps nothing that would pile up.
  if (silent_ || core->listed) return;
  core->listed = true;
  active_.push_back(core);
}

// frames must not exceed kChunk. Output starts at silence and every active core adds into it,
// scaled by its volume.
void AudioContext::MixLocked(float* out, int frames) {
  std::fill(out, out + frames * 2, 0.f);
  for (auto& c : active_) {
    const bool fading = c->fadeLeft > 0;
    if ((!c->playing && !fading) || !c->stream) continue;
    const float vol = c->volume;
    // A fade reads no further than its remaining frames and may span several passes.
    const int want = fading ? std::min(frames, c->fadeLeft) : frames;
    int done = 0;
    while (done < want) {
      std::int64_t n = c->stream->Read(scratch_.data(), want - done);
      // A stream giving 0 frames has ended: the core is marked finished and loses its stream.
      if (n == 0) {
        c->finished = true;
        c->playing = false;
        c->fadeLeft = 0;
        c->stream.reset();
        break;
      }
      float* o = out + done * 2;
      const float* s = scratch_.data();
      if (fading) {
        for (std::int64_t f = 0; f < n; ++f) {
          // The gain index starts at 0 when fadeLeft equals kCutFadeFrames and rises as fadeLeft
          // falls, so a fade split over passes stays continuous.
          const float gain = CutFadeGain(kCutFadeFrames - c->fadeLeft + static_cast<int>(f));
          o[2 * f] += s[2 * f] * vol * gain;
          o[2 * f + 1] += s[2 * f + 1] * vol * gain;
        }
        c->fadeLeft -= static_cast<int>(n);
      } else {
        for (std::int64_t i = 0; i < n * 2; ++i) o[i] += s[i] * vol;
      }
      done += static_cast<int>(n);
      // played also counts faded frames.
      c->played += n;
    }
    // Frees the faded stream inside the mixer, which already holds the lock.
    if (fading && c->fadeLeft == 0) c->stream.reset();
  }
  // Ended and closed sounds leave once faded; paused ones stay for their next Play.
  auto gone = [](const std::shared_ptr<PlayerCore>& c) {
    if (c->finished || (c->closed && c->fadeLeft == 0)) {
      c->listed = false;
      return true;
    }
    return false;
  };
  active_.erase(std::remove_if(active_.begin(), active_.end(), gone), active_.end());
}

// For the offline context: out must hold frames*2 floats and receives the raw mix, unclamped.
void AudioContext::Render(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mu_);
  while (frames > 0) {
    int n = std::min(frames, kChunk);
    MixLocked(out, n);
    out += n * 2;
    frames -= n;
  }
}

void AudioContext::Render(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(mu_);
  while (frames > 0) {
    int n = std::min(frames, kChunk);
    MixLocked(mix_.data(), n);
    for (int i = 0; i < n * 2; ++i) {
      // Scaled, clamped and rounded half away from zero. Example: 0.5 gives 16383.5, then 16384.
      float v = mix_[static_cast<std::size_t>(i)] * 32767.f;
      v = std::clamp(v, -32768.f, 32767.f);
      out[i] = static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
    }
    out += n * 2;
    frames -= n;
  }
}

// Lists only listed cores, so paused ones appear and cores that have finished or completed their
// fade do not.
std::vector<PlayerSnapshot> AudioContext::Players() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<PlayerSnapshot> v;
  for (const auto& c : active_) v.push_back({c->label, c->volume, c->playing, c->played});
  return v;
}

}  // namespace platform
