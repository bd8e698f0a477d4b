/*
 * Exercises the audio layer: the looping wrapper InfiniteLoop, the mixing context with its
 * players, switching between tracks with a fade, read-ahead, 16-bit clipping, closing, the Vorbis
 * decoder and the choice of device driver. RampStream writes each frame's own number into the left
 * channel, so a test can tell exactly which source frame reached the output. Most mixer tests use
 * an offline context and call Render themselves, so no device thread runs. The last test opens a
 * real SDL audio device and waits for its thread to pull samples.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using platform::AudioContext;
using platform::AudioStream;
using platform::InfiniteLoop;

// A stream whose left sample is its own frame number (exact in float up to
// 2^24) and whose right sample is constant.
class RampStream final : public AudioStream {
 public:
  explicit RampStream(std::int64_t length, float right = 0.25f) : length_(length), right_(right) {}
  // Returns fewer frames than asked near the end and 0 once pos_ reaches length_, which is how a
  // player sees the stream end.
  std::int64_t Read(float* out, std::int64_t frames) override {
    std::int64_t n = std::min(frames, length_ - pos_);
    read += n;
    for (std::int64_t i = 0; i < n; ++i) {
      out[2 * i] = static_cast<float>(pos_ + i);
      out[2 * i + 1] = right_;
    }
    pos_ += n;
    return n;
  }
  // Accepts frame == length_, the position just past the last frame, and counts only successful
  // seeks.
  bool Seek(std::int64_t frame) override {
    if (frame < 0 || frame > length_) return false;
    pos_ = frame;
    ++seeks;
    return true;
  }
  std::int64_t Length() const override { return length_; }
  int seeks = 0;
  std::int64_t read = 0;  // frames handed out so far

 private:
  std::int64_t length_, pos_ = 0;
  float right_;
};

// Reads `total` frames in uneven chunks and checks each against the expected source frame.
void ExpectLoop(InfiniteLoop& loop, std::int64_t total, std::int64_t loopStart, std::int64_t loopEnd, int chunk) {
  // Samples are interleaved stereo, two floats per frame.
  std::vector<float> buf(static_cast<std::size_t>(chunk) * 2);
  std::int64_t n = 0;
  while (n < total) {
    std::int64_t got = loop.Read(buf.data(), std::min<std::int64_t>(chunk, total - n));
    ASSERT_GT(got, 0) << "the loop ended at output frame " << n;
    for (std::int64_t i = 0; i < got; ++i, ++n) {
      // Before loopEnd the output frame equals the source frame; after it the loop part repeats.
      // With loopStart 10 and loopEnd 30, output frame 45 gives 10 + 15 % 20 = 25.
      std::int64_t want = n < loopEnd ? n : loopStart + (n - loopEnd) % (loopEnd - loopStart);
      ASSERT_EQ(static_cast<std::int64_t>(buf[static_cast<std::size_t>(2 * i)]), want) << "output frame " << n;
    }
  }
}

TEST(InfiniteLoop, PlaysIntroThenRepeatsTheLoopPartAtTheExactFrame) {
  struct Case {
    const char* what;
    std::int64_t length, intro, loop;
    std::int64_t wantStart, wantEnd;
    std::int64_t total;
    int chunk;
  };
  // The loop end is the intro plus the loop length, cut to the stream: 10 + 1000 becomes 40. A
  // loop length of 0 loops the whole stream from 0. For the title track 875922 + 7883346 =
  // 8759268, which stays below 2^24, so the frame numbers are still exact in float.
  const Case cases[] = {
      {"small loop, chunk larger than the loop", 100, 10, 20, 10, 30, 1000, 64},
      {"loop end equals the stream end", 50, 5, 45, 5, 50, 777, 13},
      {"loop end past the end is cut to the end", 40, 10, 1000, 10, 40, 500, 7},
      {"an empty loop part repeats the whole stream", 30, 12, 0, 0, 30, 200, 11},
      {"no intro", 64, 0, 64, 0, 64, 300, 1024},
      // The title track's own numbers, past its third time round.
      {"title track", 8759268 + 4096, 875922, 7883346, 875922, 8759268, 8759268 + 2 * 7883346 + 5000, 4093},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto src = std::make_unique<RampStream>(c.length);
    InfiniteLoop loop(std::move(src), c.intro, c.loop);
    EXPECT_EQ(loop.LoopStart(), c.wantStart);
    EXPECT_EQ(loop.LoopEnd(), c.wantEnd);
    ExpectLoop(loop, c.total, c.wantStart, c.wantEnd, c.chunk);
  }
}

TEST(InfiniteLoop, ASourceShorterThanItClaimsLoopsAtItsRealEnd) {
  // Claims 100 frames but has 60: the loop closes where the data stops.
  class Liar final : public AudioStream {
   public:
    RampStream inner{60};
    std::int64_t Read(float* o, std::int64_t n) override { return inner.Read(o, n); }
    bool Seek(std::int64_t f) override { return inner.Seek(f); }
    std::int64_t Length() const override { return 100; }
  };
  // The claimed loop end is 20 + 80 = 100, but reads stop at 60, so the loop runs from 20 to 60,
  // 40 frames long.
  InfiniteLoop loop(std::make_unique<Liar>(), 20, 80);
  std::vector<float> buf(200 * 2);
  std::int64_t got = 0;
  while (got < 200) got += loop.Read(buf.data() + got * 2, 200 - got);
  EXPECT_EQ(buf[59 * 2], 59.f);
  EXPECT_EQ(buf[60 * 2], 20.f);
  EXPECT_EQ(buf[100 * 2], 20.f);  // 60 + 40 frames later, round again
}

TEST(Mixer, MixesPlayersWithTheirVolumesAndDropsEndedEffects) {
  auto ctx = AudioContext::CreateOffline(44100);
  auto a = ctx->NewPlayer(std::make_unique<RampStream>(1000, 0.5f), "a");
  auto b = ctx->NewPlayer(std::make_unique<RampStream>(100, 0.5f), "b");
  ASSERT_TRUE(a && b);
  a->SetVolume(0.5);
  b->SetVolume(0.25);
  a->Play();
  b->Play();
  a.reset();  // a started sound plays on without its handle
  std::vector<float> out(200 * 2);
  ctx->Render(out.data(), 200);
  // Right channel of frame 0: a gives 0.5 × 0.5 = 0.25 and b gives 0.5 × 0.25 = 0.125, and the two
  // are summed.
  EXPECT_FLOAT_EQ(out[1], 0.5f * 0.5f + 0.5f * 0.25f);
  EXPECT_FLOAT_EQ(out[150 * 2 + 1], 0.5f * 0.5f);  // b has ended
  auto players = ctx->Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].label, "a");
  // Only a remains listed: b ended after its 100 frames, and a counted all 200 rendered frames.
  EXPECT_EQ(players[0].played, 200);
}

TEST(Mixer, PausedPlayersHoldTheirPlaceAndClosedOnesStop) {
  auto ctx = AudioContext::CreateOffline(44100);
  auto p = ctx->NewPlayer(std::make_unique<RampStream>(10000), "music");
  p->Play();
  std::vector<float> out(100 * 2);
  ctx->Render(out.data(), 100);
  p->Pause();
  ctx->Render(out.data(), 100);
  // A paused player adds nothing, so the buffer is silent, and its played count stays at 100.
  EXPECT_EQ(out[0], 0.f);
  EXPECT_EQ(p->Played(), 100);
  p->Play();
  ctx->Render(out.data(), 100);
  EXPECT_EQ(out[0], 100.f);  // resumes where it stopped
  p->Close();
  // Play after Close has no effect: the next pass is silent and the player is gone from the list.
  p->Play();
  ctx->Render(out.data(), 100);
  EXPECT_EQ(out[0], 0.f);
  EXPECT_TRUE(ctx->Players().empty());
}

// A switch closes the old player and starts the new one under one lock: the
// next pass plays the new one from its first frame, and of the old one, when
// it was being heard, only its fade.
TEST(Mixer, SwitchHandsTheOutputFromOnePlayerToTheNextInOneStep) {
  enum class Prev { Playing, Paused, Closed, None, OtherOutput, NotYetHeard, SwitchedTwice };
  struct Case {
    const char* what;
    Prev prev;
    int piece;  // frames per Render after the switch
  };
  const Case cases[] = {{"playing", Prev::Playing, 3000},
                        {"playing, mixed in pieces smaller than the fade", Prev::Playing, 97},
                        {"paused", Prev::Paused, 3000},
                        {"closed", Prev::Closed, 3000},
                        {"none", Prev::None, 3000},
                        {"on another output", Prev::OtherOutput, 3000},
                        {"started but not mixed yet", Prev::NotYetHeard, 3000},
                        {"switched on again before a pass: the one heard fades", Prev::SwitchedTwice, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto ctx = AudioContext::CreateOffline(44100), other = AudioContext::CreateOffline(44100);
    auto prev = (c.prev == Prev::OtherOutput ? other : ctx)->NewPlayer(std::make_unique<RampStream>(100000, 0.5f), "prev");
    std::vector<float> out(3000 * 2);
    // Apart from NotYetHeard, the old player is heard for one 100-frame pass, so it continues from
    // its frame 100.
    if (c.prev != Prev::NotYetHeard) {
      prev->Play();
      ctx->Render(out.data(), 100);
    }
    // The volume changes after that pass, so the fade is applied at 0.5.
    prev->SetVolume(0.5);
    if (c.prev == Prev::Paused) prev->Pause();
    if (c.prev == Prev::Closed || c.prev == Prev::None) prev->Close();
    auto next = ctx->NewPlayer(std::make_unique<RampStream>(100000, 0.25f), "next");
    if (c.prev == Prev::NotYetHeard) {
      prev->Play();
    } else if (c.prev == Prev::SwitchedTwice) {
      auto between = ctx->NewPlayer(std::make_unique<RampStream>(100000, 0.125f), "between");
      ctx->Switch(prev.get(), *between);
      ctx->Switch(between.get(), *next);
      EXPECT_FALSE(between->IsPlaying());
    }
    // In SwitchedTwice the two switches are already done: "between" was never mixed, so the one
    // that fades is prev.
    if (c.prev != Prev::SwitchedTwice) ctx->Switch(c.prev == Prev::None ? nullptr : prev.get(), *next);
    EXPECT_FALSE(prev->IsPlaying());
    // Renders 3000 frames in pieces of c.piece; a 97-frame piece splits the fade across several
    // passes.
    for (int at = 0; at < 3000; at += c.piece) ctx->Render(out.data() + at * 2, std::min(c.piece, 3000 - at));
    // Only a player that was being heard when it was switched off fades out. Paused, closed,
    // absent, foreign and never-mixed players add nothing.
    const bool fades = c.prev == Prev::Playing || c.prev == Prev::SwitchedTwice;
    for (int i = 0; i < 3000; ++i) {
      float left = static_cast<float>(i), right = 0.25f;
      if (fades && i < platform::kCutFadeFrames) {
        // The old one went on from frame 100, at its own volume times the fade.
        const float gain = platform::CutFadeGain(i);
        // Written as a sum starting from 0 in this order because the check compares floats
        // exactly, and float addition depends on its order.
        left = 0.f + static_cast<float>(100 + i) * 0.5f * gain + left;
        right = 0.f + 0.5f * 0.5f * gain + right;
      }
      ASSERT_EQ(out[static_cast<std::size_t>(2 * i)], left) << "frame " << i;
      ASSERT_EQ(out[static_cast<std::size_t>(2 * i + 1)], right) << "frame " << i;
    }
    auto held = ctx->Players();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].label, "next");
    EXPECT_FALSE(prev->IsPlaying());
    // In the OtherOutput case prev lived on the other context; it must have stopped there too and
    // left that context's list.
    other->Render(out.data(), 10);
    EXPECT_TRUE(other->Players().empty());
  }
}

// Reading ahead decodes the first pass before the player is handed to the
// mixer, and the sound then plays exactly as it would have.
TEST(Mixer, AReadAheadPlayerHasItsFirstPassDecodedBeforeItStarts) {
  const std::int64_t lengths[] = {300, 1024, 5000};
  for (std::int64_t len : lengths) {
    SCOPED_TRACE(len);
    auto ctx = AudioContext::CreateOffline(44100);
    auto src = std::make_unique<RampStream>(len);
    RampStream* raw = src.get();
    auto p = ctx->NewPlayer(std::move(src), "music", /*readAhead=*/true);
    // Creating the player has already read min(len, 1024) frames, that is 300, 1024 and 1024 for
    // the three lengths.
    EXPECT_EQ(raw->read, std::min<std::int64_t>(len, 1024));
    ctx->Switch(nullptr, *p);
    std::vector<float> out(6000 * 2);
    for (int at = 0; at < 6000; at += 700) ctx->Render(out.data() + at * 2, std::min(700, 6000 - at));
    for (std::int64_t i = 0; i < 6000; ++i) {
      // Past the stream's end the output is silence, and the played count stops at len.
      ASSERT_EQ(out[static_cast<std::size_t>(2 * i)], i < len ? static_cast<float>(i) : 0.f) << "frame " << i;
    }
    EXPECT_EQ(p->Played(), len);
    EXPECT_TRUE(ctx->Players().empty()) << "the sound did not end";
  }
}

