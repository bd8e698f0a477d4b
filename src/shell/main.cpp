#include "shell/main.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/embed.h"
#include "platform/file.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "data/img.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/errorscene.h"
#include "shell/graphicutil.h"
#include "shell/input.h"
#include "shell/logger.h"
#include "shell/transitionscene.h"
#include "shell/util.h"

namespace vs {

Game g;
bool resetGameFlag = false;
std::map<std::string, std::int64_t> lastChosenMenuIndex;
StartupHooks startupHooks;

namespace {
bool initFailed = false;
platform::Image fixedSizeScreen;
}  // namespace

bool InitializationFailed() { return initFailed; }

std::string GetVersionString() { return Sprintf("Ver%d.%d", MajorVersion, MinorVersion); }

std::string GetSaveFileName(int slot) { return Sprintf("savedata%02d.gob", slot); }

bool ProbeSaveFiles() {
  bool any = false;
  for (int i = 0; i < SaveSlotCount; ++i) {
    if (std::FILE* f = platform::OpenRegularFile(GetSaveFileName(i))) {
      std::fclose(f);
      any = true;
    }
  }
  return any;
}

int WidthForHeight(int height) { return static_cast<int>(static_cast<std::int64_t>(height) * 1280 / 720); }

Letterbox LetterboxFor(int W, int H) {
  Letterbox lb;
  if (static_cast<std::int64_t>(H) * 1280 >= static_cast<std::int64_t>(W) * 720) {
    lb.scale = static_cast<double>(W) / 1280.0;
    lb.offsetY = static_cast<double>(H - static_cast<int>(static_cast<std::int64_t>(W) * 720 / 1280)) * 0.5;
  } else {
    lb.scale = static_cast<double>(H) / 720.0;
    lb.offsetX = static_cast<double>(W - static_cast<int>(static_cast<std::int64_t>(H) * 1280 / 720)) * 0.5;
  }
  return lb;
}

WindowSize AspectSizeFor(int h, int usableW, int usableH) {
  const WindowSize wanted{WidthForHeight(h), h};
  if (usableW <= 0 || usableH <= 0 || (wanted.w <= usableW && wanted.h <= usableH)) return wanted;
  // The largest 16:9 window that fits.
  const int fitH = std::min<int>(usableH, static_cast<int>(static_cast<std::int64_t>(usableW) * 720 / 1280));
  return {WidthForHeight(fitH), fitH};
}

WindowPlan PlanWindow(const platform::WindowState& window, int h, const platform::ScreenRect& usable, bool centre) {
  const platform::FrameExtents& f = window.frame;
  const int frameW = f.left + f.right, frameH = f.top + f.bottom;
  const platform::ScreenRect outer = window.Outer();
  if (usable.Empty()) {
    const WindowSize size = AspectSizeFor(h, 0, 0);
    return {outer.x, outer.y, size.w, size.h, false};
  }
  const WindowSize size = AspectSizeFor(h, std::max(1, usable.w - frameW), std::max(1, usable.h - frameH));
  const int outerW = size.w + frameW, outerH = size.h + frameH;
  int x = outer.x, y = outer.y;
  if (centre) {
    x = usable.x + (usable.w - outerW) / 2;
    y = usable.y + (usable.h - outerH) / 2;
  } else {
    x = std::max(usable.x, std::min(x, usable.x + usable.w - outerW));
    y = std::max(usable.y, std::min(y, usable.y + usable.h - outerH));
  }
  return {x, y, size.w, size.h, x != outer.x || y != outer.y};
}

void WindowAspect::Ask(Port& port, const WindowPlan& plan, int w, int h) {
  // The desktop's own resize by the frame may ignore or refuse whatever is asked meanwhile.
  askedDuringDrag = port.PointerHeld();
  port.Request(plan);
  asked = true;
  fromW = w;
  fromH = h;
  askedW = plan.w;
  askedH = plan.h;
}

void WindowAspect::Keep(Port& port) {
  const platform::WindowState s = port.State();
  const int w = s.width, h = s.height;
  if (w != refusedW || h != refusedH) refusedW = refusedH = -1;
  if (waitingForRelease) {
    if (++framesWaited % PollFrames != 0 || port.PointerHeld()) return;
    waitingForRelease = false;
  }
  // A request of the game's may still be answered: another would cross it.
  if (!port.Answered()) return;
  if (asked) {
    asked = false;
    // The window manager kept the size (said so, or said nothing at all).
    if (w == fromW && h == fromH && (askedW != fromW || askedH != fromH)) {
      if (askedDuringDrag) {
        // Not a refusal of that size: ask again once the resize is over.
        waitingForRelease = true;
        framesWaited = 0;
        return;
      }
      refusedW = w;
      refusedH = h;
    }
  }
  if (static_cast<std::int64_t>(WidthForHeight(h)) * h == 0 || !s.mapped) return;
  if (s.Held()) {
    heldW = w;
    heldH = h;
    placed = true;
    return;
  }
  // Let go: a window manager drops the state before it gives the window its
  // old size back, so the size it held is no size of the player's.
  if (heldW >= 0) {
    if (w == heldW && h == heldH && ++framesLetGo < LetGoFrames) return;
    heldW = heldH = -1;
    framesLetGo = 0;
  }
  lastFree = s;
  if (w == refusedW && h == refusedH) return;
  const bool first = !placed;
  placed = true;
  const WindowPlan plan = PlanWindow(s, h, port.Usable(), first);
  if (plan.w == w && plan.h == h && !(first && plan.move)) return;
  Ask(port, plan, w, h);
}

void WindowAspect::AskDefaultSize(Port& port) {
  WindowPlan plan = PlanWindow(lastFree.value_or(port.State()), ScreenHeight, port.Usable(), !lastFree);
  // Wherever the window stands now (fullscreen), the place is the one asked for.
  plan.move = true;
  placed = true;
  port.Request(plan);
}

namespace {
struct PlatformWindow final : WindowAspect::Port {
  platform::WindowState State() override { return platform::GetWindowState(); }
  bool Answered() override { return platform::WindowRequestAnswered(); }
  platform::ScreenRect Usable() override { return platform::UsableArea(); }
  bool PointerHeld() override { return platform::PointerButtonHeld(); }
  void Request(const WindowPlan& p) override {
    if (p.move) {
      platform::SetWindowBox(p.x, p.y, p.w, p.h);
    } else {
      platform::SetWindowSize(p.w, p.h);
    }
  }
};
WindowAspect windowAspect;
}  // namespace

void ToggleFullscreen() {
  if (!platform::FullscreenAsked()) {
    platform::SetFullscreen(true);
    return;
  }
  platform::SetFullscreen(false);
  PlatformWindow window;
  windowAspect.AskDefaultSize(window);
}

MaybeError Game::Update() {
  t += 1;
  PlatformWindow window;
  windowAspect.Keep(window);

  const auto& pad = conf.Pad;
  if (pad.IsKeyPressed(L) && pad.IsKeyPressed(R) && pad.IsKeyPressed(Y)) {
    if (!resetGameFlag) {
      if (initFailed) {
        // Half-loaded tables must never reach a new game: the error screen stays.
        resetGameFlag = true;
      } else {
        Reset();
      }
      return std::nullopt;
    }
  } else {
    resetGameFlag = false;
  }

  InputUpdate();
  // The running scene stays alive until its update returns, even if it replaces itself.
  std::shared_ptr<Scene> running = scene;
  if (!running) return std::nullopt;
  return running->Update();
}

void Game::Draw(platform::Image& window) {
  if (fixedSizeScreen.IsEmpty()) fixedSizeScreen = platform::Image::Create(ScreenWidth, ScreenHeight);
  fixedSizeScreen.Fill(platform::Color{0, 0, 0, 255});
  if (scene) {
    scene->Draw(fixedSizeScreen);
  } else if (startupHooks.currentMapScene) {
    if (Scene* map = startupHooks.currentMapScene()) map->Draw(fixedSizeScreen);
  }
  Letterbox lb = LetterboxFor(window.Width(), window.Height());
  platform::DrawImageOptions op;
  op.geoM.Scale(lb.scale, lb.scale);
  op.geoM.Translate(lb.offsetX, lb.offsetY);
  // At scale 1 on whole pixels linear filtering changes no pixel; nearest spares
  // the software GL driver one more pipeline to build on the first frame.
  const bool exact = lb.scale == 1.0 && lb.offsetX == static_cast<int>(lb.offsetX) && lb.offsetY == static_cast<int>(lb.offsetY);
  op.filter = exact ? platform::Filter::Nearest : platform::Filter::Linear;
  window.DrawImage(fixedSizeScreen, op);
}

void Game::Layout(int outsideWidth, int outsideHeight, int& width, int& height) const {
  width = outsideWidth;
  height = outsideHeight;
}

void Game::Reset() {
  bool hasSave = ProbeSaveFiles();
  scene = startupHooks.makeTitle ? startupHooks.makeTitle(hasSave) : nullptr;
  lastChosenMenuIndex.clear();
  // The title music starts again from its beginning, whatever was playing.
  ChangeBgm(BgmTitle);
  if (startupHooks.onReset) startupHooks.onReset();
  resetGameFlag = true;
}

MaybeError initialize() {
  random.Seed(static_cast<std::uint64_t>(platform::GetClock().NowUnixNanos()));
  ConfigInit();
  for (const auto& load : startupHooks.loaders) {
    if (auto err = load()) {
      initFailed = true;
      return err;
    }
  }
  initFailed = false;
  GraphicInit();
  if (startupHooks.afterLoads) startupHooks.afterLoads();
  return std::nullopt;
}

namespace {
class LoopAdapter final : public platform::GameLoop {
 public:
  std::optional<std::string> Update() override {
    if (auto err = g.Update()) return err->text;
    return std::nullopt;
  }
  void Draw(platform::Image& window) override { g.Draw(window); }
  void Layout(int ow, int oh, int& w, int& h) override { g.Layout(ow, oh, w, h); }
};
}  // namespace

int RunMain(StartupHooks hooks) {
  startupHooks = std::move(hooks);
  MaybeError initErr = initialize();

  const std::string title = std::string("ヴェノスピア") + "\u3000" + GetVersionString();
  // No thread of ours may run while the video subsystem starts (it may fork);
  // the first pictures then decode while the window and renderer are made.
  if (auto err = platform::StartVideoSubsystem()) StopProgram(*err);
  data::PendingImages firstPictures(startupHooks.firstScenePictures);
  if (auto err = platform::InitVideo(platform::VideoOptions{ScreenWidth, ScreenHeight, title, false, true})) {
    StopProgram(*err);
  }
  platform::SetWindowSize(ScreenWidth, ScreenHeight);
  platform::SetWindowTitle(title);
  // A missing or broken icon leaves the window without one.
  platform::SetWindowIcon(data::LoadRawImage("Windowicon"));
  // The white source of filled paths and triangles, before any scene draws.
  InitEmptyImage();
  firstPictures.Finish();
  // Without a sound device the game runs silent (one log line says so).
  g.audioPlayer = OpenAudioPlayer();

  bool hasSave = ProbeSaveFiles();
  g.scene = startupHooks.makeTitle ? startupHooks.makeTitle(hasSave) : nullptr;
  if (initErr) {
    Error(initErr->text);
    ToErrorScene(&g.scene, ErrorInitialization, initErr->text);
  }

  LoopAdapter loop;
  auto err = platform::RunGameLoop(loop);
  int status = 0;
  if (err) {
    Error("%s\n", *err);
    // A failed write that ends the game is a failure, not a clean exit.
    status = 1;
  }
  g.scene.reset();
  CloseAudio();
  g.audioPlayer.reset();
  fixedSizeScreen = platform::Image();
  platform::InputCloseDevices();
  platform::ShutdownVideo();
  return status;
}

}  // namespace vs
