/*
 * Holds the helpers the tests share: a one-time video start-up, scripted pad input fed through the
 * configured key map, a scene runner that steps the global game object frame by frame, pixel
 * readback and PNG output, console capture, a fake clock and a temporary working directory.
 * SceneRunner, LogCapture and FakeClock each install themselves in process-wide state in their
 * constructors and remove themselves in their destructors, so their lifetimes bracket the code
 * under test. SceneRunner::Run feeds each frame in a fixed order: apply any script change, tick
 * the input, then update g. ScratchDir switches the whole process's working directory while it
 * lives.
 */
#include "harness/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/input.h"
#include "platform/png.h"
#include "shell/config.h"

namespace vs::test {

bool EnsureVideo() {
  // The lambda runs once per process; every later call returns the cached result, so a failed
  // start-up is not retried.
  static bool ok = [] {
    if (auto err = platform::InitVideo(platform::VideoOptions{1280, 720, "test", true})) {
      std::fprintf(stderr, "no renderer: %s\n", err->c_str());
      return false;
    }
    // The display stays open until the process ends: tearing the renderer
    // down at exit flushes queued draws through the software GL driver's
    // shader compiler, which once hung there after every test had passed.
    // Leak checking no longer needs the driver's threads joined (InitVideo
    // runs it before the driver loads).
    return true;
  }();
  return ok;
}

// Clears the scripted keys first, so any button left out of the list reads as released.
void HoldButtons(const std::vector<AbstractGamepadButton>& held) {
  platform::InputScriptClear();
  for (auto b : held) {
    if (b >= 0 && b < AbstractGamepadButtonCount) {
      // Each abstract button becomes the key code stored at its index in conf.Pad.KeyMap; values
      // outside [0, AbstractGamepadButtonCount) are ignored.
      platform::InputScriptKey(static_cast<int>(conf.Pad.KeyMap[static_cast<std::size_t>(b)]), true);
    }
  }
}

SceneRunner::SceneRunner(std::shared_ptr<Scene> scene) {
  platform::InputSetScripted(true);
  ResetStickState();
  // When the key map still equals a default-constructed pad's, the whole config is replaced with
  // GlobalConfig::Defaults() so scripted buttons reach real keys; a config with any other key map
  // is kept as it is.
  if (conf.Pad.KeyMap == AbstractGamePad{}.KeyMap) conf = GlobalConfig::Defaults();
  g.scene = std::move(scene);
}

SceneRunner::~SceneRunner() {
  platform::InputSetScripted(false);
  g.scene.reset();
}

// frame_ counts across calls, so after Run(10) a second Run's script keys start at 11. A held set
// stays in force until the next frame with a script entry, because HoldButtons is only called on
// listed frames.
void SceneRunner::Run(int frames, const PadScript& script) {
  for (int i = 0; i < frames; ++i) {
    ++frame_;
    // frame_ is bumped before the lookup, so the first frame a runner executes is frame 1.
    if (auto it = script.find(frame_); it != script.end()) HoldButtons(it->second);
    platform::InputTick();
    lastError = g.Update();
    // The error stays in lastError and the remaining frames are skipped; the failing frame has
    // already been counted.
    if (lastError) return;
  }
}

platform::Image SceneRunner::Draw() {
  platform::Image img = platform::Image::Create(ScreenWidth, ScreenHeight);
  img.Fill(platform::Color{0, 0, 0, 255});
  if (g.scene) g.scene->Draw(img);
  return img;
}

platform::Color PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  // Four bytes per pixel: width 1280, (x 2, y 1) gives byte (1280 + 2) * 4 = 5128. An index past
  // the buffer yields a default Color instead of reading out of range.
  if (i + 3 >= rgba.size()) return {};
  return platform::Color{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool WritePNG(const std::string& path, const platform::Image& image) {
  auto bytes = platform::EncodePNG(image.Width(), image.Height(), image.ReadPixels());
  // An empty encoding counts as failure, and no file is created.
  if (bytes.empty()) return false;
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's state covers both a failed open and a failed write.
  return static_cast<bool>(f);
}

LogCapture::LogCapture() { platform::ConsoleSetCapture(&LogCapture::Sink, this); }
LogCapture::~LogCapture() { platform::ConsoleSetCapture(nullptr, nullptr); }

// user is the LogCapture registered by the constructor; the lock keeps appends from interleaving
// with Lines, Text and Clear.
void LogCapture::Sink(void* user, platform::ConsoleColor, bool, std::string_view text) {
  auto* self = static_cast<LogCapture*>(user);
  std::lock_guard<std::mutex> lock(self->mu_);
  self->text_.append(text);
}

// Splits on '\n': "a\n\nb" gives "a", "", "b"; a trailing newline adds no empty last line, and
// empty text gives no lines.
std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text_.size()) {
    auto nl = text_.find('\n', start);
    if (nl == std::string::npos) {
      out.push_back(text_.substr(start));
      break;
    }
    out.push_back(text_.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

std::string LogCapture::Text() const {
  std::lock_guard<std::mutex> lock(mu_);
  return text_;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  text_.clear();
}

FakeClock::FakeClock() { platform::SetClock(this); }
FakeClock::~FakeClock() { platform::SetClock(nullptr); }

ScratchDir::ScratchDir() {
  char tmpl[] = "/tmp/vs-test-XXXXXX";
  // mkdtemp fills the XXXXXX in place and creates the directory.
  if (char* d = mkdtemp(tmpl)) path_ = d;
  old_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

// The error_code overloads keep the destructor from throwing; the old directory is restored before
// the scratch one is removed.
ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // trunc replaces any earlier content rather than appending.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vs::test
