#pragma once
// Keyboard and gamepad 0, as held durations in updates (frames): 1 on the first
// frame of a press, 0 when released.
#include <string_view>

namespace platform {

// The game's key codes 0..104 (A..Z, AltLeft, ..., Tab), in the order the settings file stores them.
constexpr int KeyCodeCount = 105;
// Standard-layout gamepad buttons 0..16.
constexpr int PadButtonCount = 17;

int KeyDuration(int code);        // 0 for a code that names no key
int PadButtonDuration(int button);  // 0 for a button out of range or no pad
double PadAxis(int axis);         // left stick: 0 horizontal, 1 vertical; 0 without a pad
bool PadConnected();
std::string_view KeyName(int code);  // "" for a code that names no key

// Reads the devices and advances every duration by one frame; called once per update.
void InputTick();

// Scripted input for tests: while enabled, devices are ignored and the held
// state is what the script sets; InputTick still advances the durations.
void InputSetScripted(bool enabled);
void InputScriptClear();
void InputScriptKey(int code, bool held);
void InputScriptPadButton(int button, bool held);
void InputScriptAxis(int axis, double value);

// Device events from the frame loop.
void InputHandlePadAdded(int deviceIndex);
void InputHandlePadRemoved(int instanceId);
void InputCloseDevices();

}  // namespace platform
