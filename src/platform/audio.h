#pragma once
// The audio output: one device at a fixed rate, our own mixer over any number
// of players, Ogg Vorbis streams decoded from memory as they play, and the
// endless loop with an intro.
//
// Every call here may come from any thread; the device's callback mixes on its
// own thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/embed.h"

namespace platform {

// A source of stereo frames (interleaved float, left then right) at the
// output rate.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // Writes up to `frames` frames; returns how many, 0 only at the end.
  virtual std::int64_t Read(float* out, std::int64_t frames) = 0;
  // Moves to a frame from the start; false when that cannot be done.
  virtual bool Seek(std::int64_t frame) = 0;
  // Frames in the whole stream, or -1 when unknown or endless.
  virtual std::int64_t Length() const = 0;
};

// An Ogg Vorbis file in memory, decoded as it is read and resampled to `rate`
// when the file has another. The bytes must outlive the stream.
struct VorbisResult {
  std::unique_ptr<AudioStream> stream;
  std::string error;  // set when stream is null
};
VorbisResult DecodeVorbis(Bytes data, int rate);

// Plays src from its start to introFrames + loopFrames, then jumps back to
// introFrames, for ever. A loop end past the stream's end is cut to the end;
// an empty loop part repeats the whole stream.
class InfiniteLoop final : public AudioStream {
 public:
  InfiniteLoop(std::unique_ptr<AudioStream> src, std::int64_t introFrames, std::int64_t loopFrames);
  std::int64_t Read(float* out, std::int64_t frames) override;
  bool Seek(std::int64_t frame) override;
  std::int64_t Length() const override { return -1; }
  std::int64_t LoopStart() const { return loopStart_; }
  std::int64_t LoopEnd() const { return loopEnd_; }
  // The frame of the source that plays next.
  std::int64_t Position() const { return pos_; }

 private:
  std::unique_ptr<AudioStream> src_;
  std::int64_t loopStart_, loopEnd_, pos_ = 0;
};

class AudioContext;
struct PlayerCore;

// A sound cut by a switch fades out over its next 220 frames (5 ms at
// 44,100 Hz), gain CutFadeGain(i) on its i-th frame: shorter than one mix pass,
// long enough that the step down is no larger than the music's own steps.
inline constexpr int kCutFadeFrames = 220;
float CutFadeGain(int i);

// One sound on an output. Dropping the handle does not stop a started sound:
// the output keeps it until it ends or is closed.
class Player {
 public:
  ~Player();
  void Play();
  void Pause();
  // Stops for good and lets the stream go.
  void Close();
  bool IsPlaying() const;
  double Volume() const;
  void SetVolume(double v);
  // Frames played so far.
  std::int64_t Played() const;

 private:
  friend class AudioContext;
  std::shared_ptr<PlayerCore> core_;
  std::weak_ptr<AudioContext> ctx_;
};

struct PlayerSnapshot {
  std::string label;
  double volume = 0;
  bool playing = false;
  std::int64_t played = 0;
};

class AudioContext : public std::enable_shared_from_this<AudioContext> {
 public:
  // Opens the sound device at `rate` (stereo). With no usable device it falls
  // back to SDL's dummy driver, and when even that fails the output stays
  // silent; `note` then tells why (empty when a real device opened).
  static std::shared_ptr<AudioContext> Open(int rate, std::string* note);
  // An output that only Render drives (tests, benchmarks, offline rendering).
  static std::shared_ptr<AudioContext> CreateOffline(int rate);

  ~AudioContext();
  AudioContext(const AudioContext&) = delete;
  AudioContext& operator=(const AudioContext&) = delete;

  int SampleRate() const { return rate_; }
  // "" for an offline or silent output.
  const std::string& DriverName() const { return driver_; }
  bool IsSilent() const { return silent_; }

  // A paused player over the stream; null once the output is closed. The
  // label names the sound in snapshots. With readAhead the stream's first
  // mix pass is decoded here, on the caller's thread, so the pass that starts
  // it has its frames ready.
  std::shared_ptr<Player> NewPlayer(std::unique_ptr<AudioStream> stream, std::string label, bool readAhead = false);

  // Closes prev and starts next in one step: the next pass plays next from its
  // first frame, and of prev, when it was being heard, only its fade over the
  // first kCutFadeFrames frames, so it is never cut off mid-wave. prev may be
  // null or already closed.
  void Switch(Player* prev, Player& next);

  // Closes the device; later players are refused, running ones stop.
  void Close();
  bool IsClosed() const;

  // Mixes the next frames of every playing sound (interleaved stereo).
  void Render(float* out, int frames);
  void Render(std::int16_t* out, int frames);

  // The sounds the output holds now, in the order they were started.
  std::vector<PlayerSnapshot> Players() const;

 private:
  friend class Player;
  struct Private {};

 public:
  AudioContext(Private, int rate);

 private:
  void Start(const std::shared_ptr<PlayerCore>& core);
  void StartLocked(const std::shared_ptr<PlayerCore>& core);
  void MixLocked(float* out, int frames);

  int rate_;
  std::string driver_;
  bool silent_ = false;
  std::uint32_t device_ = 0;
  mutable std::mutex mu_;
  bool closed_ = false;
  std::vector<std::shared_ptr<PlayerCore>> active_;
  std::vector<float> scratch_, mix_;
};

}  // namespace platform
