// Track changes against a device that mixes on its own thread, as in the game.
// This file needs nothing but the output itself: scripts/test-extra also builds
// it alone under the thread sanitizer, which reports any access to the mixer's
// state that the output's lock does not guard, whenever it happens.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace {

using platform::AudioContext;
using platform::Player;

// An endless tone.
class Tone final : public platform::AudioStream {
 public:
  explicit Tone(double hz) : step_(hz / 44100.0) {}
  std::int64_t Read(float* out, std::int64_t frames) override {
    for (std::int64_t i = 0; i < frames; ++i) {
      const float v = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * phase_));
      out[2 * i] = out[2 * i + 1] = v;
      phase_ += step_;
      if (phase_ >= 1) phase_ -= 1;
    }
    return frames;
  }
  bool Seek(std::int64_t) override {
    phase_ = 0;
    return true;
  }
  std::int64_t Length() const override { return -1; }

 private:
  double step_, phase_ = 0;
};

// Waits in real time until the device has mixed frames of p. Reads only the
// player's own counter, never the output's lock, so nothing here orders the
// test's last call before the device's next pass.
bool WaitUntilMixed(const Player& p, std::int64_t frames) {
  for (int i = 0; i < 2000; ++i) {
    if (p.Played() >= frames) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(MixerThread, TrackChangesLandWhileTheDeviceMixesOnItsOwnThread) {
  std::string note;
  auto ctx = AudioContext::Open(44100, &note);
  ASSERT_TRUE(ctx);
  ASSERT_FALSE(ctx->IsSilent()) << note;
  ASSERT_FALSE(ctx->DriverName().empty()) << "no device thread";
  std::vector<std::shared_ptr<Player>> tracks;
  for (int i = 0; i < 40; ++i) {
    auto next = ctx->NewPlayer(std::make_unique<Tone>(220.0 + 5.0 * i), "track " + std::to_string(i), /*readAhead=*/true);
    ASSERT_TRUE(next);
    next->SetVolume(0);  // a real device may be open on a developer's machine
    ctx->Switch(tracks.empty() ? nullptr : tracks.back().get(), *next);
    tracks.push_back(next);
    // Now and then the next switch comes at once, before or while the device
    // mixes this one.
    if (i % 4 == 2) continue;
    ASSERT_TRUE(WaitUntilMixed(*next, 1)) << "track " << i << " never played";
  }
  // The last track alone plays on; every one before it stopped for good.
  ASSERT_TRUE(WaitUntilMixed(*tracks.back(), 20000));
  for (std::size_t i = 0; i + 1 < tracks.size(); ++i) EXPECT_FALSE(tracks[i]->IsPlaying()) << "track " << i;
  EXPECT_TRUE(tracks.back()->IsPlaying());
  auto held = ctx->Players();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].label, "track 39");
  ctx->Close();
}

}  // namespace
