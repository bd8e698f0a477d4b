/*
 * Tracks, for at most one open game controller, how many updates in a row each keyboard key and
 * gamepad button has been held, along with the left stick position. Durations change only in
 * InputTick. Once per update it reads either the live SDL keyboard state and controller or, in
 * scripted mode, the script arrays, then counts each entry up or back to zero. The pad-added and
 * pad-removed handlers keep pad and padId in step with device events. The query functions only
 * read the arrays InputTick filled, so they report the state as of the last tick.
 */
#include "platform/input.h"

#include <SDL.h>

#include <array>
#include <cmath>

namespace platform {

namespace {

// Pairs the name KeyName returns with the SDL scancode InputTick reads for one key code; the array
// index is the code.
struct KeyDef {
  const char* name;
  SDL_Scancode scancode;
};

// The order here is the order of the codes the settings file stores.
const std::array<KeyDef, KeyCodeCount> keys = {{
    {"A", SDL_SCANCODE_A}, {"B", SDL_SCANCODE_B}, {"C", SDL_SCANCODE_C}, {"D", SDL_SCANCODE_D},
    {"E", SDL_SCANCODE_E}, {"F", SDL_SCANCODE_F}, {"G", SDL_SCANCODE_G}, {"H", SDL_SCANCODE_H},
    {"I", SDL_SCANCODE_I}, {"J", SDL_SCANCODE_J}, {"K", SDL_SCANCODE_K}, {"L", SDL_SCANCODE_L},
    {"M", SDL_SCANCODE_M}, {"N", SDL_SCANCODE_N}, {"O", SDL_SCANCODE_O}, {"P", SDL_SCANCODE_P},
    {"Q", SDL_SCANCODE_Q}, {"R", SDL_SCANCODE_R}, {"S", SDL_SCANCODE_S}, {"T", SDL_SCANCODE_T},
    {"U", SDL_SCANCODE_U}, {"V", SDL_SCANCODE_V}, {"W", SDL_SCANCODE_W}, {"X", SDL_SCANCODE_X},
    {"Y", SDL_SCANCODE_Y}, {"Z", SDL_SCANCODE_Z},
    {"AltLeft", SDL_SCANCODE_LALT}, {"AltRight", SDL_SCANCODE_RALT},
    {"ArrowDown", SDL_SCANCODE_DOWN}, {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowRight", SDL_SCANCODE_RIGHT}, {"ArrowUp", SDL_SCANCODE_UP},
    {"Backquote", SDL_SCANCODE_GRAVE}, {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"Backspace", SDL_SCANCODE_BACKSPACE}, {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET}, {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"Comma", SDL_SCANCODE_COMMA}, {"ContextMenu", SDL_SCANCODE_APPLICATION},
    {"ControlLeft", SDL_SCANCODE_LCTRL}, {"ControlRight", SDL_SCANCODE_RCTRL},
    {"Delete", SDL_SCANCODE_DELETE},
    {"Digit0", SDL_SCANCODE_0}, {"Digit1", SDL_SCANCODE_1}, {"Digit2", SDL_SCANCODE_2},
    {"Digit3", SDL_SCANCODE_3}, {"Digit4", SDL_SCANCODE_4}, {"Digit5", SDL_SCANCODE_5},
    {"Digit6", SDL_SCANCODE_6}, {"Digit7", SDL_SCANCODE_7}, {"Digit8", SDL_SCANCODE_8},
    {"Digit9", SDL_SCANCODE_9},
    {"End", SDL_SCANCODE_END}, {"Enter", SDL_SCANCODE_RETURN}, {"Equal", SDL_SCANCODE_EQUALS},
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"F1", SDL_SCANCODE_F1}, {"F2", SDL_SCANCODE_F2}, {"F3", SDL_SCANCODE_F3}, {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5}, {"F6", SDL_SCANCODE_F6}, {"F7", SDL_SCANCODE_F7}, {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9}, {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12},
    {"Home", SDL_SCANCODE_HOME}, {"Insert", SDL_SCANCODE_INSERT},
    {"MetaLeft", SDL_SCANCODE_LGUI}, {"MetaRight", SDL_SCANCODE_RGUI},
    {"Minus", SDL_SCANCODE_MINUS}, {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"Numpad0", SDL_SCANCODE_KP_0}, {"Numpad1", SDL_SCANCODE_KP_1}, {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3}, {"Numpad4", SDL_SCANCODE_KP_4}, {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6}, {"Numpad7", SDL_SCANCODE_KP_7}, {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS}, {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE}, {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadEqual", SDL_SCANCODE_KP_EQUALS}, {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"PageUp", SDL_SCANCODE_PAGEUP}, {"Pause", SDL_SCANCODE_PAUSE},
    {"Period", SDL_SCANCODE_PERIOD}, {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
    {"Quote", SDL_SCANCODE_APOSTROPHE}, {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT}, {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"Slash", SDL_SCANCODE_SLASH}, {"Space", SDL_SCANCODE_SPACE}, {"Tab", SDL_SCANCODE_TAB},
}};

// Rewritten by each InputTick; an entry is n when its key or button was held on each of the last n
// ticks.
std::array<int, KeyCodeCount> keyDur{};
std::array<int, PadButtonCount> padDur{};
// Left-stick position from the last tick, index 0 horizontal and 1 vertical.
std::array<double, 2> axes{};

// While true, InputTick reads the script arrays below instead of devices, and PadConnected reports
// a pad even when none is open.
bool scripted = false;
std::array<bool, KeyCodeCount> scriptKeys{};
std::array<bool, PadButtonCount> scriptPad{};
std::array<double, 2> scriptAxes{};

// The single open controller; padId is its joystick instance id, which removal events carry, and
// -1 while none is open.
SDL_GameController* pad = nullptr;
SDL_JoystickID padId = -1;

// Maps SDL's signed 16-bit axis to -1..1, dividing the two halves separately so both ends reach
// full size: -32768 gives -1.0 and 32767 gives 1.0. Triggers report 0..32767, so they give 0..1.
double AxisValue(SDL_GameControllerAxis a) {
  if (!pad) return 0;
  Sint16 v = SDL_GameControllerGetAxis(pad, a);
  return v < 0 ? v / 32768.0 : v / 32767.0;
}

bool PadHeldNow(int b) {
  if (!pad) return false;
  // Indexed by standard button number; slots 6 and 7 are never looked up, since the trigger checks
  // below return first for them.
  static const SDL_GameControllerButton map[PadButtonCount] = {
      SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y,           SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
      SDL_CONTROLLER_BUTTON_INVALID,     SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_BACK,
      SDL_CONTROLLER_BUTTON_START,       SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
      SDL_CONTROLLER_BUTTON_DPAD_UP,     SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
      SDL_CONTROLLER_BUTTON_DPAD_RIGHT,  SDL_CONTROLLER_BUTTON_GUIDE};
  // The triggers are axes; past half travel they count as standard buttons 6 and 7.
  if (b == 6) return AxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5;
  if (b == 7) return AxisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5;
  return SDL_GameControllerGetButton(pad, map[b]) != 0;
}

}  // namespace

// Each query bounds-checks its argument, so an out-of-range code, button or axis reads as 0 or ""
// instead of indexing past the arrays.
int KeyDuration(int code) { return code >= 0 && code < KeyCodeCount ? keyDur[static_cast<std::size_t>(code)] : 0; }
int PadButtonDuration(int b) { return b >= 0 && b < PadButtonCount ? padDur[static_cast<std::size_t>(b)] : 0; }
double PadAxis(int axis) { return axis == 0 || axis == 1 ? axes[static_cast<std::size_t>(axis)] : 0; }
bool PadConnected() { return scripted || pad != nullptr; }
std::string_view KeyName(int code) {
  return code >= 0 && code < KeyCodeCount ? keys[static_cast<std::size_t>(code)].name : "";
}

void InputTick() {
  const Uint8* state = nullptr;
  int n = 0;
  // Keyboard state is only requested while SDL video is up; otherwise state stays null and every
  // key counts as released.
  if (!scripted && SDL_WasInit(SDL_INIT_VIDEO)) state = SDL_GetKeyboardState(&n);
  for (int i = 0; i < KeyCodeCount; ++i) {
    bool held;
    if (scripted) {
      held = scriptKeys[static_cast<std::size_t>(i)];
    } else {
      int sc = keys[static_cast<std::size_t>(i)].scancode;
      // The sc < n test keeps the lookup inside the array SDL returned.
      held = state && sc < n && state[sc];
    }
    auto& d = keyDur[static_cast<std::size_t>(i)];
    // A held key counts up and a released one resets: held on three ticks and then released gives
    // 1, 2, 3, 0.
    d = held ? d + 1 : 0;
  }
  for (int b = 0; b < PadButtonCount; ++b) {
    bool held = scripted ? scriptPad[static_cast<std::size_t>(b)] : PadHeldNow(b);
    auto& d = padDur[static_cast<std::size_t>(b)];
    d = held ? d + 1 : 0;
  }
  if (scripted) {
    // Script axes are copied as set, with no clamping.
    axes = scriptAxes;
  } else {
    axes[0] = AxisValue(SDL_CONTROLLER_AXIS_LEFTX);
    axes[1] = AxisValue(SDL_CONTROLLER_AXIS_LEFTY);
  }
}

// Zeroes the script and every duration, so switching modes carries no press over: after disabling,
// a key the player is holding reads 1 on the next tick, not a count from before.
void InputSetScripted(bool enabled) {
  scripted = enabled;
  InputScriptClear();
  keyDur.fill(0);
  padDur.fill(0);
  axes.fill(0);
}

void InputScriptClear() {
  scriptKeys.fill(false);
  scriptPad.fill(false);
  scriptAxes.fill(0);
}

// Codes out of range are ignored rather than stored.
void InputScriptKey(int code, bool held) {
  if (code >= 0 && code < KeyCodeCount) scriptKeys[static_cast<std::size_t>(code)] = held;
}
void InputScriptPadButton(int b, bool held) {
  if (b >= 0 && b < PadButtonCount) scriptPad[static_cast<std::size_t>(b)] = held;
}
void InputScriptAxis(int axis, double v) {
  if (axis == 0 || axis == 1) scriptAxes[static_cast<std::size_t>(axis)] = v;
}

void InputHandlePadAdded(int deviceIndex) {
  // Only one controller is kept: while one is open, further additions are ignored, and devices SDL
  // does not treat as game controllers are skipped. The argument is a device index, unlike the
  // instance id removal uses.
  if (pad || !SDL_IsGameController(deviceIndex)) return;
  pad = SDL_GameControllerOpen(deviceIndex);
  // If SDL_GameControllerOpen fails, pad stays null and padId stays -1.
  if (pad) padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void InputHandlePadRemoved(int instanceId) {
  // Removal of any device other than the open one is ignored.
  if (!pad || instanceId != padId) return;
  SDL_GameControllerClose(pad);
  pad = nullptr;
  padId = -1;
  // Another connected pad becomes pad 0.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      InputHandlePadAdded(i);
      // InputHandlePadAdded returns at once when pad is set, so this break only ends the scan
      // early; a failed open lets the search move on to the next index.
      if (pad) break;
    }
  }
}

void InputCloseDevices() {
  // Puts pad and padId back to their no-pad values, so a later addition is accepted again.
  if (pad) SDL_GameControllerClose(pad);
  pad = nullptr;
  padId = -1;
}

}  // namespace platform