TEST(Mixer, SixteenBitOutputClipsInsteadOfWrapping) {
  auto ctx = AudioContext::CreateOffline(44100);
  for (int i = 0; i < 3; ++i) {
    auto p = ctx->NewPlayer(std::make_unique<RampStream>(100, 0.6f), "loud");
    p->Play();
  }
  std::vector<std::int16_t> out(10 * 2);
  // Three right channels of 0.6 sum to 1.8, beyond full scale, and the 16-bit output must hold at
  // 32767 instead of wrapping to a negative value.
  ctx->Render(out.data(), 10);
  EXPECT_EQ(out[1], 32767);
}

TEST(Mixer, AClosedOutputRefusesNewPlayers) {
  auto ctx = AudioContext::CreateOffline(44100);
  auto p = ctx->NewPlayer(std::make_unique<RampStream>(100), "x");
  p->Play();
  ctx->Close();
  EXPECT_TRUE(ctx->IsClosed());
  // After Close no new player is accepted, and the player that was running is dropped.
  EXPECT_EQ(ctx->NewPlayer(std::make_unique<RampStream>(100), "y"), nullptr);
  EXPECT_TRUE(ctx->Players().empty());
}

TEST(Vorbis, DecodesABuiltInFileAndSeeksExactly) {
  auto bytes = platform::OpenEmbedded("data/audio/Cursor2.ogg");
  ASSERT_TRUE(bytes);
  auto dec = platform::DecodeVorbis(*bytes, 44100);
  ASSERT_TRUE(dec.stream) << dec.error;
  std::int64_t len = dec.stream->Length();
  ASSERT_GT(len, 1000);
  // Sized from Length() plus 64 frames of spare room, so a decoder that returned slightly more
  // than it claimed would not write past the buffer.
  std::vector<float> all(static_cast<std::size_t>(len) * 2 + 64);
  std::int64_t got = 0, n;
  while ((n = dec.stream->Read(all.data() + got * 2, 333)) > 0) got += n;
  EXPECT_EQ(got, len);
  // Mono files come out on both channels.
  EXPECT_EQ(all[200], all[201]);
  // Reads 100 frames from frame 1234 and compares them sample by sample with the same frames of
  // the full decode.
  ASSERT_TRUE(dec.stream->Seek(1234));
  std::vector<float> part(100 * 2);
  ASSERT_EQ(dec.stream->Read(part.data(), 100), 100);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(part[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(1234 * 2 + i)]);
}

