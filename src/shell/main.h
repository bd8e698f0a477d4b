#pragma once
// The game object, the scene interface and start-up.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/image.h"

namespace vs {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;
constexpr int MajorVersion = 0;
constexpr int MinorVersion = 2;
constexpr int AudioSampleRate = 44100;
constexpr int SaveSlotCount = 10;
constexpr int FadeOutTime = 90;

// An error value: operations that can fail return one of these or nothing.
struct GameError {
  std::string text;
};
using MaybeError = std::optional<GameError>;

// The interface of every screen.
class Scene {
 public:
  virtual ~Scene() = default;
  // Draws onto a 1280x720 picture.
  virtual void Draw(platform::Image& screen) = 0;
  // Advances one frame; an error ends the frame loop.
  virtual MaybeError Update() = 0;
};

struct GameState;    // the campaign state
class AudioPlayer;   // the audio output and its music player

struct Game {
  // Read by the log on every thread, hence atomic.
  std::atomic<std::uint64_t> t{0};
  std::shared_ptr<Scene> scene;
  std::shared_ptr<GameState> currentGameState;
  std::shared_ptr<AudioPlayer> audioPlayer;

  MaybeError Update();
  void Draw(platform::Image& window);
  void Layout(int outsideWidth, int outsideHeight, int& width, int& height) const;
  void Reset();
};

extern Game g;

// Latch of the reset chord.
extern bool resetGameFlag;
// Unit name -> last chosen row of the battle command menu.
extern std::map<std::string, std::int64_t> lastChosenMenuIndex;

std::string GetVersionString();
std::string GetSaveFileName(int slot);
// True when any of the ten save files opens for reading.
bool ProbeSaveFiles();

// How the game's window picture maps the fixed 1280x720 picture.
struct Letterbox {
  double scale = 1, offsetX = 0, offsetY = 0;
};
Letterbox LetterboxFor(int windowWidth, int windowHeight);
// The width that keeps a window of this height at 16:9.
int WidthForHeight(int height);

struct WindowSize {
  int w = 0, h = 0;
};
// The size a free window of height h is asked to take: the width for its height,
// or, where that would not fit the usable area (0 x 0: unknown), the largest
// 16:9 size that does.
WindowSize AspectSizeFor(int h, int usableW, int usableH);

// Where a window is asked to go: its size and, when it must move, where the
// top-left corner of its frame goes.
struct WindowPlan {
  int x = 0, y = 0, w = 0, h = 0;
  bool move = false;
};
// The window at the 16:9 size for height h that fits the usable area (an empty
// area: unknown) with its frame, moved only as far as it must to lie whole
// inside the area, or centred in it.
WindowPlan PlanWindow(const platform::WindowState& window, int h, const platform::ScreenRect& usable, bool centre);

// Keeps a window the player sizes freely at 16:9, width following height, and
// whole inside the usable area of its monitor; the first time it is free it
// is centred there. A window the desktop holds at its size (maximised,
// fullscreen) is left as it is and letterboxed. A request is never waited
// for: its answer is what the window then does. A size the window manager
// kept instead of the one asked for (a tile) is not asked to change again
// while the window keeps it, unless the desktop was resizing the window by
// its frame at the time: then it is asked once more when that ends.
class WindowAspect {
 public:
  struct Port {
    virtual ~Port() = default;
    virtual platform::WindowState State() = 0;
    // The window system has answered the game's last request (or kept silent too long).
    virtual bool Answered() = 0;
    virtual platform::ScreenRect Usable() = 0;
    // A pointer button is held (asks the window system: never at idle).
    virtual bool PointerHeld() = 0;
    virtual void Request(const WindowPlan& plan) = 0;
  };
  void Keep(Port& port);
  // The window size the game leaves fullscreen for, asked in the same update
  // as leaving: the default size fitted to the place the window had before.
  void AskDefaultSize(Port& port);

 private:
  void Ask(Port& port, const WindowPlan& plan, int w, int h);

  bool asked = false;
  int fromW = -1, fromH = -1;    // the size when the game last asked
  int askedW = -1, askedH = -1;  // and the size it asked for
  bool askedDuringDrag = false;
  bool waitingForRelease = false;
  int framesWaited = 0;
  int refusedW = -1, refusedH = -1;  // a size kept against the game's request
  int heldW = -1, heldH = -1;        // the size while last held, until let go for good
  int framesLetGo = 0;
  bool placed = false;  // centred once, the first time the window was free
  std::optional<platform::WindowState> lastFree;  // the window when it was last free
  static constexpr int LetGoFrames = 30;
  // How often the pointer is looked at while the desktop's resize goes on.
  static constexpr int PollFrames = 4;
};

// The settings' window toggle: leaves fullscreen (the one already asked for
// while the desktop has not answered) for the default size, or enters it.
void ToggleFullscreen();

// What start-up needs from the layers above the shell: the table loaders in
// their order, the title screen, and the map of the current chapter (drawn
// when no scene is current).
struct StartupHooks {
  using Loader = std::function<MaybeError()>;
  std::vector<Loader> loaders;
  std::function<void()> afterLoads;  // runs only when every load succeeded
  std::function<std::shared_ptr<Scene>(bool preselectContinue)> makeTitle;
  std::function<Scene*()> currentMapScene;
  std::function<void()> onReset;  // e.g. restart the title music
  // Pictures the first screen draws at once: decoded while the window is set up.
  std::vector<std::string> firstScenePictures;
};
extern StartupHooks startupHooks;

// The start-up loads; the first error ends them.
MaybeError initialize();
// True once initialize has failed: the error screen then stays.
bool InitializationFailed();

// The whole process: start-up, window, frame loop. Returns the exit status.
int RunMain(StartupHooks hooks);

}  // namespace vs
