/*
 * A virtual game pad for test programs: an SDL virtual joystick that SDL presents as a game
 * controller, so the engine reads it as the first pad through its ordinary path. Only test
 * programs link this (the library mrvn_platform_testing); the game program never does.
 * Main thread only.
 */
#pragma once

// The pad's buttons, by the names of the pad's faces.
enum ESysVirtualPadButton : int
{
    SYS_VPAD_A,
    SYS_VPAD_B,
    SYS_VPAD_X,
    SYS_VPAD_Y,
    SYS_VPAD_BACK,
    SYS_VPAD_START,
    SYS_VPAD_LB,
    SYS_VPAD_RB,
    SYS_VPAD_DPAD_UP,
    SYS_VPAD_DPAD_DOWN,
    SYS_VPAD_DPAD_LEFT,
    SYS_VPAD_DPAD_RIGHT,
};

// Attaches the pad (once; again is harmless). Must run before the engine's device starts, so
// the pad is there when the device first looks for controllers. False, with the reason on
// stderr, when SDL cannot make one.
bool Sys_AttachVirtualPad();

// Sets a button held (true) or free. Ignored before the pad is attached.
void Sys_SetVirtualPadButton(ESysVirtualPadButton button, bool down);

// Sets a stick: x -1 left .. +1 right, y -1 down .. +1 up (values are clamped to -1..1).
void Sys_SetVirtualPadStick(bool right, float x, float y);

// Sets a trigger, 0 free .. 1 fully pressed (clamped).
void Sys_SetVirtualPadTrigger(bool right, float value);

// Detaches the pad; the engine sees it unplugged at its next poll.
void Sys_DetachVirtualPad();