TEST(Vorbis, GarbageIsAnErrorNotACrash) {
  // Bytes that do not form an Ogg Vorbis stream must give an error text and no stream.
  std::vector<std::uint8_t> junk(4096, 0x5a);
  auto dec = platform::DecodeVorbis(platform::Bytes(junk.data(), junk.size()), 44100);
  EXPECT_FALSE(dec.stream);
  EXPECT_FALSE(dec.error.empty());
  auto empty = platform::DecodeVorbis(platform::Bytes(), 44100);
  EXPECT_FALSE(empty.stream);
}

TEST(AudioDevice, FallsBackToTheDummyDriverWhenTheChosenOneHasNoDevice) {
  // The audio subsystem is shut down first so that the next open reads the overriding driver hint,
  // and it is shut down again at the end so later tests start fresh.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  std::string note;
  auto ctx = AudioContext::Open(44100, &note);
  ASSERT_TRUE(ctx);
  EXPECT_EQ(ctx->DriverName(), "dummy");
  EXPECT_FALSE(ctx->IsSilent());
  EXPECT_NE(note.find("dummy"), std::string::npos) << note;
  // The dummy device really pulls samples: a short sound ends by itself.
  auto p = ctx->NewPlayer(std::make_unique<RampStream>(2000), "blip");
  // Volume 0 keeps a real device quiet. Up to 200 waits of 10 ms give the 2000 frames, about 45 ms
  // at 44100 Hz, ample time to be pulled.
  p->SetVolume(0);
  p->Play();
  for (int i = 0; i < 200 && !ctx->Players().empty(); ++i) SDL_Delay(10);
  EXPECT_TRUE(ctx->Players().empty());
  ctx->Close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
