#pragma once
// The test harness: a hidden window for tests that draw, scripted pad input,
// a scene runner that reads the drawn picture back, log capture and a fake clock.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/image.h"
#include "shell/input.h"
#include "shell/main.h"

namespace vs::test {

// Opens the hidden window and renderer once per test program; false when no
// GL renderer exists (the caller should GTEST_SKIP).
bool EnsureVideo();

// Held abstract buttons, changing at given frames (1-based): from each listed
// frame on, exactly the listed buttons are held.
using PadScript = std::map<int, std::vector<AbstractGamepadButton>>;

// Sets the scripted input to exactly these held buttons through conf.Pad's keys.
void HoldButtons(const std::vector<AbstractGamepadButton>& held);

// Runs g (and so its current scene) frame by frame with scripted input.
class SceneRunner {
 public:
  explicit SceneRunner(std::shared_ptr<Scene> scene);
  ~SceneRunner();
  // Runs the given number of frames; stops early when an update returns an error.
  void Run(int frames, const PadScript& script = {});
  int Frame() const { return frame_; }
  // Draws the current scene onto a fresh 1280x720 picture cleared to black.
  platform::Image Draw();
  MaybeError lastError;

 private:
  int frame_ = 0;
};

// Premultiplied RGBA of a pixel in a ReadPixels buffer.
platform::Color PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y);
// Writes a picture as PNG (for a look at what a test drew); returns false on failure.
bool WritePNG(const std::string& path, const platform::Image& image);
// A whole file's bytes (none when it cannot be read), and a whole file written anew.
std::vector<std::uint8_t> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Collects every console line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines() const;
  std::string Text() const;
  void Clear();

 private:
  static void Sink(void* user, platform::ConsoleColor color, bool colored, std::string_view text);
  mutable std::mutex mu_;
  std::string text_;
};

// A clock that moves only when told to; Sleep advances it.
class FakeClock : public platform::Clock {
 public:
  FakeClock();
  ~FakeClock() override;
  std::int64_t NowUnixNanos() override { return unix_ + mono_; }
  std::int64_t MonotonicNanos() override { return mono_; }
  void SleepMillis(std::int64_t ms) override { Advance(ms * 1000000); }
  void Advance(std::int64_t nanos) { mono_ += nanos; }
  void SetUnixNanos(std::int64_t n) { unix_ = n - mono_; }

 private:
  std::int64_t unix_ = 1700000000LL * 1000000000LL;
  std::int64_t mono_ = 0;
};

// Runs a test body in a scratch working directory that is removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& Path() const { return path_; }

 private:
  std::string path_, old_;
};

}  // namespace vs::test
